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

#include "engine/ui/immediate_ui.h"
#include "platform/headless/harness.h"

namespace platform::headless::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One line of a script and what its reply must hold. Both texts may use $DIR and $BUILD, which
// Fill replaces when the script runs.
struct Step {
  std::string command;
  std::string expected;  // every member given here must be in the reply with this value
};

struct Outcome {
  // Stays -1 when the program was ended by a signal instead of exiting.
  int exit_code = -1;
  std::vector<std::string> replies;
  std::string log;
};

// A file that is missing or cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Searching resumes after the inserted text, so a replacement that contains `from` is not replaced
// again: "a-a" with "a" to "aa" gives "aa-aa". `from` must not be empty, or the loop would never
// end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
    text.replace(at, from.size(), to), at += to.size();
  return text;
}

// Each test runs a driver program as a separate process through files in its own folder: the
// commands go in as a script, and replies and log come back apart. RunScript does the running and
// ExpectReplies compares the replies with the steps, after which a test may look closer at single
// replies.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test programs that run side by side out of each
    // other's folders.
    folder = fs::temp_directory_path() /
             ("starbore-driver-test-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by an earlier run is removed first.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Puts in the values known only at run time, the data folder and the kind of build, so that
  // scripts can be written as fixed text.
  std::string Fill(const std::string& text) const {
    return Replace(Replace(text, "$DIR", (folder / "data").string()), "$BUILD",
                   Harness::BuildKind());
  }

  // Runs the whole script at once: the program gets its input from a file, so it meets the end of
  // input after the last step. A script therefore cannot react to a reply.
  // EachReplyIsFlushedBeforeTheNextCommandArrives covers that kind of exchange.
  Outcome RunScript(const std::string& binary, const std::vector<Step>& steps) const {
    {
      // The inner block closes the stream, and so writes the text out, before the shell opens the
      // file below.
      std::ofstream script(folder / "script");
      for (const Step& step : steps)
        script << Fill(step.command) << "\n\n";  // blank lines get no reply
    }
    // Standard output and standard error go to separate files, so log lines cannot be mistaken for
    // replies. The quotes keep paths with spaces whole.
    const std::string command = "'" + binary + "' < '" + (folder / "script").string() + "' > '" +
                                (folder / "out").string() + "' 2> '" + (folder / "err").string() +
                                "'";
    Outcome run;
    const int status = std::system(command.c_str());
    // The value from std::system is a wait status, so the exit code has to be taken out of it.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream out(ReadAll(folder / "out"));
    for (std::string line; std::getline(out, line);)
      run.replies.push_back(line);
    run.log = ReadAll(folder / "err");
    return run;
  }

  // Matches replies to steps by position. The comparison is partial for successes, where members
  // not named in the step are ignored, and strict for errors.
  void ExpectReplies(const std::vector<Step>& steps, const Outcome& run) const {
    EXPECT_EQ(run.exit_code, 0);
    // This assertion returns from the helper alone and the calling test goes on, so callers that
    // index into the replies check the size again themselves.
    ASSERT_EQ(run.replies.size(), steps.size()) << "one reply a command, nothing else:\n"
                                                << run.log;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const std::string& line = run.replies[i];
      SCOPED_TRACE(steps[i].command + "\n  -> " + line);
      EXPECT_TRUE(line.starts_with("{\"ok\":"));
      // The program's output is parsed without exceptions and a bad reply becomes a test failure.
      // The expected text is the test's own, and a mistake in it may throw.
      const json reply = json::parse(line, nullptr, false);
      ASSERT_TRUE(reply.is_object());
      const json expected = json::parse(Fill(steps[i].expected));
      // A missing member reads as null, so it fails against an expected value. An expected null,
      // though, matches an absent member as well as one that is null.
      for (const auto& [member, value] : expected.items())
        EXPECT_EQ(reply.value(member, json()), value) << member;
      // A step that leaves out "ok" is treated as expecting success.
      if (expected.value("ok", true) == false) {
        // Two members, ok and error: a refusal must not carry parts of a normal reply along.
        EXPECT_EQ(reply.size(), 2u) << "an error reply holds ok and error only";
      }
    }
  }

  fs::path folder;
};

TEST_F(DriverTest, RealDriverAnswersEveryLineAndRefusesBadCommands) {
  // The steps form one session and depend on their order: a command before launch, refusals and
  // uses of the probe while the game runs, then quit, a refused command after it, and relaunch.
  // The coins value of 4 set before the quit is read back after the relaunch, which shows that it
  // was saved.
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
      {R"({"cmd":"set_clock","now":"2025-01-01T00:00:00","step":-1})",
       R"({"ok":false,"error":"a clock step is 0 to 31622400 seconds, up to a leap year"})"},
      {R"({"cmd":"set_clock","now":"2025-01-01T00:00:00","step":"1"})",
       R"({"ok":false,"error":"member \"step\" must be a number"})"},
      {R"({"cmd":"set_clock","now":"2025-03-10T12:00:00","step":60})", R"({"ok":true})"},
      {R"({"cmd":"text","path":"Probe"})", R"({"ok":false,"error":"\"Probe\" has no Label"})"},
      {R"(this is not json)", R"({"ok":false,"error":"not a JSON line"})"},
      {R"([1, 2])", R"({"ok":false,"error":"a command is a JSON object with a \"cmd\" member"})"},
      {R"({"cmd":"step","frames":2})",
       R"({"ok":true,"frame":2,"scene":"Loading","time_scale":1.0})"},
      {R"({"cmd":"events","since":21})", R"({"ok":true})"},
      {R"({"cmd":"quit"})", R"({"ok":true})"},
      {R"({"cmd":"node","path":"Probe"})",
       R"({"ok":false,"error":"the game has quit: launch or relaunch it"})"},
      {R"({"cmd":"relaunch","data_dir":"/elsewhere"})",
       R"({"ok":false,"error":"relaunch keeps the data folder $DIR; launch to use another one"})"},
      {R"({"cmd":"relaunch"})", R"({"ok":true,"scene":"Loading","data_dir":"$DIR"})"},
      {R"({"cmd":"prefs_get","key":"coins","type":"int"})", R"({"ok":true,"value":4})"},
      {R"({"cmd":"events"})", R"({"ok":true})"},
      {R"({"cmd":"prefs_path"})", R"({"ok":true,"path":"$DIR/preferences.txt"})"},
  };
  const Outcome run = RunScript(STARBORE_HARNESS_BINARY, steps);
  ExpectReplies(steps, run);
  // SetUp creates just the parent folder, so the data folder has to come from the launch.
  EXPECT_TRUE(fs::is_directory(folder / "data"));
  ASSERT_EQ(run.replies.size(), steps.size());
  // Finds a reply by the text of its command, so steps may be added without renumbering. The text
  // must match the step as written, before Fill, and the first match wins. An unknown command
  // gives null.
  auto reply_to = [&](const std::string& command) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].command == command)
        return json::parse(run.replies[i]);
    }
    return json();
  };

  // The first launch's last writes, with the bootstrap's service calls recorded between them.
  const json first = reply_to(R"({"cmd":"events","since":21})");
  // Preference writes and service calls may be interleaved in the record, so they are sorted into
  // two lists and the order is checked within each one.
  std::vector<json> prefs, services;
  for (const json& event : first["events"])
    (event["kind"] == "pref" ? prefs : services).push_back(event);
  // The whole list is compared, so an extra write would fail too. The refused coins value of 2.5
  // left no event behind, and the accepted 4 is stamped frame 0 because the script steps later.
  EXPECT_EQ(json(prefs), json::parse(R"([
      {"kind":"pref","key":"CurrentResolution","type":"int","value":0,"frame":0},
      {"kind":"pref","key":"coins","type":"int","value":4,"frame":0}])"));
  // At least two, as the bootstrap may call further services. The size is asserted because the
  // lines below index into the list.
  ASSERT_GE(services.size(), 2u);
  EXPECT_EQ(services[0], json::parse(R"({"kind":"service","service":"vibrator",
      "call":"get_system_service","args":["vibrator"],"object":"FirstLoading","frame":0})"));
  EXPECT_EQ(services[1], json::parse(R"({"kind":"service","service":"vibrator",
      "call":"has_vibrator","args":[],"object":"FirstLoading","frame":0})"));

  // The second launch applies the mode the first one stored, and writes no default profile.
  const json all = reply_to(R"({"cmd":"events"})")["events"];
  // The record runs on across the relaunch. "next" in the earlier reply, taken just before the
  // quit, is therefore the index of the first event the second launch adds.
  const std::size_t relaunched = first["next"].get<std::size_t>();
  // Both the event at `relaunched` and the one after it are read below.
  ASSERT_GT(all.size(), relaunched + 1);
  EXPECT_EQ(all[relaunched], json::parse(R"({"kind":"scene","name":"Loading","frame":0})"));
  EXPECT_EQ(all[relaunched + 1], json::parse(R"({"kind":"resolution","w":1080,"h":1920,
      "fullscreen":true,"frame":0})"));
  // Runs to the end of the record: a second launch that finds its preferences stored must not
  // write them again.
  for (std::size_t i = relaunched; i < all.size(); ++i)
    EXPECT_NE(all[i]["kind"], "pref") << all[i];
}

TEST_F(DriverTest, TestGameScriptConvertsValuesByFieldTypeAndDrivesObjects) {
  const std::string player = R"("path":"Player","component":"Runner")";
  // get and set build the command text for one field of the Runner on Player. The value given to
  // set is pasted in as raw JSON, so a string needs its own quotes, while 2.5 or null goes in
  // bare.
  auto get = [&](const char* field) {
    return R"({"cmd":"get",)" + player + R"(,"field":")" + field + "\"}";
  };
  auto set = [&](const char* field, const char* value) {
    return R"({"cmd":"set",)" + player + R"(,"field":")" + field + R"(","value":)" + value + "}";
  };
  // Refused values are followed by reads where it matters: after 2.5 is refused, laps still reads
  // 1. The frame numbers build on one another: one step gives 1, and waiting 0.5 s in vain adds 30
  // frames to reach 31. The change to Game is seen one frame later, at 32. Waiting for the Gate
  // then costs no frame, as it is already active.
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
      {R"({"cmd":"call",)" + player + R"(,"method":"SignIn"})", R"({"ok":true,"value":null})"},
      {R"({"cmd":"service","service":"games","deliver":"sign_in_result","object":"Canvas/Runner"})",
       R"js({"ok":false,"error":"games: sign_in_result: no sign-in of \"Canvas/Runner\" is waiting"})js"},
      {R"({"cmd":"service","service":"games","deliver":"sign_in_result","object":7})",
       R"({"ok":false,"error":"member \"object\" must be a string"})"},
      {R"({"cmd":"service","service":"games","deliver":"sign_in_result","args":[true],"object":"Player"})",
       R"({"ok":true})"},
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
  // The reply at index 5 is read below. It answers the sixth step, the read of speed, so steps put
  // in before it would shift this number.
  ASSERT_GT(run.replies.size(), 5u);
  // Looks at the text because of how floats widen: 0.1 held as a float and printed as a double
  // would be 0.10000000149011612.
  EXPECT_NE(run.replies[5].find("\"value\":0.1}"), std::string::npos) << "a float reads back short";
  // Log lines go to stderr; the end of input quits the game with its pause notification.
  EXPECT_NE(run.log.find("spawned awake laps=7"), std::string::npos) << run.log;
  // The script has no quit command, so this line can come only from the end of input. The line
  // checked before it shows laps at 7 as the spawned object wakes: spawn fills in the fields
  // first.
  EXPECT_NE(run.log.find("game pause laps=2"), std::string::npos) << run.log;
}

TEST_F(DriverTest, RealDriverHearsTheSoundManagerAndRecordsServiceCalls) {
  const std::string manager = R"("path":"SoundManager","component":"SoundManager")";
  // The launch sets the vibrator to absent before the game can ask for it. Four seconds are then
  // enough for the 1.5 s wait and the 2 s fade, so the music volume has settled at 0. After the
  // Audio preference is set to 1 and the game relaunched, the same wait ends at -80 and the mix
  // measures exactly zero.
  const std::vector<Step> steps = {
      {R"({"cmd":"launch","data_dir":"$DIR","clips":{"Beep":0.5},"services":{"vibrator":{"present":false}}})",
       R"({"ok":true,"scene":"Loading"})"},
      {R"({"cmd":"set",)" + manager + R"(,"field":"StartMusic","value":"Beep"})", R"({"ok":true})"},
      {R"({"cmd":"get",)" + manager + R"(,"field":"StartMusic"})", R"({"ok":true,"value":"Beep"})"},
      {R"({"cmd":"set",)" + manager + R"(,"field":"StartMusic","value":"MenuMusic"})",
       R"({"ok":true})"},
      // The loader wakes the sound manager after 1.5 s; its fade-in takes 2 s more.
      {R"({"cmd":"advance","seconds":4})", R"({"ok":true,"scene":"Menu"})"},
      {R"({"cmd":"channels","path":"SoundManager"})", R"({"ok":true})"},
      {R"({"cmd":"audio_rms","seconds":0.5})", R"({"ok":true})"},
      {R"({"cmd":"mixer","param":"MusicVolume"})", R"({"ok":true,"value":0.0})"},
      {R"({"cmd":"mixer","param":"Loudness"})",
       R"js({"ok":false,"error":"no mixer parameter \"Loudness\" (known: MasterVolume, MusicVolume, SoundsVolume, VolumeSounds)"})js"},
      {R"({"cmd":"audio_rms","seconds":90})",
       R"({"ok":false,"error":"seconds must be above 0 and up to 60"})"},
      {R"({"cmd":"events"})", R"({"ok":true})"},
      {R"({"cmd":"service","service":"vibrator","set":{"present":"yes"}})",
       R"({"ok":false,"error":"vibrator: state \"present\" takes a bool, not a string"})"},
      {R"({"cmd":"service","service":"radio","set":{"on":true}})",
       R"js({"ok":false,"error":"unknown service \"radio\" (known: ads, games, analytics, appevents, share, notifications, vibrator)"})js"},
      {R"({"cmd":"service","service":"games"})",
       R"({"ok":false,"error":"missing member \"set\" or \"deliver\""})"},
      {R"({"cmd":"service","service":"vibrator","set":{"present":true}})", R"({"ok":true})"},
      {R"({"cmd":"prefs_set","key":"Audio","type":"int","value":1})", R"({"ok":true})"},
      {R"({"cmd":"relaunch","clips":{"Beep":0}})",
       R"({"ok":false,"error":"test clip \"Beep\" must last above 0 and up to 600 seconds"})"},
      {R"({"cmd":"relaunch"})", R"({"ok":true,"scene":"Loading"})"},
      {R"({"cmd":"advance","seconds":4})", R"({"ok":true,"scene":"Menu"})"},
      {R"({"cmd":"mixer","param":"MusicVolume"})", R"({"ok":true,"value":-80.0})"},
      {R"({"cmd":"audio_rms","seconds":0.5})", R"({"ok":true,"value":0.0})"},
  };
  const Outcome run = RunScript(STARBORE_HARNESS_BINARY, steps);
  ExpectReplies(steps, run);
  ASSERT_EQ(run.replies.size(), steps.size());

  // Replies 5, 6 and 10 are the channels, the loudness and the events. The numbers follow the
  // order of the steps above, so they move if a step is put in earlier.
  const json channels = json::parse(run.replies[5])["channels"];
  // One music source and four sound sources. The count is asserted before the entries are indexed.
  ASSERT_EQ(channels.size(), 5u);
  EXPECT_EQ(channels[0]["path"], "SoundManager/Audio Source Music");
  EXPECT_EQ(channels[0]["component"], "AudioSourceMusic");
  EXPECT_EQ(channels[0]["clip"], "MenuMusic");
  EXPECT_EQ(channels[0]["playing"], true);
  EXPECT_EQ(channels[0]["loop"], true);
  // The music starts about 1.5 s into the 4 s, so its position should be well past one second.
  EXPECT_GT(channels[0]["time"].get<double>(), 1.0) << "the mix is pulled every frame";
  EXPECT_GT(channels[0]["clip_seconds"].get<double>(), channels[0]["time"].get<double>());
  // Channel 0 is the music, so sound source i sits at i + 1. None has been asked to play yet.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(channels[i + 1]["component"], "AudioSourceSounds[" + std::to_string(i) + "]");
    EXPECT_EQ(channels[i + 1]["playing"], false);
  }
  // The bound is low on purpose: it tells music from silence without fixing how loud the menu
  // track is.
  EXPECT_GT(json::parse(run.replies[6])["value"].get<double>(), 0.01) << "the menu music plays";

  // The launch's state answered the game's question, and the record holds it with its order.
  std::vector<json> calls;
  const json events = json::parse(run.replies[10])["events"];
  // Scene, preference and other events share this record, so the service calls are picked out, in
  // their original order.
  for (const json& event : events) {
    if (event["kind"] == "service")
      calls.push_back(event);
  }
  // More calls may follow. The first two are what is checked: the game fetches the vibrator
  // service, then asks whether there is a vibrator.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0]["service"], "vibrator");
  EXPECT_EQ(calls[0]["call"], "get_system_service");
  EXPECT_EQ(calls[0]["args"], json::array({"vibrator"}));
  EXPECT_EQ(calls[1]["call"], "has_vibrator");
  EXPECT_EQ(calls[1]["args"], json::array());
}

TEST_F(DriverTest, RealDriverCallsTheTrackBuildersAndTheTextTables) {
  const std::string controller = R"("path":"Controller","component":"Controller")";
  // The Langs methods are called by class, so they need no object. Setting the Language preference
  // changes the very next lookup, without a relaunch. The Controller calls need the Game scene, so
  // the script first waits for Menu, loads Game and gives it half a second. Null is accepted where
  // an object is expected, while the number 7 is not.
  const std::vector<Step> steps = {
      {R"({"cmd":"launch","data_dir":"$DIR"})", R"({"ok":true})"},
      {R"({"cmd":"call","class":"Langs","method":"Lang","args":[11]})",
       R"({"ok":true,"value":"Kolvaro is waiting for you!"})"},
      {R"({"cmd":"call","class":"Langs","method":"LangMessage","args":[0]})",
       R"({"ok":true,"value":"Not bad! For a beginner!"})"},
      {R"({"cmd":"call","class":"Langs","method":"LangInfoBall","args":[8]})",
       R"({"ok":true,"value":""})"},
      {R"({"cmd":"prefs_set","key":"Language","type":"string","value":"RUS"})", R"({"ok":true})"},
      {R"({"cmd":"call","class":"Langs","method":"LangInfoBall","args":[0]})",
       R"({"ok":true,"value":"Ускорение"})"},
      {R"({"cmd":"call","class":"Langs","method":"Lang","args":["one"]})",
       R"({"ok":false,"error":"Langs.Lang: argument 1: expected an int, got string"})"},
      {R"({"cmd":"step_until","scene":"Menu"})", R"({"ok":true,"reached":true})"},
      {R"({"cmd":"load_scene","name":"Game"})", R"({"ok":true})"},
      {R"({"cmd":"advance","seconds":0.5})", R"({"ok":true,"scene":"Game"})"},
      {R"({"cmd":"call",)" + controller + R"(,"method":"NewWall","args":[]})", R"({"ok":true})"},
      {R"({"cmd":"call",)" + controller + R"(,"method":"NewCapsule","args":[null]})",
       R"({"ok":true})"},
      {R"({"cmd":"call",)" + controller + R"(,"method":"NewPart","args":[null,null]})",
       R"({"ok":true})"},
      {R"({"cmd":"call",)" + controller + R"(,"method":"NewMoney","args":[7]})",
       R"({"ok":false,"error":"Controller.NewMoney: argument 1: expected an object, got int"})"},
  };
  const Outcome run = RunScript(STARBORE_HARNESS_BINARY, steps);
  ExpectReplies(steps, run);
  ASSERT_EQ(run.replies.size(), steps.size());
  std::vector<std::string> laid;
  // Steps 10 to 12, counted from 0, are NewWall, NewCapsule and NewPart. Each must return a
  // reference of the form {"object": name}.
  for (std::size_t i = 10; i < 13; ++i) {
    const json value = json::parse(run.replies[i])["value"];
    // The kind is checked before the value is used, as turning another kind of JSON value into a
    // string would throw.
    ASSERT_TRUE(value.is_object() && value["object"].is_string()) << run.replies[i];
    laid.push_back(value["object"]);
  }
  // The builders must return different objects, so neighbouring names are compared.
  EXPECT_NE(laid[0], laid[1]);
  EXPECT_NE(laid[1], laid[2]);
}

TEST_F(DriverTest, TestGameScriptReadsTheInterfaceAndUsesItsControls) {
  // The panel's ids, made as the engine makes them for the test game's Tuner.
  engine::ImmediateUi panel;
  panel.Begin();
  panel.Label("Tuning");
  panel.Button("Reset");
  // The control takes its value by reference, so it needs a variable. 0.5 is also the value the
  // script expects the Tuner to show.
  float gain = 0.5f;
  panel.Slider("Gain", gain, 0, 1);
  bool muted = false;
  panel.Toggle("Muted", muted);
  panel.End();
  // Gives the id as text, ready to paste into a command. The index follows the order above: 0 is
  // the label, 1 the button, 2 the slider and 3 the toggle.
  auto id = [&](std::size_t i) { return std::to_string(panel.Controls()[i].id); };
  const std::string tuner = R"("path":"Tuner","component":"Tuner")";
  const std::string yellow = "[1.0,1.0,0.0,1.0]";
  // The immediate interface has no controls until a frame has run, so the first imgui reply is
  // empty. Likewise, uses of a control are queued: resets, gain and muted are read after the next
  // step. The frames add up as 15 + 1 = 16 when Player signs in, and the delivered answer is
  // logged in frame 17. Those two events are numbers 3 and 4 of the record, so "next" is 5.
  const std::vector<Step> steps = {
      {R"({"cmd":"launch","data_dir":"$DIR","clips":{"Beep":0.5}})", R"({"ok":true})"},
      {R"({"cmd":"text","path":"Hud/Score"})",
       R"({"ok":true,"raw":"<size=44>lvl:</size>\n1/60","plain":"lvl:\n1/60","color":)" + yellow +
           R"(,"runs":[{"text":"lvl:","size":44.0,"color":)" + yellow +
           R"(},{"text":"\n1/60","size":30.0,"color":)" + yellow + "}]}"},
      {R"({"cmd":"image","path":"Hud/Badge"})",
       R"({"ok":true,"fill":0.25,"sprite":"Star","color":[1.0,1.0,1.0,1.0]})"},
      {R"({"cmd":"ui","path":"Hud/Go","event":"click"})", R"({"ok":true})"},
      {R"({"cmd":"ui","path":"Hud/Go","event":"tap"})",
       R"({"ok":false,"error":"member \"event\" must be one of enter, leave, down, up, click"})"},
      {R"({"cmd":"slider","path":"Hud/Volume","value":0.25})", R"({"ok":true})"},
      {R"({"cmd":"slider","path":"Hud/Go","value":0.25})",
       R"({"ok":false,"error":"\"Hud/Go\" has no Slider"})"},
      {R"({"cmd":"get","path":"Player","component":"Runner","field":"speed"})",
       R"({"ok":true,"value":2.75})"},
      {R"({"cmd":"anim","path":"Hud/Badge"})",
       R"({"ok":true,"state":null,"plays":0,"normalized_time":0.0,"params":{"Shown":true}})"},
      {R"({"cmd":"call","path":"Hud/Badge","component":"Animator","method":"Play","args":["Pulse"]})",
       R"({"ok":true})"},
      {R"({"cmd":"imgui"})", R"({"ok":true,"controls":[]})"},
      {R"({"cmd":"step","frames":15})", R"({"ok":true})"},
      {R"({"cmd":"anim","path":"Hud/Badge"})",
       R"({"ok":true,"state":"Pulse","plays":1,"normalized_time":0.5})"},
      {R"({"cmd":"imgui"})",
       R"({"ok":true,"controls":[{"id":)" + id(0) +
           R"(,"kind":"label","label":"Tuning","value":null},{"id":)" + id(1) +
           R"(,"kind":"button","label":"Reset","value":null},{"id":)" + id(2) +
           R"(,"kind":"slider","label":"Gain","value":0.5,"min":0.0,"max":1.0},{"id":)" + id(3) +
           R"(,"kind":"toggle","label":"Muted","value":false}]})"},
      {R"({"cmd":"imgui_use","id":)" + id(1) + "}", R"({"ok":true})"},
      {R"({"cmd":"imgui_use","id":)" + id(2) + R"(,"value":0.75})", R"({"ok":true})"},
      {R"({"cmd":"imgui_use","id":)" + id(3) + R"(,"value":true})", R"({"ok":true})"},
      {R"({"cmd":"imgui_use","id":)" + id(2) + R"(,"value":true})",
       R"({"ok":false,"error":"member \"value\" must be a number"})"},
      {R"({"cmd":"imgui_use","id":)" + id(0) + "}",
       R"({"ok":false,"error":"label \"Tuning\" takes no input"})"},
      {R"({"cmd":"imgui_use","id":-1})",
       R"({"ok":false,"error":"member \"id\" must be a control id as imgui lists it"})"},
      {R"({"cmd":"step"})", R"({"ok":true})"},
      {R"({"cmd":"get",)" + tuner + R"(,"field":"resets"})", R"({"ok":true,"value":1})"},
      {R"({"cmd":"get",)" + tuner + R"(,"field":"gain"})", R"({"ok":true,"value":0.75})"},
      {R"({"cmd":"get",)" + tuner + R"(,"field":"muted"})", R"({"ok":true,"value":true})"},
      {R"({"cmd":"set",)" + tuner + R"(,"field":"clip","value":"Beep"})", R"({"ok":true})"},
      {R"({"cmd":"set",)" + tuner + R"(,"field":"clip","value":"Boop"})",
       R"({"ok":false,"error":"Tuner.clip: no resource named Boop"})"},
      {R"({"cmd":"call",)" + tuner + R"(,"method":"PlayClip"})", R"({"ok":true})"},
      {R"({"cmd":"channels"})",
       R"({"ok":true,"channels":[{"path":"Tuner/Speaker","component":"speaker","clip":"Beep",
           "clip_seconds":0.5,"playing":true,"time":0.0,"volume":1.0,"pitch":1.0,"enabled":true,
           "loop":false}]})"},
      {R"({"cmd":"mixer","param":"MasterVolume"})", R"({"ok":true,"value":0.0})"},
      {R"({"cmd":"service","service":"games","deliver":"sign_in_result","args":[true]})",
       R"({"ok":false,"error":"games: sign_in_result: no sign-in is waiting"})"},
      {R"({"cmd":"call","path":"Player","component":"Runner","method":"SignIn"})",
       R"({"ok":true})"},
      {R"({"cmd":"service","service":"games","deliver":"sign_in_result","object":"Canvas"})",
       R"js({"ok":false,"error":"games: sign_in_result: no sign-in of \"Canvas\" is waiting"})js"},
      {R"({"cmd":"service","service":"games","set":{"display_name":"Ann"},"deliver":"sign_in_result","args":[true]})",
       R"({"ok":true})"},
      {R"({"cmd":"step"})", R"({"ok":true})"},
      {R"({"cmd":"events","since":3})",
       R"({"ok":true,"next":5,"events":[
           {"kind":"service","service":"games","call":"authenticate","args":["once"],"object":"Player","frame":16},
           {"kind":"log","text":"player signed in laps=1 speed=2.75","frame":17}]})"},
  };
  const Outcome run = RunScript(TEST_GAME_DRIVER_BINARY, steps);
  ExpectReplies(steps, run);
}

// A script that waits for each reply before it sends the next line gets it at once.
TEST_F(DriverTest, EachReplyIsFlushedBeforeTheNextCommandArrives) {
  // RunScript could not show this, since a file is complete once the program has ended, flushed or
  // not. Here the test holds both pipes itself: index 0 of each pair is the reading end, index 1
  // the writing end.
  int to_child[2], from_child[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(from_child), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child's standard input and output become the pipe ends, and its log goes to /dev/null so
    // that it does not mix with the test's own output.
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    // The copies made by dup2 stay open. The originals must go, above all the writing end of the
    // child's own input: while the child held it, it would never see the end of that input.
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], null})
      close(fd);
    execl(STARBORE_HARNESS_BINARY, STARBORE_HARNESS_BINARY, static_cast<char*>(nullptr));
    // Reached only when the program could not be started. _exit leaves at once, without running
    // the exit handlers or flushing the buffers copied from the test process.
    _exit(127);
  }
  // The parent drops the ends the child uses. If it kept the writing end of the output pipe, a
  // read would not report the end when the driver dies.
  close(to_child[0]);
  close(from_child[1]);

  std::string pending;
  // Sends one command and waits for one whole reply line. Trouble comes back as plain text, which
  // fails the starts_with checks below and ends up in no endless wait.
  auto send_and_read = [&](const std::string& line) -> std::string {
    const std::string text = line + "\n";
    if (write(to_child[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      return "write failed";
    // A read may bring part of a line or more than one, so bytes are gathered until there is a
    // line break.
    while (pending.find('\n') == std::string::npos) {
      pollfd ready{from_child[0], POLLIN, 0};
      // The limit of 30000 ms turns a reply stuck in the driver's buffer into a failure instead of
      // a hang.
      if (poll(&ready, 1, 30000) <= 0)
        return "no reply within 30 s";
      char buffer[4096];
      const ssize_t got = read(from_child[0], buffer, sizeof buffer);
      // Zero means that the driver has closed its output, a negative number that the read failed.
      if (got <= 0)
        return "driver closed its output";
      pending.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t end = pending.find('\n');
    std::string reply = pending.substr(0, end);
    // Removes the line and its break, and keeps what follows for the next call.
    pending.erase(0, end + 1);
    return reply;
  };
  const std::string launch =
      R"({"cmd":"launch","data_dir":")" + (folder / "data").string() + R"("})";
  EXPECT_TRUE(send_and_read(launch).starts_with(R"({"ok":true)"));
  EXPECT_TRUE(send_and_read(R"({"cmd":"step","frames":3})").starts_with(R"({"ok":true,"frame":3)"));
  // Closing the pipe is the end of input that makes the driver finish. It has to come before
  // waitpid, or the driver would wait for a command while the test waits for the driver.
  close(to_child[1]);
  int status = 0;
  waitpid(child, &status, 0);
  close(from_child[0]);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace platform::headless::testing
