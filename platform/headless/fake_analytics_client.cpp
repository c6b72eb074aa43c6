/*
 * Records analytics calls and settles the two that expect an answer, the dependency check and the
 * instance identifier query. With `fail` set the answer is posted straight away; otherwise the
 * callback waits in its own list until the test delivers the matching result. The flattening of
 * event parameters is shared with the app events fake, so both journals lay them out alike.
 */
#include "platform/headless/fake_analytics_client.h"

#include "engine/core/world.h"

namespace platform::headless {

engine::ValueList RecordedParameters(const std::vector<engine::EventParameter>& parameters) {
  engine::ValueList values;
  for (const engine::EventParameter& p : parameters) {
    values.emplace_back(p.name);
    // The visitor is generic, so each held type picks its own Value constructor. Parameters level
    // = 3 and mode = "hard" become ["level", 3, "mode", "hard"], with order and duplicates kept.
    std::visit([&](const auto& v) { values.emplace_back(v); }, p.value);
  }
  return values;
}

FakeAnalyticsClient::FakeAnalyticsClient(engine::World& world)
    : FakeService(
          world, "analytics",
          {{"fail", false}, {"instance_id", "fake-instance-id"}, {"worker_thread", false}}) {
  RegisterCallbacks();
}

void FakeAnalyticsClient::CheckDependencies(
    std::function<void(engine::AnalyticsStatus status)> done) {
  Record("check_dependencies");
  // A failed check is not added to checks_, so a later dependencies_checked cannot answer it a
  // second time.
  if (Flag("fail")) {
    PostCall(std::move(done), engine::AnalyticsStatus::kUnavailable);
    return;
  }
  checks_.Add(Requester(), std::move(done));
}

void FakeAnalyticsClient::SetCollectionEnabled(bool enabled) {
  Record("set_collection_enabled", {enabled});
}

void FakeAnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
  Record("set_user_property", {name, value});
}

void FakeAnalyticsClient::SetUserId(const std::string& user_id) {
  Record("set_user_id", {user_id});
}

void FakeAnalyticsClient::SetSessionTimeout(std::chrono::seconds timeout) {
  // The count type of std::chrono::seconds varies by platform; the cast settles on one integer
  // type for the journal.
  Record("set_session_timeout", {static_cast<std::int64_t>(timeout.count())});
}

void FakeAnalyticsClient::LogEvent(const std::string& name,
                                   const std::vector<engine::EventParameter>& parameters) {
  engine::ValueList args{name};
  // The loop keeps the temporary list alive until it ends, so its values can be moved out. They
  // follow the event's name, which stays at index 0.
  for (engine::Value& v : RecordedParameters(parameters))
    args.push_back(std::move(v));
  Record("log_event", std::move(args));
}

void FakeAnalyticsClient::ResetData() {
  Record("reset_data");
}

void FakeAnalyticsClient::GetInstanceId(std::function<void(const std::string& instance_id)> done) {
  Record("get_instance_id");
  if (Flag("fail")) {
    // An empty identifier is how the caller learns of the failure.
    PostCall(std::move(done), std::string());
    return;
  }
  instance_queries_.Add(Requester(), std::move(done));
}

void FakeAnalyticsClient::RegisterCallbacks() {
  AddCallback("dependencies_checked", {{"status", "available"}},
              [this](const engine::ValueList& args, std::string_view object) {
                const std::string& status = *args[0].As<std::string>();
                // Checked before Take, so a mistyped status leaves the waiting check in place for
                // another delivery.
                if (status != "available" && status != "unavailable")
                  return "status is \"available\" or \"unavailable\", not \"" + status + "\"";
                auto done = checks_.Take(object);
                if (!done)
                  return NoneWaiting("dependency check", object);
                PostCall(std::move(*done), status == "available"
                                               ? engine::AnalyticsStatus::kAvailable
                                               : engine::AnalyticsStatus::kUnavailable);
                return std::string();
              });
  AddCallback("instance_id", {{"id", engine::Value(), "instance_id"}},
              [this](const engine::ValueList& args, std::string_view object) {
                auto done = instance_queries_.Take(object);
                if (!done)
                  return NoneWaiting("instance identifier query", object);
                PostCall(std::move(*done), *args[0].As<std::string>());
                return std::string();
              });
}

}  // namespace platform::headless
