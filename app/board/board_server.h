// The shared board's HTTP interface, JSON in and out:
//   POST /v1/players               {"name": "..."}            -> 201 {"player": id, "token": "..."}
//   POST /v1/players/me (token)    {"name": "..."}            -> 200 {"player": id, "name": "..."}
//   POST /v1/runs     (token)      {"board": "...", "record": base64}
//                                                             -> 202 {"run": id, "state":
//                                                             "pending"}
//   GET  /v1/runs/ID  (token)                                 -> 200 {"run", "state", "score",
//   "reason"} GET  /v1/boards/BOARD/top?count=N                         -> 200 {"entries": [...]}
//   GET  /v1/boards/BOARD/players/ID?around=K                 -> 200 {"entries": [...]}
// An entry is {"rank", "player", "name", "score"}. The token travels as "Authorization: Bearer"
// and is never logged. Every request is checked (sizes, types, ranges, the record's form) and a
// bad one answered 4xx with {"error": reason}; a database that cannot be reached is a 503. A run
// counts on the board once its replay has been checked (app/board/run_checker.h).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/board/board_store.h"
#include "app/board/rate_limiter.h"
#include "app/board/run_checker.h"

namespace httplib {
class Server;
}

namespace starbore::board {

struct ServerSettings {
  // Per player token: runs posted, and reads of their own runs.
  double posts_per_second = 1;
  double post_burst = 20;
  // Per address: registrations and board reads.
  double registrations_per_second = 0.2;
  double registration_burst = 5;
  double reads_per_second = 20;
  double read_burst = 100;
  int threads = 16;
  std::size_t max_body_bytes = 8 << 20;
};

class BoardServer {
 public:
  using LogLine = std::function<void(const std::string&)>;
  BoardServer(BoardStore& store, ServerSettings settings, LogLine log);
  ~BoardServer();
  BoardServer(const BoardServer&) = delete;
  BoardServer& operator=(const BoardServer&) = delete;

  // Binds `host`:`port` (0: a free port); the port bound, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop.
  void Listen();
  void Stop();

 private:
  void Route();

  BoardStore& store_;
  ServerSettings settings_;
  LogLine log_;
  RateLimiter posts_;
  RateLimiter registrations_;
  RateLimiter reads_;
  std::unique_ptr<httplib::Server> http_;
  std::unique_ptr<RunChecker> checker_;
};

}  // namespace starbore::board
