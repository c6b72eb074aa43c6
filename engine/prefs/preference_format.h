// The preference file's text form: a header naming the format version, one line per entry (type,
// quoted key, value) in key order, and an end line with the entry count and the CRC-32 of all the
// text above it:
//
//   starbore-preferences 1
//   float "music_volume" 0.8
//   string "player_name" "Zoë \"Ace\""
//   end 2 54b3b769
//
// Keys and string values are quoted; backslash, quote and control bytes are escaped (\\ \" \n \r
// \t \xHH) and every other byte, UTF-8 included, is written as it is, so any bytes survive. Floats
// are written as the shortest text that reads back to the same bits. The reader accepts a text
// only whole: a bad header or end line, a checksum or count mismatch, an unknown type, an
// unparsable number, a line over the length cap or a duplicate key all make it damaged. Duplicate
// keys count as damage even under a valid checksum: the writer never produces them, and quietly
// picking one would hide whatever produced the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/prefs/preference_value.h"

namespace engine {

// What the store accepts on writes, so that everything it writes stays within the reader's caps.
inline constexpr std::size_t kMaxPreferenceKeyBytes = 256;
inline constexpr std::size_t kMaxPreferenceStringBytes = 16 * 1024;
inline constexpr std::size_t kMaxPreferenceEntries = 1024;

// The longest line the reader takes: a string entry whose key and value are escaped byte by byte
// (four characters each), plus room for the type word, quotes and spaces.
inline constexpr std::size_t kMaxPreferenceLineBytes =
    64 + 4 * (kMaxPreferenceKeyBytes + kMaxPreferenceStringBytes);
// The largest text the reader takes, so a runaway file is refused before it is read into memory.
inline constexpr std::size_t kMaxPreferenceTextBytes =
    256 + kMaxPreferenceEntries * kMaxPreferenceLineBytes;

// Replaces `out` with the text of `entries`, reusing its capacity.
void SerialisePreferences(const PreferenceMap& entries, std::string& out);

struct ParsedPreferences {
  PreferenceMap entries;
  // Empty when the text is sound; otherwise what is wrong and on which line, for the log.
  std::string error;
};

ParsedPreferences ParsePreferences(std::string_view text);

}  // namespace engine
