// The desktop's settings for its local service clients: services.json in the data folder, which
// a player edits by hand (comments are allowed). Every member is optional:
//
//   {
//     "player_name": "Ann",          // the name on the boards unless one is chosen in the game;
//                                    // empty: the account's own
//     "board": "http://127.0.0.1:8780",  // the shared board's server (tools/board starts one);
//                                    // empty, the default: this computer's board only
//     "ads": {
//       "load_seconds": 1,           // real seconds before an advert loads
//       "fail": false,               // every advert fails to load
//       "interstitials": false       // house adverts between runs
//     }
//   }
//
// A missing file is the defaults. A file that does not parse, or a member of the wrong kind, is
// one log line; the defaults stand in for what could not be read, and the rest is kept.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/local/local_ad_client.h"

namespace platform::local {

struct LocalServiceSettings {
  static constexpr const char* kFileName = "services.json";

  std::string player_name;
  std::string board;
  LocalAdClient::Settings ads;
};

LocalServiceSettings ReadLocalServiceSettings(
    const std::filesystem::path& file, const std::function<void(std::string_view line)>& log);

}  // namespace platform::local
