/*
 * Turns the hand-edited JSON settings into a struct that starts at its defaults and is overwritten
 * member by member. Each Take call changes its target only when the value fits, and otherwise adds
 * the name to a shared list that becomes one log line at the end. When the file as a whole cannot
 * be read or parsed, the function returns early with the defaults untouched.
 */
#include "platform/local/local_service_settings.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::local {
namespace {

using Json = nlohmann::json;

// Reads `key` of `object` into `out` when it is there and of the kind `out` is; a member of
// another kind is named in `wrong`.
template <class T>
void Take(const Json& object, const char* key, T& out, std::vector<std::string>& wrong,
          const std::string& prefix = "") {
  const auto it = object.find(key);
  if (it == object.end())
    return;
  // The kind is checked before get, which throws on a mismatch. Numbers must also be zero or more,
  // so a load_seconds of -1 is refused and reported as ads.load_seconds.
  bool fits = false;
  if constexpr (std::is_same_v<T, bool>)
    fits = it->is_boolean();
  else if constexpr (std::is_same_v<T, std::string>)
    fits = it->is_string();
  else
    fits = it->is_number() && it->template get<double>() >= 0;
  if (fits)
    out = it->template get<T>();
  else
    wrong.push_back(prefix + key);
}

}  // namespace

LocalServiceSettings ReadLocalServiceSettings(
    const std::filesystem::path& file, const std::function<void(std::string_view line)>& log) {
  LocalServiceSettings settings;
  std::error_code error;
  // The error_code form does not throw; a check that fails counts as a missing file.
  if (!std::filesystem::exists(file, error))
    return settings;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    log("Settings: cannot read " + file.string() + "; the defaults are used");
    return settings;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  const Json root = Json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
  if (root.is_discarded() || !root.is_object()) {
    log("Settings: " + file.string() + " is not a JSON object; the defaults are used");
    return settings;
  }
  std::vector<std::string> wrong;
  Take(root, "player_name", settings.player_name, wrong);
  Take(root, "board", settings.board, wrong);
  if (const auto ads = root.find("ads"); ads != root.end()) {
    if (ads->is_object()) {
      Take(*ads, "load_seconds", settings.ads.load_seconds, wrong, "ads.");
      Take(*ads, "fail", settings.ads.fail, wrong, "ads.");
      Take(*ads, "interstitials", settings.ads.fill_interstitials, wrong, "ads.");
    } else {
      wrong.push_back("ads");
    }
  }
  if (!wrong.empty()) {
    std::string names;
    for (const std::string& name : wrong)
      names += (names.empty() ? "" : ", ") + name;
    log("Settings: " + file.string() + ": " + names + " of the wrong kind; the defaults are used");
  }
  return settings;
}

}  // namespace platform::local
