// What the recording fakes share: their name in the world's journal, a table of named state whose
// kinds are fixed by the starting values, and named callbacks that a test delivers with arguments.
// A delivered callback runs on the main thread at the next World::Step, as a real client's would.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

namespace engine {
class World;
}  // namespace engine

namespace platform::headless {

class FakeService {
 public:
  using StateTable = std::map<std::string, engine::Value, std::less<>>;

  // A callback argument. A left-out argument takes `fallback`, or the current value of the state
  // entry `state` when one is named; a required one must be given. The fallback's kind is the kind
  // the argument must have (an int is taken where a float is expected).
  struct Param {
    std::string name;
    engine::Value fallback;
    std::string state;
    bool required = false;
  };

  FakeService(engine::World& world, std::string name, StateTable state);
  virtual ~FakeService() = default;
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  // "ads", "games", ...: the service name of its journal entries.
  const std::string& name() const { return name_; }
  // Applies all the changes or none of them: an unknown name or a value of the wrong kind or
  // shape is an error text; empty on success.
  std::string SetState(const std::map<std::string, engine::Value>& changes);
  // What SetState would answer, changing nothing.
  std::string CheckChanges(const std::map<std::string, engine::Value>& changes) const;
  // Null for an unknown name.
  const engine::Value& State(std::string_view name) const;

  // Posts the named callback with `args` to run at the next frame. `object`, when given, is the
  // path of the object whose request it answers (the path that request's journal entry names);
  // otherwise the oldest waiting request is answered. An unknown name, a wrong argument, or
  // nobody waiting for that callback is an error text and posts nothing; empty on success.
  std::string Deliver(std::string_view callback, const engine::ValueList& args = {},
                      std::string_view object = {});

 protected:
  // Receives the bound arguments, one per Param, and the requester the delivery names (empty for
  // any); returns an error text or empty.
  using Handler =
      std::function<std::string(const engine::ValueList& args, std::string_view object)>;

  // Requests waiting for their answer, oldest first, each with the path of the object whose code
  // made it.
  template <class Answer>
  class Waiting {
   public:
    void Add(std::string requester, Answer answer) {
      entries_.push_back({std::move(requester), std::move(answer)});
    }
    // The oldest request, or the oldest of `object`'s when one is named; unset when none waits.
    std::optional<Answer> Take(std::string_view object) {
      auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return object.empty() || entry.requester == object;
      });
      if (it == entries_.end())
        return std::nullopt;
      Answer answer = std::move(it->answer);
      entries_.erase(it);
      return answer;
    }
    // Every request, or every one of `object`'s, oldest first.
    std::vector<Answer> TakeAll(std::string_view object) {
      std::vector<Answer> taken;
      while (std::optional<Answer> answer = Take(object))
        taken.push_back(std::move(*answer));
      return taken;
    }

   private:
    struct Entry {
      std::string requester;
      Answer answer;
    };
    std::deque<Entry> entries_;
  };
  // "no sign-in is waiting", or with a requester "no sign-in of "PATH" is waiting".
  static std::string NoneWaiting(std::string_view what, std::string_view object);

  void AddCallback(std::string name, std::vector<Param> params, Handler handler);
  // The shape of a state value beyond its kind (the entries of a list); an error text or empty.
  virtual std::string CheckState(std::string_view name, const engine::Value& value) const;

  void Record(std::string call, engine::ValueList args = {}) const;
  // The path of the object whose code runs now, as Record names it; empty when none does.
  std::string Requester() const;
  // Runs `callback` at the next frame; with the state `worker_thread` set (a fake that declares
  // it), at once on a thread of its own instead, as a client that answers from its worker.
  void Post(std::function<void()> callback) const;
  // As Post, for work on the fake's own state: dropped if the fake has gone by then.
  void PostToSelf(std::function<void()> work) const;
  // Posts `callback` with `args`, skipping an empty callback.
  template <class... Params, class... Args>
  void PostCall(std::function<void(Params...)> callback, Args... args) const {
    Post([callback = std::move(callback), ... args = std::move(args)] {
      if (callback)
        callback(args...);
    });
  }
  engine::World& world() const { return *world_; }

  bool Flag(std::string_view name) const;
  std::int64_t Int(std::string_view name) const;
  std::string Text(std::string_view name) const;
  const engine::ValueList& List(std::string_view name) const;
  // Changes state from inside the fake; the kind is the fake's own responsibility.
  void Put(std::string_view name, engine::Value value);

 private:
  struct Callback {
    std::string name;
    std::vector<Param> params;
    Handler handler;
  };

  std::string Bind(const Callback& callback, const engine::ValueList& args,
                   engine::ValueList& out) const;

  engine::World* world_;
  std::string name_;
  StateTable state_;
  std::vector<Callback> callbacks_;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace platform::headless
