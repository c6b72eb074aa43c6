#include "platform/local/leaderboard_database.h"

#include <sqlite3.h>

#include <memory>
#include <system_error>
#include <utility>

namespace platform::local {
namespace {

// The schema, made when missing. `best` marks each player's best run of a board (the first run
// to reach that score), kept up by RecordRun in the same transaction as the run itself, so the
// best-score view is a walk of one small index however many runs are stored.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS runs (
  id INTEGER PRIMARY KEY,
  leaderboard TEXT NOT NULL,
  player_id TEXT NOT NULL,
  score INTEGER NOT NULL,
  played_at TEXT NOT NULL,
  best INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS runs_one_best ON runs (leaderboard, player_id) WHERE best = 1;
CREATE INDEX IF NOT EXISTS runs_by_best_score ON runs (leaderboard, score DESC, id) WHERE best = 1;
CREATE VIEW IF NOT EXISTS best_scores AS
  SELECT runs.leaderboard AS leaderboard, runs.player_id AS player_id,
         COALESCE(players.name, '') AS name, runs.score AS score, runs.id AS run_id
  FROM runs LEFT JOIN players ON players.id = runs.player_id
  WHERE runs.best = 1;
)sql";

struct SqliteFailure {
  int code = SQLITE_ERROR;
  std::string message;

  bool damaged() const {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  }
};

[[noreturn]] void Fail(sqlite3* db, int code) {
  throw SqliteFailure{code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

void Exec(sqlite3* db, const char* sql) {
  if (const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); code != SQLITE_OK)
    Fail(db, code);
}

}  // namespace

// Statements are prepared once per connection and kept, keyed by their SQL text's address (each
// is a literal of this file): preparing costs more than running the small queries here.
struct LeaderboardDatabase::Connection {
  sqlite3* db = nullptr;
  std::vector<std::pair<const char*, sqlite3_stmt*>> statements;

  ~Connection() {
    for (auto& [sql, statement] : statements)
      sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  sqlite3_stmt* Prepare(const char* sql) {
    for (auto& [text, statement] : statements) {
      if (text == sql)
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    if (const int code =
            sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        code != SQLITE_OK) {
      Fail(db, code);
    }
    statements.emplace_back(sql, statement);
    return statement;
  }
};

namespace {

// A kept statement in use: bound, stepped, and made ready for its next use when it goes.
class Statement {
 public:
  Statement(LeaderboardDatabase::Connection& connection, const char* sql)
      : db_(connection.db), statement_(connection.Prepare(sql)) {}
  ~Statement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, as in the SQL text (?1, ?2, ...).
  Statement& Bind(int index, const std::string& text) {
    Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(statement_, index, value));
    return *this;
  }
  // True while there is a row to read.
  bool Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
      return true;
    if (code == SQLITE_DONE)
      return false;
    Fail(db_, code);
  }
  // Makes the statement ready to bind and run again.
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  // Text is kept byte for byte: names are shown as the player typed them, markup and all.
  std::string Text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string();
  }

 private:
  void Check(int code) const {
    if (code != SQLITE_OK)
      Fail(db_, code);
  }

  sqlite3* db_;
  sqlite3_stmt* statement_;
};

// BEGIN IMMEDIATE takes the write lock at once, so a busy file is found before anything changes;
// a transaction left without Commit is rolled back.
class WriteTransaction {
 public:
  explicit WriteTransaction(LeaderboardDatabase::Connection& connection) : db_(connection.db) {
    Exec(db_, "BEGIN IMMEDIATE");
  }
  ~WriteTransaction() {
    if (open_)
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  void Commit() {
    Exec(db_, "COMMIT");
    open_ = false;
  }

 private:
  sqlite3* db_;
  bool open_ = true;
};

std::unique_ptr<LeaderboardDatabase::Connection> OpenConnection(const std::string& name,
                                                                int busy_timeout_ms) {
  auto connection = std::make_unique<LeaderboardDatabase::Connection>();
  const int code = sqlite3_open_v2(
      name.c_str(), &connection->db,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK)
    Fail(connection->db, code);
  sqlite3_extended_result_codes(connection->db, 1);
  sqlite3_busy_timeout(connection->db, busy_timeout_ms);
  return connection;
}

// Deferred, so that a schema already in place needs no write lock: a second copy of the game
// writing at the same moment does not keep this one from opening the file.
void MakeSchema(sqlite3* db) {
  Exec(db, "BEGIN");
  if (const int code = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr); code != SQLITE_OK) {
    SqliteFailure failure{code, sqlite3_errmsg(db)};
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw failure;
  }
  Exec(db, "COMMIT");
}

std::string Describe(const std::filesystem::path& file, const SqliteFailure& failure) {
  return file.string() + " (" + failure.message + ")";
}

// A URI for ATTACH that only reads, whatever characters the path holds.
std::string ReadOnlyUri(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
        c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri + "?mode=ro";
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// SQLite opens what it is given as it is: a pipe in the file's place would hold the open until
// someone writes to it, so anything there that is not a file is never handed over.
bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

LeaderboardDatabase::LeaderboardDatabase(std::filesystem::path file, LogLine log, Options options)
    : file_(std::move(file)), log_(std::move(log)), options_(options) {
  if (options_.memory_copy) {
    OpenMemoryCopy();
    return;
  }
  try {
    OpenFile();
  } catch (const SqliteFailure& failure) {
    if (failure.damaged()) {
      SetAsideDamaged(failure.message);
      try {
        OpenFile();
        return;
      } catch (const SqliteFailure& again) {
        log_("Leaderboard: cannot open " + Describe(file_, again) +
             "; this session's scores are kept in memory");
      }
    } else {
      log_("Leaderboard: cannot open " + Describe(file_, failure) +
           "; this session's scores are kept in memory");
    }
    OpenMemoryCopy();
  }
}

LeaderboardDatabase::~LeaderboardDatabase() = default;

void LeaderboardDatabase::Close() {
  connection_.reset();
}

void LeaderboardDatabase::OpenFile() {
  Close();
  std::error_code ignored;  // a folder that cannot be made shows up as a file that cannot open
  std::filesystem::create_directories(file_.parent_path(), ignored);
  if (Exists(file_) && !IsRegularFile(file_))
    throw SqliteFailure{SQLITE_CANTOPEN, "not a regular file"};
  auto connection = OpenConnection(file_.string(), options_.busy_timeout_ms);
  sqlite3* db = connection->db;
  // WAL: readers never wait for the writer, and a commit is one append. NORMAL sync keeps every
  // commit across a crash of the game, at no fsync per run.
  Exec(db, "PRAGMA journal_mode = WAL");
  Exec(db, "PRAGMA synchronous = NORMAL");
  if (options_.max_pages > 0)
    Exec(db, ("PRAGMA max_page_count = " + std::to_string(options_.max_pages)).c_str());
  MakeSchema(db);
  connection_ = std::move(connection);
  in_memory_ = false;
}

void LeaderboardDatabase::OpenMemoryCopy() {
  Close();
  in_memory_ = true;
  try {
    connection_ = OpenConnection(":memory:", options_.busy_timeout_ms);
    MakeSchema(connection_->db);
  } catch (const SqliteFailure& failure) {
    // Without even memory the board stays empty; every call answers nothing.
    log_("Leaderboard: cannot keep scores in memory either (" + failure.message + ")");
    Close();
    return;
  }
  if (!IsRegularFile(file_))
    return;
  // What the file holds is still worth showing; a file that cannot even be read leaves the copy
  // empty, and the session's own runs still count.
  sqlite3* db = connection_->db;
  try {
    {
      Statement attach(*connection_, "ATTACH DATABASE ?1 AS disk");
      attach.Bind(1, ReadOnlyUri(file_)).Step();
    }
    WriteTransaction copy(*connection_);
    Exec(db,
         "INSERT INTO main.players SELECT id, name FROM disk.players;"
         "INSERT INTO main.runs SELECT id, leaderboard, player_id, score, played_at, best "
         "FROM disk.runs;");
    copy.Commit();
  } catch (const SqliteFailure&) {
    sqlite3_exec(db, "DELETE FROM main.runs; DELETE FROM main.players;", nullptr, nullptr, nullptr);
  }
  sqlite3_exec(db, "DETACH DATABASE disk", nullptr, nullptr, nullptr);
}

void LeaderboardDatabase::SetAsideDamaged(std::string_view reason) {
  Close();
  const std::string base = file_.string() + ".damaged";
  std::string target = base;
  for (int suffix = 1; Exists(target); ++suffix)
    target = base + "." + std::to_string(suffix);
  std::error_code error;
  std::filesystem::rename(file_, target, error);
  // The log of a damaged file belongs to it: it goes along under the name SQLite would look for.
  std::error_code ignored;
  const std::filesystem::path wal = file_.string() + "-wal";
  if (Exists(wal))
    std::filesystem::rename(wal, target + "-wal", ignored);
  std::filesystem::remove(file_.string() + "-shm", ignored);
  std::string line = "Leaderboard: " + file_.string() + " is damaged (" + std::string(reason) + ")";
  if (error) {
    line += "; it could not be set aside (" + error.message() + ") and is replaced";
    std::filesystem::remove(file_, ignored);
  } else {
    line +=
        "; kept as " + std::filesystem::path(target).filename().string() + " and a new one started";
  }
  log_(line);
}

template <class Work>
bool LeaderboardDatabase::Run(std::string_view what, Work work) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!connection_)
      return false;
    try {
      work(*connection_);
      return true;
    } catch (const SqliteFailure& failure) {
      if (in_memory_ || attempt > 0) {
        log_("Leaderboard: cannot " + std::string(what) + " (" + failure.message + ")");
        return false;
      }
      if (failure.damaged()) {
        SetAsideDamaged(failure.message);
        try {
          OpenFile();
          continue;
        } catch (const SqliteFailure& again) {
          log_("Leaderboard: cannot make a new " + Describe(file_, again) +
               "; this session's scores are kept in memory");
        }
      } else {
        log_("Leaderboard: cannot " + std::string(what) + " in " + Describe(file_, failure) +
             "; this session's scores are kept in memory");
      }
      OpenMemoryCopy();
    }
  }
  return false;
}

void LeaderboardDatabase::SetPlayerName(const std::string& player_id, const std::string& name) {
  Run("store the player's name", [&](Connection& connection) {
    WriteTransaction transaction(connection);
    Statement upsert(connection,
                     "INSERT INTO players (id, name) VALUES (?1, ?2) "
                     "ON CONFLICT (id) DO UPDATE SET name = excluded.name "
                     "WHERE name IS NOT excluded.name");
    upsert.Bind(1, player_id).Bind(2, name).Step();
    transaction.Commit();
  });
}

bool LeaderboardDatabase::RecordRun(const std::string& board, const std::string& player_id,
                                    std::int64_t score, const std::string& played_at) {
  return Run("record a run", [&](Connection& connection) {
    WriteTransaction transaction(connection);
    std::int64_t best_id = 0;
    bool new_best = true;
    {
      Statement best(connection,
                     "SELECT id, score FROM runs WHERE leaderboard = ?1 AND player_id = ?2 "
                     "AND best = 1");
      best.Bind(1, board).Bind(2, player_id);
      if (best.Step()) {
        best_id = best.Int(0);
        new_best = score > best.Int(1);
      }
    }
    if (best_id != 0 && new_best) {
      Statement demote(connection, "UPDATE runs SET best = 0 WHERE id = ?1");
      demote.Bind(1, best_id).Step();
    }
    Statement insert(connection,
                     "INSERT INTO runs (leaderboard, player_id, score, played_at, best) "
                     "VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, board)
        .Bind(2, player_id)
        .Bind(3, score)
        .Bind(4, played_at)
        .Bind(5, std::int64_t{new_best ? 1 : 0})
        .Step();
    transaction.Commit();
  });
}

// Ranks count the better best runs directly, so reading the top of a board costs the same
// however many players it holds; the listing breaks ties by the earlier run.
std::vector<BoardEntry> LeaderboardDatabase::Entries(const std::string& board, std::int64_t first,
                                                     int count) {
  std::vector<BoardEntry> entries;
  if (count <= 0 || first < 0)
    return entries;
  Run("read the leaderboard", [&](Connection& connection) {
    entries.clear();
    Statement rows(connection,
                   "SELECT entry.player_id, entry.name, entry.score,"
                   "  (SELECT COUNT(*) FROM runs AS better WHERE better.best = 1"
                   "     AND better.leaderboard = ?1 AND better.score > entry.score) + 1"
                   " FROM best_scores AS entry WHERE entry.leaderboard = ?1"
                   " ORDER BY entry.score DESC, entry.run_id LIMIT ?2 OFFSET ?3");
    rows.Bind(1, board).Bind(2, std::int64_t{count}).Bind(3, first);
    while (rows.Step())
      entries.push_back({rows.Int(3), rows.Text(0), rows.Text(1), rows.Int(2)});
  });
  return entries;
}

std::optional<BoardEntry> LeaderboardDatabase::PlayerEntry(const std::string& board,
                                                           const std::string& player_id) {
  std::optional<BoardEntry> entry;
  Run("read the leaderboard", [&](Connection& connection) {
    entry.reset();
    Statement mine(connection,
                   "SELECT entry.name, entry.score,"
                   "  (SELECT COUNT(*) FROM runs AS better WHERE better.best = 1"
                   "     AND better.leaderboard = ?1 AND better.score > entry.score) + 1"
                   " FROM best_scores AS entry"
                   " WHERE entry.leaderboard = ?1 AND entry.player_id = ?2");
    mine.Bind(1, board).Bind(2, player_id);
    if (mine.Step())
      entry = BoardEntry{mine.Int(2), player_id, mine.Text(0), mine.Int(1)};
  });
  return entry;
}

std::optional<std::int64_t> LeaderboardDatabase::Position(const std::string& board,
                                                          const std::string& player_id) {
  std::optional<std::int64_t> position;
  Run("read the leaderboard", [&](Connection& connection) {
    position.reset();
    std::int64_t score = 0, run = 0;
    {
      Statement mine(connection,
                     "SELECT score, id FROM runs WHERE best = 1 AND leaderboard = ?1"
                     " AND player_id = ?2");
      mine.Bind(1, board).Bind(2, player_id);
      if (!mine.Step())
        return;
      score = mine.Int(0);
      run = mine.Int(1);
    }
    Statement ahead(connection,
                    "SELECT COUNT(*) FROM runs WHERE best = 1 AND leaderboard = ?1"
                    " AND score >= ?2 AND (score > ?2 OR id < ?3)");
    ahead.Bind(1, board).Bind(2, score).Bind(3, run);
    position = ahead.Step() ? ahead.Int(0) : 0;
  });
  return position;
}

std::int64_t LeaderboardDatabase::EntryCount(const std::string& board) {
  std::int64_t count = 0;
  Run("read the leaderboard", [&](Connection& connection) {
    Statement rows(connection, "SELECT COUNT(*) FROM runs WHERE best = 1 AND leaderboard = ?1");
    rows.Bind(1, board);
    count = rows.Step() ? rows.Int(0) : 0;
  });
  return count;
}

std::vector<std::pair<std::string, std::string>> LeaderboardDatabase::Names(
    const std::vector<std::string>& ids) {
  std::vector<std::pair<std::string, std::string>> names;
  Run("read the players' names", [&](Connection& connection) {
    names.clear();
    Statement lookup(connection, "SELECT name FROM players WHERE id = ?1");
    for (const std::string& id : ids) {
      lookup.Bind(1, id);
      if (lookup.Step())
        names.emplace_back(id, lookup.Text(0));
      lookup.Reset();
    }
  });
  return names;
}

}  // namespace platform::local
