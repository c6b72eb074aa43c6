/*
 * Sends desktop notifications as asynchronous D-Bus method calls over a private session bus
 * connection that is opened on first use. Show connects if needed, builds the Notify message and
 * keeps the pending call; a later Poll pumps the connection, collects finished calls and releases
 * them. Failures to connect and error replies both end in Unavailable, which logs once per object.
 * Replies are only picked up by Poll, so a caller that keeps showing without polling lets the list
 * of calls grow.
 */
#include "platform/local/freedesktop_notifications.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform::local {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Long enough for a service that is started on demand; the game never waits for it anyway.
constexpr int kReplyTimeoutMs = 10000;

// The session bus as the login announced it, or its usual socket. Without either there is none:
// libdbus would otherwise start a bus of its own through X11, which a game has no business doing.
std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return address;
  // An empty variable counts as unset. With XDG_RUNTIME_DIR=/run/user/1000 and an existing "bus"
  // entry there, the result is unix:path=/run/user/1000/bus; a failed existence check counts as no
  // socket instead of throwing.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    std::error_code ignored;
    if (std::filesystem::exists(socket, ignored))
      return "unix:path=" + socket.string();
  }
  return {};
}

// Ties a DBusError to a scope: libdbus needs it initialised before use and its message freed
// afterwards. Copying is off because two copies would free the same message.
class Error {
 public:
  Error() { dbus_error_init(&error_); }
  ~Error() { dbus_error_free(&error_); }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  DBusError* get() { return &error_; }
  bool set() const { return dbus_error_is_set(&error_); }
  std::string message() const { return error_.message ? error_.message : "unknown error"; }

 private:
  DBusError error_;
};

}  // namespace

// Holds one owned reference per unanswered call, released by Poll or the destructor.
struct FreedesktopNotifications::Pending {
  std::vector<DBusPendingCall*> calls;
};

FreedesktopNotifications::FreedesktopNotifications(std::string app_name, LogLine log,
                                                   std::string bus_address)
    : app_name_(std::move(app_name)),
      log_(std::move(log)),
      bus_address_(std::move(bus_address)),
      pending_(std::make_unique<Pending>()) {}

FreedesktopNotifications::~FreedesktopNotifications() {
  // Calls go before the connection they were sent on, and each is cancelled first so that no reply
  // is delivered to it any more.
  for (DBusPendingCall* call : pending_->calls) {
    dbus_pending_call_cancel(call);
    dbus_pending_call_unref(call);
  }
  if (connection_) {
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
  }
}

int FreedesktopNotifications::waiting() const {
  return static_cast<int>(pending_->calls.size());
}

// told_ is never cleared, so later failures stay quiet even after a successful reconnect.
void FreedesktopNotifications::Unavailable(const std::string& why) {
  if (told_)
    return;
  told_ = true;
  log_("Notifications: no desktop notification service (" + why + "); reminders are not shown");
}

bool FreedesktopNotifications::Connect() {
  if (connection_ && dbus_connection_get_is_connected(connection_))
    return true;
  // The old connection has dropped, so its reference is released and a fresh one is opened below;
  // this lets Show recover after a bus restart.
  if (connection_) {
    dbus_connection_unref(connection_);
    connection_ = nullptr;
  }
  const std::string address = bus_address_.empty() ? SessionBusAddress() : bus_address_;
  if (address.empty()) {
    Unavailable("no session bus");
    return false;
  }
  Error error;
  // Private means no other libdbus user in the process shares this connection, so this object may
  // close it, and must do so before dropping the last reference.
  DBusConnection* connection = dbus_connection_open_private(address.c_str(), error.get());
  if (!connection) {
    Unavailable(error.message());
    return false;
  }
  // The bus must not end the game when it goes away.
  dbus_connection_set_exit_on_disconnect(connection, false);
  // A message bus takes no other calls from a connection until it has registered. connection_ is
  // set only after that, so a failure here releases the local one.
  if (!dbus_bus_register(connection, error.get())) {
    Unavailable(error.message());
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return false;
  }
  connection_ = connection;
  return true;
}

bool FreedesktopNotifications::Show(const std::string& title, const std::string& text) {
  if (!Connect())
    return false;
  DBusMessage* message = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
  if (!message)
    return false;
  // Notify(app_name s, replaces_id u, app_icon s, summary s, body s, actions as, hints a{sv},
  // expire_timeout i). D-Bus strings must be valid UTF-8; the texts come from the game's tables.
  const char* app = app_name_.c_str();
  // Zero asks for a new notification instead of replacing an earlier one.
  const dbus_uint32_t replaces = 0;
  const char* icon = "";
  const char* summary = title.c_str();
  const char* body = text.c_str();
  const dbus_int32_t timeout = kServiceTimeout;
  DBusMessageIter args, actions, hints;
  dbus_message_iter_init_append(message, &args);
  // Validation comes first in the chain because libdbus treats appending invalid UTF-8 as a
  // caller's error.
  bool built = dbus_validate_utf8(summary, nullptr) && dbus_validate_utf8(body, nullptr) &&
               dbus_validate_utf8(app, nullptr) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
  // Both arrays are empty but still have to be written: the arguments must match the signature
  // susssasa{sv}i.
  built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
          dbus_message_iter_close_container(&args, &actions);
  built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
          dbus_message_iter_close_container(&args, &hints);
  built = built && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
  DBusPendingCall* call = nullptr;
  // The send can report success yet leave call null when the connection has dropped, hence the
  // last test.
  const bool sent = built &&
                    dbus_connection_send_with_reply(connection_, message, &call, kReplyTimeoutMs) &&
                    call;
  // A queued message has its own reference, so ours is dropped whether or not the send worked.
  dbus_message_unref(message);
  if (!sent) {
    if (!built)
      log_("Notifications: a reminder's text is not valid UTF-8; it is not shown");
    return false;
  }
  pending_->calls.push_back(call);
  dbus_connection_flush(connection_);
  return true;
}

void FreedesktopNotifications::Poll() {
  if (pending_->calls.empty() || !connection_)
    return;
  // A zero timeout moves only what is ready now; dispatch then handles one message per turn, which
  // is what marks the calls completed.
  dbus_connection_read_write(connection_, 0);
  while (dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  auto& calls = pending_->calls;
  for (auto it = calls.begin(); it != calls.end();) {
    DBusPendingCall* call = *it;
    if (!dbus_pending_call_get_completed(call)) {
      ++it;
      continue;
    }
    // Stealing hands over the reply, so it is unreferenced here. Only error replies matter; the id
    // in a successful one is not read.
    if (DBusMessage* reply = dbus_pending_call_steal_reply(call)) {
      if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
        Error error;
        dbus_set_error_from_message(error.get(), reply);
        Unavailable(error.message());
      }
      dbus_message_unref(reply);
    }
    dbus_pending_call_unref(call);
    it = calls.erase(it);
  }
}

}  // namespace platform::local
