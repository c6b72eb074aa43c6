// The desktop's record of analytics and app events: analytics.jsonl in the data folder, one JSON
// object a line, appended as the events happen. Both local clients write here, so one file holds
// what the game would have reported, in order. A line that would take the file past 10 MiB first
// moves it to analytics.1.jsonl (replacing the one before), so the record never grows without
// end and the newest events are always in the file of the plain name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/clients/event_parameter.h"

namespace engine {
class World;
}  // namespace engine

namespace platform::local {

class EventLogFile {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kOlderFileName = "analytics.1.jsonl";
  static constexpr std::uintmax_t kRotateBytes = 10u << 20;

  // The folder is made when the first line is written.
  EventLogFile(engine::World& world, const std::filesystem::path& data_folder,
               std::uintmax_t rotate_bytes = kRotateBytes);

  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& older_path() const { return older_path_; }
  // The install's user identifier, written into every later line; empty until set.
  void SetUserId(std::string user_id) { user_id_ = std::move(user_id); }

  // Appends {"time": local ISO time, "source", "event", "params": {name: typed value, ...},
  // "user_id"} followed by the members of `extra`. Parameters keep their order; ints stay
  // integers and doubles stay floating-point numbers. A line is appended whole or not at all (a
  // full disk takes back the part that fit), and only to a regular file. A failed write is one log
  // line; further failures stay quiet until a write succeeds again.
  void Append(std::string_view source, std::string_view event,
              const std::vector<engine::EventParameter>& parameters,
              const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());

 private:
  bool Write(const std::string& line, std::string& error);

  engine::World* world_;
  std::filesystem::path path_;
  std::filesystem::path older_path_;
  std::uintmax_t rotate_bytes_;
  // The file's size as this object last wrote it; read from the disk before the first write.
  std::optional<std::uintmax_t> size_;
  std::string user_id_;
  bool failing_ = false;
};

}  // namespace platform::local
