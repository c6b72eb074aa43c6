// The stand-ins for clients the platform does not have: every query answers "nothing there" (not
// loaded, not signed in, unavailable, no vibrator), every request is dropped, and no callback ever
// runs.
#pragma once

#include "engine/clients/ad_client.h"
#include "engine/clients/analytics_client.h"
#include "engine/clients/app_events_client.h"
#include "engine/clients/game_services_client.h"
#include "engine/clients/notification_client.h"
#include "engine/clients/share_client.h"
#include "engine/clients/vibrator.h"

namespace engine {

// The Create functions are defined in the source file, which keeps the null advert classes out of
// this header.
class NullAdClient final : public AdClient {
 public:
  // Work chained on `done` never starts with this client, so nothing the game cannot do without
  // belongs there.
  void Initialize(std::function<void()>) override {}
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&,
                                                     InterstitialEvents) override;
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string&, RewardedEvents) override;
  std::unique_ptr<BannerAd> CreateBanner(const std::string&, BannerSize, BannerPosition,
                                         BannerEvents) override;
};

class NullGameServicesClient final : public GameServicesClient {
 public:
  void SetDebugLogging(bool) override {}
  void Activate() override {}
  // Not even false is reported, unlike a real client's failed sign-in; IsAuthenticated is the way
  // to learn that nobody is signed in.
  void Authenticate(SignInPrompt, std::function<void(bool)>) override {}
  bool IsAuthenticated() const override { return false; }
  std::string DisplayName() const override { return {}; }
  // No empty page is delivered either, so a caller cannot take silence to mean that an answer is
  // still on its way.
  void LoadScores(const std::string&, ScoreStart, int, ScoreCollection, ScoreTimeSpan,
                  ScoresCallback) override {}
  void LoadMoreScores(const std::string&, int, ScoresCallback) override {}
  void LoadUsers(const std::vector<std::string>&, UsersCallback) override {}
  void ReportScore(const std::string&, std::int64_t, std::function<void(bool)>) override {}
  void ShowLeaderboard(const std::string&) override {}
};

class NullAnalyticsClient final : public AnalyticsClient {
 public:
  // kUnavailable is not reported, since `done` is dropped; until a callback arrives, a caller has
  // to assume that analytics is missing.
  void CheckDependencies(std::function<void(AnalyticsStatus)>) override {}
  void SetCollectionEnabled(bool) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetUserId(const std::string&) override {}
  void SetSessionTimeout(std::chrono::seconds) override {}
  void LogEvent(const std::string&, const std::vector<EventParameter>&) override {}
  void ResetData() override {}
  void GetInstanceId(std::function<void(const std::string&)>) override {}
};

class NullAppEventsClient final : public AppEventsClient {
 public:
  // The same answer as after a failed initialisation, except that here `done` does not run.
  bool IsInitialized() const override { return false; }
  void Initialize(std::function<void()>, std::function<void(bool)>) override {}
  void ActivateApp() override {}
  void LogAppEvent(const std::string&, std::optional<double>,
                   const std::vector<EventParameter>&) override {}
};

class NullShareClient final : public ShareClient {
 public:
  // The result is not delivered, not even as kUndetermined, so the game must not block on the
  // sheet closing.
  void Share(const std::string&, const std::string&,
             std::function<void(const ShareResult&)>) override {}
};

class NullNotificationClient final : public NotificationClient {
 public:
  void RegisterChannel(const NotificationChannel&) override {}
  // kUnknown would claim that the identifier was never scheduled or was cancelled; this client
  // cannot tell, so it says kUnavailable.
  NotificationStatus Status(int) const override { return NotificationStatus::kUnavailable; }
  // 0 is the interface's value for a refused notification and never a real identifier, so a caller
  // can see that nothing was scheduled.
  int Schedule(const Notification&, const std::string&) override { return 0; }
  void Update(int, const Notification&, const std::string&) override {}
  void Cancel(int) override {}
};

class NullVibrator final : public Vibrator {
 public:
  bool HasVibrator() const override { return false; }
  void Vibrate(std::int64_t) override {}
};

// One null object per service, held together so that Clients can own them through a single
// pointer. Clients keeps raw pointers to these members, so the struct must live as long as it does
// and stay at one address. A new service needs a member here as well as a pointer, an accessor and
// a setter in Clients.
struct NullClients {
  NullAdClient ads;
  NullGameServicesClient games;
  NullAnalyticsClient analytics;
  NullAppEventsClient app_events;
  NullShareClient share;
  NullNotificationClient notifications;
  NullVibrator vibrator;
};

}  // namespace engine
