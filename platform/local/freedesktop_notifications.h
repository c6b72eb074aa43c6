// Shows notifications through the desktop's freedesktop notification service (the
// org.freedesktop.Notifications interface on the session's D-Bus), as a desktop program does.
// Nothing here waits: a notification is sent and its answer read by a later Poll. A desktop
// without a session bus or without a notification service is one log line, the first time it
// matters; the game never hears of it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct DBusConnection;

namespace platform::local {

class FreedesktopNotifications {
 public:
  using LogLine = std::function<void(std::string_view line)>;
  // Milliseconds the service keeps a notification up; -1 is the service's own choice.
  static constexpr int kServiceTimeout = -1;

  // `bus_address` is a D-Bus address; empty: the session bus of this login (never starting one).
  FreedesktopNotifications(std::string app_name, LogLine log, std::string bus_address = {});
  ~FreedesktopNotifications();
  FreedesktopNotifications(const FreedesktopNotifications&) = delete;
  FreedesktopNotifications& operator=(const FreedesktopNotifications&) = delete;

  // Sends one notification; false when it could not be sent at all.
  bool Show(const std::string& title, const std::string& text);
  // Reads the answers that have come in; once a frame while any is awaited.
  void Poll();
  // Answers still awaited.
  int waiting() const;

 private:
  struct Pending;
  bool Connect();
  void Unavailable(const std::string& why);

  std::string app_name_;
  LogLine log_;
  std::string bus_address_;
  DBusConnection* connection_ = nullptr;
  std::unique_ptr<Pending> pending_;
  bool told_ = false;
};

}  // namespace platform::local
