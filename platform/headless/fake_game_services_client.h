// A recording game-services provider for tests and headless runs: sign-in state, display name and
// canned score data are set by the test, and every answer is delivered by the test (or at once,
// as a failure, when the fake is told to fail). See docs/service_fakes.md.
#pragma once

#include "engine/clients/game_services_client.h"
#include "platform/headless/fake_service.h"

namespace platform::headless {

class FakeGameServicesClient final : public engine::GameServicesClient, public FakeService {
 public:
  explicit FakeGameServicesClient(engine::World& world);

  void SetDebugLogging(bool verbose) override;
  void Activate() override;
  void Authenticate(engine::SignInPrompt prompt, std::function<void(bool signed_in)> done) override;
  bool IsAuthenticated() const override;
  std::string DisplayName() const override;
  void SetDisplayName(const std::string& name) override;
  void LoadScores(const std::string& leaderboard_id, engine::ScoreStart start, int rows,
                  engine::ScoreCollection collection, engine::ScoreTimeSpan time_span,
                  ScoresCallback done) override;
  void LoadMoreScores(const std::string& next_page, int rows, ScoresCallback done) override;
  void LoadUsers(const std::vector<std::string>& user_ids, UsersCallback done) override;
  void ReportScore(const std::string& leaderboard_id, std::int64_t score,
                   std::function<void(bool ok)> done) override;
  void ShowLeaderboard(const std::string& leaderboard_id) override;

 private:
  std::string CheckState(std::string_view name, const engine::Value& value) const override;
  void RegisterCallbacks();

  // Requests waiting for a delivered answer, oldest first.
  Waiting<std::function<void(bool)>> sign_ins_;
  Waiting<ScoresCallback> score_queries_;
  Waiting<UsersCallback> user_queries_;
  Waiting<std::function<void(bool)>> reports_;
};

}  // namespace platform::headless
