/*
 * Asks the analytics client whether it can run and sets it up for this install. Start sends the
 * question, OnDependenciesChecked receives the answer, and InitializeFirebase runs only if the
 * client is available, taking the player identifier from the preferences or making one. The other
 * public methods go straight to the client and do not consult the stored status.
 */
#include "services/analytics.h"

#include <chrono>
#include <cstdio>

#include "engine/core/guarded_call.h"
#include "engine/core/main_thread_call.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace starbore {
namespace {

using Names = engine::AnalyticsNames;

}  // namespace

ENGINE_DEFINE_CLASS(Analytics)
void Analytics::Bind(engine::ClassBinder<Analytics>& bind) {
  bind.Field("signUpMethod", &Analytics::signUpMethod)
      .Field("firebaseInitialized", &Analytics::firebaseInitialized)
      .Method("AnalyticsLogin", &Analytics::AnalyticsLogin)
      .Method("AnalyticsProgress", &Analytics::AnalyticsProgress)
      .Method("AnalyticsScore", &Analytics::AnalyticsScore)
      .Method("AnalyticsGroupJoin", &Analytics::AnalyticsGroupJoin)
      .Method("AnalyticsLevelUp", &Analytics::AnalyticsLevelUp)
      .Method("ResetAnalyticsData", &Analytics::ResetAnalyticsData);
}

void Analytics::Start() {
  // The answer may come after this object is gone (a scene switch); it then changes nothing.
  world().clients().analytics().CheckDependencies(
      engine::GuardedCall(*this, &Analytics::OnDependenciesChecked));
}

// The status is stored whatever it is; an answer other than kAvailable leaves collection and the
// user settings untouched.
void Analytics::OnDependenciesChecked(engine::AnalyticsStatus status) {
  dependencyStatus = status;
  if (dependencyStatus == engine::AnalyticsStatus::kAvailable)
    InitializeFirebase();
}

void Analytics::InitializeFirebase() {
  engine::World& game = world();
  engine::AnalyticsClient& client = game.clients().analytics();
  client.SetCollectionEnabled(true);
  client.SetUserProperty(Names::kSignUpMethod, signUpMethod);
  engine::PreferenceStore& prefs = game.prefs();
  std::string id = prefs.GetString("idPlayer");
  // An empty string counts as no identifier. Once one is stored, later starts reuse it, so the
  // client sees the same user each time.
  if (id.empty()) {
    // One reading of the clock: read part by part, a second ticking over between the parts
    // could give a time that never was (23:59:59 read as the next day's 00:59:59).
    const engine::DateTime now = game.Now();
    char text[32];
    // The order is day, month, year, hour, minute, second, zero-padded: day 7, month 3, year 2024
    // at 09:05:03 gives "07032024090503". Those 14 characters fit the buffer, and snprintf would
    // cut a longer text rather than write past the end.
    std::snprintf(text, sizeof text, "%02d%02d%04d%02d%02d%02d", now.day, now.month, now.year,
                  now.hour, now.minute, now.second);
    id = text;
    prefs.SetString("idPlayer", id);
  }
  client.SetUserId(id);
  client.SetSessionTimeout(std::chrono::minutes(30));
  // Set last, so true means that every step above has been carried out.
  firebaseInitialized = true;
}

void Analytics::AnalyticsLogin() {
  world().clients().analytics().LogEvent(Names::kLogin, {});
}

void Analytics::AnalyticsProgress() {
  world().clients().analytics().LogEvent("progress", {{"percent", 0.4f}});
}

void Analytics::AnalyticsScore() {
  world().clients().analytics().LogEvent(Names::kPostScore, {{Names::kScore, 42}});
}

void Analytics::AnalyticsGroupJoin() {
  world().clients().analytics().LogEvent(Names::kJoinGroup, {{Names::kGroupId, "spoon_welders"}});
}

void Analytics::AnalyticsLevelUp() {
  world().clients().analytics().LogEvent(
      Names::kLevelUp,
      {{Names::kLevel, std::int64_t{5}}, {Names::kCharacter, "mrspoon"}, {"hit_accuracy", 3.14f}});
}

void Analytics::ResetAnalyticsData() {
  world().clients().analytics().ResetData();
}

void Analytics::DisplayAnalyticsInstanceId(std::function<void(const std::string& id)> done) {
  // OnMainThread is given the world, not this object, so the callback carries its own Ref and
  // tests it before going on. It tests `done` as well, because calling an empty std::function
  // throws.
  world().clients().analytics().GetInstanceId(engine::OnMainThread<const std::string&>(
      world(),
      [self = engine::Ref<Analytics>(this), done = std::move(done)](const std::string& id) {
        if (self && done)
          done(id);
      }));
}

}  // namespace starbore
