// A small run scene for the controller's tests: the ball carrier with the ball and both camera
// objects, one template of every track piece, the interface parts and windows, recording service
// clients and, when asked for, the two advert singletons. Seeded; 1/60 s frames, 0.02 s physics.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clients/ad_client.h"
#include "engine/clients/analytics_client.h"
#include "engine/clients/game_services_client.h"
#include "engine/core/class_info.h"
#include "engine/ui/label.h"
#include "run/controller.h"
#include "tests/engine/test_world.h"

namespace starbore::testing {

// Adverts that are loaded as soon as they are created (unless told otherwise) and show at once.
class FakeAds final : public engine::AdClient {
 public:
  bool loaded = true;
  int rewarded_shows = 0;
  int interstitial_shows = 0;

  void Initialize(std::function<void()>) override {}
  std::unique_ptr<engine::InterstitialAd> CreateInterstitial(const std::string&,
                                                             engine::InterstitialEvents) override;
  std::unique_ptr<engine::RewardedAd> CreateRewarded(const std::string&,
                                                     engine::RewardedEvents) override;
  std::unique_ptr<engine::BannerAd> CreateBanner(const std::string&, engine::BannerSize,
                                                 engine::BannerPosition,
                                                 engine::BannerEvents) override {
    return nullptr;
  }
};

struct RecordingGames final : public engine::GameServicesClient {
  std::vector<std::pair<std::string, std::int64_t>> reports;
  void SetDebugLogging(bool) override {}
  void Activate() override {}
  void Authenticate(engine::SignInPrompt, std::function<void(bool)>) override {}
  bool IsAuthenticated() const override { return false; }
  std::string DisplayName() const override { return {}; }
  void LoadScores(const std::string&, engine::ScoreStart, int, engine::ScoreCollection,
                  engine::ScoreTimeSpan, ScoresCallback) override {}
  void LoadMoreScores(const std::string&, int, ScoresCallback) override {}
  void LoadUsers(const std::vector<std::string>&, UsersCallback) override {}
  void ReportScore(const std::string& id, std::int64_t score, std::function<void(bool)>) override {
    reports.emplace_back(id, score);
  }
  void ShowLeaderboard(const std::string&) override {}
};

struct RecordingAnalytics final : public engine::AnalyticsClient {
  std::vector<std::pair<std::string, std::vector<engine::EventParameter>>> events;
  void CheckDependencies(std::function<void(engine::AnalyticsStatus)>) override {}
  void SetCollectionEnabled(bool) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetUserId(const std::string&) override {}
  void SetSessionTimeout(std::chrono::seconds) override {}
  void LogEvent(const std::string& name,
                const std::vector<engine::EventParameter>& parameters) override {
    events.emplace_back(name, parameters);
  }
  void ResetData() override {}
  void GetInstanceId(std::function<void(const std::string&)>) override {}
};

// The engine world alone: the run scene needs no music, mixer groups or other scenes.
class RunWorld : public engine::testing::TestWorld {
 public:
  RunWorld();
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

struct RunSceneOptions {
  std::uint64_t seed = 7;
  bool adverts = true;  // the Rewarded and Interstitial singletons exist
};

class RunScene {
 public:
  explicit RunScene(RunSceneOptions options = {});

  // The first frame: the controller starts and lays the first track.
  void Begin();
  void Frames(int count) { game.Frames(count); }
  void Seconds(double seconds) { game.Seconds(seconds); }

  // A bound field of the controller by name, private ones included, as the harness reads it.
  engine::Value Get(std::string_view field) const;
  void Set(std::string_view field, engine::Value value);
  float GetFloat(std::string_view field) const;
  int GetInt(std::string_view field) const;

  // The laid pieces whose template has that name, in laying order.
  std::vector<engine::Object*> Laid(std::string_view template_name) const;
  std::vector<engine::Object*> Laid() const;
  // Puts the ball carrier at `z`; the ball and the cameras ride on it.
  void PlaceCarrier(float z);
  // Stops the ball's own motion, so that only PlaceCarrier moves it.
  void HoldBall();
  const std::string& Text(const engine::Ref<engine::Label>& label) const { return label->text; }
  const std::string& TextOn(const engine::Ref<engine::Object>& object) const;

  RunWorld game;
  FakeAds ads;
  RecordingGames games;
  RecordingAnalytics analytics;
  Controller* controller = nullptr;
  engine::Object* carrier = nullptr;
  engine::Object* ball = nullptr;
  engine::Object* high = nullptr;
  engine::Object* low = nullptr;
  engine::Object* pieces = nullptr;
  engine::Object* rewarded = nullptr;
  engine::Object* interstitial = nullptr;
};

}  // namespace starbore::testing
