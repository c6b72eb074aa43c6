// The shared board's records in PostgreSQL: players (a display name and the SHA-256 of their
// token; the token itself is never stored), runs as posted (the encoded record, its score and
// whether its replay has been checked), and each player's best checked run per board, which is
// what the board ranks. The schema is created and brought up to date by Migrate.
//
// Calls may come from many threads: each takes a connection of its own from a small pool,
// connecting again after the database went away. When the database cannot be reached a call
// throws StoreUnavailable, and nothing it was asked to write is taken as written.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <pqxx/connection>

namespace starbore::board {

struct StoreUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Entry {
  std::int64_t rank = 0;  // 1 for the best
  std::int64_t player = 0;
  std::string name;
  std::int64_t score = 0;
};

enum class RunState { kPending = 0, kChecked = 1, kRefused = 2 };

struct RunStatus {
  RunState state = RunState::kPending;
  std::int64_t score = 0;
  std::string reason;  // why a refused run was refused
};

struct PendingRun {
  std::int64_t id = 0;
  std::int64_t player = 0;
  std::string board;
  std::string record;  // encoded
};

struct PostOutcome {
  std::int64_t run = 0;
  bool duplicate = false;  // the same record was posted before; `run` is that post
};

class BoardStore {
 public:
  BoardStore(std::string connection_string, int connections);
  ~BoardStore();
  BoardStore(const BoardStore&) = delete;
  BoardStore& operator=(const BoardStore&) = delete;

  // Creates the tables and indexes, or brings an older schema up to date; safe to run from
  // several servers at once.
  void Migrate();

  // A new player; `token` is filled with their random secret.
  std::int64_t Register(const std::string& name, std::string& token);
  std::optional<std::int64_t> PlayerOfToken(const std::string& token);
  void Rename(std::int64_t player, const std::string& name);
  PostOutcome PostRun(std::int64_t player, const std::string& board, std::int64_t score,
                      const std::string& record);
  std::optional<RunStatus> StatusOf(std::int64_t run, std::int64_t player);

  std::vector<Entry> Top(const std::string& board, int count);
  // The player's best with up to `around` players either side; empty when the player has no
  // checked run on the board.
  std::vector<Entry> Around(const std::string& board, std::int64_t player, int around);

  // The oldest runs not yet checked.
  std::vector<PendingRun> Pending(int count);
  // Marks a run checked (its score then counts for its player's best) or refused.
  void Settle(const PendingRun& run, bool accepted, const std::string& reason);

  // Figures for the docs and the load test.
  std::int64_t CountRuns();

 private:
  class Lease;
  std::unique_ptr<pqxx::connection> Connect();
  template <typename Work>
  auto WithConnection(Work&& work);

  std::string connection_string_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
  int free_slots_;
};

}  // namespace starbore::board
