// What the driver does with lines a script can send that no game should have to survive: values
// nested past any use, objects of a hundred thousand members, time steps too short to count,
// frames of days, refused writes, folders spelt another way, a store that cannot be saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/json_driver.h"
#include "tests/engine/prefs/temp_folder.h"
#include "tests/platform/headless/test_game.h"

namespace platform::headless::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Builds balanced brackets, so depth is the one thing wrong with the value: Nested(2) is "[[]]".
std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

// A valid step command but for its width: Wide(2) gives cmd, m0 and m1, three members in all.
std::string Wide(int members) {
  std::string line = R"({"cmd":"step")";
  for (int i = 0; i < members; ++i)
    line += ",\"m" + std::to_string(i) + "\":" + std::to_string(i);
  return line + "}";
}

// Talks to a JsonDriver in this process, one line at a time, with no pipes or child program
// between.
class DriverLimits : public ::testing::Test {
 protected:
  json Send(const std::string& line) {
    const std::string reply = driver.Handle(line);
    // Parsing without exceptions turns a malformed reply into a failed check that prints the text.
    json parsed = json::parse(reply, nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << reply;
    return parsed;
  }
  // The reply's error, or "ok" when the command was taken.
  std::string Outcome(const std::string& line) {
    const json reply = Send(line);
    // A missing "ok" counts as a refusal, and a refusal without a reason gives a text that no test
    // expects.
    return reply.value("ok", false) ? "ok" : reply.value("error", "(no error)");
  }
  // The extra members are pasted in after data_dir, so they must start with a comma.
  std::string Launch(const std::string& members = "") {
    return Outcome(R"({"cmd":"launch","data_dir":")" + Folder() + "\"" + members + "}");
  }
  std::string Folder() const { return (folder / "data").string(); }

  // Declared before the driver, so the folder outlives it when the fixture is destroyed.
  engine::TempFolder folder;
  JsonDriver driver{TestGame()};
};

struct RefusedLine {
  const char* name;
  std::string line;
  // A part of the expected message, not the whole.
  const char* error;
};

class RefusedLines : public DriverLimits, public ::testing::WithParamInterface<RefusedLine> {};

// Three frames are stepped first so that there is a state to keep. After the refusal the frame
// number must still be 3 and a preference must still be readable.
TEST_P(RefusedLines, AreAnsweredWithAReasonAndChangeNothing) {
  ASSERT_EQ(Launch(), "ok");
  ASSERT_EQ(Outcome(R"({"cmd":"step","frames":3})"), "ok");
  EXPECT_THAT(Outcome(GetParam().line), HasSubstr(GetParam().error));
  // A step of zero frames reports the state without moving the game on.
  const json report = Send(R"({"cmd":"step","frames":0})");
  EXPECT_EQ(report.value("frame", -1), 3) << "the game goes on as it was";
  EXPECT_EQ(Outcome(R"({"cmd":"prefs_get","key":"a","type":"string"})"), "ok");
}

// The first four lines break limits on the JSON itself, 256 levels and 1024 members, whichever
// command they carry. The others are well formed and fail on a value: 1e300, for instance, fits a
// double but is beyond the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLines,
    ::testing::Values(
        RefusedLine{
            "DeepValue",
            R"({"cmd":"prefs_set","key":"a","type":"string","value":)" + Nested(30000) + "}",
            "the line is refused: nested deeper than 256 levels"},
        RefusedLine{
            "DeepSceneValue",
            R"({"cmd":"relaunch","scene_values":{"Menu":{"Runner.splits":)" + Nested(30000) + "}}}",
            "nested deeper than 256 levels"},
        RefusedLine{"DeepServiceState",
                    R"({"cmd":"service","service":"ads","set":{"fail":)" + Nested(10000) + "}}",
                    "nested deeper than 256 levels"},
        RefusedLine{"HundredThousandMembers", Wide(100000),
                    "the line is refused: an object has more than 1024 members"},
        RefusedLine{"TimeScaleOfAMillion", R"({"cmd":"set_time_scale","value":1e6})",
                    "member \"value\" must be from 0 to 100"},
        RefusedLine{"StepTooShortToCount", R"({"cmd":"set_frame_time","value":1e-30})",
                    "the frame time must be at least 0.0001 seconds"},
        RefusedLine{"RelaunchWithAValueOfTheWrongType",
                    R"({"cmd":"relaunch","scene_values":{"Menu":{"Runner.laps":"many"}}})",
                    "scene_values: Menu: Runner.laps"},
        RefusedLine{
            "OverLongKey",
            R"({"cmd":"prefs_set","type":"int","value":1,"key":")" + std::string(300, 'k') + "\"}",
            "Preferences: refused a key of 300 bytes, over the limit of 256"},
        RefusedLine{"FloatThatIsInfinite",
                    R"({"cmd":"prefs_set","key":"f","type":"float","value":1e300})",
                    "preference \"f\": not a finite float"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverLimits, LaunchRefusesStepsTooShortToCount) {
  // Both refusals come before a game exists, so the accepted launch below is a first launch. Its
  // 0.0001 is the smallest step allowed.
  EXPECT_THAT(Launch(R"(,"fixed_time":1e-30)"),
              HasSubstr("fixed_time must be at least 0.0001 seconds"));
  EXPECT_THAT(Launch(R"(,"frame_time":1e-300)"),
              HasSubstr("frame_time must be at least 0.0001 seconds"));
  ASSERT_EQ(Launch(R"(,"frame_time":0.0001,"fixed_time":0.0001)"), "ok");
  // 0.01 s at 0.0001 s a frame is 100 frames.
  EXPECT_EQ(Send(R"({"cmd":"advance","seconds":0.01})").value("frame", -1), 100);
  // A million seconds would be 10,000,000,000 frames, too many for an int, so the command is
  // refused before a frame runs and the count stays at 100.
  EXPECT_THAT(Outcome(R"({"cmd":"advance","seconds":1e6})"),
              HasSubstr("1e+06 s at a frame time of 0.0001 s is more than 2147483647 frames"));
  EXPECT_EQ(Send(R"({"cmd":"step","frames":0})").value("frame", -1), 100);
}

TEST_F(DriverLimits, AFrameOfDaysCountsAsTheWorldCountsIt) {
  ASSERT_EQ(Launch(R"(,"frame_time":2147483648)"), "ok");
  const json report = Send(R"({"cmd":"step","frames":2})");
  EXPECT_EQ(report.value("frame", -1), 2);
  // Two frames add up to two thirds of a second: a frame counts for at most a third of a second
  // here, however long it was said to last.
  EXPECT_NEAR(report.value("real_time", 0.0), 2.0 / 3.0, 1e-6);
}

TEST_F(DriverLimits, RefusedStoreWritesReadBackAsBefore) {
  ASSERT_EQ(Launch(), "ok");
  ASSERT_EQ(Outcome(R"({"cmd":"prefs_set","key":"f","type":"float","value":0.5})"), "ok");
  EXPECT_NE(Outcome(R"({"cmd":"prefs_set","key":"f","type":"float","value":-1e300})"), "ok");
  // The refused write must leave 0.5 in place, not an infinity or a default.
  EXPECT_EQ(Send(R"({"cmd":"prefs_get","key":"f","type":"float"})")["value"], 0.5);
}

TEST_F(DriverLimits, RelaunchTakesTheSameFolderSpeltAnotherWay) {
  ASSERT_EQ(Launch(), "ok");
  // A trailing slash, and then "/./", still name the same folder, so comparing the bare text would
  // be wrong.
  EXPECT_EQ(Outcome(R"({"cmd":"relaunch","data_dir":")" + Folder() + "/\"}"), "ok");
  EXPECT_EQ(Outcome(R"({"cmd":"relaunch","data_dir":")" + Folder() + "/./\"}"), "ok");
  // This sibling begins with the same characters as the real folder, so a match on the prefix
  // would wrongly accept it.
  EXPECT_THAT(Outcome(R"({"cmd":"relaunch","data_dir":")" + Folder() + "-other\"}"),
              HasSubstr("relaunch keeps the data folder"));
}

TEST_F(DriverLimits, AQuitThatCannotSaveSaysSo) {
  ASSERT_EQ(Launch(), "ok");
  ASSERT_EQ(Outcome(R"({"cmd":"prefs_set","key":"a","type":"int","value":1})"), "ok");
  // Something the store cannot replace takes the file's place while the game runs.
  std::filesystem::create_directories(folder / "data" / "preferences.txt" / "inside");
  // A file cannot be renamed over a directory, so the save fails at its last step and the reply
  // carries the reason.
  EXPECT_THAT(Outcome(R"({"cmd":"quit"})"),
              HasSubstr("quit without saving the preferences: cannot rename preferences.txt.new "
                        "to preferences.txt: Is a directory"));
  // The failed save does not keep the game alive: it has quit all the same.
  EXPECT_THAT(Outcome(R"({"cmd":"step"})"), HasSubstr("the game has quit"));
}

TEST(DriverInput, EndOfInputEndsTheDriverWhateverSitsInTheDataFolder) {
  engine::TempFolder folder;
  std::filesystem::create_directories(folder / "data");
  // A pipe where the store writes its new text would block a save for ever.
  ASSERT_EQ(::mkfifo((folder / "data" / "preferences.txt.new").c_str(), 0600), 0);
  // There is no quit command, so the game has to be ended and saved because the input runs out.
  std::istringstream in(R"({"cmd":"launch","data_dir":")" + (folder / "data").string() +
                        R"("})"
                        "\n"
                        R"({"cmd":"prefs_set","key":"a","type":"int","value":7})"
                        "\n");
  std::ostringstream out, log;
  EXPECT_EQ(RunJsonDriver(TestGame(), in, out, log), 0);
  EXPECT_THAT(out.str(), HasSubstr(R"("ok":true)"));
  std::string saved;
  // The first line of the saved file is enough to show that the save went through in spite of the
  // pipe.
  std::getline(std::ifstream(folder / "data" / "preferences.txt"), saved);
  EXPECT_EQ(saved, "starbore-preferences 1");
}

}  // namespace
}  // namespace platform::headless::testing
