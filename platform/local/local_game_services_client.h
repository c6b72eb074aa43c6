// The local game services: on the desktop the player is this computer's account, signed in as
// soon as the game asks, under the name the player chose in the game (SetDisplayName), else the
// one the services settings give, else the account's own name; in the browser, the page's one
// player, under the name chosen in the game or the client's own. Scores go to the leaderboards in
// the data folder (an SQLite database on the desktop, a JSON file in the browser). The full
// leaderboard screen is drawn by the game, through the view the platform hands in.
//
// Score pages: a page's next-page token reads again from that page's first row, with the row
// count given then. The game asks for its rows in two steps (a first page, then "more" from its
// token) and reads the second answer, so both answers hold the same window. Only the public,
// all-time board is kept: a friends or a shorter-span query answers an empty page.
#pragma once

#include <functional>
#include <string>

#include "engine/clients/game_services_client.h"
#include "platform/local/leaderboards.h"

namespace engine {
class World;
}  // namespace engine

namespace platform::local {

struct PageWindow;

struct LocalPlayer {
  std::string id;
  std::string name;
};

// This account's player: "local:" and the login name as its identifier; `chosen_name` as its
// name when not empty, else the account's full name, else the login name, else "Player".
LocalPlayer AccountPlayer(const std::string& chosen_name);

class LocalGameServicesClient final : public engine::GameServicesClient {
 public:
  // Puts the full board of `leaderboard_id` on screen for `player_id`.
  using BoardView = std::function<void(const std::string& leaderboard_id)>;

  // `world` and `boards` must outlive the client.
  LocalGameServicesClient(engine::World& world, Leaderboards& boards, LocalPlayer player);

  void SetBoardView(BoardView view) { board_view_ = std::move(view); }
  const LocalPlayer& player() const { return player_; }

  // On: every query and report writes one log line.
  void SetDebugLogging(bool verbose) override { verbose_ = verbose; }
  void Activate() override {}
  // Signs in at the next frame whatever the prompt: there is nothing to ask the player.
  void Authenticate(engine::SignInPrompt prompt, std::function<void(bool signed_in)> done) override;
  bool IsAuthenticated() const override { return signed_in_; }
  std::string DisplayName() const override { return signed_in_ ? player_.name : std::string(); }
  // The player's runs show under `name` from now on; empty: the name the client was made with.
  void SetDisplayName(const std::string& name) override;
  void LoadScores(const std::string& leaderboard_id, engine::ScoreStart start, int rows,
                  engine::ScoreCollection collection, engine::ScoreTimeSpan time_span,
                  ScoresCallback done) override;
  void LoadMoreScores(const std::string& next_page, int rows, ScoresCallback done) override;
  void LoadUsers(const std::vector<std::string>& user_ids, UsersCallback done) override;
  // Refused (false) until signed in.
  void ReportScore(const std::string& leaderboard_id, std::int64_t score,
                   std::function<void(bool ok)> done) override;
  // Does nothing until signed in or without a view.
  void ShowLeaderboard(const std::string& leaderboard_id) override;

 private:
  engine::ScorePage Window(const PageWindow& window, int rows);
  void Answer(ScoresCallback done, engine::ScorePage page);
  void Note(const std::string& line) const;

  engine::World* world_;
  Leaderboards* boards_;
  LocalPlayer player_;
  std::string own_name_;
  BoardView board_view_;
  bool signed_in_ = false;
  bool verbose_ = false;
};

}  // namespace platform::local
