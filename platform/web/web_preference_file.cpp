#include "platform/web/web_preference_file.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform::web {
namespace {

// Results cross from JavaScript as one malloc'd string: a status letter, then the text ('t'),
// the reason it failed ('e'), the name a damaged copy now goes by ('a'), or nothing ('o' done,
// 'm' missing).
// clang-format off
EM_JS(char*, starbore_storage_call,
      (const char* verb, const char* key, const char* other_key, const char* text, int bytes), {
  const reply = (status, value) => {
    const whole = status + (value || "");
    const size = lengthBytesUTF8(whole) + 1;
    const out = _malloc(size);
    stringToUTF8(whole, out, size);
    return out;
  };
  try {
    const storage = window.localStorage;
    const name = UTF8ToString(key);
    switch (UTF8ToString(verb)) {
      case "read": {
        const value = storage.getItem(name);
        if (value === null)
          return reply("m");
        if (lengthBytesUTF8(value) > bytes)
          return reply("e", "longer than " + bytes + " bytes");
        return reply("t", value);
      }
      case "save": {
        // The copy being replaced becomes the last good one first: a refused write leaves both
        // as they were.
        const previous = storage.getItem(name);
        if (previous !== null)
          storage.setItem(UTF8ToString(other_key), previous);
        storage.setItem(name, UTF8ToString(text, bytes));
        return reply("o");
      }
      case "aside": {
        // Named by the time, so no later damage overwrites this one.
        const kept = name + ".damaged-" + Date.now();
        const value = storage.getItem(name);
        if (value !== null) {
          storage.setItem(kept, value);
          storage.removeItem(name);
        }
        return reply("a", kept);
      }
    }
    return reply("e", "no such storage verb");
  } catch (error) {
    return reply("e", String(error && error.message || error));
  }
});
// clang-format on

struct Reply {
  char status;
  std::string text;
};

Reply Call(const char* verb, const std::string& key, const std::string& other_key,
           std::string_view text, std::size_t bytes) {
  const std::unique_ptr<char, decltype(&std::free)> raw(
      starbore_storage_call(verb, key.c_str(), other_key.c_str(), text.data(),
                            static_cast<int>(std::min<std::size_t>(bytes, 1 << 30))),
      &std::free);
  return {raw.get()[0], std::string(raw.get() + 1)};
}

}  // namespace

WebPreferenceFile::WebPreferenceFile(std::string prefix)
    : current_key_(prefix), last_good_key_(prefix + ".last-good") {}

engine::PreferenceFile::ReadResult WebPreferenceFile::Read(Copy copy, std::size_t max_bytes) const {
  const Reply reply = Call("read", KeyOf(copy), {}, {}, max_bytes);
  if (reply.status == 'm')
    return {ReadStatus::kMissing, {}, {}};
  if (reply.status == 't')
    return {ReadStatus::kOk, reply.text, {}};
  return {ReadStatus::kFailed, {}, "cannot read " + KeyOf(copy) + ": " + reply.text};
}

engine::PreferenceFile::SetAsideResult WebPreferenceFile::SetAside(Copy copy) {
  const Reply reply = Call("aside", KeyOf(copy), {}, {}, 0);
  if (reply.status == 'a')
    return {reply.text, {}};
  return {KeyOf(copy), reply.text};
}

engine::PreferenceFile::SaveResult WebPreferenceFile::Save(std::string_view text) {
  const Reply reply = Call("save", current_key_, last_good_key_, text, text.size());
  return {reply.status == 'o' ? std::string() : reply.text, {}};
}

}  // namespace platform::web
