/*
 * Turns notation text into note events placed in beats, and throws std::invalid_argument at the
 * first mistake, so a caller gets a whole line or none. Melodies and figures share one loop that
 * differs only in its pitch reader: pitch, duration, accent and tie are read in that order, each
 * step moving a common cursor that must end exactly at the token's end. The running beat places
 * the notes and is checked at bar lines. Drum rows take a separate path, where a hit's place in
 * the row gives its time.
 */
#include "language_sound/music/note_notation.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "language_sound/music/chord_progression.h"
#include "language_sound/music/drum_kit.h"

namespace starbore::music {

// The token is a view into `text`, so it lasts no longer than the text does. At the end of the
// text `token` keeps its former value.
bool NextNotationToken(std::string_view text, std::size_t& pos, std::string_view& token) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
    ++pos;
  if (pos >= text.size())
    return false;
  const std::size_t end = text.find_first_of(" \t\n", pos);
  // For the last token `end` is npos; the count is then far too large and substr cuts it at the
  // end of the text.
  token = text.substr(pos, end - pos);
  pos = end == std::string_view::npos ? text.size() : end;
  return true;
}

void CheckBarLine(double beat, double beats_per_bar) {
  const double bars = beat / beats_per_bar;
  // The tolerance absorbs rounding from values such as triplet eighths of 1/3 beat. With four
  // beats to the bar, beat 8 gives 2 and passes, while beat 3.5 gives 0.875 and throws.
  if (std::fabs(bars - std::round(bars)) > 1e-9)
    throw std::invalid_argument("bar line at beat " + std::to_string(beat));
}
namespace {

[[noreturn]] void Fail(std::string_view token, const char* why) {
  throw std::invalid_argument("note '" + std::string(token) + "': " + why);
}

int LetterSemitone(char letter) {
  switch (letter) {
    case 'c':
      return 0;
    case 'd':
      return 2;
    case 'e':
      return 4;
    case 'f':
      return 5;
    case 'g':
      return 7;
    case 'a':
      return 9;
    case 'b':
      return 11;
    default:
      return -1;
  }
}

// "c#5" to 73; `at` moves past the pitch.
int AbsolutePitch(std::string_view token, std::size_t& at) {
  // Reads token[at] unchecked: ParseLine calls a pitch reader only while characters remain.
  const int semitone = LetterSemitone(token[at]);
  if (semitone < 0)
    Fail(token, "unknown pitch");
  int pitch = semitone;
  ++at;
  // The letter is already consumed, so a 'b' here is a flat: "bb4" is 11 - 1 + 60 = 70. A flat may
  // cross the octave, as "cb4" gives 59, the same note as "b3".
  if (at < token.size() && (token[at] == '#' || token[at] == 'b')) {
    pitch += token[at] == '#' ? 1 : -1;
    ++at;
  }
  bool negative = false;
  if (at < token.size() && token[at] == '-') {
    negative = true;
    ++at;
  }
  if (at >= token.size() || !std::isdigit(static_cast<unsigned char>(token[at])))
    Fail(token, "pitch needs an octave");
  const int octave = token[at++] - '0';
  // Octave -1 starts at MIDI 0, hence the + 1: "a4" is 9 + 12 * 5 = 69. One octave digit is read;
  // a second one is left for ParseLine to refuse.
  return pitch + 12 * ((negative ? -octave : octave) + 1);
}

// "@2'" to chord-tone index 1 plus 12 per octave mark, as ApplyChords reads it.
int FigurePitch(std::string_view token, std::size_t& at) {
  if (token[at] != '@')
    Fail(token, "figure pitches are chord tones: @1, @2...");
  ++at;
  int index = 0;
  bool digits = false;
  while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at]))) {
    index = index * 10 + (token[at++] - '0');
    digits = true;
  }
  if (!digits || index < 1)
    Fail(token, "chord tones count from @1");
  // Marks add up, so "@1''" is index 0 two octaves up and "@3," is index 2 one octave down.
  int octave = 0;
  while (at < token.size() && (token[at] == '\'' || token[at] == ',')) {
    octave += token[at] == '\'' ? 1 : -1;
    ++at;
  }
  return ChordToneCode(index - 1, octave);
}

double DurationBeats(std::string_view token, std::size_t& at) {
  int denominator = 0;
  while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at])))
    denominator = denominator * 10 + (token[at++] - '0');
  // Missing digits leave 0, so this check also guards the division below.
  if (denominator <= 0)
    Fail(token, "duration is a note value such as :4 or :8");
  // A quarter is one beat. Each dot adds half of what the one before added: ":2." is 2 + 1 = 3
  // beats, ":4.." is 1 + 0.5 + 0.25 = 1.75.
  double beats = 4.0 / denominator;
  double dot = beats / 2.0;
  while (at < token.size() && token[at] == '.') {
    beats += dot;
    dot /= 2.0;
    ++at;
  }
  return beats;
}

// `read_pitch` must move `at` past the pitch it reads, since the rest of the token is parsed from
// there.
template <class PitchReader>
NoteLine ParseLine(std::string_view text, int beats_per_bar, PitchReader read_pitch) {
  NoteLine line;
  // Lives outside the loop so that it carries over, from rests too: in "r:8 a4" the a4 lasts half
  // a beat. Velocity starts afresh at each token.
  double duration = 1.0;
  double beat = 0.0;
  std::size_t tied_from = std::string_view::npos;  // first event of the chord a tie extends
  std::size_t pos = 0;
  std::string_view token;
  while (NextNotationToken(text, pos, token)) {
    if (token == "|") {
      CheckBarLine(beat, beats_per_bar);
      continue;
    }
    std::vector<int> pitches;
    std::size_t at = 0;
    bool rest = false;
    if (token[0] == 'r' && (token.size() == 1 || token[1] == ':')) {
      rest = true;
      at = 1;
    } else {
      pitches.push_back(read_pitch(token, at));
      while (at < token.size() && token[at] == '+') {
        ++at;
        if (at >= token.size())
          Fail(token, "nothing after +");
        pitches.push_back(read_pitch(token, at));
      }
    }
    if (at < token.size() && token[at] == ':') {
      ++at;
      duration = DurationBeats(token, at);
    }
    float velocity = 0.8f;
    if (at < token.size() && (token[at] == '!' || token[at] == '?')) {
      velocity = token[at] == '!' ? 1.0f : 0.5f;
      ++at;
    }
    const bool ties_on = at < token.size() && token[at] == '~';
    if (ties_on)
      ++at;
    if (at != token.size())
      Fail(token, "unexpected characters");

    // A tied token adds no event; it lengthens the ones already stored, which keep their first
    // velocity. In "c4:2 a4:2~ | a4:4" the a4 starts at beat 2 and lasts 3. Stacked pitches must
    // come in the same order.
    if (tied_from != std::string_view::npos) {
      if (rest || line.events.size() - tied_from != pitches.size())
        Fail(token, "a tie joins the same pitches");
      for (std::size_t i = 0; i < pitches.size(); ++i) {
        if (line.events[tied_from + i].pitch != pitches[i])
          Fail(token, "a tie joins the same pitches");
        line.events[tied_from + i].beats += duration;
      }
    } else if (!rest) {
      for (int pitch : pitches)
        line.events.push_back({beat, duration, pitch, velocity});
    }
    if (ties_on && rest)
      Fail(token, "a rest cannot be tied");
    if (ties_on) {
      if (tied_from == std::string_view::npos)
        tied_from = line.events.size() - pitches.size();
    } else {
      tied_from = std::string_view::npos;
    }
    beat += duration;
  }
  if (tied_from != std::string_view::npos)
    throw std::invalid_argument("the line ends on a tie");
  line.beats = beat;
  return line;
}

}  // namespace

NoteLine ParseMelody(std::string_view text, int beats_per_bar) {
  return ParseLine(text, beats_per_bar, AbsolutePitch);
}

NoteLine ParseFigure(std::string_view text, int beats_per_bar) {
  return ParseLine(text, beats_per_bar, FigurePitch);
}

NoteLine ParseDrums(std::string_view text, double pattern_beats) {
  struct Voice {
    char letter;
    Drum drum;
  };
  static constexpr Voice kVoices[] = {
      {'k', Drum::kKick}, {'s', Drum::kSnare}, {'h', Drum::kClosedHat}, {'o', Drum::kOpenHat},
      {'c', Drum::kClap}, {'b', Drum::kBlock}, {'t', Drum::kTom},
  };
  // The length comes from the caller, so text without rows gives a silent pattern of that length.
  NoteLine line;
  line.beats = pattern_beats;
  std::size_t row_steps = 0;  // every row of a groove shares one grid
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
      ++pos;
    const std::size_t end = text.find_first_of(" \t\n", pos);
    const std::string_view row = text.substr(pos, end - pos);
    pos = end == std::string_view::npos ? text.size() : end;
    // Whitespace after the last row leads here with nothing left to read.
    if (row.empty())
      continue;
    if (row.size() < 3 || row[1] != ':')
      Fail(row, "a drum row is voice:steps");
    const Voice* voice = nullptr;
    for (const Voice& v : kVoices) {
      if (v.letter == row[0])
        voice = &v;
    }
    if (voice == nullptr)
      Fail(row, "unknown drum voice");
    std::string steps;
    // Bars in a row are mere visual grouping and take no step.
    for (char c : row.substr(2)) {
      if (c != '|')
        steps.push_back(c);
    }
    if (row_steps != 0 && steps.size() != row_steps)
      Fail(row, "every row needs as many steps as the first");
    row_steps = steps.size();
    const double step_beats = pattern_beats / static_cast<double>(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      float velocity = 0.0f;
      switch (steps[i]) {
        case 'X':
          velocity = 1.0f;
          break;
        case 'x':
          velocity = 0.8f;
          break;
        case 'o':
          velocity = 0.55f;
          break;
        case 'g':
          velocity = 0.3f;
          break;
        case '.':
          continue;
        default:
          Fail(row, "steps are X x o g or .");
      }
      // Sixteen steps over 4 beats are 0.25 each, so step 10 lands on beat 2.5. Events are stored
      // row by row, not in time order across voices.
      line.events.push_back({static_cast<double>(i) * step_beats, step_beats,
                             static_cast<int>(voice->drum), velocity});
    }
  }
  return line;
}

}  // namespace starbore::music
