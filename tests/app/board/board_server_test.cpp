// The board's server against a real PostgreSQL of its own: players register, post recorded runs
// that are checked by replay before they rank, and read the board; bad requests get a 4xx with a
// reason and never a 5xx; the token never reaches the log; a database restart loses nothing.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/board/board_server.h"
#include "app/board/board_store.h"
#include "engine/clients/base64.h"
#include "engine/clients/run_record.h"
#include "tests/app/board/running_server.h"
#include "tests/app/board/temp_postgres.h"
#include "tests/support/recorded_run.h"

namespace starbore::board {
namespace {

using nlohmann::json;

using testing::RunningServer;
using testing::Unlimited;

httplib::Headers Bearer(const std::string& token) {
  return {{"Authorization", "Bearer " + token}};
}

// The database, the store and the recorded runs are shared by the whole suite, while each case
// gets a server of its own. Tables are not emptied between cases, so a case must use its own board
// name and must not count on an empty database.
class Board : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    postgres_ = new testing::TempPostgres();
    // Leaves the other pointers null when the database did not start; the assertion in SetUp then
    // fails each case before its body could use them.
    if (!postgres_->ok())
      return;
    store_ = new BoardStore(postgres_->connection_string(), 6);
    store_->Migrate();
    // Twice: a restarted server finds the schema in place.
    store_->Migrate();
    // Separate recordings are needed because the server takes a record only once. The first two
    // are ranked by one case and the third is kept for the restart case, so the cases do not get a
    // 409 from each other's posts.
    run_ = new engine::RunRecord(starbore::testing::PlayRecordedRun(7));
    other_run_ = new engine::RunRecord(starbore::testing::PlayRecordedRun(11));
    third_run_ = new engine::RunRecord(starbore::testing::PlayRecordedRun(13));
  }
  static void TearDownTestSuite() {
    // The store goes before the database it is connected to. Deleting the pointers that a failed
    // setup left null does nothing.
    delete store_;
    delete postgres_;
    delete run_;
    delete other_run_;
    delete third_run_;
  }
  void SetUp() override {
    ASSERT_TRUE(postgres_->ok()) << postgres_->error();
    server_ = std::make_unique<RunningServer>(*store_, Unlimited());
  }

  httplib::Client& http() { return server_->client(); }

  // Returns the new player's id and token. It uses EXPECT because the ASSERT macros cannot be used
  // in a function that returns a value; when no response comes it yields id 0 and an empty token.
  std::pair<std::int64_t, std::string> Register(const std::string& name) {
    auto res = http().Post("/v1/players", json{{"name", name}}.dump(), "application/json");
    EXPECT_TRUE(res);
    if (!res)
      return {0, ""};
    EXPECT_EQ(res->status, 201) << res->body;
    const json body = json::parse(res->body);
    return {body["player"].get<std::int64_t>(), body["token"].get<std::string>()};
  }
  // The encoded record is binary, so it travels as base64 inside the JSON. The raw result is
  // returned so that a case can check for acceptance as well as refusal.
  httplib::Result Post(const std::string& token, const std::string& board,
                       const engine::RunRecord& run) {
    return http().Post(
        "/v1/runs", Bearer(token),
        json{{"board", board}, {"record", engine::EncodeBase64(engine::EncodeRunRecord(run))}}
            .dump(),
        "application/json");
  }
  // The run's state once the checker has settled it.
  json Settled(const std::string& token, std::int64_t run) {
    // Polls up to 500 times with 20 ms between tries, so about ten seconds plus the requests. On
    // timeout the last "pending" status comes back, and a failed read becomes "unreadable"; either
    // way the caller's comparison of the state fails with a telling value.
    json status;
    for (int i = 0; i < 500; ++i) {
      auto res = http().Get("/v1/runs/" + std::to_string(run), Bearer(token));
      if (!res || res->status != 200)
        return json{{"state", "unreadable"}};
      status = json::parse(res->body);
      if (status["state"] != "pending")
        return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
  }
  json Read(const std::string& path) {
    auto res = http().Get(path);
    EXPECT_TRUE(res);
    if (!res)
      return json();
    EXPECT_EQ(res->status, 200) << path << ": " << res->body;
    return json::parse(res->body);
  }

  // Static because SetUpTestSuite and TearDownTestSuite run without a fixture object.
  static inline testing::TempPostgres* postgres_ = nullptr;
  static inline BoardStore* store_ = nullptr;
  static inline engine::RunRecord* run_ = nullptr;
  static inline engine::RunRecord* other_run_ = nullptr;
  static inline engine::RunRecord* third_run_ = nullptr;
  // Destroyed with the fixture object after each case, and so before TearDownTestSuite deletes the
  // store it refers to.
  std::unique_ptr<RunningServer> server_;
};

TEST_F(Board, CheckedRunsOfTwoPlayersRankOnTheBoardAndAnEditedOneNever) {
  ASSERT_GT(run_->score, 0);
  const auto [ann, ann_token] = Register("Ann");
  const auto [bob, bob_token] = Register("Боб");
  auto posted = Post(ann_token, "ranked", *run_);
  ASSERT_TRUE(posted);
  ASSERT_EQ(posted->status, 202) << posted->body;
  const std::int64_t ann_run = json::parse(posted->body)["run"];
  EXPECT_EQ(Settled(ann_token, ann_run)["state"], "checked") << server_->log();

  // Bob claims more checkpoints than his run passed.
  engine::RunRecord forged = *other_run_;
  // The added frame number is one past the last index of the run. The post is still answered with
  // 202, so the refusal comes from the later check and not from the request's validation.
  forged.checkpoint_frames.push_back(static_cast<std::uint32_t>(forged.frames.size()));
  ++forged.score;
  posted = Post(bob_token, "ranked", forged);
  ASSERT_EQ(posted->status, 202) << posted->body;
  const json refused = Settled(bob_token, json::parse(posted->body)["run"]);
  EXPECT_EQ(refused["state"], "refused");
  EXPECT_NE(refused["reason"], "");
  json top = Read("/v1/boards/ranked/top?count=10");
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();

  // The honest recording differs from the forged one, so the earlier refusal does not make it a
  // duplicate.
  posted = Post(bob_token, "ranked", *other_run_);
  ASSERT_EQ(posted->status, 202) << posted->body;
  EXPECT_EQ(Settled(bob_token, json::parse(posted->body)["run"])["state"], "checked");
  top = Read("/v1/boards/ranked/top?count=10");
  ASSERT_EQ(top["entries"].size(), 2u) << top.dump();
  // Keyed by player because which of the two recordings scores higher is not fixed here.
  std::map<std::int64_t, json> by_player;
  for (const json& e : top["entries"])
    by_player[e["player"]] = e;
  EXPECT_EQ(by_player[ann]["score"], run_->score);
  EXPECT_EQ(by_player[bob]["score"], other_run_->score);
  EXPECT_EQ(by_player[bob]["name"], "Боб");
  EXPECT_EQ(top["entries"][0]["rank"], 1);
  EXPECT_GE(top["entries"][0]["score"], top["entries"][1]["score"]);

  // With two players on the board, one neighbour on either side covers all of it whatever Bob's
  // rank, so the answer must equal the top list.
  const json around = Read("/v1/boards/ranked/players/" + std::to_string(bob) + "?around=1");
  ASSERT_EQ(around["entries"].size(), 2u) << around.dump();
  EXPECT_EQ(around["entries"], top["entries"]);
  EXPECT_EQ(Read("/v1/boards/elsewhere/top")["entries"].size(), 0u);

  // The same record again, by anyone, is the same run.
  EXPECT_EQ(Post(ann_token, "ranked", *run_)->status, 409);
  EXPECT_EQ(Post(bob_token, "ranked", *run_)->status, 409);
}

// Each row of the table is one request that must come back with its exact status and a JSON object
// holding "error". The closing checks then show that the refused requests left no trace.
TEST_F(Board, RefusesBadRequestsWithAReasonAndNeverFailsOnThem) {
  const auto [player, token] = Register("Table");
  const std::string record = engine::EncodeBase64(engine::EncodeRunRecord(*run_));
  engine::RunRecord steered = *run_;
  // This record still encodes, but its steering value is refused with a 400 when posted, before
  // any replay.
  steered.frames[0].steering = 5;
  const std::string out_of_range = engine::EncodeBase64(engine::EncodeRunRecord(steered));
  const std::string forged_token(64, 'a');
  const std::string sql = "'; DROP TABLE runs; --";
  // An empty token means that no Authorization header is sent at all. The body is used only for
  // POST.
  struct Case {
    const char* what;
    const char* method;
    std::string path;
    std::string token;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"a name of the wrong type", "POST", "/v1/players", "", R"({"name": 42})", 400},
      {"no name", "POST", "/v1/players", "", R"({})", 400},
      {"a body that is no JSON", "POST", "/v1/players", "", "name=Ann", 400},
      {"a JSON array", "POST", "/v1/players", "", "[1,2]", 400},
      {"a name with tags", "POST", "/v1/players", "", R"({"name": "<script>x</script>"})", 400},
      {"a name with quotes", "POST", "/v1/players", "", R"({"name": "a\"b'c"})", 400},
      {"a name with a NUL", "POST", "/v1/players", "", R"({"name": "a\u0000b"})", 400},
      {"SQL as a name", "POST", "/v1/players", "", json{{"name", sql}}.dump(), 400},
      {"a huge body", "POST", "/v1/players", "", std::string(9 << 20, 'x'), 413},
      {"a rename without a token", "POST", "/v1/players/me", "", R"({"name": "Ann"})", 401},
      {"a rename to a name with tags", "POST", "/v1/players/me", token, R"({"name": "<b>x</b>"})",
       400},
      {"a run without a token", "POST", "/v1/runs", "",
       json{{"board", "b"}, {"record", record}}.dump(), 401},
      {"a forged token", "POST", "/v1/runs", forged_token,
       json{{"board", "b"}, {"record", record}}.dump(), 401},
      {"a token too short", "POST", "/v1/runs", "abc",
       json{{"board", "b"}, {"record", record}}.dump(), 401},
      {"SQL as a token", "POST", "/v1/runs", sql, json{{"board", "b"}, {"record", record}}.dump(),
       401},
      {"a board of the wrong type", "POST", "/v1/runs", token,
       json{{"board", 5}, {"record", record}}.dump(), 400},
      {"SQL as a board", "POST", "/v1/runs", token, json{{"board", sql}, {"record", record}}.dump(),
       400},
      {"a record that is no base64", "POST", "/v1/runs", token,
       json{{"board", "b"}, {"record", "%%%"}}.dump(), 400},
      {"a record of the wrong type", "POST", "/v1/runs", token,
       json{{"board", "b"}, {"record", 1}}.dump(), 400},
      {"a record that is no run", "POST", "/v1/runs", token,
       json{{"board", "b"}, {"record", engine::EncodeBase64(sql)}}.dump(), 400},
      {"a record steering beyond full", "POST", "/v1/runs", token,
       json{{"board", "b"}, {"record", out_of_range}}.dump(), 400},
      {"a count too large", "GET", "/v1/boards/b/top?count=101", "", "", 400},
      {"a negative count", "GET", "/v1/boards/b/top?count=-1", "", "", 400},
      {"a count that is no number", "GET", "/v1/boards/b/top?count=3%20OR%20true", "", "", 400},
      {"SQL in a board's path", "GET", "/v1/boards/b';DROP%20TABLE%20runs;--/top", "", "", 404},
      {"an around too large", "GET", "/v1/boards/b/players/1?around=51", "", "", 400},
      {"someone else's run", "GET", "/v1/runs/999999", token, "", 404},
      {"a run id too long", "GET", "/v1/runs/99999999999999999999", token, "", 404},
      {"no such path", "GET", "/v1/nothing", "", "", 404},
  };
  for (const Case& c : cases) {
    httplib::Headers headers;
    if (!c.token.empty())
      headers = Bearer(c.token);
    auto res = std::string(c.method) == "POST"
                   ? http().Post(c.path.c_str(), headers, c.body, "application/json")
                   : http().Get(c.path.c_str(), headers);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
    // With exceptions turned off, a body that is not JSON parses to a discarded value, which is no
    // object, so the case fails with its name instead of throwing.
    const json body = json::parse(res->body, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.contains("error")) << c.what << ": " << res->body;
  }
  // Nothing of the above reached the tables.
  EXPECT_EQ(Read("/v1/boards/b/top")["entries"].size(), 0u);
  // Player ids are handed out in sequence, so the next one being exactly player + 1 shows that no
  // refused registration used one up.
  EXPECT_EQ(Register("still here").first, player + 1);
}

TEST_F(Board, LimitsEachTokensRateAndNeverLogsIt) {
  ServerSettings tight = Unlimited();
  // One token comes back only every 1000 seconds, so none returns during the loop: of four
  // requests the first two use up the burst and the other two get 429.
  tight.posts_per_second = 0.001;
  tight.post_burst = 2;
  RunningServer limited(*store_, tight);
  // Registration goes through the unlimited server and so costs nothing on the tight one. Both
  // servers use the same store, so the token is valid on either.
  const auto [player, token] = Register("Hasty");
  int refused = 0;
  for (int i = 0; i < 4; ++i) {
    auto res = limited.client().Get("/v1/runs/1", Bearer(token));
    ASSERT_TRUE(res);
    if (res->status == 429)
      ++refused;
  }
  EXPECT_EQ(refused, 2);
  // Another player is not held back by this one.
  const auto [other, other_token] = Register("Patient");
  // Only the absence of 429 matters; whether run 1 exists or belongs to this player is left open.
  EXPECT_NE(limited.client().Get("/v1/runs/1", Bearer(other_token))->status, 429);
  EXPECT_EQ(limited.log().find(token), std::string::npos) << limited.log();
  EXPECT_EQ(server_->log().find(token), std::string::npos);
}

TEST_F(Board, ADatabaseRestartLosesNoAcceptedRunAndTheServerReconnects) {
  const auto [player, token] = Register("Steady");
  // The run is accepted before the restart, but its check may still be pending when the database
  // goes down.
  auto before = Post(token, "restart", *third_run_);
  ASSERT_EQ(before->status, 202) << before->body;
  ASSERT_TRUE(postgres_->Restart()) << postgres_->error();
  // Pooled connections are dead now; the first request on each finds out and connects again.
  for (int i = 0; i < 8; ++i) {
    auto res = http().Get("/v1/boards/restart/top");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
  }
  // Waits for the check on the far side of the restart: the accepted run must still be known, be
  // replayed if that had not happened yet, and hold its place on the board.
  EXPECT_EQ(Settled(token, json::parse(before->body)["run"])["state"], "checked");
  EXPECT_EQ(Read("/v1/boards/restart/top")["entries"].size(), 1u);
}

}  // namespace
}  // namespace starbore::board
