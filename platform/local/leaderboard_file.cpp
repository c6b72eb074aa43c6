/*
 * Serves every query from maps in memory; the disk is read once, when the object is built, and
 * written again after a change. RecordRun puts a run straight at its ranked place in the board's
 * vector, and the queries rely on that order without sorting, so a position is simply an index. A
 * failed read or write sets in_memory_, after which Write does nothing while the maps go on
 * working as before. Nothing here takes a lock, so calls from several threads must not overlap.
 */
#include "platform/local/leaderboard_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform::local {
namespace {

// The error_code overload does not throw; a path whose state cannot be determined counts as
// absent.
bool Exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

}  // namespace

// Read logs through log_, so both members must be set before the body runs.
LeaderboardFile::LeaderboardFile(std::filesystem::path file, LogLine log)
    : file_(std::move(file)), log_(std::move(log)) {
  Read();
}

// Fills the maps from the file. With no file they stay empty, and run numbers start at 1.
void LeaderboardFile::Read() {
  if (!Exists(file_))
    return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    // What cannot be read is not overwritten: it may still hold the boards.
    log_("Leaderboard: cannot read " + file_.string() +
         "; this session's scores are kept in memory");
    in_memory_ = true;
    return;
  }
  try {
    // Malformed or empty text, a missing key and a value of the wrong type all throw a json
    // exception, so the one catch below handles every kind of damage.
    const nlohmann::json stored = nlohmann::json::parse(text.str());
    std::int64_t next_run = stored.at("next_run").get<std::int64_t>();
    std::map<std::string, std::string> names = stored.at("players").get<decltype(names)>();
    std::map<std::string, std::vector<Best>> boards;
    for (const auto& [board, runs] : stored.at("boards").items()) {
      std::vector<Best>& bests = boards[board];
      for (const nlohmann::json& run : runs) {
        bests.push_back({run.at("player").get<std::string>(), run.at("score").get<std::int64_t>(),
                         run.at("run").get<std::int64_t>(),
                         run.at("played_at").get<std::string>()});
        // Keeps the counter above every run on the boards, or a later run could win a tie against
        // an earlier one. With a stored next_run of 5 and a run numbered 9, counting goes on from
        // 10.
        next_run = std::max(next_run, bests.back().run + 1);
      }
      // Kept in rank order when written; sorted again so a file edited by hand ranks right too.
      std::stable_sort(bests.begin(), bests.end(), [](const Best& a, const Best& b) {
        return a.score != b.score ? a.score > b.score : a.run < b.run;
      });
    }
    // The members change only after the whole file has parsed, so damage halfway through leaves no
    // half-filled boards.
    next_run_ = next_run;
    names_ = std::move(names);
    boards_ = std::move(boards);
  } catch (const nlohmann::json::exception& error) {
    SetAsideDamaged(error.what());
  }
}

// in_memory_ stays false here, so the next change writes a new file under the usual name.
void LeaderboardFile::SetAsideDamaged(const std::string& reason) {
  const std::string base = file_.string() + ".damaged";
  std::string target = base;
  // Takes the first free name, so a damaged file kept earlier is not overwritten.
  for (int suffix = 1; Exists(target); ++suffix)
    target = base + "." + std::to_string(suffix);
  std::error_code error;
  std::filesystem::rename(file_, target, error);
  std::string line = "Leaderboard: " + file_.string() + " is damaged (" + reason + ")";
  if (error) {
    line += "; it could not be set aside (" + error.message() + ") and is replaced";
  } else {
    line +=
        "; kept as " + std::filesystem::path(target).filename().string() + " and a new one started";
  }
  log_(line);
}

// Writes the complete state after a change. The maps are already up to date, so a failure here
// loses nothing from the session.
void LeaderboardFile::Write() {
  if (in_memory_)
    return;
  nlohmann::json boards = nlohmann::json::object();
  for (const auto& [board, bests] : boards_) {
    nlohmann::json& runs = boards[board] = nlohmann::json::array();
    for (const Best& best : bests) {
      runs.push_back({{"player", best.player_id},
                      {"score", best.score},
                      {"run", best.run},
                      {"played_at", best.played_at}});
    }
  }
  const nlohmann::json stored = {{"next_run", next_run_}, {"players", names_}, {"boards", boards}};
  // Names are kept as given; bytes that are not UTF-8 are written as the replacement character,
  // so the file always reads back.
  const std::string text = stored.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);

  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  // The new text goes to a neighbouring file first; the old boards stay whole until the rename
  // replaces them.
  const std::filesystem::path temporary = file_.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    // Buffered text may not have reached the file yet; flushing brings a write error out before
    // the check. The block then closes the stream ahead of the rename.
    out.flush();
    if (!out)
      error = std::make_error_code(std::errc::io_error);
  }
  if (!error)
    std::filesystem::rename(temporary, file_, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    log_("Leaderboard: cannot write " + file_.string() + " (" + error.message() +
         "); this session's scores are kept in memory");
    // Never reset, so the log gets one line and not one for each later change.
    in_memory_ = true;
    return;
  }
  if (on_written_)
    on_written_();
}

void LeaderboardFile::SetPlayerName(const std::string& player_id, const std::string& name) {
  // An unchanged name returns early and saves rewriting the whole file.
  auto [it, added] = names_.try_emplace(player_id, name);
  if (!added && it->second == name)
    return;
  it->second = name;
  Write();
}

bool LeaderboardFile::RecordRun(const std::string& board, const std::string& player_id,
                                std::int64_t score, const std::string& played_at) {
  std::vector<Best>& bests = boards_[board];
  const auto mine = std::find_if(bests.begin(), bests.end(),
                                 [&](const Best& best) { return best.player_id == player_id; });
  // A run that is no new best uses up a number too, but is not written. The stored counter may
  // then lag, yet it stays above every run kept in the file, so ties still order correctly after a
  // restart.
  const std::int64_t run = next_run_++;
  if (mine != bests.end()) {
    // Not a new best: the board stays as it is.
    if (score <= mine->score)
      return true;
    // The old entry goes first, to keep one entry a player. `mine` is invalid from here on.
    bests.erase(mine);
  }
  // A new best goes after every entry at least as good: ties list the earlier run first.
  const auto place = std::find_if(bests.begin(), bests.end(),
                                  [&](const Best& best) { return best.score < score; });
  // With scores 90, 70, 70, 50, a new 70 goes in at index 3, just before the 50.
  bests.insert(place, {player_id, score, run, played_at});
  Write();
  return true;
}

// Looks up without creating, so asking about an unknown board adds none. The pointer leads into
// boards_ and should not be held across a RecordRun.
const std::vector<LeaderboardFile::Best>* LeaderboardFile::Board(const std::string& board) const {
  const auto found = boards_.find(board);
  return found == boards_.end() ? nullptr : &found->second;
}

// `position` must be below the size of `ranked`. For scores 90, 70, 70, 50, position 2 finds its
// first equal at index 1 and gets rank 2; position 3 gets rank 4. A player without a stored name
// gets an empty one.
BoardEntry LeaderboardFile::Entry(const std::vector<Best>& ranked, std::size_t position) const {
  const Best& best = ranked[position];
  // Competition rank: one more than the entries with a better score.
  const auto first_equal = std::find_if(
      ranked.begin(), ranked.end(), [&](const Best& other) { return other.score <= best.score; });
  const auto name = names_.find(best.player_id);
  return {static_cast<std::int64_t>(first_equal - ranked.begin()) + 1, best.player_id,
          name == names_.end() ? std::string() : name->second, best.score};
}

std::vector<BoardEntry> LeaderboardFile::Entries(const std::string& board, std::int64_t first,
                                                 int count) {
  std::vector<BoardEntry> entries;
  const std::vector<Best>* ranked = Board(board);
  if (!ranked || first < 0 || count <= 0)
    return entries;
  const auto start = static_cast<std::size_t>(first);
  // Comparing the distance from `start` avoids a sum of start and count that could overflow. A
  // `first` past the end gives an empty list.
  for (std::size_t i = start; i < ranked->size() && i - start < static_cast<std::size_t>(count);
       ++i) {
    entries.push_back(Entry(*ranked, i));
  }
  return entries;
}

std::optional<std::int64_t> LeaderboardFile::Position(const std::string& board,
                                                      const std::string& player_id) {
  const std::vector<Best>* ranked = Board(board);
  if (!ranked)
    return std::nullopt;
  const auto mine = std::find_if(ranked->begin(), ranked->end(),
                                 [&](const Best& best) { return best.player_id == player_id; });
  if (mine == ranked->end())
    return std::nullopt;
  // An index, not a rank: players with equal scores share a rank but have different positions.
  return mine - ranked->begin();
}

std::optional<BoardEntry> LeaderboardFile::PlayerEntry(const std::string& board,
                                                       const std::string& player_id) {
  const std::optional<std::int64_t> position = Position(board, player_id);
  if (!position)
    return std::nullopt;
  // Board cannot be null here, since Position has just found the player on it.
  return Entry(*Board(board), static_cast<std::size_t>(*position));
}

std::int64_t LeaderboardFile::EntryCount(const std::string& board) {
  const std::vector<Best>* ranked = Board(board);
  return ranked ? static_cast<std::int64_t>(ranked->size()) : 0;
}

std::vector<std::pair<std::string, std::string>> LeaderboardFile::Names(
    const std::vector<std::string>& ids) {
  std::vector<std::pair<std::string, std::string>> names;
  for (const std::string& id : ids) {
    const auto found = names_.find(id);
    if (found != names_.end())
      names.emplace_back(id, found->second);
  }
  return names;
}

}  // namespace platform::local
