// The game-services provider: player sign-in, the player's display name, leaderboard score
// queries and reports, and the provider's own leaderboard screen.
//
// Callbacks: every callback runs on the main thread, in the posted-callback step of a later frame
// (the client hands it to World::Post), never inside the call that passed it. An empty callback
// is skipped. A callback can run after the behaviour that asked is gone: capture a Ref, not a raw
// pointer. A failed query answers with empty data; a failed sign-in or report answers false.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/clients/run_record.h"

namespace engine {

// Whether Authenticate may show the provider's sign-in screen: never, only until the player has
// dismissed it once, or every time.
enum class SignInPrompt { kNever, kOnce, kAlways };
enum class ScoreStart { kTop, kCentredOnPlayer };
enum class ScoreCollection { kPublic, kFriends };
enum class ScoreTimeSpan { kAllTime, kWeek, kToday };

struct LeaderboardScore {
  std::int64_t value = 0;
  std::string user_id;
  std::int64_t rank = 0;  // 1 is the best
  friend bool operator==(const LeaderboardScore&, const LeaderboardScore&) = default;
};

struct ScorePage {
  std::vector<LeaderboardScore> scores;
  // Hands the query on to LoadMoreScores; empty when there is no further page.
  std::string next_page;
  friend bool operator==(const ScorePage&, const ScorePage&) = default;
};

struct UserProfile {
  std::string id;
  std::string name;
  friend bool operator==(const UserProfile&, const UserProfile&) = default;
};

class GameServicesClient {
 public:
  using ScoresCallback = std::function<void(const ScorePage& page)>;
  using UsersCallback = std::function<void(const std::vector<UserProfile>& users)>;

  virtual ~GameServicesClient() = default;
  virtual void SetDebugLogging(bool verbose) = 0;
  // Makes this provider the one that receives the game's score reports.
  virtual void Activate() = 0;
  virtual void Authenticate(SignInPrompt prompt, std::function<void(bool signed_in)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  // The signed-in player's name; empty when nobody is signed in.
  virtual std::string DisplayName() const = 0;
  // The name the player chose to go by; empty gives back the provider's own name for them. A
  // provider whose players cannot choose a name leaves this as it is.
  virtual void SetDisplayName(const std::string& name) { (void)name; }
  virtual void LoadScores(const std::string& leaderboard_id, ScoreStart start, int rows,
                          ScoreCollection collection, ScoreTimeSpan time_span,
                          ScoresCallback done) = 0;
  virtual void LoadMoreScores(const std::string& next_page, int rows, ScoresCallback done) = 0;
  virtual void LoadUsers(const std::vector<std::string>& user_ids, UsersCallback done) = 0;
  virtual void ReportScore(const std::string& leaderboard_id, std::int64_t score,
                           std::function<void(bool ok)> done) = 0;
  // A finished run's score (`run.score`) with the record that lets a provider check it by playing
  // the run again. A provider that takes scores unchecked takes the score alone.
  virtual void ReportRun(const std::string& leaderboard_id, const RunRecord& run,
                         std::function<void(bool ok)> done) {
    ReportScore(leaderboard_id, run.score, std::move(done));
  }
  virtual void ShowLeaderboard(const std::string& leaderboard_id) = 0;
};

}  // namespace engine
