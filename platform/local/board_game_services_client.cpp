/*
 * Puts a shared board on a server in front of the local services, with one worker thread doing all
 * the HTTP. Calls from the game queue a read or set send_now_ under mutex_ and wake the worker;
 * Loop runs waiting reads first, then SendRename and SendQueued. Results travel back as closures:
 * Answer stores them and Poll passes them to World::Post, so without Poll no read's callback runs.
 * A first page or a shown board that the server did not give is asked of the local services
 * instead. Sending failures are thrown, and Loop catches them to set the wait before the next try.
 */
#include "platform/local/board_game_services_client.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/clients/base64.h"
#include "engine/core/world.h"
#include "platform/local/board_connection.h"

namespace platform::local {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The page tokens begin with this prefix too, so IsBoardPlayer is true for "board:7" and for
// "board:top:main". LoadMoreScores relies on that to tell the server's tokens from the local ones.
constexpr const char* kPlayerPrefix = "board:";
constexpr const char* kTopPage = "board:top:";
constexpr const char* kPlayerPage = "board:player:";
// The most rows the server gives at once, and the rows either side of the player's own that the
// full board adds when the player is not among the top.
constexpr int kMaxRows = 100;
constexpr int kAroundOwn = 5;
// A name the server refuses (its characters are narrower than the game's) registers as this.
constexpr const char* kPlainName = "Player";

std::string PlayerId(std::int64_t player) {
  return kPlayerPrefix + std::to_string(player);
}

bool IsBoardPlayer(const std::string& id) {
  return id.rfind(kPlayerPrefix, 0) == 0;
}

bool Public(engine::ScoreCollection collection, engine::ScoreTimeSpan span) {
  return collection == engine::ScoreCollection::kPublic && span == engine::ScoreTimeSpan::kAllTime;
}

}  // namespace

BoardGameServicesClient::BoardGameServicesClient(engine::World& world,
                                                 LocalGameServicesClient& local,
                                                 BoardSettings settings)
    : world_(&world),
      local_(&local),
      settings_(std::move(settings)),
      queue_(settings_.data_folder / RunQueue::kFolderName, settings_.queue_capacity,
             [this](std::string_view line) { Note(std::string(line)); }) {
  LoadCredentials();
  // Started last, because Loop uses the other members at once, and because LoadCredentials sets
  // credentials_ without the lock, which holds only while there is no second thread.
  worker_ = std::thread([this] { Loop(); });
}

// stopping_ ends Loop's wait and, through the connection's cancelled callback, aborts a request
// under way, so the join need not sit out its timeout. Unsent runs stay in the queue; reads not
// yet started are dropped without their callbacks being called.
BoardGameServicesClient::~BoardGameServicesClient() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void BoardGameServicesClient::Note(const std::string& line) {
  // The world's log belongs to the main thread: the line waits for the next Poll.
  const std::lock_guard lock(log_mutex_);
  logged_.push_back(line);
}

// Called on the worker. The closure itself runs on the main thread, which is why it may use local_
// and rows_view_ without a lock.
void BoardGameServicesClient::Answer(std::function<void()> on_main) {
  const std::lock_guard lock(mutex_);
  answered_.push_back(std::move(on_main));
}

// Both lists are swapped out under their locks and worked through after release, so the worker is
// not held up by logging or posting, and what runs here can take those locks again.
void BoardGameServicesClient::Poll() {
  std::vector<std::string> logged;
  {
    const std::lock_guard lock(log_mutex_);
    logged.swap(logged_);
  }
  for (const std::string& line : logged)
    world_->log().Write(line);
  std::vector<std::function<void()>> answered;
  {
    const std::lock_guard lock(mutex_);
    answered.swap(answered_);
  }
  for (std::function<void()>& on_main : answered)
    world_->Post(std::move(on_main));
}

void BoardGameServicesClient::Ask(Read read) {
  {
    const std::lock_guard lock(mutex_);
    reads_.push_back(std::move(read));
  }
  wake_.notify_all();
}

// Sets credentials_ only when all three fields have the right type and the stored address equals
// the current one exactly; otherwise they stay empty and the next send registers. An absent file
// is passed over in silence, as on a first launch; a damaged one is noted.
void BoardGameServicesClient::LoadCredentials() {
  const fs::path file = settings_.data_folder / kCredentialsFileName;
  std::error_code error;
  if (!fs::exists(file, error))
    return;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const Json root = Json::parse(text.str(), nullptr, false);
  // The parse above yields a discarded value instead of throwing, and is_object turns that down.
  // Each contains must come before its lookup, because operator[] on a const object requires the
  // key to exist.
  const bool readable = in && root.is_object() && root.contains("address") &&
                        root["address"].is_string() && root.contains("player") &&
                        root["player"].is_number_integer() && root.contains("token") &&
                        root["token"].is_string();
  if (!readable) {
    Note("Board: " + file.string() + " is damaged; the player registers with the board again");
    return;
  }
  // A token is the one server's that handed it out.
  if (root["address"].get<std::string>() == settings_.address)
    credentials_ =
        Credentials{root["player"].get<std::int64_t>(), root["token"].get<std::string>()};
}

// Writes a ".partial" file and renames it over the real name, so a reader finds either the old
// content or the whole new one. The fsync comes before the rename, or a crash could leave the real
// name on unfinished content. credentials_ must be set: Register calls this right after filling
// them in, and once the worker runs it is the only thread that changes them.
void BoardGameServicesClient::SaveCredentials() {
  Credentials saved;
  {
    const std::lock_guard lock(mutex_);
    saved = *credentials_;
  }
  const std::string text =
      Json{{"address", settings_.address}, {"player", saved.player}, {"token", saved.token}}.dump(
          2);
  const fs::path file = settings_.data_folder / kCredentialsFileName;
  const fs::path partial = fs::path(file).concat(".partial");
  std::error_code error;
  // The error is not looked at here: a folder that could not be made shows up as the open below
  // failing.
  fs::create_directories(settings_.data_folder, error);
  // The token is a secret: only this account may read it.
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // A short write counts as a failure, so a cut-off file does not take the real name.
  bool written =
      fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  written = written && ::fsync(fd) == 0;
  if (fd >= 0)
    ::close(fd);
  if (!written || ::rename(partial.c_str(), file.c_str()) != 0) {
    ::unlink(partial.c_str());
    Note("Board: cannot keep the board's sign-in in " + file.string() + ": " +
         std::strerror(errno) + "; the player registers again at the next launch");
  }
}

void BoardGameServicesClient::SetDebugLogging(bool verbose) {
  local_->SetDebugLogging(verbose);
  const std::lock_guard lock(mutex_);
  verbose_ = verbose;
}

void BoardGameServicesClient::Authenticate(engine::SignInPrompt prompt,
                                           std::function<void(bool signed_in)> done) {
  {
    // A non-empty name_ is what lets Loop send at all, so runs left from an earlier launch wait
    // for this. send_now_ then spares them the rest of any retry wait.
    const std::lock_guard lock(mutex_);
    name_ = local_->player().name;
    send_now_ = true;
  }
  wake_.notify_all();
  local_->Authenticate(prompt, std::move(done));
}

// The name compared and sent is the one the local services hold after the call, not the argument.
// For a player not yet registered the flag simply waits: Register already sends the new name, and
// SendRename repeats it afterwards.
void BoardGameServicesClient::SetDisplayName(const std::string& name) {
  local_->SetDisplayName(name);
  {
    const std::lock_guard lock(mutex_);
    // Before sign-in the name is simply the one to register with.
    if (name_.empty() || name_ == local_->player().name)
      return;
    name_ = local_->player().name;
    rename_pending_ = true;
    send_now_ = true;
  }
  wake_.notify_all();
}

// Name and token are copied under the lock, which is released before the request. Held through it,
// the lock would block the main thread for as long as the server takes, and the connection's
// cancelled callback needs the same mutex on this very thread.
void BoardGameServicesClient::SendRename(BoardConnection& connection) {
  std::string name, token;
  {
    const std::lock_guard lock(mutex_);
    if (!rename_pending_ || !credentials_)
      return;
    name = name_;
    token = credentials_->token;
  }
  const HttpAnswer answer = connection.Post("/v1/players/me", Json{{"name", name}}.dump(), token);
  // These failures may pass, so they are thrown with rename_pending_ still set and Loop tries
  // again later. Any other status except 200 is taken as a lasting refusal, noted once and not
  // repeated.
  if (answer.status == 0 || answer.status >= 500 || answer.status == 429)
    throw std::runtime_error(answer.status ? "answered " + std::to_string(answer.status)
                                           : answer.error);
  if (answer.status != 200)
    Note("Board: the board keeps the player's earlier name: \"" + name + "\" is refused (" +
         std::to_string(answer.status) + ")");
  const std::lock_guard lock(mutex_);
  // The player may have chosen yet another name during the request. Then name_ differs, the flag
  // stays set and the newer name is sent in the next round.
  if (name_ == name)
    rename_pending_ = false;
}

void BoardGameServicesClient::ReportScore(const std::string& leaderboard_id, std::int64_t score,
                                          std::function<void(bool ok)> done) {
  local_->ReportScore(leaderboard_id, score, std::move(done));
}

void BoardGameServicesClient::ReportRun(const std::string& leaderboard_id,
                                        const engine::RunRecord& run,
                                        std::function<void(bool ok)> done) {
  // While signed out the run is not queued and only goes to the local board. done gets true when
  // either place kept the run, so a failed local write still counts as success once the run is
  // queued.
  const bool queued = local_->IsAuthenticated() && queue_.Add(leaderboard_id, run);
  if (queued) {
    {
      const std::lock_guard lock(mutex_);
      send_now_ = true;
    }
    wake_.notify_all();
  }
  // Kept on this computer's board as well: it is the board shown while the server is away.
  local_->ReportScore(leaderboard_id, run.score, [done = std::move(done), queued](bool kept) {
    if (done)
      done(kept || queued);
  });
}

// Gives the entries in the server's order, or nothing, with a note, when the answer is unusable; a
// single malformed entry discards the whole page. An empty list is a valid answer and must stay
// distinct from nullopt, which callers treat as the server being away.
std::optional<std::vector<BoardEntry>> BoardGameServicesClient::Entries(BoardConnection& connection,
                                                                        const std::string& path) {
  const HttpAnswer answer = connection.Get(path, {});
  if (answer.status != 200) {
    Note("Board: GET " + path + ": " +
         (answer.status ? "answered " + std::to_string(answer.status) : answer.error) +
         "; this computer's board is shown");
    return std::nullopt;
  }
  const Json root = Json::parse(answer.body, nullptr, false);
  if (!root.is_object() || !root.contains("entries") || !root["entries"].is_array()) {
    Note("Board: GET " + path + " gave no entries; this computer's board is shown");
    return std::nullopt;
  }
  std::vector<BoardEntry> entries;
  // Collected apart and merged after the last entry has passed its check, so a malformed page
  // leaves names_ untouched and the lock is held only for the merge. LoadUsers answers from
  // names_.
  std::map<std::string, std::string> names;
  for (const Json& e : root["entries"]) {
    // value() with a null default gives null for an absent key, so an absent field and one of the
    // wrong type fail the same test.
    if (!e.is_object() || !e.value("rank", Json()).is_number_integer() ||
        !e.value("player", Json()).is_number_integer() || !e.value("name", Json()).is_string() ||
        !e.value("score", Json()).is_number_integer()) {
      Note("Board: GET " + path + " gave a malformed entry; this computer's board is shown");
      return std::nullopt;
    }
    BoardEntry entry{e["rank"].get<std::int64_t>(), PlayerId(e["player"].get<std::int64_t>()),
                     e["name"].get<std::string>(), e["score"].get<std::int64_t>()};
    names[entry.player_id] = entry.name;
    entries.push_back(std::move(entry));
  }
  const std::lock_guard lock(mutex_);
  for (auto& [id, name] : names)
    names_[id] = std::move(name);
  return entries;
}

// Turns a token back into a request: "board:top:main" with 10 rows becomes
// /v1/boards/main/top?count=10. Any token without the top prefix is taken as a player page, so
// callers must pass only these two kinds.
std::optional<std::vector<BoardEntry>> BoardGameServicesClient::Page(BoardConnection& connection,
                                                                     const std::string& token,
                                                                     int rows) {
  rows = std::clamp(rows, 1, kMaxRows);
  if (token.rfind(kTopPage, 0) == 0) {
    return Entries(connection, "/v1/boards/" + token.substr(std::strlen(kTopPage)) +
                                   "/top?count=" + std::to_string(rows));
  }
  std::optional<std::int64_t> player;
  {
    const std::lock_guard lock(mutex_);
    if (credentials_)
      player = credentials_->player;
  }
  // Not yet known to the server: no place of the player's own there.
  if (!player)
    return std::vector<BoardEntry>{};
  // The rows are split evenly around the player: for 11 rows (11 - 1) / 2 = 5 either side, and for
  // 10 rows 4 either side, which makes 9 with the player's own and so stays within what was asked.
  std::optional<std::vector<BoardEntry>> entries = Entries(
      connection, "/v1/boards/" + token.substr(std::strlen(kPlayerPage)) + "/players/" +
                      std::to_string(*player) + "?around=" + std::to_string((rows - 1) / 2));
  // A request for one row means the player's own row or none. It asks for 0 neighbours, and any
  // other player's row that comes back all the same is dropped.
  if (entries && rows == 1) {
    const std::string own = PlayerId(*player);
    std::erase_if(*entries, [&own](const BoardEntry& e) { return e.player_id != own; });
  }
  return entries;
}

void BoardGameServicesClient::LoadScores(const std::string& leaderboard_id,
                                         engine::ScoreStart start, int rows,
                                         engine::ScoreCollection collection,
                                         engine::ScoreTimeSpan time_span, ScoresCallback done) {
  if (!local_->IsAuthenticated() || rows <= 0 || !Public(collection, time_span)) {
    local_->LoadScores(leaderboard_id, start, rows, collection, time_span, std::move(done));
    return;
  }
  // The token holds both the kind of page and the board, "board:top:main" for the top of "main",
  // so Page needs nothing else to build its request.
  const std::string token =
      (start == engine::ScoreStart::kTop ? kTopPage : kPlayerPage) + leaderboard_id;
  Ask([this, token, rows, leaderboard_id, start,
       done = std::move(done)](BoardConnection& connection) mutable {
    std::optional<std::vector<BoardEntry>> entries = Page(connection, token, rows);
    Answer([this, entries = std::move(entries), token, leaderboard_id, start, rows,
            done = std::move(done)]() mutable {
      // This computer's board gets the same question. The collection and time span can be written
      // out, because only this pair passes the check at the start.
      if (!entries) {
        local_->LoadScores(leaderboard_id, start, rows, engine::ScoreCollection::kPublic,
                           engine::ScoreTimeSpan::kAllTime, std::move(done));
        return;
      }
      engine::ScorePage page;
      for (BoardEntry& e : *entries)
        page.scores.push_back({e.score, std::move(e.player_id), e.rank});
      if (!page.scores.empty())
        page.next_page = token;
      if (done)
        done(page);
    });
  });
}

void BoardGameServicesClient::LoadMoreScores(const std::string& next_page, int rows,
                                             ScoresCallback done) {
  // LoadScores may have answered from the local services; their tokens lack the prefix and go back
  // to them.
  if (!IsBoardPlayer(next_page) || rows <= 0 || !local_->IsAuthenticated()) {
    local_->LoadMoreScores(next_page, rows, std::move(done));
    return;
  }
  Ask([this, next_page, rows, done = std::move(done)](BoardConnection& connection) mutable {
    std::optional<std::vector<BoardEntry>> entries = Page(connection, next_page, rows);
    Answer([entries = std::move(entries), next_page, done = std::move(done)] {
      // The first page came from the server; a second from this computer would mix two boards.
      engine::ScorePage page;
      if (entries) {
        for (const BoardEntry& e : *entries)
          page.scores.push_back({e.score, e.player_id, e.rank});
      }
      if (!page.scores.empty())
        page.next_page = next_page;
      if (done)
        done(page);
    });
  });
}

// Makes no request: server names come from names_, filled as pages were read. A board player not
// seen on any page is left out, as are all board players while signed out. Local users come first
// and known board players after them, so callers must match by id, not by position in user_ids.
void BoardGameServicesClient::LoadUsers(const std::vector<std::string>& user_ids,
                                        UsersCallback done) {
  std::vector<std::string> local_ids;
  std::vector<engine::UserProfile> known;
  {
    const std::lock_guard lock(mutex_);
    for (const std::string& id : user_ids) {
      if (!IsBoardPlayer(id)) {
        local_ids.push_back(id);
      } else if (const auto it = names_.find(id); it != names_.end() && local_->IsAuthenticated()) {
        known.push_back({id, it->second});
      }
    }
  }
  local_->LoadUsers(local_ids, [known = std::move(known),
                                done = std::move(done)](std::vector<engine::UserProfile> users) {
    users.insert(users.end(), known.begin(), known.end());
    if (done)
      done(users);
  });
}

void BoardGameServicesClient::ShowLeaderboard(const std::string& leaderboard_id) {
  if (!local_->IsAuthenticated() || !rows_view_) {
    local_->ShowLeaderboard(leaderboard_id);
    return;
  }
  // Both pages are fetched in one read, so the view gets them together. A player without
  // credentials gets an empty own page, which is no failure: the top is still shown. If either
  // page is nullopt, the local board appears instead.
  Ask([this, leaderboard_id](BoardConnection& connection) {
    std::optional<std::vector<BoardEntry>> entries =
        Page(connection, kTopPage + leaderboard_id, kMaxRows);
    std::optional<std::vector<BoardEntry>> own;
    if (entries)
      own = Page(connection, kPlayerPage + leaderboard_id, 2 * kAroundOwn + 1);
    Answer([this, leaderboard_id, entries = std::move(entries), own = std::move(own)]() mutable {
      if (!entries || !own) {
        local_->ShowLeaderboard(leaderboard_id);
        return;
      }
      // The top, then the player's neighbourhood when it lies below it.
      for (BoardEntry& e : *own) {
        const bool listed = std::any_of(entries->begin(), entries->end(),
                                        [&e](const auto& t) { return t.player_id == e.player_id; });
        // With ranks 1 to 100 listed and the player at 103, the neighbourhood is 98 to 108: 98 to
        // 100 are listed already and 101 to 108 are appended. The rank test also keeps out a row
        // that rose above the list's end between the two requests, since appending it would break
        // the rank order.
        if (!listed && (entries->empty() || e.rank >= entries->back().rank))
          entries->push_back(std::move(e));
      }
      std::int64_t own_position = -1;
      std::string own_id;
      {
        const std::lock_guard lock(mutex_);
        if (credentials_)
          own_id = PlayerId(credentials_->player);
      }
      // The position is an index into the merged rows, not a rank: in a list without gaps the
      // player ranked 103 is at index 102.
      for (std::size_t i = 0; i < entries->size(); ++i) {
        if ((*entries)[i].player_id == own_id)
          own_position = static_cast<std::int64_t>(i);
      }
      rows_view_(leaderboard_id, std::move(*entries), own_position);
    });
  });
}

// Tries the player's own name and, after a 400, the plain one; any other failure ends the attempt
// with false. Success needs a 201 with both fields. The credentials are set before they are saved
// and stay in use even if saving fails.
bool BoardGameServicesClient::Register(BoardConnection& connection) {
  std::string name;
  {
    const std::lock_guard lock(mutex_);
    name = name_;
  }
  for (const std::string& tried : {name, std::string(kPlainName)}) {
    const HttpAnswer answer = connection.Post("/v1/players", Json{{"name", tried}}.dump(), {});
    const Json root = Json::parse(answer.body, nullptr, false);
    if (answer.status == 201 && root.is_object() &&
        root.value("player", Json()).is_number_integer() &&
        root.value("token", Json()).is_string()) {
      {
        const std::lock_guard lock(mutex_);
        credentials_ =
            Credentials{root["player"].get<std::int64_t>(), root["token"].get<std::string>()};
      }
      SaveCredentials();
      Note("Board: registered with " + settings_.address + " as \"" + tried + "\"");
      return true;
    }
    // Only a refused name is worth a second try.
    if (answer.status != 400)
      break;
  }
  return false;
}

// Sends runs oldest first until the queue is empty, and removes one only once the server has ruled
// on it. A 401 leaves the run in place for another turn with a new token; a failure that may pass
// is thrown to Loop, also with the run still queued.
void BoardGameServicesClient::SendQueued(BoardConnection& connection) {
  bool registered_now = false;
  while (std::optional<QueuedRun> run = queue_.Oldest()) {
    std::string token;
    {
      const std::lock_guard lock(mutex_);
      if (stopping_)
        return;
      token = credentials_ ? credentials_->token : std::string();
    }
    if (token.empty()) {
      // One registration per call is the limit. Otherwise a server that hands out tokens and then
      // answers 401 to them would keep this loop turning without end.
      if (registered_now || !Register(connection))
        throw std::runtime_error("the board does not register this player now");
      registered_now = true;
    }
    {
      // Read again, because Register may just have set it. credentials_ cannot be empty here, as
      // only this thread resets them.
      const std::lock_guard lock(mutex_);
      token = credentials_->token;
    }
    const HttpAnswer answer = connection.Post(
        "/v1/runs",
        Json{{"board", run->board}, {"record", engine::EncodeBase64(run->record)}}.dump(), token);
    if (answer.status == 202 || answer.status == 409) {
      // Taken now, or by an earlier try whose answer was lost.
      queue_.Remove(run->id);
      bool verbose = false;
      {
        const std::lock_guard lock(mutex_);
        verbose = verbose_;
      }
      if (verbose)
        Note("Board: sent a run scoring " + std::to_string(run->score) + " to " + run->board);
    } else if (answer.status == 401) {
      // The server no longer knows the token (its board was started afresh).
      {
        const std::lock_guard lock(mutex_);
        // The run is not removed: the next turn meets it again, finds no token and registers,
        // which also overwrites the stored credentials.
        credentials_.reset();
      }
      Note("Board: the board does not know this player's token; registering again");
    } else if (answer.status >= 400 && answer.status < 500 && answer.status != 408 &&
               answer.status != 429) {
      // 408 and 429 concern the moment and not the run, so they are left to the last branch and
      // retried. A run refused for good has to leave the queue, or as the oldest it would block
      // those behind it.
      const Json root = Json::parse(answer.body, nullptr, false);
      const std::string reason = root.is_object() && root.value("error", Json()).is_string()
                                     ? root["error"].get<std::string>()
                                     : std::string("no reason given");
      Note("Board: the board refused a run scoring " + std::to_string(run->score) + " (" +
           std::to_string(answer.status) + ": " + reason + "); it stays on this computer's board");
      queue_.Remove(run->id);
    } else {
      throw std::runtime_error(answer.status ? "answered " + std::to_string(answer.status)
                                             : answer.error);
    }
  }
}

// Each turn does one piece of work, a single read or a round of sending. mutex_ is held for
// decisions and waits but released around the work, because the connection's cancelled callback
// locks it on this same thread. The connection lives here, so only the worker uses it.
void BoardGameServicesClient::Loop() {
  BoardConnection connection(settings_.address, [this] {
    const std::lock_guard lock(mutex_);
    return stopping_;
  });
  using Clock = std::chrono::steady_clock;
  double retry_seconds = settings_.first_retry_seconds;
  Clock::time_point next_send = Clock::now();
  bool reported_away = false;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // A rename counts only with credentials. Without them SendRename returns at once with the flag
    // still set, and the loop would spin.
    const bool work_waiting = queue_.size() > 0 || (rename_pending_ && credentials_);
    const bool send_due =
        !name_.empty() && work_waiting && (send_now_ || Clock::now() >= next_send);
    if (reads_.empty() && !send_due) {
      // Only work held back by a retry wait needs a timed wake-up; before sign-in, or with nothing
      // to send, a notify must end the wait. Either way the conditions are worked out anew, so a
      // spurious wake-up does no harm.
      if (work_waiting && !name_.empty())
        wake_.wait_until(lock, next_send);
      else
        wake_.wait(lock);
      continue;
    }
    // The player is looking at the screen that asked: reads go first.
    if (!reads_.empty()) {
      Read read = std::move(reads_.front());
      reads_.pop_front();
      lock.unlock();
      read(connection);
      lock.lock();
      continue;
    }
    // Cleared before the round, so that a run or name arriving during a successful one sets it
    // again and gets a round of its own.
    send_now_ = false;
    lock.unlock();
    try {
      SendRename(connection);
      SendQueued(connection);
      retry_seconds = settings_.first_retry_seconds;
      if (reported_away)
        Note("Board: " + settings_.address + " answers again; the queued runs are sent");
      reported_away = false;
    } catch (const std::exception& e) {
      // Noted once per outage, not at each failed try.
      if (!reported_away)
        Note("Board: " + settings_.address + " cannot take runs now (" + e.what() + "); " +
             std::to_string(queue_.size()) + " wait on disk and are sent when it answers");
      reported_away = true;
      // Uses the wait from before the doubling: with the default settings 1, 2, 4, 8, 16 and 32
      // seconds, then 60 because 64 is cut to the limit. The next round that succeeds starts again
      // from 1. The cast is needed because the clock counts whole ticks and does not take
      // fractional seconds implicitly.
      next_send = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(retry_seconds));
      retry_seconds = std::min(retry_seconds * 2, settings_.last_retry_seconds);
    }
    lock.lock();
    // A send that failed waits for its retry time, even if a new run arrived meanwhile.
    if (reported_away)
      send_now_ = false;
  }
}

}  // namespace platform::local
