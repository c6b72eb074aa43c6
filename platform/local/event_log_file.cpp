#include "platform/local/event_log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  // Without O_NONBLOCK a pipe in the file's place would hold the frame until someone reads it.
  const int fd = ::open(path_.c_str(),
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  struct stat info {};
  if (fd < 0) {
    const int open_error = errno;
    // A pipe nobody reads refuses the open itself; say what is there rather than "no device".
    error = ::stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)
                ? "not a regular file"
                : std::generic_category().message(open_error);
    return false;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = "not a regular file";
    return false;
  }
  // The line leaves in one write and is taken back whole when only part of it fits, so a full disk
  // never leaves half a line for the next one to run on from.
  std::string whole = line;
  whole.push_back('\n');
  ssize_t written = -1;
  do {
    written = ::write(fd, whole.data(), whole.size());
  } while (written < 0 && errno == EINTR);
  const int write_error = errno;
  bool ok = written == static_cast<ssize_t>(whole.size());
  if (!ok) {
    error = written < 0 ? std::generic_category().message(write_error)
                        : "only " + std::to_string(written) + " of " +
                              std::to_string(whole.size()) + " bytes fit";
    if (written > 0 && ::ftruncate(fd, info.st_size) != 0)
      error += "; the part written stays: " + std::generic_category().message(errno);
  }
  if (::close(fd) != 0 && ok) {
    error = std::generic_category().message(errno);
    ok = false;
  }
  if (ok) {
    size_ = static_cast<std::uintmax_t>(info.st_size) + line_bytes;
  } else {
    // What reached the disk is not known: read the size again before the next line.
    size_.reset();
  }
  return ok;
}

}  // namespace platform::local
