/*
 * Turns a score into a list of timed notes and mixes the sounding ones, block by block, into
 * interleaved stereo. The stream's constructor builds one Piece, which places and sorts the notes
 * and prepares what sounds at frame 0; once its gain is set, the Piece stays constant and the
 * readers share it by reference. Each reader keeps its own position and sounding notes, so voices
 * don't disturb one another. A caller takes a reader with Acquire, calls Seek, then Read as often
 * as needed, and hands it back with Release.
 */
#include "language_sound/music/score_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include "language_sound/music/drum_kit.h"
#include "language_sound/music/instrument.h"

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
  // With swing 0.2 the middle of a beat moves from 0.5 to 0.6: beat 1.25 becomes 1.3, 1.5 becomes
  // 1.6 and 1.75 becomes 1.8.
  const double middle = 0.5 + 0.5 * swing;
  const double moved =
      fraction < 0.5 ? fraction * 2.0 * middle : middle + (fraction - 0.5) * 2.0 * (1.0 - middle);
  return whole + moved;
}

std::size_t FrameAt(double beats, double frames_per_beat) {
  // Beats before the start clamp to frame 0, as a negative value has no place in an unsigned frame
  // count. At 120 bpm a beat is 24000 frames, so beat 1.5 is frame 36000.
  return static_cast<std::size_t>(std::llround(std::max(beats, 0.0) * frames_per_beat));
}

// One note as a pattern places it: frames from the start of its pattern.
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
    // The end is swung on its own, so a note that runs up to an off-beat stops where a note on
    // that off-beat starts.
    const std::size_t end = FrameAt(Swung(event.start_beats + event.beats, swing), frames_per_beat);
    // A note that rounds to nothing still gets a gate of one frame, and the unsigned subtraction
    // runs only when it can't wrap.
    placed.push_back({start, end > start ? end - start : 1, event.pitch, event.velocity});
  }
  return placed;
}

// How loud a part sounds in each ear: a constant-power pan, both ears at `gain` in the middle.
struct Stereo {
  float left;
  float right;
};

Stereo Panned(float gain, float pan) {
  const float p = std::clamp(pan, -1.0f, 1.0f);
  // The squares of the two gains add up to 2 * gain * gain wherever the part sits. At pan 0.5 the
  // left ear gets 0.71 and the right 1.22 times the gain; hard right gives 0 and 1.41.
  return {gain * std::sqrt(1.0f - p), gain * std::sqrt(1.0f + p)};
}

}  // namespace

// A note of the piece: a tone of a part's instrument, or a drum hit played from its sound.
struct ScoreStream::Piece {
  struct Note {
    std::size_t start;  // in the piece, below its length
    std::size_t length;
    Stereo level;
    const Instrument* instrument;  // null for a drum hit
    Tone tone;
    std::span<const float> drum;
  };
  // A note sounding, and how far it has come.
  struct Playing {
    // Points into `notes`, so that list must be complete and sorted before a Playing is made from
    // it.
    const Note* note;
    ToneVoice tone;
    std::size_t at;
  };

  // Owns the instruments the notes point at, so its parts must not change once notes exist.
  Score score;
  std::size_t frames = 0;
  float gain = 1.0f;
  std::optional<DrumSounds> drums;
  // By start; notes that start together keep the order of the parts and their events.
  std::vector<Note> notes;
  // The most notes that sound at once, the previous time round's included.
  std::size_t most_playing = 0;
  // What sounds at the first frame: the notes ringing on from the end, then those starting.
  std::vector<Playing> at_start;

  explicit Piece(Score from);
  void AddPart(const Part& part, double frames_per_beat);
  void CountMostPlaying();
  // The notes sounding at `frame`, in the order a voice that played up to it would hold them,
  // each brought up to where it is.
  void Sounding(std::size_t frame, std::vector<Playing>& playing) const;
  Playing Start(const Note& note, std::size_t at) const;
};

ScoreStream::Piece::Piece(Score from) : score(std::move(from)) {
  frames = ScoreFrames(score);
  // An empty piece stops here, before the division by the tempo and AddPart's modulo by `frames`.
  // AddPart's checks don't run for it either.
  if (frames == 0)
    return;
  const double frames_per_beat = kRate * 60.0 / score.tempo_bpm;
  for (const Part& part : score.parts)
    AddPart(part, frames_per_beat);
  std::stable_sort(notes.begin(), notes.end(),
                   [](const Note& a, const Note& b) { return a.start < b.start; });
  // The order matters: at_start takes its capacity from the count and its pointers from the sorted
  // list.
  CountMostPlaying();
  at_start.reserve(most_playing);
  Sounding(0, at_start);
}

void ScoreStream::Piece::AddPart(const Part& part, double frames_per_beat) {
  // Checked in full first, because a letter becomes an index further down: 'a' is pattern 0, 'c'
  // is pattern 2, and '-' is a silent slot.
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
  // Built for the first drum part and shared by later ones.
  if (part.drums && !drums)
    drums.emplace(score.kit);
  const double slot_beats = static_cast<double>(part.bars_per_pattern * score.beats_per_bar);
  for (std::size_t slot = 0; slot < part.arrangement.size(); ++slot) {
    if (part.arrangement[slot] == '-')
      continue;
    // Worked out from the slot's number, not added up slot by slot, so rounding can't pile up.
    // With 4 bars of 4 beats at 120 bpm, slot 2 starts at beat 32, frame 768000.
    const std::size_t slot_start = FrameAt(static_cast<double>(slot) * slot_beats, frames_per_beat);
    for (const Placed& placed : patterns[static_cast<std::size_t>(part.arrangement[slot] - 'a')]) {
      Note note{};
      // Whatever runs past the end continues at the start, as when the piece loops.
      note.start = (slot_start + placed.start) % frames;
      // A drum's sound is ready-made, so the velocity goes into its level; a tone carries its
      // velocity to the synthesizer, and its level holds just the part's gain and pan.
      if (part.drums) {
        if (placed.pitch < 0 || placed.pitch >= static_cast<int>(Drum::kCount))
          throw std::invalid_argument(score.name + "/" + part.name + ": no such drum");
        note.drum = drums->Sound(static_cast<Drum>(placed.pitch));
        note.length = note.drum.size();
        note.level = Panned(part.gain * placed.velocity, part.pan);
      } else {
        note.instrument = &part.instrument;
        note.tone.gate_frames = placed.gate;
        note.tone.frequency_hz = MidiHz(placed.pitch);
        note.tone.velocity = placed.velocity;
        note.length = ToneFrames(part.instrument, note.tone);
        note.level = Panned(part.gain, part.pan);
      }
      // This bounds a note to one wrap past the end. CountMostPlaying and Sounding rely on it, as
      // they look for a single tail per note.
      if (note.length > frames)
        throw std::invalid_argument(score.name + "/" + part.name + ": a note outlasts the piece");
      notes.push_back(note);
    }
  }
}

void ScoreStream::Piece::CountMostPlaying() {
  // +1 where a note starts, -1 where it ends, the previous time round's tails from frame 0.
  std::vector<std::pair<std::size_t, int>> changes;
  for (const Note& note : notes) {
    const std::size_t end = note.start + note.length;
    changes.emplace_back(note.start, 1);
    // In a piece of 100 frames, a note at 90 lasting 30 counts from 90 to 100 and again from 0 to
    // 20.
    if (end > frames) {
      changes.emplace_back(frames, -1);
      changes.emplace_back(0, 1);
      changes.emplace_back(end - frames, -1);
    } else {
      changes.emplace_back(end, -1);
    }
  }
  // At equal frames -1 sorts before +1, so a note that ends where another starts isn't counted
  // along with it.
  std::sort(changes.begin(), changes.end());
  int playing = 0;
  for (const auto& [frame, change] : changes) {
    playing += change;
    // A zero-length sound has its -1 before its +1, which can take the sum below zero; it is
    // clamped before the unsigned cast.
    most_playing = std::max(most_playing, static_cast<std::size_t>(std::max(playing, 0)));
  }
}

ScoreStream::Piece::Playing ScoreStream::Piece::Start(const Note& note, std::size_t at) const {
  Playing playing{&note, {}, at};
  if (note.instrument) {
    playing.tone = ToneVoice(*note.instrument, note.tone);
    // Brings the synthesizer to where it would be after `at` frames. A drum hit needs only the
    // index.
    playing.tone.Skip(at);
  }
  return playing;
}

void ScoreStream::Piece::Sounding(std::size_t frame, std::vector<Playing>& playing) const {
  playing.clear();
  // Tails of the previous round come first, as they began earlier: with 100 frames, a note at 90
  // lasting 30 has played 15 at frame 5. No note outlasts the piece, so none passes the tests of
  // both loops.
  for (const Note& note : notes) {
    if (note.start + note.length > frames + frame)
      playing.push_back(Start(note, frames + frame - note.start));
  }
  for (const Note& note : notes) {
    if (note.start <= frame && frame < note.start + note.length)
      playing.push_back(Start(note, frame - note.start));
  }
}

// One voice's way through the piece: the notes sounding now and where the next one starts.
class ScoreStream::ScoreReader final : public engine::AudioStream::Reader {
 public:
  // Room is reserved here so that Read can start notes without growing the list.
  explicit ScoreReader(const Piece& piece) : piece_(piece) { playing_.reserve(piece.most_playing); }

  std::atomic<bool> taken{false};

  void Seek(std::size_t frame) override {
    if (frame == 0) {
      // Copies voices already brought up to frame 0, which saves skipping through the ringing
      // notes again.
      playing_ = piece_.at_start;
    } else {
      piece_.Sounding(frame, playing_);
    }
    position_ = frame;
    // Finds the first note after `frame`. Those starting at `frame` are already in playing_, and
    // Read would start them a second time.
    next_ = static_cast<std::size_t>(
        std::upper_bound(piece_.notes.begin(), piece_.notes.end(), frame,
                         [](std::size_t at, const Piece::Note& note) { return at < note.start; }) -
        piece_.notes.begin());
  }

  void Read(float* out, std::size_t frames) override {
    std::fill(out, out + 2 * frames, 0.0f);
    if (piece_.frames == 0)
      return;
    std::size_t done = 0;
    while (done < frames) {
      // Wrapping leaves playing_ alone: notes that cross the end go on with their tails, and those
      // at frame 0 join behind them, in the order Sounding gives.
      if (position_ == piece_.frames) {
        position_ = 0;
        next_ = 0;
      }
      const std::vector<Piece::Note>& notes = piece_.notes;
      while (next_ < notes.size() && notes[next_].start == position_) {
        // Staying within the capacity keeps push_back from reallocating; a note that finds no room
        // is left out.
        if (playing_.size() < playing_.capacity())
          playing_.push_back(piece_.Start(notes[next_], 0));
        ++next_;
      }
      // Each step ends at the next note's start, so notes begin on their exact frame. With 512
      // frames wanted at position 100 and a note at 300, it mixes 200 frames, starts the note and
      // mixes 312 more. Notes due now have already been started, so a step is at least one frame
      // long.
      std::size_t until = std::min(piece_.frames, position_ + (frames - done));
      if (next_ < notes.size())
        until = std::min(until, notes[next_].start);
      const std::size_t count = until - position_;
      for (Piece::Playing& playing : playing_)
        Add(playing, out + 2 * done, count);
      // Add stops at a note's length, so testing for equality catches the finished ones.
      std::erase_if(playing_, [](const Piece::Playing& p) { return p.at == p.note->length; });
      done += count;
      position_ += count;
    }
    const float gain = piece_.gain;
    for (std::size_t i = 0; i < 2 * frames; ++i)
      out[i] *= gain;
  }

 private:
  void Add(Piece::Playing& playing, float* out, std::size_t frames) {
    const Piece::Note& note = *playing.note;
    const std::size_t count = std::min(frames, note.length - playing.at);
    const Stereo level = note.level;
    if (!note.instrument) {
      const float* from = note.drum.data() + playing.at;
      for (std::size_t i = 0; i < count; ++i) {
        out[2 * i] += level.left * from[i];
        out[2 * i + 1] += level.right * from[i];
      }
    } else {
      for (std::size_t made = 0; made < count;) {
        const std::size_t part = std::min(count - made, scratch_.size());
        // Cleared for each stretch so that it holds this voice alone, in mono, before the pan
        // spreads it over both ears. A count of 600 is made as 256, 256 and 88.
        std::fill_n(scratch_.begin(), part, 0.0f);
        playing.tone.Add(scratch_.data(), part);
        float* to = out + 2 * made;
        for (std::size_t i = 0; i < part; ++i) {
          to[2 * i] += level.left * scratch_[i];
          to[2 * i + 1] += level.right * scratch_[i];
        }
        made += part;
      }
    }
    playing.at += count;
  }

  const Piece& piece_;
  std::vector<Piece::Playing> playing_;
  std::size_t position_ = 0;
  std::size_t next_ = 0;
  std::array<float, 256> scratch_{};
};

ScoreStream::ScoreStream(Score score, std::size_t readers) {
  auto piece = std::make_unique<Piece>(std::move(score));
  if (piece->frames > 0 && piece->score.mix_gain <= 0.0f) {
    // Measured at unit gain, through a reader of its own, a stretch at a time.
    ScoreReader reader(*piece);
    // Starting through Seek includes the tails from the previous round, so the piece is measured
    // as it sounds when looping.
    reader.Seek(0);
    std::vector<float> block(2 * 4096);
    double energy = 0.0;
    float peak = 0.0f;
    for (std::size_t at = 0; at < piece->frames; at += block.size() / 2) {
      const std::size_t count = std::min(block.size() / 2, piece->frames - at);
      reader.Read(block.data(), count);
      for (std::size_t i = 0; i < 2 * count; ++i) {
        energy += static_cast<double>(block[i]) * block[i];
        peak = std::max(peak, std::fabs(block[i]));
      }
    }
    const double rms = std::sqrt(energy / static_cast<double>(2 * piece->frames));
    // A silent piece keeps a gain of 1, as both divisions would be by zero.
    if (peak > 0.0f) {
      // The smaller scale wins: an rms of 0.05 against a wanted 0.1 asks for 2, but a peak of 0.6
      // under a limit of 0.9 allows only 1.5.
      piece->gain = static_cast<float>(std::min(
          piece->score.loudness_rms / rms, static_cast<double>(piece->score.peak_limit / peak)));
    }
  } else {
    piece->gain = piece->score.mix_gain;
  }
  // Moving the pointer leaves the Piece at its address, so pointers into it stay valid. The
  // readers come after, once the gain is final.
  piece_ = std::move(piece);
  readers_.reserve(readers);
  for (std::size_t i = 0; i < readers; ++i)
    readers_.push_back(std::make_unique<ScoreReader>(*piece_));
}

// Defined here because deleting the Piece and the readers needs their complete types.
ScoreStream::~ScoreStream() = default;

std::size_t ScoreStream::frames() const {
  return piece_->frames;
}

float ScoreStream::gain() const {
  return piece_->gain;
}

engine::AudioStream::Reader* ScoreStream::Acquire() {
  for (const auto& reader : readers_) {
    // Reset for each reader, since a failed exchange overwrites it with the value found.
    bool free = false;
    // Pairs with the release store in Release, so the new holder sees all that the last one wrote.
    // With all readers taken, the caller gets null.
    if (reader->taken.compare_exchange_strong(free, true, std::memory_order_acquire))
      return reader.get();
  }
  return nullptr;
}

void ScoreStream::Release(Reader* reader) {
  // The reader must come from this stream's Acquire. It keeps its old position and notes, so the
  // next holder has to Seek first.
  static_cast<ScoreReader*>(reader)->taken.store(false, std::memory_order_release);
}

int ScoreBars(const Score& score) {
  std::optional<int> bars;
  for (const Part& part : score.parts) {
    if (part.bars_per_pattern <= 0)
      throw std::invalid_argument(score.name + "/" + part.name + ": patterns need bars");
    // Silent slots count too: 4 slots of 2 bars make 8 bars.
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
  // Written as a negation so that a NaN tempo also gives 0. The parts' lengths aren't compared in
  // that case.
  if (!(score.tempo_bpm > 0.0))
    return 0.0;
  // 8 bars of 4 beats at 120 bpm last 16 seconds.
  return ScoreBars(score) * score.beats_per_bar * 60.0 / score.tempo_bpm;
}

std::size_t ScoreFrames(const Score& score) {
  return static_cast<std::size_t>(std::llround(ScoreSeconds(score) * kRate));
}

float MeasureScoreGain(const Score& score) {
  Score unstored = score;
  // Zero makes the constructor measure instead of taking the stored gain. It measures through a
  // reader of its own, so the stream needs none.
  unstored.mix_gain = 0.0f;
  return ScoreStream(std::move(unstored), 0).gain();
}

std::shared_ptr<const engine::AudioClip> RenderScore(const Score& score) {
  auto stream = std::make_shared<ScoreStream>(score);
  auto clip = engine::AudioClip::CreateUnfilled(score.name, 2, stream->frames());
  clip->SetStream(std::move(stream));
  return clip;
}

std::vector<float> RenderScoreSamples(const Score& score) {
  ScoreStream stream(score, 1);
  std::vector<float> samples(2 * stream.frames());
  if (!samples.empty()) {
    // Can't be null: the stream is new and its one reader is free.
    engine::AudioStream::Reader* reader = stream.Acquire();
    reader->Seek(0);
    reader->Read(samples.data(), stream.frames());
    stream.Release(reader);
  }
  return samples;
}

}  // namespace starbore::music
