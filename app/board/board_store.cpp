/*
 * Keeps players, runs and rankings in PostgreSQL. Every public method passes a function to
 * WithConnection, which lends it a pooled connection; the function opens its own transaction, and
 * those that write commit it before returning. A run enters through PostRun in state 0, is handed
 * out by Pending, and Settle gives it its final state and, if it was accepted, updates the
 * player's row in bests. Top and Around rank from bests alone. Migrate must run before the other
 * methods, since it creates their tables.
 */
#include "app/board/board_store.h"

#include <sys/random.h>

#include <array>
#include <pqxx/pqxx>

namespace starbore::board {
namespace {

// Each entry brings the schema from the version before it to its own; applied in order, once.
constexpr const char* kMigrations[] = {
    // 1: players, runs, bests.
    R"sql(
CREATE TABLE players (
  id bigserial PRIMARY KEY,
  name text NOT NULL,
  token_hash bytea NOT NULL UNIQUE,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE runs (
  id bigserial PRIMARY KEY,
  player_id bigint NOT NULL REFERENCES players(id),
  board text NOT NULL,
  score bigint NOT NULL,
  state smallint NOT NULL DEFAULT 0,
  reason text NOT NULL DEFAULT '',
  record bytea NOT NULL,
  record_hash bytea NOT NULL UNIQUE,
  posted_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX runs_pending ON runs (id) WHERE state = 0;
-- One row a player and board: their best checked run. Ties go to the earlier run, which has the
-- larger tie (minus the run's id), so one index orders the board and bounds any rank's count.
CREATE TABLE bests (
  board text NOT NULL,
  player_id bigint NOT NULL REFERENCES players(id),
  score bigint NOT NULL,
  tie bigint NOT NULL,
  PRIMARY KEY (board, player_id)
);
CREATE INDEX bests_order ON bests (board, score DESC, tie DESC);
)sql",
};

std::string RandomToken() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may return fewer bytes than asked for, so the loop continues from where it
    // stopped. A failure throws before anything is stored, so no player is registered with a weak
    // or partly filled token.
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0)
      throw std::runtime_error("no random bytes for a token");
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    // High half first: the byte 0xa7 becomes "a7". The digits must be lowercase, as the server
    // refuses a token with capitals.
    token.push_back(kHex[b >> 4]);
    token.push_back(kHex[b & 15]);
  }
  return token;
}

// Columns are read by position: rank, player, name, score. Top's query must keep this order;
// Around has no rank column and builds its entries itself.
Entry ReadEntry(const pqxx::row& row) {
  return {row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), row[2].as<std::string>(),
          row[3].as<std::int64_t>()};
}

}  // namespace

// Opens nothing. free_slots_ counts the connections that may still be made, and each is made when
// a request first needs it.
BoardStore::BoardStore(std::string connection_string, int connections)
    : connection_string_(std::move(connection_string)), free_slots_(connections) {}

BoardStore::~BoardStore() = default;

std::unique_ptr<pqxx::connection> BoardStore::Connect() {
  return std::make_unique<pqxx::connection>(connection_string_);
}

// Runs `work` on a pooled connection; a connection the database dropped is replaced and the
// work tried once more on a fresh one (a restart of the database between two requests).
template <typename Work>
auto BoardStore::WithConnection(Work&& work) {
  std::unique_ptr<pqxx::connection> connection;
  {
    std::unique_lock lock(mutex_);
    // Idle connections, borrowed ones and free slots always add up to the size given to the
    // constructor. With 17 in all, 3 borrowed and 2 idle, 12 slots are free. Only when nothing is
    // idle and no slot is left does the caller wait.
    returned_.wait(lock, [this] { return !idle_.empty() || free_slots_ > 0; });
    if (!idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    } else {
      // Only the slot is taken under the lock. The connection is still null and is opened in the
      // loop below, so a slow connect does not hold up the other threads.
      --free_slots_;
    }
  }
  // Takes back either a connection or, when given null, the bare slot. Each borrowing must end in
  // exactly one call, or the pool would shrink or grow.
  auto give_back = [this](std::unique_ptr<pqxx::connection> c) {
    const std::lock_guard lock(mutex_);
    if (c)
      idle_.push_back(std::move(c));
    else
      ++free_slots_;
    returned_.notify_one();
  };
  for (int attempt = 0;; ++attempt) {
    try {
      if (!connection || !connection->is_open())
        connection = Connect();
      // The work may run twice, so it must build its results afresh each time. It must also return
      // a value, because a void result could not be stored here; this is why Migrate, Rename and
      // Settle return 0.
      auto result = work(*connection);
      give_back(std::move(connection));
      return result;
    } catch (const pqxx::broken_connection& e) {
      // After the first failure the slot is kept and the loop goes round with a null connection,
      // which makes it connect again.
      connection.reset();
      if (attempt == 1) {
        give_back(nullptr);
        // An exception thrown inside one handler is not caught by the catch next to it, so the
        // slot is not given back a second time below.
        throw StoreUnavailable(e.what());
      }
    } catch (...) {
      // A failed statement leaves the connection usable; anything else is for the caller.
      if (connection && !connection->is_open())
        connection.reset();
      give_back(std::move(connection));
      throw;
    }
  }
}

void BoardStore::Migrate() {
  WithConnection([](pqxx::connection& c) {
    // Everything below is one transaction, and PostgreSQL can roll back table changes too. If a
    // migration fails, both the tables and the version stay as they were.
    pqxx::work w(c);
    // One server migrates at a time; the others wait here and find the work done.
    w.exec("SELECT pg_advisory_xact_lock(7317001)");
    w.exec("CREATE TABLE IF NOT EXISTS board_schema (version integer NOT NULL)");
    pqxx::result version = w.exec("SELECT version FROM board_schema");
    int at = version.empty() ? 0 : version[0][0].as<int>();
    // The UPDATE at the end changes an existing row only, so a new database needs this one first.
    if (version.empty())
      w.exec("INSERT INTO board_schema VALUES (0)");
    const int latest = static_cast<int>(std::size(kMigrations));
    // Entry number at raises the schema from version at to at + 1. An empty database starts at 0
    // and runs them all; one already at the latest version runs none.
    for (; at < latest; ++at)
      w.exec(kMigrations[at]);
    w.exec_params("UPDATE board_schema SET version = $1", latest);
    w.commit();
    return 0;
  });
}

std::int64_t BoardStore::Register(const std::string& name, std::string& token) {
  // Made outside the work, so a second attempt sends the same token that the caller receives. The
  // database gets only its SHA-256, so a lost token cannot be read back.
  token = RandomToken();
  return WithConnection([&](pqxx::connection& c) {
    pqxx::work w(c);
    const pqxx::row row = w.exec_params1(
        "INSERT INTO players (name, token_hash) VALUES ($1, sha256(convert_to($2, 'UTF8'))) "
        "RETURNING id",
        name, token);
    w.commit();
    return row[0].as<std::int64_t>();
  });
}

void BoardStore::Rename(std::int64_t player, const std::string& name) {
  WithConnection([&](pqxx::connection& c) {
    pqxx::work w(c);
    // The boards look names up in players when they are read, so a new name shows at once and
    // bests needs no change.
    w.exec_params("UPDATE players SET name = $2 WHERE id = $1", player, name);
    w.commit();
    return 0;
  });
}

std::optional<std::int64_t> BoardStore::PlayerOfToken(const std::string& token) {
  return WithConnection([&](pqxx::connection& c) -> std::optional<std::int64_t> {
    pqxx::read_transaction w(c);
    // The hash must be computed exactly as in Register, or no token would be found.
    const pqxx::result r = w.exec_params(
        "SELECT id FROM players WHERE token_hash = sha256(convert_to($1, 'UTF8'))", token);
    if (r.empty())
      return std::nullopt;
    return r[0][0].as<std::int64_t>();
  });
}

PostOutcome BoardStore::PostRun(std::int64_t player, const std::string& board, std::int64_t score,
                                const std::string& record) {
  return WithConnection([&](pqxx::connection& c) {
    pqxx::work w(c);
    const pqxx::binarystring bytes(record.data(), record.size());
    // ON CONFLICT DO NOTHING returns no row when the hash is already stored, so an empty result
    // means a duplicate. The unique constraint decides this even when two requests post the same
    // record at the same moment.
    const pqxx::result inserted = w.exec_params(
        "INSERT INTO runs (player_id, board, score, record, record_hash) "
        "VALUES ($1, $2, $3, $4, sha256($4)) ON CONFLICT (record_hash) DO NOTHING RETURNING id",
        player, board, score, bytes);
    PostOutcome outcome;
    if (inserted.empty()) {
      outcome.duplicate = true;
      // A duplicate reports the number of the run stored first, which may belong to another
      // player.
      outcome.run = w.exec_params1("SELECT id FROM runs WHERE record_hash = sha256($1)", bytes)[0]
                        .as<std::int64_t>();
    } else {
      outcome.run = inserted[0][0].as<std::int64_t>();
    }
    w.commit();
    return outcome;
  });
}

std::optional<RunStatus> BoardStore::StatusOf(std::int64_t run, std::int64_t player) {
  return WithConnection([&](pqxx::connection& c) -> std::optional<RunStatus> {
    pqxx::read_transaction w(c);
    const pqxx::result r = w.exec_params(
        "SELECT state, score, reason FROM runs WHERE id = $1 AND player_id = $2", run, player);
    if (r.empty())
      return std::nullopt;
    return RunStatus{static_cast<RunState>(r[0][0].as<int>()), r[0][1].as<std::int64_t>(),
                     r[0][2].as<std::string>()};
  });
}

std::vector<Entry> BoardStore::Top(const std::string& board, int count) {
  return WithConnection([&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    // The inner query cuts the board to the first rows before the join, so only those names are
    // looked up. A join does not promise to keep the order, so the outer query sorts again.
    const pqxx::result r = w.exec_params(
        "SELECT row_number() OVER (ORDER BY b.score DESC, b.tie DESC), b.player_id, p.name, "
        "b.score FROM (SELECT * FROM bests WHERE board = $1 ORDER BY score DESC, tie DESC "
        "LIMIT $2) b JOIN players p ON p.id = b.player_id ORDER BY b.score DESC, b.tie DESC",
        board, count);
    std::vector<Entry> entries;
    for (const pqxx::row& row : r)
      entries.push_back(ReadEntry(row));
    return entries;
  });
}

std::vector<Entry> BoardStore::Around(const std::string& board, std::int64_t player, int around) {
  return WithConnection([&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    std::vector<Entry> entries;
    const pqxx::result mine = w.exec_params(
        "SELECT score, tie FROM bests WHERE board = $1 AND player_id = $2", board, player);
    // The player has no accepted run on this board, so there is no place to show and the list is
    // empty.
    if (mine.empty())
      return entries;
    const auto score = mine[0][0].as<std::int64_t>();
    const auto tie = mine[0][1].as<std::int64_t>();
    // The count walks the index from the top down to this player: the cost grows with the rank.
    const auto rank =
        w.exec_params1("SELECT count(*) FROM bests WHERE board = $1 AND (score, tie) > ($2, $3)",
                       board, score, tie)[0]
            .as<std::int64_t>() +
        1;
    // Sorted upwards, so that the limit keeps the players directly above this one and not the top
    // of the board; the outer query then turns them back to best first.
    const pqxx::result above = w.exec_params(
        "SELECT b.player_id, p.name, b.score FROM (SELECT * FROM bests WHERE board = $1 AND "
        "(score, tie) > ($2, $3) ORDER BY score, tie LIMIT $4) b JOIN players p ON p.id = "
        "b.player_id ORDER BY b.score DESC, b.tie DESC",
        board, score, tie, around);
    // The comparison includes equality, so the first row is the player, and the limit is one
    // larger to make room for it.
    const pqxx::result from_here = w.exec_params(
        "SELECT b.player_id, p.name, b.score FROM (SELECT * FROM bests WHERE board = $1 AND "
        "(score, tie) <= ($2, $3) ORDER BY score DESC, tie DESC LIMIT $4) b JOIN players p ON "
        "p.id = b.player_id ORDER BY b.score DESC, b.tie DESC",
        board, score, tie, around + 1);
    // Numbering starts at the first row above. For rank 5 with around 2, above has 2 rows, so it
    // starts at 3 and the player gets 5. For rank 1 above is empty and it starts at 1.
    std::int64_t at = rank - static_cast<std::int64_t>(above.size());
    for (const pqxx::result* part : {&above, &from_here}) {
      for (const pqxx::row& row : *part)
        entries.push_back(
            {at++, row[0].as<std::int64_t>(), row[1].as<std::string>(), row[2].as<std::int64_t>()});
    }
    return entries;
  });
}

std::vector<PendingRun> BoardStore::Pending(int count) {
  return WithConnection([&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    // Oldest first. Reading does not claim a run: it stays in state 0 and is returned again until
    // Settle is called for it.
    const pqxx::result r = w.exec_params(
        "SELECT id, player_id, board, record FROM runs WHERE state = 0 ORDER BY id LIMIT $1",
        count);
    std::vector<PendingRun> runs;
    for (const pqxx::row& row : r) {
      const pqxx::binarystring record(row[3]);
      runs.push_back({row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                      row[2].as<std::string>(), record.str()});
    }
    return runs;
  });
}

void BoardStore::Settle(const PendingRun& run, bool accepted, const std::string& reason) {
  WithConnection([&](pqxx::connection& c) {
    pqxx::work w(c);
    // The condition on state lets a run be settled once only. A second call matches no row, gets
    // no score back and leaves bests alone.
    const pqxx::result settled = w.exec_params(
        "UPDATE runs SET state = $2, reason = $3 WHERE id = $1 AND state = 0 RETURNING score",
        run.id, accepted ? 1 : 2, reason);
    if (accepted && !settled.empty()) {
      // The run's state and the player's best change in the same transaction. Only a higher score
      // replaces the row: with 500 from run 7 stored as (500, -7), another 500 from run 9 changes
      // nothing, while 650 makes it (650, -9).
      w.exec_params(
          "INSERT INTO bests (board, player_id, score, tie) VALUES ($1, $2, $3, -$4::bigint) "
          "ON CONFLICT (board, player_id) DO UPDATE SET score = EXCLUDED.score, tie = EXCLUDED.tie "
          "WHERE bests.score < EXCLUDED.score",
          run.board, run.player, settled[0][0].as<std::int64_t>(), run.id);
    }
    w.commit();
    return 0;
  });
}

std::int64_t BoardStore::CountRuns() {
  return WithConnection([](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    // Counts runs in every state, refused ones included.
    return w.exec1("SELECT count(*) FROM runs")[0].as<std::int64_t>();
  });
}

}  // namespace starbore::board
