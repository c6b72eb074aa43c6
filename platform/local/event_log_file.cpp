#include "platform/local/event_log_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "engine/core/world.h"

namespace platform::local {

EventLogFile::EventLogFile(engine::World& world, const std::filesystem::path& data_folder,
                           std::uintmax_t rotate_bytes)
    : world_(&world),
      path_(data_folder / kFileName),
      older_path_(data_folder / kOlderFileName),
      rotate_bytes_(rotate_bytes) {}

void EventLogFile::Append(std::string_view source, std::string_view event,
                          const std::vector<engine::EventParameter>& parameters,
                          const nlohmann::ordered_json& extra) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const engine::EventParameter& p : parameters)
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);

  nlohmann::ordered_json line = {{"time", world_->Now().ToIso()},
                                 {"source", source},
                                 {"event", event},
                                 {"params", std::move(params)},
                                 {"user_id", user_id_}};
  for (const auto& [key, value] : extra.items())
    line[key] = value;

  std::string error;
  // Invalid UTF-8 in a game text becomes U+FFFD rather than an exception.
  if (Write(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), error)) {
    failing_ = false;
  } else if (!failing_) {
    failing_ = true;
    world_->log().Write("Analytics: cannot write " + path_.string() + ": " + error);
  }
}

bool EventLogFile::Write(const std::string& line, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(path_.parent_path(), code);
  if (code) {
    error = code.message();
    return false;
  }
  if (!size_) {
    const std::uintmax_t on_disk = std::filesystem::file_size(path_, code);
    size_ = code ? 0 : on_disk;
  }
  const std::uintmax_t line_bytes = line.size() + 1;
  if (*size_ > 0 && *size_ + line_bytes > rotate_bytes_) {
    std::filesystem::rename(path_, older_path_, code);
    if (code) {
      error = "cannot move it to " + older_path_.filename().string() + ": " + code.message();
      return false;
    }
    size_ = 0;
  }
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (!out) {
    error = std::generic_category().message(errno);
    return false;
  }
  out << line << '\n';
  out.flush();
  if (!out) {
    error = std::generic_category().message(errno);
    // What reached the disk is not known: read the size again before the next line.
    size_.reset();
    return false;
  }
  *size_ += line_bytes;
  return true;
}

}  // namespace platform::local
