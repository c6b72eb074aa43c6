#include "language_sound/music/score_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace starbore::music {
namespace {

constexpr double kRate = engine::AudioClip::kSampleRateHz;

// Beats after swing: off-beat eighths move later, the time between stretches and squeezes
// linearly, and downbeats stay put.
double Swung(double beats, double swing) {
  if (swing == 0.0)
    return beats;
  const double whole = std::floor(beats);
  const double fraction = beats - whole;
  const double middle = 0.5 + 0.5 * swing;
  const double moved =
      fraction < 0.5 ? fraction * 2.0 * middle : middle + (fraction - 0.5) * 2.0 * (1.0 - middle);
  return whole + moved;
}

std::size_t FrameAt(double beats, double frames_per_beat) {
  return static_cast<std::size_t>(std::llround(std::max(beats, 0.0) * frames_per_beat));
}

// One note as the renderer places it: frames from the start of its pattern.
struct Placed {
  std::size_t start;
  std::size_t gate;
  int pitch;
  float velocity;
};

std::vector<Placed> PlacePattern(const std::vector<NoteEvent>& events, double swing,
                                 double frames_per_beat) {
  std::vector<Placed> placed;
  placed.reserve(events.size());
  for (const NoteEvent& event : events) {
    const std::size_t start = FrameAt(Swung(event.start_beats, swing), frames_per_beat);
    const std::size_t end = FrameAt(Swung(event.start_beats + event.beats, swing), frames_per_beat);
    placed.push_back({start, end > start ? end - start : 1, event.pitch, event.velocity});
  }
  return placed;
}

// A part's distinct notes (pitch, length, velocity), each synthesized once: a voice always
// starts from the same state, so one rendering serves every repeat, and bass lines and
// arpeggios repeat a lot. All notes share one buffer, which the next part reuses, because fresh
// memory costs a page fault every 4 KiB.
class NoteCache {
 public:
  using Key = std::tuple<int, std::size_t, float>;

  void Fill(const Instrument& instrument, const std::vector<std::vector<Placed>>& patterns) {
    spans_.clear();
    std::size_t total = 0;
    for (const auto& pattern : patterns) {
      for (const Placed& note : pattern) {
        const auto [it, added] = spans_.try_emplace(Key(note.pitch, note.gate, note.velocity));
        if (added) {
          const std::size_t length = ToneFrames(instrument, Tone{0, note.gate});
          it->second = {total, length};
          total += length;
        }
      }
    }
    samples_.assign(total, 0.0f);
    for (const auto& [key, span] : spans_) {
      Tone tone;
      tone.gate_frames = std::get<1>(key);
      tone.frequency_hz = MidiHz(std::get<0>(key));
      tone.velocity = std::get<2>(key);
      AddTone(std::span(samples_).subspan(span.first, span.second), instrument, tone);
    }
  }

  std::span<const float> Get(const Placed& note) const {
    const auto& [offset, length] = spans_.at(Key(note.pitch, note.gate, note.velocity));
    return std::span(samples_).subspan(offset, length);
  }

 private:
  std::map<Key, std::pair<std::size_t, std::size_t>> spans_;  // offset, length
  std::vector<float> samples_;
};

// A span of samples to add into the mix at `start`, times `gain`.
struct Placement {
  std::size_t start;
  std::span<const float> samples;
  float gain;
};

// Adds every placement into the circular `mix`, a tile at a time: each tile of the mix stays in
// cache while everything that sounds in it is added, instead of every part sweeping the whole
// piece through memory in turn.
void MixPlacements(std::vector<Placement> placements, std::vector<float>& mix) {
  const std::size_t frames = mix.size();
  // Whatever runs past the end continues at the start, as when the piece loops.
  for (std::size_t i = 0; i < placements.size(); ++i) {
    placements[i].start %= frames;
    if (placements[i].start + placements[i].samples.size() > frames) {
      const std::size_t head = frames - placements[i].start;
      const Placement rest{0, placements[i].samples.subspan(head), placements[i].gain};
      placements[i].samples = placements[i].samples.first(head);
      placements.push_back(rest);
    }
  }
  std::sort(placements.begin(), placements.end(),
            [](const Placement& a, const Placement& b) { return a.start < b.start; });

  constexpr std::size_t kTile = 8192;
  std::vector<Placement> active;
  std::size_t next = 0;
  for (std::size_t tile = 0; tile < frames; tile += kTile) {
    const std::size_t tile_end = std::min(frames, tile + kTile);
    while (next < placements.size() && placements[next].start < tile_end)
      active.push_back(placements[next++]);
    for (const Placement& p : active) {
      const std::size_t from = std::max(tile, p.start);
      const std::size_t to = std::min(tile_end, p.start + p.samples.size());
      float* dst = mix.data() + from;
      const float* src = p.samples.data() + (from - p.start);
      for (std::size_t i = 0; i < to - from; ++i)
        dst[i] += p.gain * src[i];
    }
    std::erase_if(active,
                  [&](const Placement& p) { return p.start + p.samples.size() <= tile_end; });
  }
}

// Sum of squares and largest magnitude. Eight float lanes break the chain of dependent adds so
// the loop vectorizes; each chunk's lanes are folded into a double, which keeps the precision
// over minutes of samples.
std::pair<double, float> EnergyAndPeak(const std::vector<float>& samples) {
  constexpr std::size_t kLanes = 8;
  constexpr std::size_t kChunk = 4096;
  double energy = 0.0;
  float peak = 0.0f;
  std::size_t at = 0;
  while (at < samples.size()) {
    const std::size_t end = std::min(samples.size(), at + kChunk);
    float sums[kLanes] = {};
    float peaks[kLanes] = {};
    for (; at + kLanes <= end; at += kLanes) {
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        const float s = samples[at + lane];
        sums[lane] += s * s;
        peaks[lane] = std::max(peaks[lane], std::fabs(s));
      }
    }
    for (; at < end; ++at) {
      sums[0] += samples[at] * samples[at];
      peaks[0] = std::max(peaks[0], std::fabs(samples[at]));
    }
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      energy += sums[lane];
      peak = std::max(peak, peaks[lane]);
    }
  }
  return {energy, peak};
}

}  // namespace

int ScoreBars(const Score& score) {
  std::optional<int> bars;
  for (const Part& part : score.parts) {
    if (part.bars_per_pattern <= 0)
      throw std::invalid_argument(score.name + "/" + part.name + ": patterns need bars");
    const int part_bars = static_cast<int>(part.arrangement.size()) * part.bars_per_pattern;
    if (bars && *bars != part_bars) {
      throw std::invalid_argument(score.name + "/" + part.name + ": " + std::to_string(part_bars) +
                                  " bars against " + std::to_string(*bars));
    }
    bars = part_bars;
  }
  return bars.value_or(0);
}

double ScoreSeconds(const Score& score) {
  if (!(score.tempo_bpm > 0.0))
    return 0.0;
  return ScoreBars(score) * score.beats_per_bar * 60.0 / score.tempo_bpm;
}

std::size_t ScoreFrames(const Score& score) {
  return static_cast<std::size_t>(std::llround(ScoreSeconds(score) * kRate));
}

std::shared_ptr<const engine::AudioClip> RenderScore(const Score& score) {
  return engine::AudioClip::Create(score.name, 1, RenderScoreSamples(score));
}

std::vector<float> RenderScoreSamples(const Score& score) {
  std::vector<float> mix(ScoreFrames(score));
  if (mix.empty())
    return mix;

  const double frames_per_beat = kRate * 60.0 / score.tempo_bpm;
  std::optional<DrumSounds> drums;
  // Per part: its synthesized notes and its premixed patterns, alive until the final mix.
  std::vector<NoteCache> notes(score.parts.size());
  std::vector<std::vector<float>> premixes(score.parts.size());
  std::vector<Placement> placements;
  for (std::size_t part_index = 0; part_index < score.parts.size(); ++part_index) {
    const Part& part = score.parts[part_index];
    for (char letter : part.arrangement) {
      if (letter != '-' &&
          (letter < 'a' || static_cast<std::size_t>(letter - 'a') >= part.patterns.size())) {
        throw std::invalid_argument(score.name + "/" + part.name + ": no pattern '" +
                                    std::string(1, letter) + "'");
      }
    }
    std::vector<std::vector<Placed>> patterns;
    for (const auto& events : part.patterns)
      patterns.push_back(PlacePattern(events, score.swing, frames_per_beat));
    if (part.drums) {
      if (!drums)
        drums.emplace(score.kit);
      for (const auto& pattern : patterns) {
        for (const Placed& hit : pattern) {
          if (hit.pitch < 0 || hit.pitch >= static_cast<int>(Drum::kCount))
            throw std::invalid_argument(score.name + "/" + part.name + ": no such drum");
        }
      }
    } else {
      notes[part_index].Fill(part.instrument, patterns);
    }
    const auto sound = [&](const Placed& note) {
      return part.drums ? drums->Sound(static_cast<Drum>(note.pitch)) : notes[part_index].Get(note);
    };
    const auto level = [&](const Placed& note) { return part.drums ? note.velocity : 1.0f; };

    // A pattern played often whose notes overlap (drums, pads) is cheaper premixed once and
    // added whole; a sparse or rarely repeated one is cheaper added note by note.
    std::vector<std::size_t> uses(patterns.size());
    for (char letter : part.arrangement) {
      if (letter != '-')
        ++uses[static_cast<std::size_t>(letter - 'a')];
    }
    std::vector<std::pair<std::size_t, std::size_t>> premixed(patterns.size());  // offset, size
    std::size_t premix_total = 0;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      std::size_t note_frames = 0;
      std::size_t extent = 0;
      for (const Placed& note : patterns[p]) {
        note_frames += sound(note).size();
        extent = std::max(extent, note.start + sound(note).size());
      }
      if (uses[p] > 1 && note_frames + uses[p] * extent < uses[p] * note_frames) {
        premixed[p] = {premix_total, extent};
        premix_total += extent;
      }
    }
    std::vector<float>& premix = premixes[part_index];
    premix.assign(premix_total, 0.0f);
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      if (premixed[p].second == 0)
        continue;
      float* out = premix.data() + premixed[p].first;
      for (const Placed& note : patterns[p]) {
        const std::span<const float> samples = sound(note);
        const float gain = level(note);
        for (std::size_t i = 0; i < samples.size(); ++i)
          out[note.start + i] += gain * samples[i];
      }
    }

    const double slot_beats = static_cast<double>(part.bars_per_pattern * score.beats_per_bar);
    for (std::size_t slot = 0; slot < part.arrangement.size(); ++slot) {
      if (part.arrangement[slot] == '-')
        continue;
      const std::size_t slot_start =
          FrameAt(static_cast<double>(slot) * slot_beats, frames_per_beat);
      const auto p = static_cast<std::size_t>(part.arrangement[slot] - 'a');
      if (premixed[p].second != 0) {
        placements.push_back(
            {slot_start,
             std::span<const float>(premix).subspan(premixed[p].first, premixed[p].second),
             part.gain});
        continue;
      }
      for (const Placed& note : patterns[p])
        placements.push_back({slot_start + note.start, sound(note), part.gain * level(note)});
    }
  }
  MixPlacements(std::move(placements), mix);

  const auto [energy, peak] = EnergyAndPeak(mix);
  const double rms = std::sqrt(energy / static_cast<double>(mix.size()));
  if (peak > 0.0f) {
    const auto gain = static_cast<float>(
        std::min(score.loudness_rms / rms, static_cast<double>(score.peak_limit / peak)));
    for (float& s : mix)
      s *= gain;
  }
  return mix;
}

}  // namespace starbore::music
