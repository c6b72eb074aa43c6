// The engine's software mixer: a tree of groups with named gain parameters in dB, the voices that
// play into them, and the render step that turns it all into 48 kHz interleaved stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_group_id.h"
#include "engine/audio/audio_voice.h"
#include "engine/audio/output_meter.h"

namespace engine {

struct AudioGroupDesc {
  std::string name;
  std::string parent;               // empty for a root group
  std::vector<std::string> params;  // one gain stage per name, multiplied together
};

// Groups are listed parents first; the first group is where new voices play.
struct AudioMixerDesc {
  std::vector<AudioGroupDesc> groups;
};

class AudioMixer {
 public:
  // At or below this a gain stage is exact silence.
  static constexpr float kSilenceDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  struct ParamInfo {
    std::string_view name;
    std::string_view group;
    float db;
  };

  // Throws std::invalid_argument when there are no groups, a group or parameter name is empty or
  // repeated, or a parent is not an earlier group.
  explicit AudioMixer(const AudioMixerDesc& desc);

  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  AudioMixer(AudioMixer&&) = default;
  AudioMixer& operator=(AudioMixer&&) = default;

  std::optional<AudioGroupId> FindGroup(std::string_view name) const;
  std::size_t group_count() const { return groups_.size(); }
  // `group` must come from this mixer.
  const std::string& GroupName(AudioGroupId group) const;
  // Linear gain of `group` and all its ancestors multiplied, as the next Render will aim for.
  float ChainGain(AudioGroupId group) const;

  // Sets a gain stage in dB, clamped to [kSilenceDb, kMaxDb]. False for an unknown name or NaN.
  bool SetFloat(std::string_view name, float db);
  // False, leaving *db untouched, for an unknown name.
  bool GetFloat(std::string_view name, float* db) const;
  // Every parameter in description order, viewing into the mixer.
  std::vector<ParamInfo> Params() const;

  // The voice plays into the first group until told otherwise. Creating a voice may allocate;
  // playing never does.
  AudioVoice* CreateVoice();
  // Returns false for a pointer that is not a live voice of this mixer.
  bool DestroyVoice(AudioVoice* voice);
  // Whether a live voice is playing `clip` (halted, disabled or waiting for its samples counts
  // as playing). Allocates nothing, so it can be asked every frame.
  bool Plays(const AudioClip& clip) const;

  // Mixes every playing voice into `interleaved_stereo` (overwritten, 2 * frames floats) and
  // soft-limits the sum into [-1, 1]. Allocates nothing and takes no locks.
  void Render(float* interleaved_stereo, std::size_t frames);

  // Moves every playing voice on by `frames`, as Render would, without mixing anything: clips
  // advance and one-shot sounds end for a game nobody listens to. The output meter hears nothing.
  void Advance(std::size_t frames);

  // RMS (0 to 1) of the rendered output over the last `seconds`, in 10 ms steps, up to 60 s.
  double RmsOfLast(double seconds) const { return meter_.RmsOfLast(seconds); }
  std::uint64_t frames_rendered() const { return meter_.frames(); }

 private:
  struct Group {
    std::string name;
    std::optional<std::uint32_t> parent;
  };
  struct Param {
    std::string name;
    AudioGroupId group;
    float db = 0.0f;
    float gain = 1.0f;
  };

  std::optional<std::size_t> FindParam(std::string_view name) const;
  void UpdateChainGains();
  // Calls f(voice, gain) for each voice that sounds now, with the gain it moves towards. A voice
  // on a clip still being made waits at its start, and so starts with the music.
  template <typename F>
  void ForEachSoundingVoice(F&& f) {
    for (AudioVoice* voice : live_voices_) {
      if (!voice->IsPlaying() || voice->AwaitsSamples())
        continue;
      f(*voice, voice->Halted() ? 0.0f : voice->volume() * chain_gains_[voice->output().index]);
    }
  }

  std::vector<Group> groups_;
  std::vector<Param> params_;
  std::vector<float> chain_gains_;  // per group, refreshed by UpdateChainGains
  std::deque<AudioVoice> voices_;   // a deque keeps every voice at a fixed address
  std::vector<AudioVoice*> live_voices_;
  std::vector<AudioVoice*> free_voices_;
  OutputMeter meter_;
};

}  // namespace engine
