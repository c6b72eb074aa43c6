/*
 * Runs a desktop notification sender against a real dbus-daemon started for the test. PrivateBus
 * spawns the daemon on a socket in a temporary folder, and FakeNotificationService claims the
 * notification name there and records the Notify calls it gets. Show sends without waiting for an
 * answer, so Exchange alternates Serve on the service with Poll on the sender until nothing is
 * waiting. The bus must be running before the service or the sender connects. The other tests
 * leave out the service, or the bus itself, and check that repeated failures give a single log
 * line.
 */
#include "platform/local/freedesktop_notifications.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::local {
namespace {

namespace fs = std::filesystem;

// A D-Bus of the test's own, without service activation, so nothing on the machine answers on
// it but what the test puts there.
class PrivateBus {
 public:
  // The process id in the folder name keeps test processes running at the same time off each
  // other's socket.
  PrivateBus() {
    folder_ = fs::temp_directory_path() / ("starbore_bus_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    address_ = "unix:path=" + (folder_ / "bus").string();
    const fs::path config = folder_ / "bus.conf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the daemon is started and reads it.
    std::ofstream(config) << "<busconfig><type>session</type><listen>" << address_
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                             "</policy></busconfig>";
    // Needs a name of its own: argv holds a pointer into this string, which must stay alive
    // through the spawn.
    const std::string config_arg = "--config-file=" + config.string();
    std::vector<char*> argv = {const_cast<char*>("dbus-daemon"),
                               const_cast<char*>(config_arg.c_str()), const_cast<char*>("--nofork"),
                               const_cast<char*>("--nopidfile"), nullptr};
    // posix_spawnp returns an error number instead of setting errno. On failure the id goes back
    // to 0, which the wait loop, the destructor and running() take as "no daemon".
    if (posix_spawnp(&daemon_, "dbus-daemon", nullptr, nullptr, argv.data(), environ) != 0)
      daemon_ = 0;
    // The daemon listens once its socket is there; a bounded wait, not a timing claim.
    for (int i = 0; i < 500 && daemon_ != 0 && !fs::exists(folder_ / "bus"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~PrivateBus() {
    // The check matters because kill with process id 0 would signal the test's whole process
    // group. Waiting for the daemon afterwards reaps it and makes sure it has exited before its
    // folder is removed.
    if (daemon_ != 0) {
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
    fs::remove_all(folder_);
  }
  bool running() const { return daemon_ != 0 && fs::exists(folder_ / "bus"); }
  const std::string& address() const { return address_; }

 private:
  fs::path folder_;
  std::string address_;
  pid_t daemon_ = 0;
};

// A notification service on the bus that writes down what it was asked to show.
class FakeNotificationService {
 public:
  explicit FakeNotificationService(const std::string& address) {
    // A private connection is not shared with other users of the same address in this process, so
    // the service and the sender are separate clients of the bus. It also has to be closed
    // explicitly before its last reference is dropped.
    connection_ = dbus_connection_open_private(address.c_str(), nullptr);
    if (connection_ && dbus_bus_register(connection_, nullptr)) {
      dbus_bus_request_name(connection_, "org.freedesktop.Notifications",
                            DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr);
    }
  }
  ~FakeNotificationService() {
    if (connection_) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  // Answers the calls that have arrived.
  void Serve() {
    // Waits up to 10 ms for traffic, which also paces the loop in Exchange when a service is
    // given.
    dbus_connection_read_write(connection_, 10);
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
      if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) {
        const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        dbus_uint32_t replaces = 0;
        // Reads the first five arguments and leaves the rest of the call alone. The strings point
        // into the message, so they are copied into shown before the message is released.
        dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_UINT32, &replaces,
                              DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &summary, DBUS_TYPE_STRING,
                              &body, DBUS_TYPE_INVALID);
        shown.push_back(std::string(app) + "|" + summary + "|" + body);
        DBusMessage* reply = dbus_message_new_method_return(message);
        // Taken after the push, so the first notification gets id 1 and the second id 2.
        const dbus_uint32_t id = static_cast<dbus_uint32_t>(shown.size());
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_connection_send(connection_, reply, nullptr);
        dbus_message_unref(reply);
      }
      dbus_message_unref(message);
    }
    dbus_connection_flush(connection_);
  }

  std::vector<std::string> shown;

 private:
  DBusConnection* connection_ = nullptr;
};

class FreedesktopNotificationsTest : public ::testing::Test {
 protected:
  FreedesktopNotifications Make(const std::string& address) {
    // The callback holds this fixture's address, so a sender must not outlive the test that made
    // it.
    return FreedesktopNotifications(
        "Starbore", [this](std::string_view line) { log_.emplace_back(line); }, address);
  }
  // Steps both ends until the sender has its answers (bounded).
  void Exchange(FreedesktopNotifications& sender, FakeNotificationService* service) {
    // With no service, 500 rounds of 2 ms give the bus about a second to answer before the check
    // below fails.
    for (int i = 0; i < 500 && sender.waiting() > 0; ++i) {
      if (service)
        service->Serve();
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      sender.Poll();
    }
    EXPECT_EQ(sender.waiting(), 0);
  }

  std::vector<std::string> log_;
};

TEST_F(FreedesktopNotificationsTest, AReminderReachesTheNotificationService) {
  PrivateBus bus;
  ASSERT_TRUE(bus.running()) << "dbus-daemon is part of tools/setup";
  FakeNotificationService service(bus.address());
  FreedesktopNotifications notifications = Make(bus.address());
  EXPECT_TRUE(notifications.Show("Kolvaro ждёт тебя!", "Не забудь зайти в игру"));
  EXPECT_TRUE(notifications.Show("Kolvaro is waiting for you!", "Can you pass all 60?"));
  Exchange(notifications, &service);
  EXPECT_EQ(service.shown, (std::vector<std::string>{
                               "Starbore|Kolvaro ждёт тебя!|Не забудь зайти в игру",
                               "Starbore|Kolvaro is waiting for you!|Can you pass all 60?"}));
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(FreedesktopNotificationsTest, NoServiceOnTheBusIsOneLogLine) {
  PrivateBus bus;
  ASSERT_TRUE(bus.running());
  FreedesktopNotifications notifications = Make(bus.address());
  // Each round waits for its answer before the next Show, so the second failure arrives after the
  // first was logged and must add no line.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(notifications.Show("title", "text")) << "sent; the bus answers later";
    Exchange(notifications, nullptr);
  }
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("no desktop notification service"), std::string::npos) << log_[0];
}

TEST_F(FreedesktopNotificationsTest, NoBusIsOneLogLine) {
  FreedesktopNotifications notifications = Make("unix:path=/nonexistent/starbore/bus");
  EXPECT_FALSE(notifications.Show("title", "text"));
  EXPECT_FALSE(notifications.Show("title", "text"));
  EXPECT_EQ(log_.size(), 1u);
  // The byte 0xff cannot occur in UTF-8, which D-Bus strings must be. This second sender logs to
  // the same log_, which is why the line count is checked before it.
  EXPECT_FALSE(Make("unix:path=/nonexistent/bus").Show("bad \xff text", "x"));
}

}  // namespace
}  // namespace platform::local
