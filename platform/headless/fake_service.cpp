/*
 * Holds a fake's state table and named callbacks, and carries the test's answers towards the game.
 * State from the test passes CheckChanges before it is stored, so later reads can rely on the kind
 * of each entry. Deliver finds a callback by name, lets Bind check and complete the arguments, and
 * runs the fake's handler, which uses Post or PostToSelf to put off the real work. Requests coming
 * the other way go through Record, stamped with the acting object and the frame. Errors come back
 * as text, with an empty string for success.
 */
#include "platform/headless/fake_service.h"

#include <algorithm>
#include <thread>

#include "engine/core/world.h"
#include "platform/headless/object_path.h"

namespace platform::headless {

namespace {

// True when `value` may stand where `sample`'s kind is expected: the same kind, or an int for a
// float.
bool KindFits(const engine::Value& sample, const engine::Value& value) {
  if (sample.data.index() == value.data.index())
    return true;
  // The widening goes one way: a sample of 0.5 takes 2, but a sample of 1 refuses 2.0.
  return sample.Is<double>() && value.Is<std::int64_t>();
}

// Ints stand in for floats only at the door; inside, a float entry always holds a double.
engine::Value Normalised(const engine::Value& sample, const engine::Value& value) {
  // Storing the int as it is would turn the entry into an int, and KindFits would then refuse the
  // next float given for it.
  if (sample.Is<double>() && value.Is<std::int64_t>())
    return engine::Value(static_cast<double>(*value.As<std::int64_t>()));
  return value;
}

}  // namespace

// The starting values fix the names and kinds that SetState will accept. The world is held by
// pointer and must outlive the fake.
FakeService::FakeService(engine::World& world, std::string name, StateTable state)
    : world_(&world), name_(std::move(name)), state_(std::move(state)) {}

std::string FakeService::CheckChanges(const std::map<std::string, engine::Value>& changes) const {
  for (const auto& [key, value] : changes) {
    auto it = state_.find(key);
    if (it == state_.end()) {
      std::string known;
      for (const auto& entry : state_)
        known += (known.empty() ? "" : ", ") + entry.first;
      return name_ + ": unknown state \"" + key + "\" (known: " + known + ")";
    }
    if (!KindFits(it->second, value)) {
      return name_ + ": state \"" + key + "\" takes a " + it->second.KindName() + ", not a " +
             value.KindName();
    }
    // Runs after the kind check, so an override may unwrap the value without testing its kind. It
    // sees the value before Normalised, so an int given for a float is still an int here.
    if (std::string error = CheckState(key, value); !error.empty())
      return name_ + ": state \"" + key + "\": " + error;
  }
  return {};
}

// Every change is checked before the first is stored, which is what makes it all or nothing; the
// find below cannot miss for the same reason.
std::string FakeService::SetState(const std::map<std::string, engine::Value>& changes) {
  if (std::string error = CheckChanges(changes); !error.empty())
    return error;
  for (const auto& [key, value] : changes) {
    engine::Value& entry = state_.find(key)->second;
    entry = Normalised(entry, value);
  }
  return {};
}

const engine::Value& FakeService::State(std::string_view name) const {
  static const engine::Value kNone;
  auto it = state_.find(name);
  return it == state_.end() ? kNone : it->second;
}

// The handler runs inside this call, so its refusal can be returned to the test; only what it
// posts waits for the frame.
std::string FakeService::Deliver(std::string_view callback, const engine::ValueList& args,
                                 std::string_view object) {
  auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                         [&](const Callback& c) { return c.name == callback; });
  if (it == callbacks_.end()) {
    std::string known;
    for (const Callback& c : callbacks_)
      known += (known.empty() ? "" : ", ") + c.name;
    return name_ + ": unknown callback \"" + std::string(callback) +
           "\" (known: " + (known.empty() ? "none" : known) + ")";
  }
  engine::ValueList bound;
  if (std::string error = Bind(*it, args, bound); !error.empty())
    return error;
  if (std::string error = it->handler(bound, object); !error.empty())
    return name_ + ": " + it->name + ": " + error;
  return {};
}

// Names are not compared with earlier ones: Deliver uses the first callback that matches.
void FakeService::AddCallback(std::string name, std::vector<Param> params, Handler handler) {
  callbacks_.push_back({std::move(name), std::move(params), std::move(handler)});
}

std::string FakeService::NoneWaiting(std::string_view what, std::string_view object) {
  if (object.empty())
    return "no " + std::string(what) + " is waiting";
  return "no " + std::string(what) + " of \"" + std::string(object) + "\" is waiting";
}

std::string FakeService::CheckState(std::string_view, const engine::Value&) const {
  return {};
}

// Walks the parameters rather than the arguments, so on success `out` holds exactly one value per
// Param and handlers can index it without a size check. For `share_completed`, the arguments
// ["cancelled"] become ["cancelled", ""].
std::string FakeService::Bind(const Callback& callback, const engine::ValueList& args,
                              engine::ValueList& out) const {
  const std::string where = name_ + ": " + callback.name + ": ";
  if (args.size() > callback.params.size()) {
    return where + "takes at most " + std::to_string(callback.params.size()) + " arguments, got " +
           std::to_string(args.size());
  }
  out.clear();
  for (std::size_t i = 0; i < callback.params.size(); ++i) {
    const Param& param = callback.params[i];
    // The sample does two jobs: its kind is what the argument must match, and its value fills in
    // for a left-out one. Taken from the state, it is whatever the test set last.
    const engine::Value& sample = param.state.empty() ? param.fallback : State(param.state);
    if (i >= args.size()) {
      if (param.required)
        return where + "argument \"" + param.name + "\" is required";
      out.push_back(sample);
      continue;
    }
    if (!KindFits(sample, args[i])) {
      return where + "argument \"" + param.name + "\" takes a " + sample.KindName() + ", not a " +
             args[i].KindName();
    }
    // Only lists have a shape to check beyond their kind, and they are judged by the rules of the
    // state entry they stand for.
    if (std::string error = sample.Is<engine::ValueList>() ? CheckState(param.state, args[i]) : "";
        !error.empty())
      return where + "argument \"" + param.name + "\": " + error;
    out.push_back(Normalised(sample, args[i]));
  }
  return {};
}

void FakeService::Record(std::string call, engine::ValueList args) const {
  engine::JournalEvent event{engine::JournalEvent::Kind::kService};
  event.text = name_;
  event.detail = std::move(call);
  event.args = std::move(args);
  event.object = Requester();
  event.frame = world_->frame();
  world_->journal().Add(std::move(event));
}

// A request made while no object acts gets an empty path, so only a delivery that names no object
// can answer it.
std::string FakeService::Requester() const {
  const engine::Object* requester = world_->acting();
  return requester ? ObjectPath(*requester) : std::string();
}

void FakeService::Post(std::function<void()> callback) const {
  if (Flag("worker_thread")) {
    // Raised at once on a thread of the service's own, which ends before this returns: the game
    // must hand the callback to its main thread, and nothing of the game runs meanwhile.
    std::thread(std::move(callback)).join();
    return;
  }
  world_->Post(std::move(callback));
}

// Always uses the world's queue, even with `worker_thread` set. The weak pointer expires together
// with the fake's `alive_`, so work still queued by then does not touch a destroyed fake.
void FakeService::PostToSelf(std::function<void()> work) const {
  world_->Post([alive = std::weak_ptr<const bool>(alive_), work = std::move(work)] {
    if (!alive.expired())
      work();
  });
}

// An unknown name or a value of another kind reads as false; Int, Text and List fall back to 0 and
// empty in the same way.
bool FakeService::Flag(std::string_view name) const {
  const bool* v = State(name).As<bool>();
  return v && *v;
}

std::int64_t FakeService::Int(std::string_view name) const {
  const std::int64_t* v = State(name).As<std::int64_t>();
  return v ? *v : 0;
}

std::string FakeService::Text(std::string_view name) const {
  const std::string* v = State(name).As<std::string>();
  return v ? *v : std::string();
}

// The reference shows the live entry, so a caller that means to edit the list has to copy it and
// give it back through Put.
const engine::ValueList& FakeService::List(std::string_view name) const {
  static const engine::ValueList kEmpty;
  const engine::ValueList* v = State(name).As<engine::ValueList>();
  return v ? *v : kEmpty;
}

// Skips the kind and shape checks of SetState, and drops a name the constructor did not declare.
void FakeService::Put(std::string_view name, engine::Value value) {
  auto it = state_.find(name);
  if (it != state_.end())
    it->second = std::move(value);
}

}  // namespace platform::headless
