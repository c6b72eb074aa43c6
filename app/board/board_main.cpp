// starbore-board: the shared leaderboard's server. See docs/leaderboard.md.
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>

#include "app/board/board_server.h"
#include "app/board/board_store.h"

namespace {

constexpr const char* kUsage =
    "usage: starbore-board --db CONNINFO [--host ADDRESS] [--port N] [--threads N] [--connections "
    "N]\n"
    "                      [--posts-per-second R] [--post-burst N]\n"
    "                      [--reads-per-second R] [--read-burst N]\n"
    "                      [--registrations-per-second R] [--registration-burst N]\n"
    "CONNINFO is a libpq connection string; $STARBORE_BOARD_DB is read when --db is absent.\n"
    "The host defaults to 127.0.0.1 and the port to 8780 (0: a free one, printed). --threads\n"
    "request threads (16) share --connections database connections (16).\n";

// A signal handler receives only the signal number, so the server it must stop is reached through
// this pointer. It is null except while main is serving.
starbore::board::BoardServer* running = nullptr;

void StopOnSignal(int) {
  if (running)
    running->Stop();
}

// strtod needs a terminated string and a string_view need not be one, hence the copy. The whole
// text must be consumed: "12x" stops at the x and fails. The last comparison refuses negative
// numbers and also "nan", which compares false with everything.
bool ParseNumber(std::string_view text, double& out) {
  char* end = nullptr;
  const std::string copy(text);
  out = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The environment gives only the starting value; a --db argument read below replaces it.
  std::string db = std::getenv("STARBORE_BOARD_DB") ? std::getenv("STARBORE_BOARD_DB") : "";
  std::string host = "127.0.0.1";
  double port = 8780;
  double threads = 16;
  double connections = 16;
  starbore::board::ServerSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    // Apart from --help, handled above, each option takes a value, so an option in last place is
    // an error.
    if (i + 1 >= argc) {
      std::cerr << "starbore-board: " << arg << " needs a value\n" << kUsage;
      return 2;
    }
    const std::string_view value = argv[++i];
    double number = 0;
    // The value is parsed before the option is known. A connection string or host name fails here
    // without harm, because --db and --host do not look at the result.
    const bool numeric = ParseNumber(value, number);
    if (arg == "--db") {
      db = value;
    } else if (arg == "--host") {
      host = value;
    } else if (numeric && arg == "--port" && number <= 65535) {
      port = number;
    } else if (numeric && arg == "--threads" && number >= 1 && number <= 256) {
      threads = number;
    } else if (numeric && arg == "--connections" && number >= 1 && number <= 256) {
      connections = number;
    } else if (numeric && arg == "--posts-per-second") {
      settings.posts_per_second = number;
    } else if (numeric && arg == "--post-burst") {
      settings.post_burst = number;
    } else if (numeric && arg == "--reads-per-second") {
      settings.reads_per_second = number;
    } else if (numeric && arg == "--read-burst") {
      settings.read_burst = number;
    } else if (numeric && arg == "--registrations-per-second") {
      settings.registrations_per_second = number;
    } else if (numeric && arg == "--registration-burst") {
      settings.registration_burst = number;
    } else {
      // Three mistakes end here: an unknown option, a value that is not a number, and a number out
      // of range, such as --threads 0 or --port 70000.
      std::cerr << "starbore-board: bad argument " << arg << " " << value << "\n" << kUsage;
      return 2;
    }
  }
  if (db.empty()) {
    std::cerr << "starbore-board: no database given\n" << kUsage;
    return 2;
  }
  settings.threads = static_cast<int>(threads);

  std::mutex log_mutex;
  // The server and its run checker are both handed this function, so the lock keeps lines written
  // by different threads from mixing. The mutex is captured by reference and must outlive the
  // server, which is why it is declared first.
  auto log = [&log_mutex](const std::string& line) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    const std::lock_guard lock(log_mutex);
    std::cerr << stamp << " " << line << std::endl;
  };
  // Request threads share the pool (a request holds a connection only while it queries); the
  // checker takes one more.
  starbore::board::BoardStore store(db, static_cast<int>(connections) + 1);
  // Building the store opens no connection, so a wrong connection string or an absent database
  // first shows here, before the port is taken.
  try {
    store.Migrate();
  } catch (const std::exception& e) {
    log(std::string("the database could not be prepared: ") + e.what());
    return 1;
  }
  starbore::board::BoardServer server(store, settings, log);
  const int bound = server.Bind(host, static_cast<int>(port));
  if (bound < 0) {
    log("cannot listen on " + host + ":" + std::to_string(static_cast<int>(port)));
    return 1;
  }
  log("listening on " + host + ":" + std::to_string(bound));
  // The pointer is set before the handlers are installed and cleared once Listen returns, while
  // the server still exists, so a late signal finds null and does nothing.
  running = &server;
  std::signal(SIGINT, StopOnSignal);
  std::signal(SIGTERM, StopOnSignal);
  server.Listen();
  running = nullptr;
  log("stopped");
  return 0;
}
