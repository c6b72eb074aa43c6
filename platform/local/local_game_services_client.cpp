/*
 * Serves sign-in, score pages, user names and score reports from the local leaderboards. The
 * boards are read or written during the call itself, and the result is then posted to the world,
 * so callbacks run later with what was true at the time of the call. Sign-in is the exception: its
 * state changes inside the posted step, and until then loads answer empty and reports answer
 * false. A page's token describes the window it was read from, which lets a later request rebuild
 * that window without any state kept here.
 */
#include "platform/local/local_game_services_client.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace platform::local {

// A page's window: "<first row>:<leaderboard id>", or "player:<leaderboard id>" for the rows
// centred on the player.
struct PageWindow {
  bool centred = false;
  std::int64_t first = 0;
  std::string leaderboard_id;

  // A window from row 20 of board "weekly" gives "20:weekly"; a centred one gives "player:weekly".
  std::string Token() const {
    return (centred ? std::string("player") : std::to_string(first)) + ":" + leaderboard_id;
  }
  // Splits at the first colon, so a leaderboard id may contain colons itself. `window` may be
  // partly filled when this returns false.
  static bool Parse(const std::string& token, PageWindow& window) {
    const std::size_t colon = token.find(':');
    if (colon == std::string::npos || colon == 0)
      return false;
    window.leaderboard_id = token.substr(colon + 1);
    window.centred = token.compare(0, colon, "player") == 0;
    if (window.centred)
      return true;
    const auto [end, error] = std::from_chars(token.data(), token.data() + colon, window.first);
    // from_chars stops at the first character that is not a digit, so the end check refuses
    // "12x:weekly"; the sign check refuses "-1:weekly".
    return error == std::errc() && end == token.data() + colon && window.first >= 0;
  }
};

LocalPlayer AccountPlayer(const std::string& chosen_name) {
  std::string login, full_name;
  // Holds the strings that `entry` points to, so it must live until they are copied below.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A missing account entry also returns 0, with `found` left null, so both are checked.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    login = found->pw_name ? found->pw_name : "";
    // The full name is the first comma-separated field of the comment.
    const std::string gecos = found->pw_gecos ? found->pw_gecos : "";
    full_name = gecos.substr(0, gecos.find(','));
  }
  // Falls back to USER, then to a fixed word, so the identifier has something after "local:".
  if (login.empty()) {
    const char* user = std::getenv("USER");
    login = user && *user ? user : "player";
  }
  LocalPlayer player{"local:" + login, chosen_name};
  if (player.name.empty())
    player.name = !full_name.empty() ? full_name : login;
  if (player.name.empty())
    player.name = "Player";
  return player;
}

// `own_name_` is read from `player_`, not from the parameter, which has been moved from by then;
// this relies on `player_` being declared first.
LocalGameServicesClient::LocalGameServicesClient(engine::World& world, Leaderboards& boards,
                                                 LocalPlayer player)
    : world_(&world), boards_(&boards), player_(std::move(player)), own_name_(player_.name) {}

void LocalGameServicesClient::SetDisplayName(const std::string& name) {
  player_.name = name.empty() ? own_name_ : name;
  // Before sign-in the name is only held here; Authenticate hands it to the boards.
  if (signed_in_)
    boards_->SetPlayerName(player_.id, player_.name);
  Note("named " + player_.id);
}

void LocalGameServicesClient::Note(const std::string& line) const {
  if (verbose_)
    world_->log().Write("Games: " + line);
}

void LocalGameServicesClient::Authenticate(engine::SignInPrompt,
                                           std::function<void(bool signed_in)> done) {
  world_->Post([this, done = std::move(done)] {
    // A repeated request skips the board write and still answers true.
    if (!signed_in_) {
      boards_->SetPlayerName(player_.id, player_.name);
      signed_in_ = true;
      Note("signed in as " + player_.id);
    }
    if (done)
      done(true);
  });
}

engine::ScorePage LocalGameServicesClient::Window(const PageWindow& window, int rows) {
  engine::ScorePage page;
  std::vector<BoardEntry> entries;
  // One centred row is the player's own entry, so it is read directly without working out a
  // position.
  if (window.centred && rows == 1) {
    if (std::optional<BoardEntry> mine = boards_->PlayerEntry(window.leaderboard_id, player_.id))
      entries.push_back(std::move(*mine));
  } else if (window.centred) {
    // Without a score of the player's own there is nothing to centre on.
    if (const auto position = boards_->Position(window.leaderboard_id, player_.id)) {
      // Puts the player mid-window: position 10 with 5 rows starts at 8, and with 4 rows at 9.
      // Near the top the start is held at 0, so position 1 with 5 rows starts there and not at -1.
      const std::int64_t first = std::max<std::int64_t>(0, *position - (rows - 1) / 2);
      entries = boards_->Entries(window.leaderboard_id, first, rows);
    }
  } else {
    entries = boards_->Entries(window.leaderboard_id, window.first, rows);
  }
  for (BoardEntry& entry : entries)
    page.scores.push_back({entry.score, std::move(entry.player_id), entry.rank});
  // An empty page gets no token, as there is nothing to read again.
  if (!page.scores.empty())
    page.next_page = window.Token();
  return page;
}

void LocalGameServicesClient::Answer(ScoresCallback done, engine::ScorePage page) {
  world_->Post([done = std::move(done), page = std::move(page)] {
    if (done)
      done(page);
  });
}

void LocalGameServicesClient::LoadScores(const std::string& leaderboard_id,
                                         engine::ScoreStart start, int rows,
                                         engine::ScoreCollection collection,
                                         engine::ScoreTimeSpan time_span, ScoresCallback done) {
  Note("load " + std::to_string(rows) + " scores of " + leaderboard_id);
  engine::ScorePage page;
  // A query that fails these tests still gets its callback, with an empty page.
  if (signed_in_ && rows > 0 && collection == engine::ScoreCollection::kPublic &&
      time_span == engine::ScoreTimeSpan::kAllTime) {
    page = Window({start == engine::ScoreStart::kCentredOnPlayer, 0, leaderboard_id}, rows);
  }
  Answer(std::move(done), std::move(page));
}

void LocalGameServicesClient::LoadMoreScores(const std::string& next_page, int rows,
                                             ScoresCallback done) {
  Note("load " + std::to_string(rows) + " more scores");
  PageWindow window;
  engine::ScorePage page;
  if (signed_in_ && rows > 0 && PageWindow::Parse(next_page, window))
    page = Window(window, rows);
  Answer(std::move(done), std::move(page));
}

void LocalGameServicesClient::LoadUsers(const std::vector<std::string>& user_ids,
                                        UsersCallback done) {
  std::vector<engine::UserProfile> users;
  if (signed_in_) {
    for (auto& [id, name] : boards_->Names(user_ids))
      users.push_back({std::move(id), std::move(name)});
  }
  world_->Post([done = std::move(done), users = std::move(users)] {
    if (done)
      done(users);
  });
}

void LocalGameServicesClient::ReportScore(const std::string& leaderboard_id, std::int64_t score,
                                          std::function<void(bool ok)> done) {
  Note("report " + std::to_string(score) + " to " + leaderboard_id);
  // The run is recorded before the answer is posted, so scores loaded straight after this call
  // already include it.
  const bool ok =
      signed_in_ && boards_->RecordRun(leaderboard_id, player_.id, score, world_->Now().ToIso());
  world_->Post([done = std::move(done), ok] {
    if (done)
      done(ok);
  });
}

void LocalGameServicesClient::ShowLeaderboard(const std::string& leaderboard_id) {
  if (signed_in_ && board_view_)
    board_view_(leaderboard_id);
}

}  // namespace platform::local
