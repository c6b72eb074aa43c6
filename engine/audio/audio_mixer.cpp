/*
 * Turns a list of groups and the gain parameters on them into one linear gain per group, then lets
 * the voices add themselves into a stereo block at that gain. Groups are stored parents first, an
 * order the constructor enforces, so a single forward pass can resolve the whole tree. Setting a
 * parameter only stores its new gain; Render and Advance pick it up when they refresh the group
 * gains, before any voice is visited. Voices stay in place for the mixer's lifetime, and only
 * pointers to them move between the live and the free list.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Sums up to the knee pass unchanged; above it they bend smoothly (slope 1 at the knee) towards
// full scale without ever reaching it.
float SoftLimit(float sample) {
  constexpr float kKnee = 0.8f;
  const float magnitude = std::fabs(sample);
  if (magnitude <= kKnee)
    return sample;
  const float over = (magnitude - kKnee) / (1.0f - kKnee);
  // With a sample of 1.0, `over` is 1 and the result is 0.8 + 0.2 * 0.5 = 0.9; with 1.8, `over` is
  // 5 and the result is about 0.967.
  const float limited = kKnee + (1.0f - kKnee) * (1.0f - 1.0f / (1.0f + over));
  return std::copysign(limited, sample);
}

float DbToGain(float db) {
  // The floor maps to an exact 0 rather than 0.0001, because a voice stops mixing only when its
  // gain compares equal to zero. Elsewhere -20 dB gives 0.1 and +20 dB gives 10.
  return db <= AudioMixer::kSilenceDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}

}  // namespace

AudioMixer::AudioMixer(const AudioMixerDesc& desc) {
  if (desc.groups.empty())
    throw std::invalid_argument("audio mixer: no groups");
  for (const AudioGroupDesc& group : desc.groups) {
    if (group.name.empty())
      throw std::invalid_argument("audio mixer: group without a name");
    if (FindGroup(group.name)) {
      throw std::invalid_argument("audio mixer: group '" + group.name + "' listed twice");
    }
    Group added{group.name, std::nullopt};
    if (!group.parent.empty()) {
      // The group itself is not in groups_ yet, so naming itself or a later group as parent fails
      // here. That rules out cycles and keeps every parent index below its child's.
      const std::optional<AudioGroupId> parent = FindGroup(group.parent);
      if (!parent) {
        throw std::invalid_argument("audio mixer: parent '" + group.parent + "' of group '" +
                                    group.name + "' is not an earlier group");
      }
      added.parent = parent->index;
    }
    // Taken before the push, while the size still equals the index the group is about to get.
    const AudioGroupId id{static_cast<std::uint32_t>(groups_.size())};
    groups_.push_back(std::move(added));
    for (const std::string& param : group.params) {
      if (param.empty()) {
        throw std::invalid_argument("audio mixer: parameter without a name in '" + group.name +
                                    "'");
      }
      // Parameter names are unique across the whole mixer, not just within a group, since SetFloat
      // and GetFloat look them up by name alone.
      if (FindParam(param)) {
        throw std::invalid_argument("audio mixer: parameter '" + param + "' listed twice");
      }
      params_.push_back(Param{param, id});
    }
  }
  // Sized once here, so that refreshing the gains during rendering needs no allocation.
  chain_gains_.assign(groups_.size(), 1.0f);
}

std::optional<AudioGroupId> AudioMixer::FindGroup(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].name == name)
      return AudioGroupId{static_cast<std::uint32_t>(i)};
  }
  return std::nullopt;
}

const std::string& AudioMixer::GroupName(AudioGroupId group) const {
  return groups_.at(group.index).name;
}

float AudioMixer::ChainGain(AudioGroupId group) const {
  const Group& entry = groups_.at(group.index);
  float own = 1.0f;
  for (const Param& param : params_) {
    if (param.group == group)
      own *= param.gain;
  }
  // The recursion ends because each parent has a smaller index. A group without parameters
  // contributes a gain of 1.
  return entry.parent ? own * ChainGain(AudioGroupId{*entry.parent}) : own;
}

bool AudioMixer::SetFloat(std::string_view name, float db) {
  const std::optional<std::size_t> index = FindParam(name);
  // NaN is turned away before the clamp, which could not bring it into range; infinities simply
  // clamp to the limits.
  if (!index || std::isnan(db))
    return false;
  Param& param = params_[*index];
  param.db = std::clamp(db, kSilenceDb, kMaxDb);
  param.gain = DbToGain(param.db);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float* db) const {
  const std::optional<std::size_t> index = FindParam(name);
  if (!index)
    return false;
  *db = params_[*index].db;
  return true;
}

std::vector<AudioMixer::ParamInfo> AudioMixer::Params() const {
  std::vector<ParamInfo> result;
  result.reserve(params_.size());
  for (const Param& param : params_) {
    result.push_back(ParamInfo{param.name, groups_[param.group.index].name, param.db});
  }
  return result;
}

AudioVoice* AudioMixer::CreateVoice() {
  AudioVoice* voice = nullptr;
  if (free_voices_.empty()) {
    voice = &voices_.emplace_back(AudioVoice::Key{}, AudioGroupId{},
                                  static_cast<std::uint32_t>(groups_.size()));
  } else {
    voice = free_voices_.back();
    free_voices_.pop_back();
  }
  live_voices_.push_back(voice);
  return voice;
}

bool AudioMixer::DestroyVoice(AudioVoice* voice) {
  // Only addresses are compared, so null or an already destroyed voice is rejected without being
  // dereferenced.
  const auto found = std::find(live_voices_.begin(), live_voices_.end(), voice);
  if (found == live_voices_.end())
    return false;
  live_voices_.erase(found);
  *voice =
      AudioVoice(AudioVoice::Key{}, AudioGroupId{}, static_cast<std::uint32_t>(groups_.size()));
  // The voice has just been overwritten with a fresh one, which drops its hold on the clip and
  // restores the defaults, so CreateVoice can hand it out again as it is.
  free_voices_.push_back(voice);
  return true;
}

bool AudioMixer::Plays(const AudioClip& clip) const {
  return std::any_of(live_voices_.begin(), live_voices_.end(), [&clip](const AudioVoice* voice) {
    return voice->IsPlaying() && voice->clip().get() == &clip;
  });
}

void AudioMixer::Advance(std::size_t frames) {
  UpdateChainGains();
  ForEachSoundingVoice([frames](AudioVoice& voice, float gain) { voice.Skip(frames, gain); });
}

void AudioMixer::Render(float* interleaved_stereo, std::size_t frames) {
  // Voices add to what is in the buffer, so it has to start at zero.
  std::fill(interleaved_stereo, interleaved_stereo + 2 * frames, 0.0f);
  UpdateChainGains();
  ForEachSoundingVoice([interleaved_stereo, frames](AudioVoice& voice, float gain) {
    voice.Mix(interleaved_stereo, frames, gain);
  });
  for (std::size_t i = 0; i < 2 * frames; ++i) {
    interleaved_stereo[i] = SoftLimit(interleaved_stereo[i]);
  }
  // Metering comes after the limiter, so the RMS describes the samples actually handed out.
  meter_.Add(interleaved_stereo, frames);
}

std::optional<std::size_t> AudioMixer::FindParam(std::string_view name) const {
  for (std::size_t i = 0; i < params_.size(); ++i) {
    if (params_[i].name == name)
      return i;
  }
  return std::nullopt;
}

void AudioMixer::UpdateChainGains() {
  // Same multiplication order as ChainGain, so both give bit-identical gains.
  std::fill(chain_gains_.begin(), chain_gains_.end(), 1.0f);
  for (const Param& param : params_)
    chain_gains_[param.group.index] *= param.gain;
  // Going forward, a parent's entry already includes its own ancestors. With a root at 0.5 and a
  // child whose parameters multiply to 0.4, the child ends at 0.2.
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].parent)
      chain_gains_[i] *= chain_gains_[*groups_[i].parent];
  }
}

}  // namespace engine
