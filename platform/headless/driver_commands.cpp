// The command table of the JSON driver: what each command reads and how it answers.
#include <limits>
#include <map>
#include <optional>

#include "engine/core/world.h"
#include "platform/headless/json_driver.h"

namespace platform::headless {
namespace {

using When = JsonDriver::When;

constexpr int kMaxTimeScale = 100;

// Unwraps a Result: hands back the value, or throws its error as a CommandError, which ends the
// handler on the spot. Code after a Take can therefore count on success. It returns by value, so a
// range-for over Take(...) iterates a temporary that lives for the whole loop.
template <class T>
T Take(Result<T> result) {
  if (!result)
    throw CommandError(result.error());
  return std::move(*result);
}

// Counterpart of Take for calls that yield no value: a failed status becomes a CommandError, so
// the handler's reply is built only after success.
void Check(const Status& status) {
  if (!status)
    throw CommandError(status.error());
}

// Base of the replies. It has to be an explicit object, since a default Json is null: a command
// with nothing to tell then answers {} and not null.
Json Members() {
  return Json::object();
}

// For values held as double, such as times and lengths in seconds. The type name goes to
// ValueToJson with the value; Float further down is the counterpart for float and passes none.
Json Number(double value) {
  return ValueToJson(engine::Value(value), "double");
}

Json Vector(engine::Vec3 v) {
  return ValueToJson(engine::Value(v));
}

// Tells an absent text, sent as null, from an empty one, sent as "". Both branches are spelled as
// Json because the conditional operator needs one result type.
Json TextOrNull(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// Starts from an explicit array so that no matches answer [] and not null. The order of the
// objects is kept, and each pointer is dereferenced, so the list must hold no nulls.
Json Paths(const Harness& harness, const std::vector<engine::Object*>& objects) {
  Json paths = Json::array();
  for (const engine::Object* object : objects)
    paths.push_back(harness.PathOf(*object));
  return paths;
}

Json Report(const FrameReport& report) {
  Json reply = Members();
  reply["frame"] = report.frame;
  reply["time"] = Number(report.time);
  reply["real_time"] = Number(report.real_time);
  reply["time_scale"] = ValueToJson(engine::Value(report.time_scale));
  reply["scene"] = report.scene;
  if (report.quit)
    reply["quit"] = true;
  return reply;
}

engine::DateTime Clock(const Request& request, std::string_view member) {
  const std::string text = request.String(member);
  std::optional<engine::DateTime> parsed = engine::DateTime::ParseIso(text);
  if (!parsed)
    throw CommandError("member \"" + std::string(member) + "\" must be \"YYYY-MM-DDTHH:MM:SS\"");
  return *parsed;
}

// An empty list is accepted and gives an empty vector, which set_screen passes on as something
// other than no list at all.
std::vector<engine::Resolution> Resolutions(const Request& request) {
  const Json& list = request.Required("resolutions");
  if (!list.is_array())
    throw CommandError("member \"resolutions\" must be a list of [width, height]");
  std::vector<engine::Resolution> sizes;
  for (const Json& size : list)
    sizes.push_back(Request::AsSize(size, "each of \"resolutions\""));
  return sizes;
}

// {name: value} of a service fake's state.
std::map<std::string, engine::Value> ServiceState(const Json& json, const std::string& what) {
  if (!json.is_object())
    throw CommandError(what + " must be {name: value}");
  std::map<std::string, engine::Value> state;
  // PlainValueFromJson gets neither a declared type nor the world, unlike ValueFromJson in set and
  // call: no type is looked up for a state entry, so the JSON alone decides the value.
  for (const auto& [name, value] : json.items())
    state[name] = Take(PlainValueFromJson(value));
  return state;
}

// Members of launch and relaunch over `options`; only the members given change.
void ReadLaunchMembers(const Request& request, LaunchOptions& options) {
  // Works on a copy the handler owns: a throw halfway leaves some members changed here, but the
  // harness has not been handed these options yet and keeps its own.
  if (auto folder = request.OptionalString("data_dir"))
    options.data_dir = *folder;
  if (auto seed = request.OptionalInt("seed")) {
    // Checked before the cast, where -1 would wrap round to 18446744073709551615 and pass as a
    // seed.
    if (*seed < 0)
      throw CommandError("member \"seed\" must not be negative");
    options.seed = static_cast<std::uint64_t>(*seed);
  }
  if (auto language = request.OptionalString("system_language"))
    options.system_language = *language;
  if (request.Has("screen"))
    options.screen = request.Size("screen");
  if (request.Has("resolutions"))
    options.resolutions = Resolutions(request);
  if (request.Has("now"))
    options.now = Clock(request, "now");
  if (auto step = request.OptionalNumber("clock_step"))
    options.clock_step = *step;
  if (request.Has("platform")) {
    using engine::RuntimePlatform;
    options.platform =
        request.Choice<RuntimePlatform>("platform", {{"Android", RuntimePlatform::kAndroid},
                                                     {"iOS", RuntimePlatform::kIPhone},
                                                     {"Desktop", RuntimePlatform::kDesktop},
                                                     {"Web", RuntimePlatform::kWeb}});
  }
  if (auto frame = request.OptionalNumber("frame_time"))
    options.frame_seconds = *frame;
  if (auto fixed = request.OptionalNumber("fixed_time"))
    options.fixed_seconds = static_cast<float>(*fixed);
  if (const Json* scenes = request.Optional("scene_values")) {
    if (!scenes->is_object())
      throw CommandError("member \"scene_values\" must be {SCENE: {KEY: value}}");
    // A given table replaces the old one whole, which matters to relaunch, whose options start
    // from the harness's current ones. Sending {} empties it, leaving the member out keeps it;
    // resources, clips and services below follow the same rule.
    options.scene_values.clear();
    for (const auto& [scene, values] : scenes->items()) {
      if (!values.is_object())
        throw CommandError("scene_values of \"" + scene + "\" must be {KEY: value}");
      // Entries are made key by key, so a scene given as {} gets no entry, whereas a service given
      // as {} below does get one with an empty state.
      for (const auto& [key, value] : values.items())
        options.scene_values[scene][key] = value;
    }
  }
  if (const Json* texts = request.Optional("resources")) {
    if (!texts->is_object())
      throw CommandError("member \"resources\" must be {path: text}");
    options.resources.clear();
    for (const auto& [path, text] : texts->items()) {
      // Checked here so that a wrong type is reported as a CommandError with the path; get on a
      // non-string would throw the JSON library's own exception instead.
      if (!text.is_string())
        throw CommandError("resource \"" + path + "\" must be a string");
      options.resources[path] = text.get<std::string>();
    }
  }
  if (const Json* clips = request.Optional("clips")) {
    if (!clips->is_object())
      throw CommandError("member \"clips\" must be {name: seconds}");
    options.clips.clear();
    for (const auto& [name, seconds] : clips->items())
      options.clips[name] = Request::AsNumber(seconds, "clip \"" + name + "\"");
  }
  if (const Json* services = request.Optional("services")) {
    if (!services->is_object())
      throw CommandError("member \"services\" must be {service: {name: value}}");
    options.services.clear();
    for (const auto& [service, state] : services->items())
      options.services[service] = ServiceState(state, "services of \"" + service + "\"");
  }
}

// The members launch and relaunch declare, shared so the two stay alike. It lists the same
// fourteen names that ReadLaunchMembers reads, and a member added in one place has to be added in
// the other.
const std::vector<std::string> kLaunchMembers = {
    "data_dir",  "seed",     "system_language", "screen",     "resolutions",
    "now",       "platform", "frame_time",      "fixed_time", "scene_values",
    "resources", "clips",    "services",        "clock_step"};

// Reads the scene back from the harness, so it must run after Launch or Relaunch has succeeded.
Json Launched(const Harness& harness) {
  Json reply = Members();
  reply["scene"] = harness.Report().scene;
  reply["build"] = Harness::BuildKind();
  reply["data_dir"] = harness.data_dir().string();
  return reply;
}

// get, set and call name a component on an object, or a class alone for static members.
Member MemberOf(const Request& request) {
  // Two of the eight combinations are valid. Path and component give a member on an object; class
  // alone gives a static one, marked by an empty path, the same form spawn uses to ask for field
  // types. The other six end in the errors below, picked by what is missing.
  auto path = request.OptionalString("path");
  auto component = request.OptionalString("component");
  auto cls = request.OptionalString("class");
  if (path && component && !cls)
    return {*path, *component};
  if (cls && !path && !component)
    return {"", *cls};
  // This case and the next tell the client which member to add. What remains, such as component
  // without path or class together with path, gets the general rule as its message.
  if (path && !component && !cls)
    throw CommandError("missing member \"component\"");
  if (!path && !component && !cls)
    throw CommandError("missing member \"path\" (or \"class\" alone for a static member)");
  throw CommandError("name \"path\" and \"component\", or \"class\" alone for a static member");
}

// Shares its three names with PrefTypeName, which turns the type back into text for the value
// conversion, so a new type needs a line in both.
PrefType PrefTypeOf(const Request& request) {
  return request.Choice<PrefType>(
      "type",
      {{"int", PrefType::kInt}, {"float", PrefType::kFloat}, {"string", PrefType::kString}});
}

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::kInt:
      return "int";
    case PrefType::kFloat:
      return "float";
    case PrefType::kString:
      return "string";
  }
  // Reached only by a value outside the three enumerators; the switch has no default, which lets
  // compilers warn when a new type lacks a case.
  return "";
}

// JournalEvent is one struct for all kinds, and text and detail change meaning with kind: text is
// the log line, the scene name, the service, the link or the pref key; detail is the call of a
// service or the type of a pref. A new kind needs a case here, or its event goes out with the
// frame alone.
Json EventJson(const engine::JournalEvent& event) {
  using Kind = engine::JournalEvent::Kind;
  Json out = Members();
  switch (event.kind) {
    case Kind::kLog:
      out["kind"] = "log";
      out["text"] = event.text;
      break;
    case Kind::kScene:
      out["kind"] = "scene";
      out["name"] = event.text;
      break;
    case Kind::kResolution:
      out["kind"] = "resolution";
      out["w"] = event.width;
      out["h"] = event.height;
      out["fullscreen"] = event.fullscreen;
      break;
    case Kind::kService: {
      out["kind"] = "service";
      out["service"] = event.text;
      out["call"] = event.detail;
      Json args = Json::array();
      for (const engine::Value& arg : event.args)
        args.push_back(ValueToJson(arg));
      out["args"] = std::move(args);
      out["object"] = event.object.empty() ? Json(nullptr) : Json(event.object);
      break;
    }
    case Kind::kLink:
      out["kind"] = "link";
      out["url"] = event.text;
      break;
    case Kind::kSleepTimeout:
      out["kind"] = "sleep_timeout";
      out["value"] = ValueToJson(event.value);
      break;
    case Kind::kPref:
      out["kind"] = "pref";
      out["key"] = event.text;
      out["type"] = event.detail;
      // Here detail is the type name, and it goes to ValueToJson with the value; the sleep timeout
      // above has no such name to pass.
      out["value"] = ValueToJson(event.value, event.detail);
      break;
  }
  out["frame"] = event.frame;
  return out;
}

void AddLifeCycle(JsonDriver& driver) {
  // The handlers capture h by reference, and since h is itself a reference they refer to the
  // harness and not to this function's local. They stay valid after the return, for as long as the
  // harness lives. The other Add functions rely on the same.
  Harness& h = driver.harness();
  // Each entry gives the member names, when the command may run, and the handler. launch and
  // relaunch are marked kAnyTime, and the rest of the table is marked kRunning.
  driver.Add("launch", {kLaunchMembers, When::kAnyTime, [&h](const Request& r) {
                          // Called for its check alone: ReadLaunchMembers reads data_dir as
                          // optional, which suits relaunch, but launch starts from default options
                          // with no earlier folder to fall back on.
                          r.String("data_dir");
                          LaunchOptions options;
                          ReadLaunchMembers(r, options);
                          Check(h.Launch(std::move(options)));
                          return Launched(h);
                        }});
  driver.Add("relaunch", {kLaunchMembers, When::kAnyTime, [&h](const Request& r) {
                            // Starts from the harness's own options, so members left out keep
                            // their values. now is the exception: it is cleared and set again only
                            // when the request gives it.
                            LaunchOptions options = h.options();
                            options.now.reset();
                            ReadLaunchMembers(r, options);
                            Check(h.Relaunch(std::move(options)));
                            return Launched(h);
                          }});
  driver.Add("quit", {{}, When::kRunning, [&h](const Request&) {
                        Check(h.Quit());
                        return Members();
                      }});
}

void AddTime(JsonDriver& driver) {
  Harness& h = driver.harness();
  driver.Add("step", {{"frames"}, When::kRunning, [&h](const Request& r) {
                        const long long frames = r.OptionalInt("frames").value_or(1);
                        // Left out, frames is 1, and 0 is allowed. The upper bound, 2147483647
                        // where int has 32 bits, keeps the cast below exact, since the number is
                        // read as long long.
                        if (frames < 0 || frames > std::numeric_limits<int>::max())
                          throw CommandError("member \"frames\" must be 0 or more");
                        return Report(h.Step(static_cast<int>(frames)));
                      }});
  driver.Add("advance", {{"seconds"}, When::kRunning, [&h](const Request& r) {
                           const double seconds = r.Number("seconds");
                           // Written as a negation so that NaN fails too, since a comparison with
                           // NaN is false. The limit of a million seconds is inclusive and bounds
                           // the time one command can cover.
                           if (!(seconds >= 0) || seconds > 1e6)
                             throw CommandError("member \"seconds\" must be 0 or more");
                           return Report(h.Advance(seconds));
                         }});
  driver.Add("step_until",
             {{"scene", "path", "active", "max_seconds"}, When::kRunning, [&h](const Request& r) {
                // scene and path are separate conditions, and when both are given they must hold
                // in the same check. active belongs to path: either without the other is an error,
                // so {"path": "A"} fails and {"path": "A", "active": false} passes.
                auto scene = r.OptionalString("scene");
                auto path = r.OptionalString("path");
                auto active = r.OptionalBool("active");
                if (!scene && !path)
                  throw CommandError("missing member \"scene\" or \"path\"");
                if (path && !active)
                  throw CommandError("missing member \"active\"");
                if (active && !path)
                  throw CommandError("missing member \"path\"");
                const double max_seconds = r.OptionalNumber("max_seconds").value_or(30);
                if (!(max_seconds >= 0) || max_seconds > 1e6)
                  throw CommandError("member \"max_seconds\" must be 0 or more");
                // An object that does not exist (yet, or any more) counts as inactive.
                const bool reached = h.StepUntil(
                    [&] {
                      if (scene && h.world().active_scene_name() != *scene)
                        return false;
                      if (path) {
                        // Looked up again on each check, not held from before the call: objects
                        // can appear or be destroyed while frames run, and a kept pointer could
                        // dangle. With active false, a path that finds nothing satisfies the
                        // condition.
                        const engine::Object* object = h.Find(*path);
                        const bool is_active = object && object->IsActiveInHierarchy();
                        if (is_active != *active)
                          return false;
                      }
                      return true;
                    },
                    max_seconds);
                // Running out of time is not an error: the reply is the usual report with reached
                // false, so the client decides what it means.
                Json reply = Report(h.Report());
                reply["reached"] = reached;
                return reply;
              }});
  driver.Add("set_time_scale", {{"value"}, When::kRunning, [&h](const Request& r) {
                                  const double scale = r.Number("value");
                                  // Each frame runs scale times its physics steps: far past a
                                  // hundredfold one frame would take minutes.
                                  if (!(scale >= 0) || scale > kMaxTimeScale) {
                                    throw CommandError("member \"value\" must be from 0 to " +
                                                       std::to_string(kMaxTimeScale));
                                  }
                                  h.SetTimeScale(static_cast<float>(scale));
                                  return Members();
                                }});
  driver.Add("set_frame_time", {{"value"}, When::kRunning, [&h](const Request& r) {
                                  Check(h.SetFrameTime(r.Number("value")));
                                  return Members();
                                }});
  driver.Add("set_screen", {{"screen", "resolutions"}, When::kRunning, [&h](const Request& r) {
                              const engine::Resolution size = r.Size("screen");
                              // Kept optional so that the harness can tell no list from an empty
                              // one: without the member it gets nullopt, with [] an empty vector.
                              std::optional<std::vector<engine::Resolution>> resolutions;
                              if (r.Has("resolutions"))
                                resolutions = Resolutions(r);
                              h.SetScreen(size, std::move(resolutions));
                              return Members();
                            }});
  driver.Add("load_scene", {{"name"}, When::kRunning, [&h](const Request& r) {
                              Check(h.LoadScene(r.String("name")));
                              return Members();
                            }});
  driver.Add("set_clock", {{"now", "step"}, When::kRunning, [&h](const Request& r) {
                             const engine::DateTime now = Clock(r, "now");
                             Check(h.SetClock(now, r.OptionalNumber("step")));
                             return Members();
                           }});
  driver.Add("pause", {{"value"}, When::kRunning, [&h](const Request& r) {
                         h.SetPaused(r.Bool("value"));
                         return Members();
                       }});
  driver.Add("hold_load", {{"scene", "progress"}, When::kRunning, [&h](const Request& r) {
                             // Read into a local before the call, because C++ leaves the order of
                             // evaluating arguments open: with both members missing, the error
                             // could otherwise name either one. set_active, move and slider do
                             // likewise.
                             const std::string scene = r.String("scene");
                             Check(h.HoldLoad(scene, static_cast<float>(r.Number("progress"))));
                             return Members();
                           }});
  driver.Add("release_load", {{"scene"}, When::kRunning, [&h](const Request& r) {
                                h.ReleaseLoad(r.String("scene"));
                                return Members();
                              }});
}

void AddObjects(JsonDriver& driver) {
  Harness& h = driver.harness();
  driver.Add("find", {{"name", "kind"}, When::kRunning, [&h](const Request& r) {
                        auto name = r.OptionalString("name");
                        auto kind = r.OptionalString("kind");
                        // True when both are given or neither is, so exactly one passes.
                        if (name.has_value() == kind.has_value())
                          throw CommandError("name either \"name\" or \"kind\"");
                        Json reply = Members();
                        // Only the search by kind yields a Result that can fail; the search by
                        // name hands back its list directly.
                        reply["objects"] =
                            Paths(h, name ? h.FindByName(*name) : Take(h.FindByKind(*kind)));
                        return reply;
                      }});
  driver.Add("children", {{"path"}, When::kRunning, [&h](const Request& r) {
                            Json reply = Members();
                            reply["objects"] = Paths(h, Take(h.Children(r.String("path"))));
                            return reply;
                          }});
  driver.Add("active", {{"path"}, When::kRunning, [&h](const Request& r) {
                          const std::string path = r.String("path");
                          const engine::Object* object = h.Find(path);
                          // Unlike step_until, which counts a missing object as inactive, this
                          // command reports it as an error.
                          if (!object)
                            throw CommandError("no object \"" + path + "\"");
                          Json reply = Members();
                          reply["value"] = object->IsActiveInHierarchy();
                          reply["self"] = object->active_self();
                          return reply;
                        }});
  driver.Add("set_active", {{"path", "value"}, When::kRunning, [&h](const Request& r) {
                              const std::string path = r.String("path");
                              Check(h.SetActive(path, r.Bool("value")));
                              return Members();
                            }});
  driver.Add("node", {{"path"}, When::kRunning, [&h](const Request& r) {
                        const NodeInfo node = Take(h.Node(r.String("path")));
                        Json reply = Members();
                        reply["position"] = Vector(node.position);
                        reply["local_position"] = Vector(node.local_position);
                        reply["euler"] = Vector(node.euler);
                        reply["local_euler"] = Vector(node.local_euler);
                        reply["local_scale"] = Vector(node.local_scale);
                        // Parent and template may be absent and are then sent as null, so the
                        // reply has the same seven members for each object.
                        reply["parent"] = TextOrNull(node.parent);
                        reply["template"] = TextOrNull(node.copied_from);
                        return reply;
                      }});
  driver.Add("get",
             {{"path", "component", "class", "field"}, When::kRunning, [&h](const Request& r) {
                const Member member = MemberOf(r);
                const std::string field = r.String("field");
                // The declared type goes along with the conversion to JSON, just as it does with
                // the reading in set. Asking for it first also means that a failed lookup stops
                // the command before Get runs.
                const std::string type = Take(h.FieldType(member, field));
                Json reply = Members();
                reply["value"] = ValueToJson(Take(h.Get(member, field)), type);
                return reply;
              }});
  driver.Add(
      "set",
      {{"path", "component", "class", "field", "value"}, When::kRunning, [&h](const Request& r) {
         const Member member = MemberOf(r);
         const std::string field = r.String("field");
         const Json& given = r.Given("value");
         // The type has to come first: the JSON is turned into a value with the field's declared
         // type and the world at hand. h.Set runs last, so a value that fails to convert never
         // reaches it.
         const std::string type = Take(h.FieldType(member, field));
         engine::Value value = Take(ValueFromJson(given, type, h.world()));
         Check(h.Set(member, field, value));
         return Members();
       }});
  driver.Add(
      "call",
      {{"path", "component", "class", "method", "args"}, When::kRunning, [&h](const Request& r) {
         const Member member = MemberOf(r);
         const std::string method = r.String("method");
         const Json* given = r.Optional("args");
         if (given && !given->is_array())
           throw CommandError("member \"args\" must be a list");
         // Left out, args counts as an empty list, so a method without parameters needs no args
         // member.
         const Json args_json = given ? *given : Json::array();
         // The argument count goes into the lookup with the method name, and the loop below walks
         // the types while indexing the JSON list with the same i. It relies on ParameterTypes
         // returning no more types than the count it was given.
         const std::vector<std::string> types =
             Take(h.ParameterTypes(member, method, args_json.size()));
         std::vector<engine::Value> args;
         for (std::size_t i = 0; i < types.size(); ++i) {
           // Tested by hand and not with Take so that the error can say which argument failed,
           // counted from 1: a bad second argument is reported as "argument 2: " and the reason.
           Result<engine::Value> arg = ValueFromJson(args_json[i], types[i], h.world());
           if (!arg)
             throw CommandError("argument " + std::to_string(i + 1) + ": " + arg.error());
           args.push_back(std::move(*arg));
         }
         Json reply = Members();
         // The result is converted without a type name, since none is looked up for what the
         // method returns.
         reply["value"] = ValueToJson(Take(h.Call(member, method, args)));
         return reply;
       }});
  driver.Add("spawn",
             {{"class", "parent", "name", "fields"}, When::kRunning, [&h](const Request& r) {
                SpawnRequest spawn;
                spawn.class_name = r.String("class");
                // An empty parent or name stands for not given, so a client sending "" gets the
                // same as one that leaves the member out.
                spawn.parent = r.OptionalString("parent").value_or("");
                spawn.name = r.OptionalString("name").value_or("");
                if (const Json* fields = r.Optional("fields")) {
                  if (!fields->is_object())
                    throw CommandError("member \"fields\" must be {field: value}");
                  for (const auto& [field, json] : fields->items()) {
                    // No object exists yet, so the type is looked up by class name with an empty
                    // path. All fields are read before h.Spawn is called, so a bad one fails the
                    // command with nothing spawned.
                    const std::string type = Take(h.FieldType({"", spawn.class_name}, field));
                    Result<engine::Value> value = ValueFromJson(json, type, h.world());
                    if (!value)
                      throw CommandError(spawn.class_name + "." + field + ": " + value.error());
                    spawn.fields.emplace_back(field, std::move(*value));
                  }
                }
                Json reply = Members();
                reply["path"] = h.PathOf(*Take(h.Spawn(spawn)));
                return reply;
              }});
  driver.Add("copy", {{"path", "parent"}, When::kRunning, [&h](const Request& r) {
                        const std::string path = r.String("path");
                        const std::string parent = r.OptionalString("parent").value_or("");
                        Json reply = Members();
                        reply["path"] = h.PathOf(*Take(h.Copy(path, parent)));
                        return reply;
                      }});
  driver.Add("destroy", {{"path"}, When::kRunning, [&h](const Request& r) {
                           Check(h.Destroy(r.String("path")));
                           return Members();
                         }});
  driver.Add("probe", {{"tag", "position", "radius"}, When::kRunning, [&h](const Request& r) {
                         const std::string tag = r.String("tag");
                         const engine::Vec3 position = r.Vec3("position");
                         const double radius = r.Number("radius");
                         Json reply = Members();
                         reply["path"] =
                             h.PathOf(*Take(h.Probe(tag, position, static_cast<float>(radius))));
                         return reply;
                       }});
  driver.Add("move", {{"path", "position"}, When::kRunning, [&h](const Request& r) {
                        const std::string path = r.String("path");
                        Check(h.Move(path, r.Vec3("position")));
                        return Members();
                      }});
  driver.Add("triggers", {{"path"}, When::kRunning, [&h](const Request& r) {
                            Json list = Json::array();
                            for (const ColliderInfo& c : Take(h.Triggers(r.String("path")))) {
                              Json item = Members();
                              item["path"] = c.path;
                              // Any shape other than a sphere is sent as box, with a size in place
                              // of a radius, so a new collider shape needs its own branch here.
                              const bool sphere = c.shape == engine::Collider::Shape::kSphere;
                              item["shape"] = sphere ? "sphere" : "box";
                              item["center"] = Vector(c.center);
                              if (sphere) {
                                item["radius"] = ValueToJson(engine::Value(c.radius));
                              } else {
                                item["size"] = Vector(c.size);
                              }
                              item["enabled"] = c.enabled;
                              item["trigger"] = c.is_trigger;
                              item["active"] = c.active;
                              item["tag"] = c.tag;
                              list.push_back(std::move(item));
                            }
                            Json reply = Members();
                            reply["triggers"] = std::move(list);
                            return reply;
                          }});
}

void AddInput(JsonDriver& driver) {
  Harness& h = driver.harness();
  driver.Add("pointer", {{"action", "x", "y"}, When::kRunning, [&h](const Request& r) {
                           const PointerAction action =
                               r.Choice<PointerAction>("action", {{"down", PointerAction::kDown},
                                                                  {"move", PointerAction::kMove},
                                                                  {"up", PointerAction::kUp}});
                           // Braces evaluate their entries from left to right, so with both
                           // coordinates missing the error is about x; the same holds for touch
                           // below.
                           const engine::Vec2 at{static_cast<float>(r.Number("x")),
                                                 static_cast<float>(r.Number("y"))};
                           h.Pointer(action, at);
                           return Members();
                         }});
  driver.Add("touch", {{"index", "phase", "x", "y"}, When::kRunning, [&h](const Request& r) {
                         const long long index = r.Int("index");
                         if (index < 0 || index > std::numeric_limits<int>::max())
                           throw CommandError("member \"index\" must be 0 or more");
                         using engine::TouchPhase;
                         const TouchPhase phase =
                             r.Choice<TouchPhase>("phase", {{"began", TouchPhase::kBegan},
                                                            {"moved", TouchPhase::kMoved},
                                                            {"stationary", TouchPhase::kStationary},
                                                            {"ended", TouchPhase::kEnded},
                                                            {"canceled", TouchPhase::kCanceled}});
                         const engine::Vec2 at{static_cast<float>(r.Number("x")),
                                               static_cast<float>(r.Number("y"))};
                         h.Touch(static_cast<int>(index), phase, at);
                         return Members();
                       }});
}

void AddRecords(JsonDriver& driver) {
  Harness& h = driver.harness();
  driver.Add("prefs_get", {{"key", "type"}, When::kRunning, [&h](const Request& r) {
                             const std::string key = r.String("key");
                             const PrefType type = PrefTypeOf(r);
                             Json reply = Members();
                             reply["value"] = ValueToJson(h.GetPref(key, type), PrefTypeName(type));
                             return reply;
                           }});
  driver.Add("prefs_set", {{"key", "type", "value"}, When::kRunning, [&h](const Request& r) {
                             const std::string key = r.String("key");
                             const PrefType type = PrefTypeOf(r);
                             // type does two jobs: its name tells ValueFromJson how to read the
                             // JSON, and the enumerator goes to SetPref with the result.
                             const engine::Value value = Take(
                                 ValueFromJson(r.Given("value"), PrefTypeName(type), h.world()));
                             Check(h.SetPref(key, type, value));
                             return Members();
                           }});
  driver.Add("prefs_path", {{}, When::kRunning, [&h](const Request&) {
                              Json reply = Members();
                              reply["path"] = h.prefs_path().string();
                              return reply;
                            }});
  driver.Add("events",
             {{"since"}, When::kRunning, [&h](const Request& r) {
                // Left out, since is 0, which asks for the journal from its start. A negative one
                // is refused before the cast to size_t, where -1 would become the largest value.
                const long long since = r.OptionalInt("since").value_or(0);
                if (since < 0)
                  throw CommandError("member \"since\" must be 0 or more");
                Json events = Json::array();
                for (const engine::JournalEvent& event : h.Events(static_cast<std::size_t>(since)))
                  events.push_back(EventJson(event));
                Json reply = Members();
                reply["events"] = std::move(events);
                // Meant as the since of the client's next request. It is read in the same handler
                // as the events, with no frame run in between, so the two agree.
                reply["next"] = h.event_count();
                return reply;
              }});
}

Json Float(float value) {
  return ValueToJson(engine::Value(value));
}

Json Colour(engine::Color color) {
  return ValueToJson(engine::Value(color));
}

// JSON parsed from text holds 7 as unsigned and takes the first branch; a number built in code as
// a signed 7 takes the second. -1 is an integer but negative, 1.5 is no integer and "7" is a
// string, so these three reach the error.
engine::ControlId ControlIdOf(const Request& request) {
  const Json& id = request.Required("id");
  if (id.is_number_unsigned())
    return id.get<engine::ControlId>();
  if (id.is_number_integer() && id.get<long long>() >= 0)
    return static_cast<engine::ControlId>(id.get<long long>());
  throw CommandError("member \"id\" must be a control id as imgui lists it");
}

void AddInterface(JsonDriver& driver) {
  Harness& h = driver.harness();
  driver.Add("text", {{"path"}, When::kRunning, [&h](const Request& r) {
                        const TextInfo text = Take(h.Text(r.String("path")));
                        Json runs = Json::array();
                        for (const engine::TextRun& run : text.runs) {
                          Json item = Members();
                          item["text"] = run.text;
                          item["size"] = Float(run.size);
                          item["color"] = Colour(run.color);
                          runs.push_back(std::move(item));
                        }
                        Json reply = Members();
                        reply["raw"] = text.raw;
                        reply["plain"] = text.plain;
                        reply["color"] = Colour(text.color);
                        reply["runs"] = std::move(runs);
                        return reply;
                      }});
  driver.Add("image", {{"path"}, When::kRunning, [&h](const Request& r) {
                         const ImageInfo image = Take(h.Image(r.String("path")));
                         Json reply = Members();
                         reply["fill"] = Float(image.fill);
                         reply["sprite"] = TextOrNull(image.sprite);
                         reply["color"] = Colour(image.color);
                         return reply;
                       }});
  driver.Add("anim", {{"path"}, When::kRunning, [&h](const Request& r) {
                        const AnimInfo anim = Take(h.Anim(r.String("path")));
                        Json params = Json::object();
                        for (const auto& [name, value] : anim.params)
                          params[name] = value;
                        Json reply = Members();
                        reply["state"] = TextOrNull(anim.state);
                        reply["plays"] = anim.plays;
                        reply["normalized_time"] = Float(anim.normalized_time);
                        reply["params"] = std::move(params);
                        return reply;
                      }});
  driver.Add("key", {{"key"}, When::kRunning, [&h](const Request& r) {
                       // Has no value until the parse fills it, so it may be read only past the
                       // check below.
                       engine::NavigationKey key;
                       if (!engine::ParseNavigationKey(r.String("key"), key)) {
                         throw CommandError(
                             "member \"key\" must be one of up, down, left, right, "
                             "next, previous, submit, back");
                       }
                       h.Key(key);
                       return Members();
                     }});
  driver.Add("focus", {{}, When::kRunning, [&h](const Request&) {
                         Json reply = Members();
                         const engine::Object* focused = h.FocusedControl();
                         reply["path"] = focused ? Json(h.PathOf(*focused)) : Json(nullptr);
                         reply["ring"] = h.FocusRingShown();
                         return reply;
                       }});
  driver.Add("ui", {{"path", "event"}, When::kRunning, [&h](const Request& r) {
                      const std::string path = r.String("path");
                      // Like key above, unset until ParseKind accepts the text.
                      engine::UiEvents::Kind kind;
                      if (!engine::UiEvents::ParseKind(r.String("event"), kind)) {
                        throw CommandError(
                            "member \"event\" must be one of enter, leave, down, up, click");
                      }
                      Check(h.DeliverUi(path, kind));
                      return Members();
                    }});
  driver.Add("slider", {{"path", "value"}, When::kRunning, [&h](const Request& r) {
                          const std::string path = r.String("path");
                          Check(h.SetSlider(path, static_cast<float>(r.Number("value"))));
                          return Members();
                        }});
  driver.Add("imgui", {{}, When::kRunning, [&h](const Request&) {
                         Json controls = Json::array();
                         for (const engine::Control& control : h.ImguiControls()) {
                           Json item = Members();
                           item["id"] = control.id;
                           item["kind"] = std::string(engine::ControlKindName(control.kind));
                           item["label"] = control.label;
                           // Each item has a value, and its type follows the kind: a number with
                           // min and max for a slider, true or false for a toggle, null for the
                           // rest. A toggle's number is nonzero when on, and imgui_use turns true
                           // into 1 and false into 0 to match.
                           switch (control.kind) {
                             case engine::ControlKind::kSlider:
                               item["value"] = Float(control.value);
                               item["min"] = Float(control.min);
                               item["max"] = Float(control.max);
                               break;
                             case engine::ControlKind::kToggle:
                               item["value"] = control.value != 0;
                               break;
                             default:
                               item["value"] = nullptr;
                               break;
                           }
                           controls.push_back(std::move(item));
                         }
                         Json reply = Members();
                         reply["controls"] = std::move(controls);
                         return reply;
                       }});
  driver.Add("imgui_use",
             {{"id", "value"}, When::kRunning, [&h](const Request& r) {
                const engine::ControlId id = ControlIdOf(r);
                // Stays unset when the request has no value, so ImguiUse can tell a use without a
                // value from one that sets 0.
                std::optional<float> value;
                if (const Json* given = r.Optional("value")) {
                  if (given->is_boolean()) {
                    // true and false are a toggle's values only.
                    for (const engine::Control& control : h.ImguiControls()) {
                      // Refuses a boolean only when a listed control has this id and is no toggle.
                      // An id that is not in the list falls through the loop, and ImguiUse has the
                      // last word on it.
                      if (control.id == id && control.kind != engine::ControlKind::kToggle) {
                        throw CommandError("member \"value\" must be a number");
                      }
                    }
                    value = given->get<bool>() ? 1.0f : 0.0f;
                  } else {
                    value = static_cast<float>(Request::AsNumber(*given, "member \"value\""));
                  }
                }
                Check(h.ImguiUse(id, value));
                return Members();
              }});
}

// Times go through Number as doubles, volume and pitch through Float. component and clip are null
// when the channel has none.
Json ChannelJson(const ChannelInfo& channel) {
  Json item = Members();
  item["path"] = channel.path;
  item["component"] = TextOrNull(channel.component);
  item["clip"] = TextOrNull(channel.clip);
  item["clip_seconds"] = Number(channel.clip_seconds);
  item["playing"] = channel.playing;
  item["time"] = Number(channel.time);
  item["volume"] = Float(channel.volume);
  item["pitch"] = Float(channel.pitch);
  item["enabled"] = channel.enabled;
  item["loop"] = channel.loop;
  return item;
}

void AddAudio(JsonDriver& driver) {
  Harness& h = driver.harness();
  driver.Add("mixer", {{"param"}, When::kRunning, [&h](const Request& r) {
                         Json reply = Members();
                         reply["value"] = Float(Take(h.MixerParam(r.String("param"))));
                         return reply;
                       }});
  driver.Add("channels", {{"path"}, When::kRunning, [&h](const Request& r) {
                            const std::string path = r.OptionalString("path").value_or("");
                            Json list = Json::array();
                            for (const ChannelInfo& channel : Take(h.Channels(path)))
                              list.push_back(ChannelJson(channel));
                            Json reply = Members();
                            reply["channels"] = std::move(list);
                            return reply;
                          }});
  driver.Add("audio_rms", {{"seconds"}, When::kRunning, [&h](const Request& r) {
                             Json reply = Members();
                             reply["value"] = Number(Take(h.AudioRms(r.Number("seconds"))));
                             return reply;
                           }});
}

void AddServices(JsonDriver& driver) {
  Harness& h = driver.harness();
  driver.Add(
      "service",
      {{"service", "set", "deliver", "args", "object"}, When::kRunning, [&h](const Request& r) {
         const std::string service = r.String("service");
         // State, callback, args and object are all read before the single call to h.Service, so a
         // bad member fails the command without any part of it being applied.
         std::map<std::string, engine::Value> state;
         if (const Json* set = r.Optional("set"))
           state = ServiceState(*set, "member \"set\"");
         // Kept optional, so that Service can tell a request that only sets state from one that
         // delivers a callback.
         const std::optional<std::string> callback = r.OptionalString("deliver");
         engine::ValueList args;
         if (const Json* given = r.Optional("args")) {
           if (!given->is_array())
             throw CommandError("member \"args\" must be a list");
           // These args have no declared parameter types, unlike those of call, so each is read
           // from its JSON alone.
           for (const Json& arg : *given)
             args.push_back(Take(PlainValueFromJson(arg)));
         }
         // Asks for the member and not for entries in state: {"set": {}} passes this check
         // although state stays empty.
         if (!r.Has("set") && !callback)
           throw CommandError("missing member \"set\" or \"deliver\"");
         const std::string object = r.OptionalString("object").value_or("");
         Check(h.Service(service, state, callback, args, object));
         return Members();
       }});
}

}  // namespace

// Registers the groups of commands above on one driver. The handlers refer to driver.harness(), so
// that harness must outlive the last command the driver runs. A new command goes into the group it
// belongs to, and a new group needs its call here.
void AddStandardCommands(JsonDriver& driver) {
  AddLifeCycle(driver);
  AddTime(driver);
  AddObjects(driver);
  AddInput(driver);
  AddInterface(driver);
  AddAudio(driver);
  AddRecords(driver);
  AddServices(driver);
}

}  // namespace platform::headless
