/*
 * Turns HTTP requests into calls on the store and its results into JSON. Route, run once by the
 * constructor, sets the library's limits and handlers and then registers the endpoints, which
 * share a few small helper lambdas. A helper that fails writes the refusal itself and returns an
 * empty value, so a handler only has to return. Handlers run on the pool's threads and share the
 * store, the three rate limiters and the checker, which is woken after a run is stored. The caller
 * must call Bind successfully before Listen, which blocks until Stop.
 */
#include "app/board/board_server.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/board/display_name.h"
#include "engine/clients/base64.h"
#include "engine/clients/run_record.h"

namespace starbore::board {
namespace {

using nlohmann::json;

constexpr int kMaxTop = 100;
constexpr int kMaxAround = 50;
// Must match the token the store makes: 32 random bytes written as two hex digits each.
constexpr std::size_t kTokenLength = 64;
// The parentheses are part of the pattern: in the routes built from it the board is match group 1,
// and an id after it is group 2.
const char* const kBoardPattern = "([A-Za-z0-9_.-]{1,64})";

void Reply(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& reason) {
  Reply(res, status, json{{"error", reason}});
}

json EntriesJson(const std::vector<Entry>& entries) {
  // Made an array explicitly, since a default json value is null; a board without entries then
  // answers [] and not null.
  json list = json::array();
  for (const Entry& e : entries)
    list.push_back({{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}});
  return json{{"entries", list}};
}

// A whole number from `low` to `high` written in digits only; `fallback` when absent.
std::optional<int> Bounded(const httplib::Request& req, const char* name, int fallback, int low,
                           int high) {
  if (!req.has_param(name))
    return fallback;
  // An empty optional means a bad value, which the caller answers with 400; an absent parameter is
  // not an error and gives the fallback.
  const std::string text = req.get_param_value(name);
  int value = 0;
  // from_chars takes no leading spaces or plus sign and reports overflow as an error. Comparing
  // the end pointer refuses trailing text such as "3x". The test for '-' matters for "-0", which
  // would otherwise parse as 0 and pass where the lowest value is 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
      text.front() == '-' || value < low || value > high)
    return std::nullopt;
  return value;
}

// The result of from_chars is not looked at because the routes admit only 1 to 18 digits, and the
// largest such number, just under 10^18, fits in 64 bits.
std::int64_t PathId(const httplib::Request& req, int group) {
  std::int64_t id = 0;
  const std::string text = req.matches[group];
  std::from_chars(text.data(), text.data() + text.size(), id);
  return id;
}

// The bearer token when it is of the form the board hands out: 64 lowercase hex digits.
std::optional<std::string> BearerToken(const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
  constexpr std::string_view kPrefix = "Bearer ";
  // The exact length, 7 for the prefix plus 64 for the token, is compared first, so the substr
  // below yields exactly 64 characters.
  if (header.size() != kPrefix.size() + kTokenLength || header.rfind(kPrefix, 0) != 0)
    return std::nullopt;
  std::string token = header.substr(kPrefix.size());
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return std::nullopt;
  }
  return token;
}

const char* StateName(RunState state) {
  switch (state) {
    case RunState::kPending:
      return "pending";
    case RunState::kChecked:
      return "checked";
    case RunState::kRefused:
      return "refused";
  }
  // Reached only by a value outside the three states, which is possible because the store casts
  // the database's number straight to the enum.
  return "pending";
}

}  // namespace

// Members are built in the order the header declares them, so log_ is ready when the checker
// receives it. The checker must be given the member, as the parameter has been moved from. The
// handlers set by Route keep this object's address, which is one reason it cannot be copied.
BoardServer::BoardServer(BoardStore& store, ServerSettings settings, LogLine log)
    : store_(store),
      settings_(settings),
      log_(std::move(log)),
      posts_(settings.posts_per_second, settings.post_burst),
      registrations_(settings.registrations_per_second, settings.registration_burst),
      reads_(settings.reads_per_second, settings.read_burst),
      http_(std::make_unique<httplib::Server>()),
      checker_(std::make_unique<RunChecker>(store, log_)) {
  Route();
}

BoardServer::~BoardServer() {
  Stop();
}

int BoardServer::Bind(const std::string& host, int port) {
  // The two library calls answer differently: the first returns the port it chose, or a negative
  // number, the second only true or false. Both are brought to a port or -1.
  if (port == 0)
    return http_->bind_to_any_port(host);
  return http_->bind_to_port(host, port) ? port : -1;
}

void BoardServer::Listen() {
  // Serves on the socket that Bind opened and holds the calling thread until the server is
  // stopped.
  http_->listen_after_bind();
}

void BoardServer::Stop() {
  http_->stop();
}

void BoardServer::Route() {
  // Handlers run long after this method has returned, so they capture its local helpers by copy
  // ([=, this]). A capture by reference would dangle.
  httplib::Server& http = *http_;
  const int threads = settings_.threads;
  // The library calls this when it starts to listen, and it owns and deletes the pool returned.
  http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // A longer body is answered 413. Base64 spends four characters on three bytes, so the default of
  // 8 MiB leaves room for a record of a little under 6 MiB.
  http.set_payload_max_length(settings_.max_body_bytes);
  // An answer is written as its head and then its body: without this, Nagle's algorithm holds the
  // body back until the client's delayed acknowledgement, some 40 ms on every kept-alive request.
  http.set_tcp_nodelay(true);
  // The library closes a kept-alive connection after five requests by default; each reconnect
  // costs a handshake, and one that meets the close loses its request.
  http.set_keep_alive_max_count(1000);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  // Method, path and outcome only: headers (the token) and bodies never reach the log.
  http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    // Ordinary answers and the other 4xx refusals are not logged, only server errors and rate
    // limiting.
    if (res.status >= 500 || res.status == 429)
      log_(req.method + " " + req.path + " " + std::to_string(res.status));
  });
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // The library calls this for every error status, including those the handlers set through
    // Refuse. A body already present holds the specific reason and must not be overwritten.
    if (!res.body.empty())
      return;
    if (res.status == 413)
      Refuse(res, 413, "the request body is too large");
    else if (res.status == 404)
      Refuse(res, 404, "no such resource");
    else if (res.status == 405)
      Refuse(res, 405, "the resource does not take this method");
    else if (res.status >= 400 && res.status < 500)
      Refuse(res, res.status, "the request is malformed");
  });
  http.set_exception_handler(
      [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        // Any exception that leaves a handler becomes a 503 with a fixed text; its details go to
        // the log only. StoreUnavailable is caught before std::exception so that it gets its own
        // short wording.
        std::string what = "unknown";
        try {
          std::rethrow_exception(error);
        } catch (const StoreUnavailable&) {
          what = "database unreachable";
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        log_(req.method + " " + req.path + " failed: " + what);
        Refuse(res, 503, "the board cannot answer now; try again later");
      });

  auto address_allows = [](RateLimiter& limiter, const httplib::Request& req,
                           httplib::Response& res) {
    // Each address has its own allowance in the limiter passed in, so registrations do not use up
    // board reads.
    if (limiter.Take(req.remote_addr))
      return true;
    res.set_header("Retry-After", "1");
    Refuse(res, 429, "too many requests; slow down");
    return false;
  };
  // The player a valid token names, or a 401 (a 429 when the token asks too often).
  auto player_of = [this](const httplib::Request& req,
                          httplib::Response& res) -> std::optional<std::int64_t> {
    // The checks run from cheapest to dearest: the form of the token, then its rate, then the
    // database. A malformed or too frequent token therefore costs no query. Every endpoint that
    // calls this draws on the same allowance, so renames and status reads count together with
    // posts.
    const std::optional<std::string> token = BearerToken(req);
    if (!token) {
      Refuse(res, 401, "an \"Authorization: Bearer\" token of the board is required");
      return std::nullopt;
    }
    if (!posts_.Take(*token)) {
      res.set_header("Retry-After", "1");
      Refuse(res, 429, "too many requests for this player; slow down");
      return std::nullopt;
    }
    const std::optional<std::int64_t> player = store_.PlayerOfToken(*token);
    if (!player)
      Refuse(res, 401, "the token is not known");
    return player;
  };
  auto parse_object = [](const httplib::Request& req, httplib::Response& res) {
    // With the last argument false, bad JSON gives a discarded value and throws nothing, so it
    // becomes a 400 here and not a 503 from the exception handler.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
      Refuse(res, 400, "the body must be a JSON object");
      // Null can stand for failure because a body that is itself null is not an object and has
      // been refused above.
      return json();
    }
    return body;
  };
  // The body's display name once it is checked, or null after a 400 with the reason.
  auto display_name_of = [parse_object](const httplib::Request& req,
                                        httplib::Response& res) -> std::optional<std::string> {
    const json body = parse_object(req, res);
    if (body.is_null())
      return std::nullopt;
    const auto name = body.find("name");
    if (name == body.end() || !name->is_string()) {
      Refuse(res, 400, "\"name\" must be a string");
      return std::nullopt;
    }
    std::string error;
    if (!CheckDisplayName(name->get_ref<const std::string&>(), error)) {
      Refuse(res, 400, error);
      return std::nullopt;
    }
    return name->get<std::string>();
  };

  http.Post("/v1/players", [=, this](const httplib::Request& req, httplib::Response& res) {
    // The allowance is taken before the body is looked at, so an attempt with a bad name counts
    // too.
    if (!address_allows(registrations_, req, res))
      return;
    const std::optional<std::string> name = display_name_of(req, res);
    if (!name)
      return;
    std::string token;
    // This answer is the one time the token is sent; the store keeps only its hash.
    const std::int64_t player = store_.Register(*name, token);
    Reply(res, 201, json{{"player", player}, {"token", token}});
  });

  http.Post("/v1/players/me", [=, this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::int64_t> player = player_of(req, res);
    if (!player)
      return;
    const std::optional<std::string> name = display_name_of(req, res);
    if (!name)
      return;
    store_.Rename(*player, *name);
    Reply(res, 200, json{{"player", *player}, {"name", *name}});
  });

  http.Post("/v1/runs", [=, this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::int64_t> player = player_of(req, res);
    if (!player)
      return;
    const json body = parse_object(req, res);
    if (body.is_null())
      return;
    const auto board = body.find("board");
    const auto encoded = body.find("record");
    if (board == body.end() || !board->is_string())
      return Refuse(res, 400, "\"board\" must be a string");
    if (encoded == body.end() || !encoded->is_string())
      return Refuse(res, 400, "\"record\" must be a base64 string");
    const std::string& board_id = board->get_ref<const std::string&>();
    // Compiled once, on first use. It is the pattern the read routes are built from, so any board
    // that accepts a run can also be read.
    static const std::regex kBoard(kBoardPattern);
    if (!std::regex_match(board_id, kBoard))
      return Refuse(res, 400, "\"board\" must be 1 to 64 of A-Z, a-z, 0-9, '_', '-', '.'");
    const std::optional<std::string> bytes =
        engine::DecodeBase64(encoded->get_ref<const std::string&>());
    if (!bytes)
      return Refuse(res, 400, "\"record\" is not base64");
    engine::RunRecord record;
    std::string error;
    // Only the record's form is checked here. The replay is left to the checker, which is why the
    // answer is 202 and the state is pending.
    if (!engine::DecodeRunRecord(*bytes, record, error))
      return Refuse(res, 400, "the record is refused: " + error);
    // The score is the one inside the record, so there is no separate number in the request that
    // could disagree with it.
    const PostOutcome posted = store_.PostRun(*player, board_id, record.score, *bytes);
    // The store compares the record's bytes across all players and boards, so the same record sent
    // by someone else is a duplicate as well.
    if (posted.duplicate)
      return Refuse(res, 409, "this run was posted already");
    // Woken only after PostRun has committed, so the new run is already there for the checker to
    // find.
    checker_->Wake();
    Reply(res, 202, json{{"run", posted.run}, {"state", "pending"}, {"score", record.score}});
  });

  http.Get(R"(/v1/runs/(\d{1,18}))",
           [=, this](const httplib::Request& req, httplib::Response& res) {
             const std::optional<std::int64_t> player = player_of(req, res);
             if (!player)
               return;
             // The query asks for the run and the player together, so another player's run gets
             // the same 404 as one that does not exist.
             const std::optional<RunStatus> status = store_.StatusOf(PathId(req, 1), *player);
             if (!status)
               return Refuse(res, 404, "this player posted no such run");
             Reply(res, 200,
                   json{{"run", PathId(req, 1)},
                        {"state", StateName(status->state)},
                        {"score", status->score},
                        {"reason", status->reason}});
           });

  http.Get(std::string("/v1/boards/") + kBoardPattern + "/top",
           [=, this](const httplib::Request& req, httplib::Response& res) {
             if (!address_allows(reads_, req, res))
               return;
             const std::optional<int> count = Bounded(req, "count", 3, 1, kMaxTop);
             if (!count)
               return Refuse(res, 400, "\"count\" must be a whole number from 1 to 100");
             Reply(res, 200, EntriesJson(store_.Top(req.matches[1], *count)));
           });

  http.Get(std::string("/v1/boards/") + kBoardPattern + R"(/players/(\d{1,18}))",
           [=, this](const httplib::Request& req, httplib::Response& res) {
             if (!address_allows(reads_, req, res))
               return;
             const std::optional<int> around = Bounded(req, "around", 2, 0, kMaxAround);
             if (!around)
               return Refuse(res, 400, "\"around\" must be a whole number from 0 to 50");
             // A player without a checked run on the board gets 200 with an empty list, not a 404.
             Reply(res, 200, EntriesJson(store_.Around(req.matches[1], PathId(req, 2), *around)));
           });
}

}  // namespace starbore::board
