// The scripted test driver over a Harness: one JSON command a line in, one JSON reply a line out
// ({"ok": true, ...} or {"ok": false, "error": "..."}). Commands sit in one table of name to
// handler; engine areas that land later add theirs to that table (driver_commands.cpp).
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "platform/headless/harness.h"
#include "platform/headless/json_value.h"

namespace platform::headless {

// Thrown by a handler (or a Request read) to refuse a command; the message is the error reply.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The members of one command, read with checks. Handlers read every member before they change
// anything, so a missing or mistyped member refuses the command with the game untouched.
class Request {
 public:
  explicit Request(const Json& body) : body_(&body) {}

  bool Has(std::string_view member) const;
  const Json& Required(std::string_view member) const;
  // Null members count as absent.
  const Json* Optional(std::string_view member) const;
  // A member that must be given, null included (a value to set may be null).
  const Json& Given(std::string_view member) const;

  std::string String(std::string_view member) const;
  std::optional<std::string> OptionalString(std::string_view member) const;
  bool Bool(std::string_view member) const;
  std::optional<bool> OptionalBool(std::string_view member) const;
  // Whole numbers; 2.0 reads as 2.
  long long Int(std::string_view member) const;
  std::optional<long long> OptionalInt(std::string_view member) const;
  double Number(std::string_view member) const;
  std::optional<double> OptionalNumber(std::string_view member) const;
  // [x, y] or [x, y, z] numbers.
  engine::Vec2 Vec2(std::string_view member) const;
  engine::Vec3 Vec3(std::string_view member) const;
  engine::Resolution Size(std::string_view member) const;
  // One of `choices` by name.
  template <class T>
  T Choice(std::string_view member, const std::vector<std::pair<const char*, T>>& choices) const;

  static long long AsInt(const Json& json, const std::string& what);
  static double AsNumber(const Json& json, const std::string& what);
  static engine::Resolution AsSize(const Json& json, const std::string& what);

 private:
  const Json* body_;
};

class JsonDriver {
 public:
  enum class When { kAnyTime, kRunning };
  // Returns the reply's members besides "ok".
  using Handler = std::function<Json(const Request& request)>;
  struct Command {
    std::vector<std::string> members;  // accepted besides "cmd"; any other is refused
    When when = When::kRunning;
    Handler handler;
  };

  explicit JsonDriver(GameDefinition game);

  // The reply line (without its newline) to one command line; empty for a blank line.
  std::string Handle(std::string_view line);
  // As an app quit: a running game gets its pause and write-out.
  void EndOfInput();
  // Adds or replaces a command.
  void Add(std::string name, Command command);
  Harness& harness() { return harness_; }

 private:
  Json Dispatch(const Json& body);

  Harness harness_;
  std::map<std::string, Command, std::less<>> commands_;
};

// The whole driver: reads commands from `in` to its end, writes each reply to `out` as one
// flushed line, and engine log lines to `log`. Returns the process exit code.
int RunJsonDriver(GameDefinition game, std::istream& in, std::ostream& out, std::ostream& log);

// Fills the table with every command of the protocol (driver_commands.cpp).
void AddStandardCommands(JsonDriver& driver);

template <class T>
T Request::Choice(std::string_view member,
                  const std::vector<std::pair<const char*, T>>& choices) const {
  const std::string name = String(member);
  std::string known;
  for (const auto& [label, value] : choices) {
    if (name == label)
      return value;
    known += (known.empty() ? "" : ", ") + std::string(label);
  }
  throw CommandError("member \"" + std::string(member) + "\" must be one of " + known);
}

}  // namespace platform::headless
