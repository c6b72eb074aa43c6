/*
 * Records app event calls and lets the test end initialisation and report visibility changes. Each
 * initialisation's `done` is used once, whereas a single visibility handler is kept and called for
 * each game_visibility delivered.
 */
#include "platform/headless/fake_app_events_client.h"

#include "engine/core/world.h"
#include "platform/headless/fake_analytics_client.h"

namespace platform::headless {

FakeAppEventsClient::FakeAppEventsClient(engine::World& world)
    : FakeService(world, "appevents",
                  {{"initialized", false}, {"fail", false}, {"worker_thread", false}}) {
  RegisterCallbacks();
}

// Calling Initialize does not change the answer; the flag turns true through init_complete or a
// state change.
bool FakeAppEventsClient::IsInitialized() const {
  Record("is_initialized");
  return Flag("initialized");
}

void FakeAppEventsClient::Initialize(std::function<void()> done,
                                     std::function<void(bool game_shown)> visibility_changed) {
  Record("initialize");
  // Stored before `fail` is looked at, so even a failed initialisation replaces the earlier
  // handler and can receive visibility changes.
  visibility_changed_ = std::move(visibility_changed);
  visibility_requester_ = Requester();
  // This client's way of failing: initialisation ends, and the client is still not initialised.
  if (Flag("fail")) {
    PostCall(std::move(done));
    return;
  }
  initializations_.Add(Requester(), std::move(done));
}

void FakeAppEventsClient::ActivateApp() {
  Record("activate_app");
}

void FakeAppEventsClient::LogAppEvent(const std::string& name, std::optional<double> value_to_sum,
                                      const std::vector<engine::EventParameter>& parameters) {
  // A missing sum is recorded as an empty Value, so parameters start at index 2 either way: "buy"
  // without a sum and with level = 3 gives ["buy", empty, "level", 3].
  engine::ValueList args{name, value_to_sum ? engine::Value(*value_to_sum) : engine::Value()};
  for (engine::Value& v : RecordedParameters(parameters))
    args.push_back(std::move(v));
  Record("log_app_event", std::move(args));
}

void FakeAppEventsClient::RegisterCallbacks() {
  AddCallback("init_complete", {{"initialized", true}},
              [this](const engine::ValueList& args, std::string_view object) {
                auto done = initializations_.Take(object);
                if (!done)
                  return NoneWaiting("initialisation", object);
                // Set before `done` is posted, so a handler that asks IsInitialized sees the new
                // value, and after Take, so nothing changes when nobody waits.
                Put("initialized", *args[0].As<bool>());
                PostCall(std::move(*done));
                return std::string();
              });
  AddCallback("game_visibility", {{"game_shown", false, "", true}},
              [this](const engine::ValueList& args, std::string_view object) {
                if (!visibility_changed_)
                  return std::string("no visibility handler was given");
                if (!object.empty() && object != visibility_requester_) {
                  return "the visibility handler is \"" + visibility_requester_ + "\"'s, not \"" +
                         std::string(object) + "\"'s";
                }
                // Passed as a copy, not moved like `done`, because later visibility changes need
                // the handler again.
                PostCall(visibility_changed_, *args[0].As<bool>());
                return std::string();
              });
}

}  // namespace platform::headless
