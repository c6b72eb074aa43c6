// Runs the driver programs as a test script would: JSON lines piped to stdin, replies read from
// stdout line by line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/harness.h"

namespace headless::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Step {
  std::string command;
  std::string expected;  // every member given here must be in the reply with this value
};

struct Outcome {
  int exit_code = -1;
  std::vector<std::string> replies;
  std::string log;
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
    text.replace(at, from.size(), to), at += to.size();
  return text;
}

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("starbore-driver-test-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Fill(const std::string& text) const {
    return Replace(Replace(text, "$DIR", (folder / "data").string()), "$BUILD",
                   Harness::BuildKind());
  }

  Outcome RunScript(const std::string& binary, const std::vector<Step>& steps) const {
    {
      std::ofstream script(folder / "script");
      for (const Step& step : steps)
        script << Fill(step.command) << "\n\n";  // blank lines get no reply
    }
    const std::string command = "'" + binary + "' < '" + (folder / "script").string() + "' > '" +
                                (folder / "out").string() + "' 2> '" + (folder / "err").string() +
                                "'";
    Outcome run;
    const int status = std::system(command.c_str());
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream out(ReadAll(folder / "out"));
    for (std::string line; std::getline(out, line);)
      run.replies.push_back(line);
    run.log = ReadAll(folder / "err");
    return run;
  }

  void ExpectReplies(const std::vector<Step>& steps, const Outcome& run) const {
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.replies.size(), steps.size()) << "one reply a command, nothing else:\n"
                                                << run.log;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const std::string& line = run.replies[i];
      SCOPED_TRACE(steps[i].command + "\n  -> " + line);
      EXPECT_TRUE(line.starts_with("{\"ok\":"));
      const json reply = json::parse(line, nullptr, false);
      ASSERT_TRUE(reply.is_object());
      const json expected = json::parse(Fill(steps[i].expected));
      for (const auto& [member, value] : expected.items())
        EXPECT_EQ(reply.value(member, json()), value) << member;
      if (expected.value("ok", true) == false) {
        EXPECT_EQ(reply.size(), 2u) << "an error reply holds ok and error only";
      }
    }
  }

  fs::path folder;
};

TEST_F(DriverTest, RealDriverAnswersEveryLineAndRefusesBadCommands) {
  const std::vector<Step> steps = {
      {R"({"cmd":"step"})", R"({"ok":false,"error":"no game is running: launch first"})"},
      {R"({"cmd":"launch","data_dir":"$DIR","seed":3,"platform":"Web","now":"2025-01-02T03:04:05"})",
       R"({"ok":true,"scene":"Loading","build":"$BUILD","data_dir":"$DIR"})"},
      {R"({"cmd":"warp"})", R"({"ok":false,"error":"unknown command \"warp\""})"},
      {R"({"cmd":"load_scene"})", R"({"ok":false,"error":"missing member \"name\""})"},
      {R"({"cmd":"load_scene","name":"Nowhere"})",
       R"({"ok":false,"error":"there is no scene \"Nowhere\""})"},
      {R"({"cmd":"step","frames":"2"})",
       R"({"ok":false,"error":"member \"frames\" must be an int"})"},
      {R"({"cmd":"step","frame":2})", R"({"ok":false,"error":"step takes no member \"frame\""})"},
      {R"({"cmd":"node","path":"Nobody"})", R"({"ok":false,"error":"no object \"Nobody\""})"},
      {R"({"cmd":"probe","tag":"Player","position":[0,1,2],"radius":0.5})",
       R"({"ok":true,"path":"Probe"})"},
      {R"({"cmd":"get","path":"Probe","component":"Collider","field":"bounce"})",
       R"({"ok":false,"error":"Collider has no field \"bounce\""})"},
      {R"({"cmd":"call","path":"Probe","component":"Collider","method":"Bounce","args":[]})",
       R"({"ok":false,"error":"Collider has no method \"Bounce\""})"},
      {R"({"cmd":"get","path":"Probe","component":"Light","field":"range"})",
       R"({"ok":false,"error":"\"Probe\" has no Light"})"},
      {R"({"cmd":"set","path":"Probe","component":"Collider","field":"radius","value":"big"})",
       R"({"ok":false,"error":"Collider.radius: expected a float, got string"})"},
      {R"({"cmd":"set","path":"Probe","component":"Collider","field":"radius","value":0.25})",
       R"({"ok":true})"},
      {R"({"cmd":"get","path":"Probe","component":"Collider","field":"radius"})",
       R"({"ok":true,"value":0.25})"},
      {R"({"cmd":"node","path":"Probe"})",
       R"({"ok":true,"position":[0.0,1.0,2.0],"local_scale":[1.0,1.0,1.0],"parent":null,"template":null})"},
      {R"({"cmd":"prefs_set","key":"coins","type":"int","value":2.5})",
       R"({"ok":false,"error":"preference \"coins\": expected an integer, got 2.500000"})"},
      {R"({"cmd":"prefs_set","key":"coins","type":"int","value":4})", R"({"ok":true})"},
      {R"({"cmd":"text","path":"Probe"})", R"({"ok":false,"error":"not available yet"})"},
      {R"(this is not json)", R"({"ok":false,"error":"not a JSON line"})"},
      {R"([1, 2])", R"({"ok":false,"error":"a command is a JSON object with a \"cmd\" member"})"},
      {R"({"cmd":"step","frames":2})",
       R"({"ok":true,"frame":2,"scene":"Loading","time_scale":1.0})"},
      {R"({"cmd":"events","since":21})",
       R"({"ok":true,"next":23,"events":[
           {"kind":"pref","key":"CurrentResolution","type":"int","value":0,"frame":0},
           {"kind":"pref","key":"coins","type":"int","value":4,"frame":0}]})"},
      {R"({"cmd":"quit"})", R"({"ok":true})"},
      {R"({"cmd":"node","path":"Probe"})",
       R"({"ok":false,"error":"the game has quit: launch or relaunch it"})"},
      {R"({"cmd":"relaunch","data_dir":"/elsewhere"})",
       R"({"ok":false,"error":"relaunch keeps the data folder $DIR; launch to use another one"})"},
      {R"({"cmd":"relaunch"})", R"({"ok":true,"scene":"Loading","data_dir":"$DIR"})"},
      {R"({"cmd":"prefs_get","key":"coins","type":"int"})", R"({"ok":true,"value":4})"},
      // The second launch applies the mode the first one stored, and writes no default profile.
      {R"({"cmd":"events","since":23})",
       R"({"ok":true,"next":25,"events":[{"kind":"scene","name":"Loading","frame":0},
           {"kind":"resolution","w":1080,"h":1920,"fullscreen":true,"frame":0}]})"},
      {R"({"cmd":"prefs_path"})", R"({"ok":true,"path":"$DIR/preferences.txt"})"},
  };
  const Outcome run = RunScript(STARBORE_HARNESS_BINARY, steps);
  ExpectReplies(steps, run);
  EXPECT_TRUE(fs::is_directory(folder / "data"));
}

TEST_F(DriverTest, TestGameScriptConvertsValuesByFieldTypeAndDrivesObjects) {
  const std::string player = R"("path":"Player","component":"Runner")";
  auto get = [&](const char* field) {
    return R"({"cmd":"get",)" + player + R"(,"field":")" + field + "\"}";
  };
  auto set = [&](const char* field, const char* value) {
    return R"({"cmd":"set",)" + player + R"(,"field":")" + field + R"(","value":)" + value + "}";
  };
  const std::vector<Step> steps = {
      {R"({"cmd":"launch","data_dir":"$DIR"})", R"({"ok":true,"scene":"Menu"})"},
      {set("laps", "2.5"),
       R"({"ok":false,"error":"Runner.laps: expected an integer, got 2.500000"})"},
      {get("laps"), R"({"ok":true,"value":1})"},
      {set("laps", "3"), R"({"ok":true})"},
      {set("speed", "0.1"), R"({"ok":true})"},
      {get("speed"), R"({"ok":true,"value":0.1})"},
      {set("heading", "[1,2,3]"), R"({"ok":true})"},
      {get("heading"), R"({"ok":true,"value":[1.0,2.0,3.0]})"},
      {set("heading", "[1,2]"), R"({"ok":false,"error":"expected [x, y, z] numbers"})"},
      {set("tint", "[1,0.5,0,1]"), R"({"ok":true})"},
      {get("tint"), R"({"ok":true,"value":[1.0,0.5,0.0,1.0]})"},
      {set("splits", "[3,4]"), R"({"ok":true})"},
      {get("splits"), R"({"ok":true,"value":[3,4]})"},
      {set("splits", "[3,4.5]"),
       R"({"ok":false,"error":"Runner.splits: element 1: expected an integer, got 4.500000"})"},
      {set("target", R"({"object":"Coin"})"), R"({"ok":true})"},
      {get("target"), R"({"ok":true,"value":{"object":"Coin"}})"},
      {set("target", R"({"object":"Ghost"})"), R"({"ok":false,"error":"no object \"Ghost\""})"},
      {set("target", "null"), R"({"ok":true})"},
      {get("target"), R"({"ok":true,"value":null})"},
      {set("label", "7"), R"({"ok":false,"error":"Runner.label: expected a string, got int"})"},
      {R"({"cmd":"set",)" + player + R"(,"field":"label"})",
       R"({"ok":false,"error":"missing member \"value\""})"},
      {R"({"cmd":"get","path":"Player","field":"laps"})",
       R"({"ok":false,"error":"missing member \"component\""})"},
      {R"({"cmd":"call",)" + player + R"(,"method":"Add","args":[2,3]})",
       R"({"ok":true,"value":5})"},
      {R"({"cmd":"call",)" + player + R"(,"method":"Add","args":[2]})",
       R"({"ok":false,"error":"Runner.Add takes 2 arguments, not 1"})"},
      {R"({"cmd":"call",)" + player + R"(,"method":"Add","args":[2,"x"]})",
       R"({"ok":false,"error":"Runner.Add: argument 2: expected an int, got string"})"},
      {R"({"cmd":"call","class":"Runner","method":"Twice","args":[21]})",
       R"({"ok":true,"value":42})"},
      {R"({"cmd":"get","class":"Runner","field":"created"})", R"({"ok":true,"value":1})"},
      {R"({"cmd":"get","class":"Runner","field":"laps"})",
       R"({"ok":false,"error":"Runner.laps is not static: name the object that holds it"})"},
      {R"({"cmd":"spawn","class":"Runner","parent":"Canvas","fields":{"label":"spawned","laps":7}})",
       R"({"ok":true,"path":"Canvas/Runner"})"},
      {R"({"cmd":"spawn","class":"Runner","fields":{"laps":2.5}})",
       R"({"ok":false,"error":"Runner.laps: expected an integer, got 2.500000"})"},
      {R"({"cmd":"find","kind":"Runner"})",
       R"({"ok":true,"objects":["Canvas/Runner","Player","Canvas/Panel/Title"]})"},
      {R"({"cmd":"step"})", R"({"ok":true,"frame":1,"scene":"Menu"})"},
      {R"({"cmd":"get","path":"Canvas/Runner","component":"Runner","field":"frames"})",
       R"({"ok":true,"value":1})"},
      {R"({"cmd":"step_until","scene":"Game","max_seconds":0.5})",
       R"({"ok":true,"reached":false,"frame":31})"},
      {R"({"cmd":"call",)" + player + R"(,"method":"GoTo","args":["Game"]})",
       R"({"ok":true,"value":null})"},
      {R"({"cmd":"step_until","scene":"Game"})", R"({"ok":true,"reached":true,"frame":32})"},
      {R"({"cmd":"step_until","path":"Gate","active":true})",
       R"({"ok":true,"reached":true,"frame":32})"},
      {R"({"cmd":"set_active","path":"Gate","value":false})", R"({"ok":true})"},
      {R"({"cmd":"active","path":"Gate"})", R"({"ok":true,"value":false,"self":false})"},
      {R"({"cmd":"triggers","path":"Gate"})",
       R"({"ok":true,"triggers":[{"path":"Gate","shape":"box","center":[0.0,0.0,10.0],
           "size":[4.0,4.0,1.0],"enabled":true,"trigger":true,"active":false,"tag":"Untagged"}]})"},
      {R"({"cmd":"events","since":0})", R"({"ok":true})"},
  };
  const Outcome run = RunScript(TEST_GAME_DRIVER_BINARY, steps);
  ExpectReplies(steps, run);
  ASSERT_GT(run.replies.size(), 5u);
  EXPECT_NE(run.replies[5].find("\"value\":0.1}"), std::string::npos) << "a float reads back short";
  // Log lines go to stderr; the end of input quits the game with its pause notification.
  EXPECT_NE(run.log.find("spawned awake laps=7"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("game pause laps=2"), std::string::npos) << run.log;
}

// A script that waits for each reply before it sends the next line gets it at once.
TEST_F(DriverTest, EachReplyIsFlushedBeforeTheNextCommandArrives) {
  int to_child[2], from_child[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(from_child), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], null})
      close(fd);
    execl(STARBORE_HARNESS_BINARY, STARBORE_HARNESS_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);

  std::string pending;
  auto send_and_read = [&](const std::string& line) -> std::string {
    const std::string text = line + "\n";
    if (write(to_child[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      return "write failed";
    while (pending.find('\n') == std::string::npos) {
      pollfd ready{from_child[0], POLLIN, 0};
      if (poll(&ready, 1, 30000) <= 0)
        return "no reply within 30 s";
      char buffer[4096];
      const ssize_t got = read(from_child[0], buffer, sizeof buffer);
      if (got <= 0)
        return "driver closed its output";
      pending.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t end = pending.find('\n');
    std::string reply = pending.substr(0, end);
    pending.erase(0, end + 1);
    return reply;
  };
  const std::string launch =
      R"({"cmd":"launch","data_dir":")" + (folder / "data").string() + R"("})";
  EXPECT_TRUE(send_and_read(launch).starts_with(R"({"ok":true)"));
  EXPECT_TRUE(send_and_read(R"({"cmd":"step","frames":3})").starts_with(R"({"ok":true,"frame":3)"));
  close(to_child[1]);
  int status = 0;
  waitpid(child, &status, 0);
  close(from_child[0]);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace headless::testing
