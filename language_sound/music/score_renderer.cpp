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

  // Lays out a span for each distinct note; AddNext then synthesizes them one at a time.
  void Prepare(const Instrument& instrument, const std::vector<std::vector<Placed>>& patterns) {
    instrument_ = &instrument;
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
    next_ = spans_.begin();
  }

  // Synthesizes the next note not yet made; false once all are.
  bool AddNext() {
    if (next_ == spans_.end())
      return false;
    const auto& [key, span] = *next_++;
    Tone tone;
    tone.gate_frames = std::get<1>(key);
    tone.frequency_hz = MidiHz(std::get<0>(key));
    tone.velocity = std::get<2>(key);
    AddTone(std::span(samples_).subspan(span.first, span.second), *instrument_, tone);
    return true;
  }

  std::span<const float> Get(const Placed& note) const {
    const auto& [offset, length] = spans_.at(Key(note.pitch, note.gate, note.velocity));
    return std::span(samples_).subspan(offset, length);
  }

 private:
  std::map<Key, std::pair<std::size_t, std::size_t>> spans_;  // offset, length
  std::vector<float> samples_;
  const Instrument* instrument_ = nullptr;
  std::map<Key, std::pair<std::size_t, std::size_t>>::const_iterator next_;
};

// How loud a part sounds in each ear: a constant-power pan, both ears at `gain` in the middle.
struct Stereo {
  float left;
  float right;
};

Stereo Panned(float gain, float pan) {
  const float p = std::clamp(pan, -1.0f, 1.0f);
  return {gain * std::sqrt(1.0f - p), gain * std::sqrt(1.0f + p)};
}

// A span of mono samples to add into the stereo mix at frame `start`, at `level` in each ear.
struct Placement {
  std::size_t start;
  std::span<const float> samples;
  Stereo level;
};

// Adds every placement into the circular, interleaved stereo `mix`, a tile at a time: each tile of
// the mix stays in cache while everything that sounds in it is added, instead of every part
// sweeping the whole piece through memory in turn.
class PlacementMixer {
 public:
  static constexpr std::size_t kTile = 8192;

  PlacementMixer(std::vector<Placement> placements, std::size_t frames)
      : placements_(std::move(placements)), frames_(frames) {
    // Whatever runs past the end continues at the start, as when the piece loops.
    for (std::size_t i = 0; i < placements_.size(); ++i) {
      placements_[i].start %= frames_;
      if (placements_[i].start + placements_[i].samples.size() > frames_) {
        const std::size_t head = frames_ - placements_[i].start;
        const Placement rest{0, placements_[i].samples.subspan(head), placements_[i].level};
        placements_[i].samples = placements_[i].samples.first(head);
        placements_.push_back(rest);
      }
    }
    std::sort(placements_.begin(), placements_.end(),
              [](const Placement& a, const Placement& b) { return a.start < b.start; });
    for (const Placement& p : placements_)
      longest_ = std::max(longest_, p.samples.size());
  }

  // Adds frames [from, from + count) of the piece (no wrap) into `out` in the order MixTile
  // adds them, the order of the sorted placements, so each sample sums to the same float.
  void MixRange(std::size_t from, std::size_t count, float* out) const {
    const std::size_t to = from + count;
    const std::size_t earliest = from > longest_ ? from - longest_ : 0;
    auto it =
        std::lower_bound(placements_.begin(), placements_.end(), earliest,
                         [](const Placement& p, std::size_t frame) { return p.start < frame; });
    for (; it != placements_.end() && it->start < to; ++it) {
      const Placement& p = *it;
      const std::size_t a = std::max(from, p.start);
      const std::size_t b = std::min(to, p.start + p.samples.size());
      if (a >= b)
        continue;
      float* dst = out + 2 * (a - from);
      const float* src = p.samples.data() + (a - p.start);
      for (std::size_t i = 0; i < b - a; ++i) {
        dst[2 * i] += p.level.left * src[i];
        dst[2 * i + 1] += p.level.right * src[i];
      }
    }
  }

  // Mixes the next tile; false once the whole mix is done.
  bool MixTile(std::vector<float>& mix) {
    if (tile_ >= frames_)
      return false;
    const std::size_t tile_end = std::min(frames_, tile_ + kTile);
    while (next_ < placements_.size() && placements_[next_].start < tile_end)
      active_.push_back(placements_[next_++]);
    for (const Placement& p : active_) {
      const std::size_t from = std::max(tile_, p.start);
      const std::size_t to = std::min(tile_end, p.start + p.samples.size());
      float* dst = mix.data() + 2 * from;
      const float* src = p.samples.data() + (from - p.start);
      for (std::size_t i = 0; i < to - from; ++i) {
        dst[2 * i] += p.level.left * src[i];
        dst[2 * i + 1] += p.level.right * src[i];
      }
    }
    std::erase_if(active_,
                  [&](const Placement& p) { return p.start + p.samples.size() <= tile_end; });
    tile_ = tile_end;
    return true;
  }

 private:
  std::vector<Placement> placements_;
  std::size_t frames_;
  std::size_t longest_ = 0;
  std::vector<Placement> active_;
  std::size_t next_ = 0;
  std::size_t tile_ = 0;
};

// Sum of squares and largest magnitude, a chunk at a time. Eight float lanes break the chain of
// dependent adds so the loop vectorizes; each chunk's lanes are folded into a double, which keeps
// the precision over minutes of samples.
struct EnergyAndPeak {
  static constexpr std::size_t kChunk = 4096;
  double energy = 0.0;
  float peak = 0.0f;
  std::size_t at = 0;

  // Measures the next chunk; false once every sample is measured.
  bool MeasureChunk(std::span<const float> samples) {
    constexpr std::size_t kLanes = 8;
    if (at >= samples.size())
      return false;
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
    return true;
  }
};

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
  return engine::AudioClip::Create(score.name, 2, RenderScoreSamples(score));
}

std::vector<float> RenderScoreSamples(const Score& score) {
  ScoreRendering rendering(score);
  while (!rendering.Step()) {
  }
  return rendering.TakeSamples();
}

struct ScoreRendering::Work {
  enum class Phase { kPart, kNotes, kPremix, kAllocate, kMix, kMeasure, kScale, kDone };

  Score score;
  bool for_blocks = false;
  // For blocks: the piece is measured a block at a time through this scratch, whose size is a
  // whole number of measuring chunks so the sums fold as over the whole mix.
  std::vector<float> block;
  std::size_t measured_frames = 0;
  Phase phase = Phase::kPart;
  std::size_t frames = 0;
  std::vector<float> mix;
  double frames_per_beat = 0;
  std::optional<DrumSounds> drums;
  // Per part: its synthesized notes and its premixed patterns, alive until the final mix.
  std::vector<NoteCache> notes;
  std::vector<std::vector<float>> premixes;
  std::vector<Placement> placements;
  std::optional<PlacementMixer> mixer;
  EnergyAndPeak measure;
  float gain = 1.0f;
  std::size_t scaled = 0;

  // The part in hand and what its steps share.
  std::size_t part_index = 0;
  std::vector<std::vector<Placed>> patterns;
  std::vector<std::pair<std::size_t, std::size_t>> premixed;  // offset, size
  std::size_t pattern = 0;

  const Part& part() const { return score.parts[part_index]; }

  std::span<const float> Sound(const Placed& note) const {
    return part().drums ? drums->Sound(static_cast<Drum>(note.pitch)) : notes[part_index].Get(note);
  }
  float Level(const Placed& note) const { return part().drums ? note.velocity : 1.0f; }

  void StartPart() {
    if (part_index == score.parts.size()) {
      mixer.emplace(std::move(placements), frames);
      if (for_blocks) {
        block.assign(EnergyAndPeak::kChunk * 16, 0.0f);
        phase = Phase::kMeasure;
        return;
      }
      mix.reserve(2 * frames);
      phase = Phase::kAllocate;
      return;
    }
    const Part& part = this->part();
    for (char letter : part.arrangement) {
      if (letter != '-' &&
          (letter < 'a' || static_cast<std::size_t>(letter - 'a') >= part.patterns.size())) {
        throw std::invalid_argument(score.name + "/" + part.name + ": no pattern '" +
                                    std::string(1, letter) + "'");
      }
    }
    patterns.clear();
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
      notes[part_index].Prepare(part.instrument, patterns);
    }
    phase = Phase::kNotes;
  }

  // A pattern played often whose notes overlap (drums, pads) is cheaper premixed once and added
  // whole; a sparse or rarely repeated one is cheaper added note by note.
  void ChoosePremixes() {
    std::vector<std::size_t> uses(patterns.size());
    for (char letter : part().arrangement) {
      if (letter != '-')
        ++uses[static_cast<std::size_t>(letter - 'a')];
    }
    premixed.assign(patterns.size(), {0, 0});
    std::size_t premix_total = 0;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      std::size_t note_frames = 0;
      std::size_t extent = 0;
      for (const Placed& note : patterns[p]) {
        note_frames += Sound(note).size();
        extent = std::max(extent, note.start + Sound(note).size());
      }
      if (uses[p] > 1 && note_frames + uses[p] * extent < uses[p] * note_frames) {
        premixed[p] = {premix_total, extent};
        premix_total += extent;
      }
    }
    premixes[part_index].assign(premix_total, 0.0f);
    pattern = 0;
    phase = Phase::kPremix;
  }

  void PremixNext() {
    while (pattern < patterns.size() && premixed[pattern].second == 0)
      ++pattern;
    if (pattern == patterns.size()) {
      PlacePart();
      return;
    }
    float* out = premixes[part_index].data() + premixed[pattern].first;
    for (const Placed& note : patterns[pattern]) {
      const std::span<const float> samples = Sound(note);
      const float level = Level(note);
      for (std::size_t i = 0; i < samples.size(); ++i)
        out[note.start + i] += level * samples[i];
    }
    ++pattern;
  }

  void PlacePart() {
    const Part& part = this->part();
    const std::vector<float>& premix = premixes[part_index];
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
             Panned(part.gain, part.pan)});
        continue;
      }
      for (const Placed& note : patterns[p]) {
        placements.push_back(
            {slot_start + note.start, Sound(note), Panned(part.gain * Level(note), part.pan)});
      }
    }
    ++part_index;
    phase = Phase::kPart;
  }

  // Minutes of samples are megabytes of zeros: they are written a stretch a step.
  void AllocateChunk() {
    mix.resize(std::min(2 * frames, mix.size() + kScaleChunk));
    if (mix.size() == 2 * frames)
      phase = Phase::kMix;
  }

  // Mixes and measures the next block; false once the whole piece is measured.
  bool MeasureBlock() {
    if (measured_frames >= frames)
      return false;
    const std::size_t count = std::min(frames - measured_frames, block.size() / 2);
    std::fill(block.begin(), block.end(), 0.0f);
    mixer->MixRange(measured_frames, count, block.data());
    const std::span<const float> mixed = std::span<const float>(block).first(2 * count);
    measure.at = 0;
    while (measure.MeasureChunk(mixed)) {
    }
    measured_frames += count;
    return true;
  }

  void ChooseGain() {
    const double rms = std::sqrt(measure.energy / static_cast<double>(2 * frames));
    if (measure.peak > 0.0f) {
      gain = static_cast<float>(
          std::min(score.loudness_rms / rms, static_cast<double>(score.peak_limit / measure.peak)));
      phase = for_blocks ? Phase::kDone : Phase::kScale;
    } else {
      gain = 1.0f;
      phase = Phase::kDone;
    }
    if (for_blocks)
      block = {};
  }

  void ScaleChunk() {
    const std::size_t end = std::min(mix.size(), scaled + kScaleChunk);
    for (; scaled < end; ++scaled)
      mix[scaled] *= gain;
    if (scaled == mix.size())
      phase = Phase::kDone;
  }

  static constexpr std::size_t kScaleChunk = 1 << 16;
};

ScoreRendering::ScoreRendering(Score score) : work_(std::make_unique<Work>()) {
  Work& work = *work_;
  work.frames = ScoreFrames(score);
  work.score = std::move(score);
  if (work.frames == 0) {
    work.phase = Work::Phase::kDone;
    return;
  }
  work.frames_per_beat = kRate * 60.0 / work.score.tempo_bpm;
  work.notes.resize(work.score.parts.size());
  work.premixes.resize(work.score.parts.size());
}

ScoreRendering::~ScoreRendering() = default;

bool ScoreRendering::Step() {
  Work& work = *work_;
  switch (work.phase) {
    case Work::Phase::kPart:
      work.StartPart();
      break;
    case Work::Phase::kNotes:
      if (work.part().drums || !work.notes[work.part_index].AddNext())
        work.ChoosePremixes();
      break;
    case Work::Phase::kPremix:
      work.PremixNext();
      break;
    case Work::Phase::kAllocate:
      work.AllocateChunk();
      break;
    case Work::Phase::kMix:
      if (!work.mixer->MixTile(work.mix)) {
        work.mixer.reset();
        work.phase = Work::Phase::kMeasure;
      }
      break;
    case Work::Phase::kMeasure:
      if (work.for_blocks) {
        if (!work.MeasureBlock())
          work.ChooseGain();
        break;
      }
      for (int chunk = 0; chunk < 16; ++chunk) {
        if (!work.measure.MeasureChunk(work.mix)) {
          work.ChooseGain();
          break;
        }
      }
      break;
    case Work::Phase::kScale:
      work.ScaleChunk();
      break;
    case Work::Phase::kDone:
      break;
  }
  return work.phase == Work::Phase::kDone;
}

std::vector<float> ScoreRendering::TakeSamples() {
  return std::move(work_->mix);
}

ScoreRendering::ScoreRendering(Score score, ForBlocks) : ScoreRendering(std::move(score)) {
  work_->for_blocks = true;
}

std::size_t ScoreRendering::frames() const {
  return work_->frames;
}

void ScoreRendering::MixBlock(std::size_t from, std::size_t frames, float* out) const {
  const Work& work = *work_;
  std::fill(out, out + 2 * frames, 0.0f);
  if (work.frames == 0 || !work.mixer)
    return;
  std::size_t at = from % work.frames;
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t count = std::min(frames - done, work.frames - at);
    work.mixer->MixRange(at, count, out + 2 * done);
    done += count;
    at = 0;
  }
  for (std::size_t i = 0; i < 2 * frames; ++i)
    out[i] *= work.gain;
}

}  // namespace starbore::music
