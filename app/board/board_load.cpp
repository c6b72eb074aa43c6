// starbore-board-load: drives a board server on loopback with many concurrent clients for a
// bounded time and prints what it measured: requests a second, p50/p99 latency for posts and
// for each kind of read, and errors. With --fill N it first stores N runs (checked, ranked by
// many players) straight into the database, so the reads meet a board of that size. For the fault
// checks (tools/board --faults) --accepted FILE writes the number of every run the server took
// (a 202), and --faults reports errors without failing, with what was accepted and refused in
// each second, so the outage and the recovery show.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <string>
#include <thread>
#include <vector>

#include "engine/clients/base64.h"
#include "engine/clients/run_record.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr const char* kUsage =
    "usage: starbore-board-load --port N [--clients N] [--seconds S] [--fill RUNS --db CONNINFO]\n"
    "                           [--accepted FILE] [--faults]\n"
    "Every client registers, then posts a run and reads the top three and its own place in\n"
    "turn until the time is up. Loopback only.\n";

struct Latencies {
  std::vector<double> ms;
  long errors = 0;
  // What the errors were: an HTTP status, or why there was no answer.
  std::map<std::string, long> kinds;
};

double Percentile(std::vector<double>& values, double p) {
  if (values.empty())
    return 0;
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
}

// A structurally valid record, different for each (client, n) and for each start of the tool (a
// record posted twice is refused): the server stores it and its checker later refuses it, which
// is all a post's cost needs.
std::string Record(int client, long n) {
  static const auto start = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
  engine::RunRecord run;
  run.start.random_state =
      (start * 1000003 + static_cast<std::uint64_t>(client)) << 24 ^ static_cast<std::uint64_t>(n);
  run.frames.assign(600, {1.0 / 60, 0.25f});
  run.checkpoint_frames = {300};
  run.score = 1;
  return engine::EncodeBase64(engine::EncodeRunRecord(run));
}

void Fill(const std::string& db, long runs) {
  pqxx::connection c(db);
  pqxx::work w(c);
  const long players = std::max(1L, runs / 5);
  w.exec_params(
      "INSERT INTO players (name, token_hash) SELECT 'filler ' || g, sha256(('filler' || "
      "g)::bytea) "
      "FROM generate_series(1, $1) g",
      players);
  w.exec_params(
      "INSERT INTO runs (player_id, board, score, state, record, record_hash) "
      "SELECT p.id, 'load', (hashtext(g::text) & 1023), 1, '\\x00'::bytea, sha256(('fill' || "
      "g)::bytea) "
      "FROM generate_series(1, $1) g JOIN players p ON p.id = (SELECT min(id) FROM players) + (g % "
      "$2)",
      runs, players);
  w.exec(
      "INSERT INTO bests (board, player_id, score, tie) SELECT DISTINCT ON (player_id) board, "
      "player_id, score, -id FROM runs WHERE board = 'load' AND state = 1 "
      "ORDER BY player_id, score DESC, id ON CONFLICT DO NOTHING");
  w.commit();
  pqxx::nontransaction n(c);
  n.exec("ANALYZE");
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0, clients = 200;
  double seconds = 60;
  long fill = 0;
  std::string db, accepted_file;
  bool faults = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--faults") {
      faults = true;
      continue;
    }
    if (i + 1 >= argc)
      break;
    const std::string arg = argv[i], value = argv[++i];
    if (arg == "--port")
      port = std::atoi(value.c_str());
    else if (arg == "--clients")
      clients = std::clamp(std::atoi(value.c_str()), 1, 1000);
    else if (arg == "--seconds")
      seconds = std::clamp(std::atof(value.c_str()), 1.0, 600.0);
    else if (arg == "--fill")
      fill = std::atol(value.c_str());
    else if (arg == "--db")
      db = value;
    else if (arg == "--accepted")
      accepted_file = value;
  }
  if (port <= 0 || (fill > 0 && db.empty())) {
    std::cerr << kUsage;
    return 2;
  }
  if (fill > 0) {
    const auto t0 = Clock::now();
    Fill(db, fill);
    std::printf("filled %ld runs in %.1f s\n", fill,
                std::chrono::duration<double>(Clock::now() - t0).count());
  }

  std::mutex mutex;
  Latencies posts, tops, places;
  std::atomic<long> total{0};
  std::vector<std::int64_t> accepted;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  const auto seconds_whole = static_cast<std::size_t>(seconds) + 1;
  std::vector<std::atomic<long>> posted_in_second(seconds_whole), failed_in_second(seconds_whole);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client http("127.0.0.1", port);
      http.set_keep_alive(true);
      http.set_tcp_nodelay(true);
      http.set_read_timeout(10, 0);
      Latencies my_posts, my_tops, my_places;
      std::vector<std::int64_t> my_accepted;
      auto registered = http.Post("/v1/players", json{{"name", "load " + std::to_string(c)}}.dump(),
                                  "application/json");
      // A fault check may start with the server away; a client keeps asking until it answers.
      while (faults && (!registered || registered->status != 201) && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        registered = http.Post("/v1/players", json{{"name", "load " + std::to_string(c)}}.dump(),
                               "application/json");
      }
      if (!registered || registered->status != 201) {
        const std::lock_guard lock(mutex);
        ++posts.errors;
        ++posts.kinds["registration: " + (registered ? std::to_string(registered->status)
                                                     : httplib::to_string(registered.error()))];
        return;
      }
      const json me = json::parse(registered->body);
      const httplib::Headers auth{{"Authorization", "Bearer " + me["token"].get<std::string>()}};
      // The place of one of the filled players, spread over the whole board.
      const long fillers = std::max(1L, fill / 5);
      const std::string place = "/v1/boards/load/players/" +
                                std::to_string(1 + (static_cast<long>(c) * 7919) % fillers) +
                                "?around=2";
      for (long n = 0; Clock::now() < end; ++n) {
        const std::string body = json{{"board", "load"}, {"record", Record(c, n)}}.dump();
        auto time = [&](Latencies& into, auto&& call, int ok) {
          const auto t0 = Clock::now();
          auto res = call();
          into.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          if (!res || res->status != ok) {
            ++into.errors;
            ++into.kinds[res ? std::to_string(res->status) : httplib::to_string(res.error())];
          }
          ++total;
        };
        time(
            my_posts,
            [&] {
              auto res = http.Post("/v1/runs", auth, body, "application/json");
              const auto second =
                  std::min(seconds_whole - 1,
                           static_cast<std::size_t>(
                               std::chrono::duration<double>(Clock::now() - start).count()));
              if (res && res->status == 202) {
                ++posted_in_second[second];
                my_accepted.push_back(json::parse(res->body)["run"].get<std::int64_t>());
              } else {
                ++failed_in_second[second];
                // As a game's client would, rather than spin on a server that is away.
                if (faults)
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
              return res;
            },
            202);
        time(
            my_tops, [&] { return http.Get("/v1/boards/load/top?count=3"); }, 200);
        time(
            my_places, [&] { return http.Get(place.c_str()); }, 200);
      }
      const std::lock_guard lock(mutex);
      accepted.insert(accepted.end(), my_accepted.begin(), my_accepted.end());
      for (auto [from, to] :
           {std::pair{&my_posts, &posts}, {&my_tops, &tops}, {&my_places, &places}}) {
        to->ms.insert(to->ms.end(), from->ms.begin(), from->ms.end());
        to->errors += from->errors;
        for (const auto& [kind, n] : from->kinds)
          to->kinds[kind] += n;
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  std::printf("%d clients for %.0f s: %.0f requests a second\n", clients, seconds,
              static_cast<double>(total) / seconds);
  for (auto [name, l] :
       {std::pair{"post run", &posts}, {"read top 3", &tops}, {"read place", &places}}) {
    std::printf("%-11s %8zu done, %6.0f a second, p50 %6.2f ms, p99 %6.2f ms, errors %ld\n", name,
                l->ms.size(), static_cast<double>(l->ms.size()) / seconds, Percentile(l->ms, 0.5),
                Percentile(l->ms, 0.99), l->errors);
    for (const auto& [kind, n] : l->kinds)
      std::printf("            %ld of them: %s\n", n, kind.c_str());
  }
  if (faults) {
    std::printf("posts taken, each second:   ");
    for (const std::atomic<long>& n : posted_in_second)
      std::printf(" %ld", n.load());
    std::printf("\nposts refused, each second: ");
    for (const std::atomic<long>& n : failed_in_second)
      std::printf(" %ld", n.load());
    std::printf("\n");
  }
  if (!accepted_file.empty()) {
    std::FILE* out = std::fopen(accepted_file.c_str(), "w");
    if (!out) {
      std::perror(accepted_file.c_str());
      return 1;
    }
    for (const std::int64_t run : accepted)
      std::fprintf(out, "%lld\n", static_cast<long long>(run));
    std::fclose(out);
  }
  if (faults)
    return 0;
  return posts.errors + tops.errors + places.errors == 0 ? 0 : 1;
}
