/*
 * Answers commands given as lines of text: each non-blank line is parsed as one JSON object, its
 * "cmd" picks a registered command, and the result goes back as a single JSON line with "ok" true
 * or false. Handle parses and serializes, while Dispatch checks the command against its
 * registration and runs its handler. Handlers read their arguments through Request, whose
 * accessors throw CommandError on a bad member, and Dispatch turns that into an error reply. The
 * commands work on the driver's one Harness, so the game's state carries over from line to line.
 */
#include "platform/headless/json_driver.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "engine/core/json_limits.h"

namespace platform::headless {
namespace {

std::string Quoted(std::string_view member) {
  std::string quoted(1, '"');
  quoted.append(member);
  quoted.push_back('"');
  return quoted;
}

Json ErrorReply(const std::string& message) {
  Json reply = Json::object();
  reply["ok"] = false;
  // One line whatever the message holds.
  std::string line = message;
  for (char& c : line) {
    if (c == '\n' || c == '\r')
      c = ' ';
  }
  reply["error"] = line;
  return reply;
}

}  // namespace

// --- Request -------------------------------------------------------------------------------

bool Request::Has(std::string_view member) const {
  return Optional(member) != nullptr;
}

// An explicit null counts as absent here, and so in everything built on this. The pointer points
// into the request's body and is good only as long as that body lives.
const Json* Request::Optional(std::string_view member) const {
  auto found = body_->find(member);
  if (found == body_->end() || found->is_null())
    return nullptr;
  return &*found;
}

const Json& Request::Required(std::string_view member) const {
  const Json* found = Optional(member);
  if (!found)
    throw CommandError("missing member " + Quoted(member));
  return *found;
}

// Unlike Required, lets an explicit null through, for members where null is itself a value.
const Json& Request::Given(std::string_view member) const {
  auto found = body_->find(member);
  if (found == body_->end())
    throw CommandError("missing member " + Quoted(member));
  return *found;
}

std::string Request::String(std::string_view member) const {
  const Json& json = Required(member);
  if (!json.is_string())
    throw CommandError("member " + Quoted(member) + " must be a string");
  return json.get<std::string>();
}

// Only absence or null gives nullopt; a member of the wrong type still throws, as in the other
// optional accessors.
std::optional<std::string> Request::OptionalString(std::string_view member) const {
  if (!Has(member))
    return std::nullopt;
  return String(member);
}

bool Request::Bool(std::string_view member) const {
  const Json& json = Required(member);
  if (!json.is_boolean())
    throw CommandError("member " + Quoted(member) + " must be true or false");
  return json.get<bool>();
}

std::optional<bool> Request::OptionalBool(std::string_view member) const {
  if (!Has(member))
    return std::nullopt;
  return Bool(member);
}

// Takes whole numbers however they are written: 3 and 3.0 both give 3, while 2.5 is refused.
long long Request::AsInt(const Json& json, const std::string& what) {
  if (json.is_number_integer()) {
    // The parser holds non-negative integers as unsigned, so 9223372036854775808 gets this far and
    // would turn negative in the conversion below.
    if (json.is_number_unsigned() &&
        json.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
      throw CommandError(what + " is out of range");
    }
    return json.get<long long>();
  }
  if (json.is_number_float()) {
    const double number = json.get<double>();
    // Below 9e15, just under 2^53, a double holds every whole number exactly and the cast cannot
    // overflow. So 1e16 is refused, though 10000000000000000 written as an integer passes.
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9e15)
      return static_cast<long long>(number);
  }
  throw CommandError(what + " must be an int");
}

double Request::AsNumber(const Json& json, const std::string& what) {
  if (!json.is_number())
    throw CommandError(what + " must be a number");
  return json.get<double>();
}

engine::Resolution Request::AsSize(const Json& json, const std::string& what) {
  if (!json.is_array() || json.size() != 2)
    throw CommandError(what + " must be [width, height]");
  const long long width = AsInt(json[0], what + " width");
  const long long height = AsInt(json[1], what + " height");
  // Checked while still long long, so the narrowing to int below loses nothing. Zero is allowed
  // because a minimised screen reports a zero height.
  if (width < 0 || height < 0 || width > 1 << 16 || height > 1 << 16)
    throw CommandError(what + " must hold sizes from 0 to 65536 pixels");
  return {static_cast<int>(width), static_cast<int>(height)};
}

long long Request::Int(std::string_view member) const {
  return AsInt(Required(member), "member " + Quoted(member));
}

std::optional<long long> Request::OptionalInt(std::string_view member) const {
  if (!Has(member))
    return std::nullopt;
  return Int(member);
}

double Request::Number(std::string_view member) const {
  return AsNumber(Required(member), "member " + Quoted(member));
}

std::optional<double> Request::OptionalNumber(std::string_view member) const {
  if (!Has(member))
    return std::nullopt;
  return Number(member);
}

engine::Vec2 Request::Vec2(std::string_view member) const {
  const Json& json = Required(member);
  if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number())
    throw CommandError("member " + Quoted(member) + " must be [x, y]");
  return {json[0].get<float>(), json[1].get<float>()};
}

engine::Vec3 Request::Vec3(std::string_view member) const {
  const Json& json = Required(member);
  if (!json.is_array() || json.size() != 3 || !json[0].is_number() || !json[1].is_number() ||
      !json[2].is_number()) {
    throw CommandError("member " + Quoted(member) + " must be [x, y, z]");
  }
  return {json[0].get<float>(), json[1].get<float>(), json[2].get<float>()};
}

engine::Resolution Request::Size(std::string_view member) const {
  return AsSize(Required(member), "member " + Quoted(member));
}

// --- Driver --------------------------------------------------------------------------------

JsonDriver::JsonDriver(GameDefinition game) : harness_(std::move(game)) {
  AddStandardCommands(*this);
}

// A name already registered is replaced, so a command added after construction can override a
// standard one.
void JsonDriver::Add(std::string name, Command command) {
  commands_[std::move(name)] = std::move(command);
}

std::string JsonDriver::Handle(std::string_view line) {
  // Drops the carriage return that getline leaves on input with CRLF line ends.
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  // A blank line gives an empty reply, which RunJsonDriver does not print.
  if (line.find_first_not_of(" \t") == std::string_view::npos)
    return {};
  // Runs before the parser, so a line over the limits is never parsed.
  if (const std::string excess = engine::CheckJsonLimits(line); !excess.empty())
    return ErrorReply("the line is refused: " + excess).dump();
  // With exceptions off, a syntax error comes back as a discarded value instead of a throw.
  const Json body = Json::parse(line, nullptr, false);
  Json reply;
  if (body.is_discarded()) {
    reply = ErrorReply("not a JSON line");
  } else if (!body.is_object()) {
    reply = ErrorReply("a command is a JSON object with a \"cmd\" member");
  } else {
    reply = Dispatch(body);
  }
  // Strings from the game may hold invalid UTF-8, on which a plain dump throws; here the bad bytes
  // become replacement characters. The indent of -1 keeps the reply on one line.
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json JsonDriver::Dispatch(const Json& body) {
  auto cmd = body.find("cmd");
  if (cmd == body.end())
    return ErrorReply("missing member \"cmd\"");
  if (!cmd->is_string())
    return ErrorReply("member \"cmd\" must be a string");
  const std::string name = cmd->get<std::string>();
  auto found = commands_.find(name);
  if (found == commands_.end())
    return ErrorReply("unknown command \"" + name + "\"");
  const Command& command = found->second;
  // Refuses unknown members before anything runs, so a misspelled optional member gives an error
  // instead of being silently ignored.
  for (const auto& [member, value] : body.items()) {
    if (member == "cmd")
      continue;
    bool known = false;
    for (const std::string& accepted : command.members)
      known = known || accepted == member;
    if (!known)
      return ErrorReply(name + " takes no member \"" + member + "\"");
  }
  if (command.when == When::kRunning && !harness_.running()) {
    return ErrorReply(harness_.has_quit() ? "the game has quit: launch or relaunch it"
                                          : "no game is running: launch first");
  }
  try {
    Json members = command.handler(Request(body));
    Json reply = Json::object();
    reply["ok"] = true;
    // Copied after "ok" is set, so a handler returning its own "ok" would overwrite it. A handler
    // returning null adds nothing and the reply is just "ok".
    for (auto& [key, value] : members.items())
      reply[key] = std::move(value);
    return reply;
  } catch (const CommandError& error) {
    return ErrorReply(error.what());
  } catch (const std::exception& error) {
    return ErrorReply(name + " failed: " + error.what());
  }
}

void JsonDriver::EndOfInput() {
  // The store has logged why a write-out failed; nobody is left to answer.
  (void)harness_.Quit();
}

int RunJsonDriver(GameDefinition game, std::istream& in, std::ostream& out, std::ostream& log) {
  JsonDriver driver(std::move(game));
  // The listener holds `log` by reference, so the stream must outlive the driver.
  driver.harness().SetLogListener([&log](std::string_view line) { log << line << std::endl; });
  std::string line;
  while (std::getline(in, line)) {
    const std::string reply = driver.Handle(line);
    // Flushed after each reply, since the sender may wait for it before writing its next line.
    if (!reply.empty())
      out << (reply + '\n') << std::flush;
  }
  driver.EndOfInput();
  // Zero even when commands failed; failures show only in their replies.
  return 0;
}

}  // namespace platform::headless
