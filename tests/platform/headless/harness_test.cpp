/*
 * Runs a small test game inside a headless harness and checks what can be read back: log lines,
 * journal events, poses, fields, preferences, screen, UI, sound and service calls. A typical test
 * launches the game, acts on it through the harness, steps some frames and then reads the result,
 * because much of the input only shows at the next frame. Much of the proof lies in the lines the
 * game logs: the harness keeps them in a journal, and tests search it, often only from an event
 * count noted earlier. Harness calls that can fail give a result that tests as a bool and carries
 * an error text, so refusals are checked by a fragment of that text.
 */
#include "platform/headless/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "platform/headless/fake_clients.h"
#include "tests/platform/headless/test_game.h"
#include "tests/support/allocation_counter.h"

namespace platform::headless::testing {
namespace {

using engine::JournalEvent;
using engine::Value;

// Googletest builds a new fixture for every test, so each one begins with a harness that has
// launched nothing and has an empty journal.
class HarnessTest : public ::testing::Test {
 protected:
  // Log lines recorded from event `since` on.
  std::vector<std::string> Logs(std::size_t since = 0) const {
    std::vector<std::string> lines;
    // The journal mixes log lines with scene, preference, link and service events, so a position
    // in the returned list is not an event index. Take `since` from event_count(), not from the
    // size of this list.
    for (const JournalEvent& e : harness.Events(since)) {
      if (e.kind == JournalEvent::Kind::kLog)
        lines.push_back(e.text);
    }
    return lines;
  }
  // Compares whole lines, so the expected text must hold every part the game prints. "player awake
  // laps=9 speed=4" would not match a line that ends in " target=Coin".
  bool Logged(const std::string& line, std::size_t since = 0) const {
    const auto lines = Logs(since);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Keeps the order of the input, which lets tests check the search order as well as the paths.
  // Each pointer is dereferenced, so none may be null.
  std::vector<std::string> Paths(const std::vector<engine::Object*>& objects) const {
    std::vector<std::string> paths;
    for (const engine::Object* o : objects)
      paths.push_back(harness.PathOf(*o));
    return paths;
  }

  Harness harness{TestGame()};
  // An object path and a class name. Tests leave the path empty to reach a static member of the
  // class, as in {"", "Runner"}.
  const Member player{"Player", "Runner"};
};

// At launch an active object has its awake step but not its start step, which waits for the first
// frame. The missing start line before Step() is therefore as much a part of the check as the
// awake line.
TEST_F(HarnessTest, LaunchCreatesTheFirstSceneWithoutSteppingAFrame) {
  ASSERT_TRUE(harness.Launch()) << "launch refused";
  EXPECT_EQ(harness.Report().frame, 0);
  EXPECT_EQ(harness.Report().scene, "Menu");
  EXPECT_TRUE(Logged("player awake laps=1 speed=1.5"));
  EXPECT_FALSE(Logged("player start laps=1 speed=1.5"));
  // The inactive panel's runner is built but not awake.
  EXPECT_EQ(*harness.Get({"", "Runner"}, "created"), Value(1));

  harness.Step();
  EXPECT_TRUE(Logged("player start laps=1 speed=1.5"));
  // One frame was stepped above and two are stepped here, so the count is 3 and the time 3/60 s.
  const FrameReport report = harness.Step(2);
  EXPECT_EQ(report.frame, 3);
  EXPECT_DOUBLE_EQ(report.time, 3.0 / 60.0);
  EXPECT_EQ(*harness.Get(player, "frames"), Value(3));

  // Advance counts real seconds: 1.0 s is 60 frames whatever the time scale, so the frame goes
  // from 3 to 63. Game time grows by only 0.5 s, while real time reaches 63/60 s.
  harness.SetTimeScale(0.5f);
  EXPECT_EQ(harness.Advance(1.0).frame, 63);
  EXPECT_NEAR(harness.Report().time, 3.0 / 60.0 + 0.5, 1e-9);
  EXPECT_NEAR(harness.Report().real_time, 63.0 / 60.0, 1e-9);
}

TEST_F(HarnessTest, TemporaryDataFolderGoesWithTheHarness) {
  std::filesystem::path folder;
  {
    // The inner block ends this harness's life before the last check, since it is the destructor
    // that must remove the folder.
    Harness scoped(TestGame());
    ASSERT_TRUE(scoped.Launch());
    folder = scoped.data_dir();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(scoped.prefs_path(), folder / "preferences.txt");
  }
  EXPECT_FALSE(std::filesystem::exists(folder));

  LaunchOptions options;
  options.data_dir = (std::filesystem::temp_directory_path() / "starbore-harness-given").string();
  // Cleared first, because a folder left by an earlier broken run would let the check below pass
  // even if the harness had made nothing.
  std::filesystem::remove_all(options.data_dir);
  {
    Harness scoped(TestGame());
    ASSERT_TRUE(scoped.Launch(options));
  }
  EXPECT_TRUE(std::filesystem::is_directory(options.data_dir)) << "a given folder is kept";
  std::filesystem::remove_all(options.data_dir);
}

TEST_F(HarnessTest, PathsNameObjectsFromTheRootAndAreNeverReused) {
  ASSERT_TRUE(harness.Launch());
  // The scene has two objects named Coin. The first keeps the bare name; the form of the second
  // path is left open, and only its being different and leading back to the same object is
  // checked.
  const auto coins = Paths(harness.FindByName("Coin"));
  ASSERT_EQ(coins.size(), 2u);
  EXPECT_EQ(coins[0], "Coin");
  EXPECT_NE(coins[1], "Coin");
  for (const std::string& path : coins)
    EXPECT_EQ(harness.PathOf(*harness.Find(path)), path);

  // Active objects first, then inactive ones, though the inactive one comes first in the tree.
  EXPECT_EQ(Paths(harness.FindByName("Title")),
            (std::vector<std::string>{"Title", "Canvas/Panel/Title"}));
  EXPECT_TRUE(harness.Find("Title")->IsActiveInHierarchy());
  EXPECT_FALSE(harness.Find("Canvas/Panel/Title")->IsActiveInHierarchy());
  EXPECT_EQ(Paths(*harness.Children("Canvas")), std::vector<std::string>{"Canvas/Panel"});
  EXPECT_EQ(Paths(*harness.FindByKind("Runner")),
            (std::vector<std::string>{"Player", "Canvas/Panel/Title"}));
  EXPECT_FALSE(harness.FindByKind("Nobody"));
  EXPECT_EQ(harness.Find("Canvas/Nobody"), nullptr);

  // The first Player still stands at the root, so this copy needs another path. Under Canvas no
  // child has the name yet, so the second copy gets plain "Canvas/Player".
  const std::string first = harness.PathOf(*harness.Copy("Player").value());
  const std::string second = harness.PathOf(*harness.Copy("Player", "Canvas").value());
  EXPECT_NE(first, "Player");
  EXPECT_EQ(second, "Canvas/Player");
  EXPECT_EQ(harness.Node(first)->copied_from, std::optional<std::string>("Player"));
  EXPECT_FALSE(harness.Copy("Canvas", "Canvas/Panel")) << "a copy into itself is refused";

  ASSERT_TRUE(harness.Destroy(first));
  EXPECT_EQ(harness.Find(first), nullptr) << "gone for tests at once";
  // The step carries the run past the frame of the removal, and even then the next copy must not
  // be given the freed path.
  harness.Step();
  const std::string third = harness.PathOf(*harness.Copy("Player").value());
  EXPECT_NE(third, first);
  EXPECT_NE(third, "Player");

  // A removed object's bare name is not taken back by a later one, child or root.
  ASSERT_TRUE(harness.Destroy(second));
  ASSERT_TRUE(harness.Destroy("Player"));
  harness.Step();
  // The copies are made from `third` because the first Player is gone by now. Both would get a
  // freed bare name, "Canvas/Player" or "Player", if names were handed out again.
  EXPECT_NE(harness.PathOf(*harness.Copy(third, "Canvas").value()), second);
  const std::string root = harness.PathOf(*harness.Copy(third).value());
  EXPECT_NE(root, "Player");
  EXPECT_NE(harness.Find(root), nullptr);
}

TEST_F(HarnessTest, NodeReportsWorldAndLocalPoses) {
  ASSERT_TRUE(harness.Launch());
  engine::Object& canvas = *harness.Find("Canvas");
  // Canvas stands at (1, 2, 3) with a yaw of 90, and the panel is moved to (1, 2, 5) in world
  // space, an offset of +2 along z. That yaw turns local -x into world +z, so the local x must be
  // -2.
  canvas.node().SetLocalPosition({1, 2, 3});
  canvas.node().SetLocalEuler({0, 90, 0});
  ASSERT_TRUE(harness.Move("Canvas/Panel", {1, 2, 5}));
  const NodeInfo panel = *harness.Node("Canvas/Panel");
  EXPECT_NEAR(panel.position.z, 5, 1e-5);
  EXPECT_NEAR(panel.local_position.x, -2, 1e-5) << "yaw 90 turns +z into +x";
  // The move changes position only: the world yaw of 90 is the parent's, and the panel's own local
  // yaw stays 0.
  EXPECT_NEAR(panel.euler.y, 90, 1e-3);
  EXPECT_NEAR(panel.local_euler.y, 0, 1e-3);
  EXPECT_EQ(panel.parent, std::optional<std::string>("Canvas"));
  EXPECT_EQ(harness.Node("Canvas")->parent, std::nullopt);
  EXPECT_FALSE(harness.Node("Nobody"));
}

TEST_F(HarnessTest, FieldsAndMethodsByName) {
  ASSERT_TRUE(harness.Launch());
  ASSERT_TRUE(harness.Set(player, "speed", 3));
  EXPECT_EQ(*harness.Get(player, "speed"), Value(3.0)) << "a float field set from an int";
  ASSERT_TRUE(harness.Set(player, "heading", engine::Vec3{0, 0, 1}));
  ASSERT_TRUE(harness.Set(player, "target", engine::ObjectValue{harness.Find("Coin")}));
  EXPECT_EQ(*harness.Get(player, "target"), Value(engine::ObjectValue{harness.Find("Coin")}));
  EXPECT_EQ(*harness.FieldType(player, "splits"), "list of int");
  EXPECT_EQ(*harness.Get({"Player", "Behaviour"}, "enabled"), Value(true))
      << "a base class names the component too";
  EXPECT_EQ(*harness.Call(player, "Add", {2, 3}), Value(5));
  // An empty path calls a static method, with no object involved: 21 doubled is 42.
  EXPECT_EQ(*harness.Call({"", "Runner"}, "Twice", {21}), Value(42));
  // A method that returns nothing gives a null Value, which still counts as a success. The speed
  // was set to 3 above, so the boost of 0.5 makes the 3.5 read next.
  EXPECT_EQ(*harness.Call(player, "Boost", {0.5}), Value());
  EXPECT_EQ(*harness.Call(player, "Speed"), Value(3.5f));
  // Setting a static by name must reach the C++ variable itself, which is why the next line reads
  // it directly.
  ASSERT_TRUE(harness.Set({"", "Runner"}, "created", 5));
  EXPECT_EQ(Runner::created, 5);

  // One refused access for each row, with a fragment of the message it must give. The rows cover
  // wrong types, an unknown field, object or class, an object without the component, and an
  // instance field asked for without an object.
  struct Refused {
    Member member;
    const char* name;
    Value value;  // set when not null, else get
    const char* error;
  };
  const Refused refused[] = {
      {player, "laps", Value(2.5), "Runner.laps: expected an integer"},
      {player, "label", Value(7), "expected a string"},
      {player, "nope", Value(1), "Runner has no field \"nope\""},
      {{"Nobody", "Runner"}, "laps", Value(1), "no object \"Nobody\""},
      {{"Coin", "Runner"}, "laps", Value(1), "\"Coin\" has no Runner"},
      {{"", "Runner"}, "laps", Value(), "Runner.laps is not static"},
      {{"", "Nobody"}, "laps", Value(), "no class \"Nobody\""},
  };
  for (const Refused& r : refused) {
    // The value chooses the call, so a row cannot test setting a field to null: it would run Get
    // instead.
    const std::string error = r.value.IsNull() ? harness.Get(r.member, r.name).error()
                                               : harness.Set(r.member, r.name, r.value).error();
    EXPECT_NE(error.find(r.error), std::string::npos) << r.name << ": " << error;
  }
  EXPECT_EQ(*harness.Get(player, "laps"), Value(1)) << "refused sets change nothing";

  EXPECT_NE(harness.Call(player, "Add", {2}).error().find("takes 2 arguments"), std::string::npos);
  // Arguments are counted from 1 in the message, so the string given for the second number is
  // "argument 2".
  EXPECT_NE(harness.Call(player, "Add", {2, "x"}).error().find("argument 2"), std::string::npos);
  EXPECT_NE(harness.Call(player, "Nope").error().find("no method \"Nope\""), std::string::npos);
  EXPECT_NE(harness.Call({"", "Runner"}, "Speed").error().find("not static"), std::string::npos);
}

TEST_F(HarnessTest, SpawnSetsFieldsBeforeTheCreationStep) {
  ASSERT_TRUE(harness.Launch());
  // The third entry, the object's name, is left empty, so the object is named after its class and
  // its path becomes "Canvas/Runner".
  SpawnRequest spawn{"Runner", "Canvas", "", {{"label", "spawned"}, {"laps", 7}}};
  spawn.fields.emplace_back("target", engine::ObjectValue{harness.Find("Player")});
  engine::Object* spawned = harness.Spawn(spawn).value();
  EXPECT_EQ(harness.PathOf(*spawned), "Canvas/Runner");
  // The awake step runs inside Spawn, before any frame, and already sees the given label, laps and
  // target. The speed was not given and shows the default of 1.5.
  EXPECT_TRUE(Logged("spawned awake laps=7 speed=1.5 target=Player"));
  EXPECT_FALSE(Logged("spawned start laps=7 speed=1.5 target=Player"));
  ASSERT_TRUE(harness.Set({"Canvas/Runner", "Runner"}, "laps", 8));
  harness.Step();
  EXPECT_TRUE(Logged("spawned start laps=8 speed=1.5 target=Player"))
      << "a value set before the start step is what it sees";

  // Both counts are taken before the refused requests, so that a half-built object or a stray
  // awake line would show up as a difference.
  const std::size_t runners = harness.FindByKind("Runner")->size();
  const std::size_t events = harness.event_count();
  // In order: a fraction for an integer, an unknown field, a static field, an unknown parent and
  // an unknown class. The first row puts a valid label before the bad value, so being partly right
  // must not leave an object behind.
  const SpawnRequest bad[] = {
      {"Runner", "", "bad", {{"label", "bad"}, {"laps", 2.5}}},
      {"Runner", "", "bad", {{"nope", 1}}},
      {"Runner", "", "bad", {{"created", 1}}},
      {"Runner", "Nobody", "bad", {}},
      {"Nobody", "", "bad", {}},
  };
  for (const SpawnRequest& request : bad)
    EXPECT_FALSE(harness.Spawn(request)) << request.class_name;
  EXPECT_EQ(harness.FindByKind("Runner")->size(), runners);
  EXPECT_EQ(harness.event_count(), events) << "no creation step ran";
}

TEST_F(HarnessTest, SceneValuesReachEveryLoadOfTheirSceneBeforeCreation) {
  LaunchOptions options;
  // Values are grouped by scene. A key "Class.field" applies to every object with that class,
  // while "path|Class.field" applies to the one object at that path.
  options.scene_values["Menu"]["Runner.speed"] = 4;
  options.scene_values["Menu"]["Player|Runner.laps"] = 9;
  options.scene_values["Menu"]["Runner.laps"] = 5;
  // An object reference is written as a JSON object with the key "object" and the path of its
  // target.
  options.scene_values["Menu"]["Player|Runner.target"] = {{"object", "Coin"}};
  options.scene_values["Game"]["Player|Runner.label"] = "tuned";
  options.scene_values["Game"]["Runner.heading"] = {0, 1, 0};
  ASSERT_TRUE(harness.Launch(options));
  // The player's laps are 9 although the class-wide 5 is added later, so the more exact key
  // decides and not the order. Speed has no path value, so the class-wide 4 applies to it.
  EXPECT_TRUE(Logged("player awake laps=9 speed=4 target=Coin")) << "the path value wins";
  EXPECT_EQ(*harness.Get({"Canvas/Panel/Title", "Runner"}, "laps"), Value(5));

  ASSERT_TRUE(harness.LoadScene("Game"));
  harness.Step();
  EXPECT_EQ(harness.Report().scene, "Game");
  // Only the Game entries apply in this scene: the label is "tuned", while laps and speed are the
  // scene's own and not the 9 and 4 given for Menu.
  EXPECT_TRUE(Logged("tuned awake laps=2 speed=1.5"));
  EXPECT_EQ(*harness.Get(player, "heading"), Value(engine::Vec3{0, 1, 0}));

  // The launch has already logged the very same awake line, so the search must begin here to prove
  // that the second load applied the values again.
  const std::size_t since = harness.event_count();
  ASSERT_TRUE(harness.LoadScene("Menu"));
  harness.Step();
  EXPECT_TRUE(Logged("player awake laps=9 speed=4 target=Coin", since));
}

TEST_F(HarnessTest, BadSceneValuesRefuseTheLaunch) {
  // In order: a fraction for an integer, an unknown field, an unknown class, a key with no field,
  // an empty path before the bar, two numbers for a vector of three, and a bool for a string.
  const std::pair<const char*, Json> bad[] = {
      {"Runner.laps", 2.5},
      {"Runner.nope", 1},
      {"Nobody.laps", 1},
      {"Runner", 1},
      {"|Runner.laps", 1},
      {"Runner.heading", Json{1, 2}},
      {"Player|Runner.label", true},
  };
  for (const auto& [key, value] : bad) {
    // Fresh options for each row, so that every refusal is caused by that row alone and not by a
    // bad value left from the one before.
    LaunchOptions options;
    options.scene_values["Menu"][key] = value;
    EXPECT_FALSE(harness.Launch(options)) << key;
  }
  LaunchOptions unknown_scene;
  unknown_scene.scene_values["Nowhere"]["Runner.laps"] = 1;
  EXPECT_FALSE(harness.Launch(unknown_scene));

  // A path that names nothing is only known when the scene loads: it is logged.
  LaunchOptions missing;
  missing.scene_values["Menu"]["Ghost|Runner.laps"] = 1;
  ASSERT_TRUE(harness.Launch(missing));
  EXPECT_TRUE(Logged("Scene values: Menu: Ghost|Runner.laps: no object \"Ghost\""));
}

TEST_F(HarnessTest, PreferencesLastAcrossRelaunchAndEveryWriteIsRecorded) {
  ASSERT_TRUE(harness.Launch());
  ASSERT_TRUE(harness.SetPref("coins", PrefType::kInt, 5)) << "allowed before the first step";
  // A refused write must leave no trace in the journal either: the list of writes below holds
  // "coins:int" just once.
  EXPECT_FALSE(harness.SetPref("coins", PrefType::kInt, 2.5));
  ASSERT_TRUE(harness.SetPref("volume", PrefType::kFloat, 0.25));
  ASSERT_TRUE(harness.Call(player, "SaveLaps"));
  // Marks the end of the first run's events. A relaunch adds to the same journal, so what follows
  // this index is the quit and the new start.
  const std::size_t before = harness.event_count();

  ASSERT_TRUE(harness.Relaunch());
  EXPECT_EQ(harness.GetPref("coins", PrefType::kInt), Value(5));
  EXPECT_EQ(harness.GetPref("laps", PrefType::kInt), Value(1));
  EXPECT_EQ(harness.GetPref("volume", PrefType::kFloat), Value(0.25f));
  // Reading a key that was never written is no error: it gives an empty string here, and 0 for the
  // integer read after the new launch.
  EXPECT_EQ(harness.GetPref("absent", PrefType::kString), Value(""));

  std::vector<std::string> writes;
  for (const JournalEvent& e : harness.Events()) {
    if (e.kind == JournalEvent::Kind::kPref)
      writes.push_back(e.text + ":" + e.detail);
  }
  // The event's text is the key and its detail the type. "laps:int" was written by the game
  // itself, through SaveLaps, and is recorded just like the writes made by the harness.
  EXPECT_EQ(writes, (std::vector<std::string>{"coins:int", "volume:float", "laps:int"}));
  // The quit's pause, then the new launch's scene and creation steps, after the earlier events.
  const auto after = harness.Events(before);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].text, "player pause laps=1 speed=1.5");
  EXPECT_EQ(after[1].kind, JournalEvent::Kind::kScene);
  EXPECT_EQ(after[2].text, "player awake laps=1 speed=1.5");

  ASSERT_TRUE(harness.Launch());
  EXPECT_EQ(harness.GetPref("coins", PrefType::kInt), Value(0)) << "a launch starts afresh";
  // Unlike a relaunch, a launch also empties the journal, so its first event is the loading of the
  // Menu scene.
  EXPECT_EQ(harness.Events().front().text, "Menu");
}

TEST_F(HarnessTest, EventsKeepTheirOrderAcrossScenesAndRelaunch) {
  ASSERT_TRUE(harness.Launch());
  harness.Step();
  ASSERT_TRUE(harness.Call(player, "Visit", {"https://example.org/starbore"}));
  // The call itself succeeds; it is the link that is turned down. That shows as a log line
  // beginning with "Application:" and not as a link event.
  ASSERT_TRUE(harness.Call(player, "Visit", {"file:///etc/passwd"}));
  // Asked for after frame 1, the scene change happens in frame 2, hence "scene Game @2" below. The
  // relaunch then counts frames from 0 again.
  ASSERT_TRUE(harness.Call(player, "GoTo", {"Game"}));
  harness.Step();
  ASSERT_TRUE(harness.Relaunch());

  std::vector<std::string> seen;
  for (const JournalEvent& e : harness.Events()) {
    switch (e.kind) {
      case JournalEvent::Kind::kScene:
        seen.push_back("scene " + e.text + " @" + std::to_string(e.frame));
        break;
      case JournalEvent::Kind::kLink:
        seen.push_back("link " + e.text);
        break;
      case JournalEvent::Kind::kLog:
        // The game's own lines are log events too, so only those with this prefix are taken for a
        // refused link.
        if (e.text.starts_with("Application:"))
          seen.push_back("refused");
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"scene Menu @0", "link https://example.org/starbore",
                                            "refused", "scene Game @2", "scene Menu @0"}));
}

TEST_F(HarnessTest, WithTheRecordOffNothingIsKeptButTheGameRunsTheSame) {
  // Goes through the actions that would each leave an event, a preference write, a link and a
  // scene change, and checks that they still take effect while the journal stays empty.
  LaunchOptions options;
  options.record_events = false;
  ASSERT_TRUE(harness.Launch(options));
  std::vector<std::string> heard;
  harness.SetLogListener([&heard](std::string_view line) { heard.emplace_back(line); });
  harness.Step();
  ASSERT_TRUE(harness.SetPref("coins", PrefType::kInt, 5));
  ASSERT_TRUE(harness.Call(player, "Visit", {"https://example.org/starbore"}));
  ASSERT_TRUE(harness.Call(player, "GoTo", {"Game"}));
  harness.Step(2);
  EXPECT_EQ(harness.Report().scene, "Game");
  EXPECT_EQ(harness.GetPref("coins", PrefType::kInt), Value(5));
  EXPECT_FALSE(heard.empty()) << "log lines still reach the listener";
  // The relaunch keeps the launch's choice.
  ASSERT_TRUE(harness.Relaunch());
  harness.Step();
  EXPECT_EQ(harness.event_count(), 0u);
  EXPECT_TRUE(harness.Events().empty());
  harness.SetLogListener({});  // `heard` goes before the harness quits
}

TEST_F(HarnessTest, ProbesMeetTriggerVolumes) {
  LaunchOptions options;
  // Makes the physics step as long as a frame of 1/60 s, so that each Step() brings the one
  // physics step the enter and exit checks wait for.
  options.fixed_seconds = 1.0f / 60.0f;
  ASSERT_TRUE(harness.Launch(options));
  ASSERT_TRUE(harness.LoadScene("Game"));
  harness.Step();
  const std::string probe = harness.PathOf(*harness.Probe("Player", {0, 0, 0}, 0.5f).value());
  ASSERT_NE(harness.FindComponent<engine::Rigidbody>(probe), nullptr);
  harness.Step();
  const std::size_t since = harness.event_count();
  // The gate is centred at z = 10 and is 1 deep, so it spans 9.5 to 10.5. At 9.8 the probe is
  // inside it, and at 20 it is well clear.
  ASSERT_TRUE(harness.Move(probe, {0, 0, 9.8f}));
  harness.Step();
  EXPECT_EQ(Logs(since), std::vector<std::string>{"gate enter Player"});
  ASSERT_TRUE(harness.Move(probe, {0, 0, 20}));
  harness.Step();
  EXPECT_EQ(Logs(since), (std::vector<std::string>{"gate enter Player", "gate exit Player"}));
  // Moving in and out counts as one entry, so leaving must not raise the counter.
  EXPECT_EQ(*harness.Get({"Gate", "Gate"}, "entered"), Value(1));

  const auto colliders = *harness.Triggers("Gate");
  ASSERT_EQ(colliders.size(), 1u);
  EXPECT_EQ(colliders[0].shape, engine::Collider::Shape::kBox);
  EXPECT_EQ(colliders[0].center, (engine::Vec3{0, 0, 10}));
  EXPECT_EQ(colliders[0].size, (engine::Vec3{4, 4, 1}));
  EXPECT_TRUE(colliders[0].is_trigger);
  EXPECT_EQ(harness.Triggers(probe)->at(0).tag, "Player");
  // A probe of size zero is refused.
  EXPECT_FALSE(harness.Probe("Player", {}, 0));
}

TEST_F(HarnessTest, LocalClockAdvancesWithUnscaledTimeAndGoesOnAfterRelaunch) {
  LaunchOptions options;
  options.now = engine::DateTime{2025, 12, 31, 23, 59, 0};
  ASSERT_TRUE(harness.Launch(options));
  // A time scale of 0 stops game time but not the local clock. The 90 s still pass, taking
  // 23:59:00 on 31 December to 00:00:30 in the new year.
  harness.SetTimeScale(0);
  harness.Advance(90);
  EXPECT_EQ(harness.world().Now(), (engine::DateTime{2026, 1, 1, 0, 0, 30}));
  ASSERT_TRUE(harness.SetClock({2025, 6, 1, 8, 0, 0}));
  harness.Advance(1);
  EXPECT_EQ(harness.world().Now(), (engine::DateTime{2025, 6, 1, 8, 0, 1}));
  ASSERT_TRUE(harness.Relaunch());
  // The relaunch goes on from the time reached, 8:00:01, and does not return to the `now` in the
  // launch options.
  EXPECT_EQ(harness.world().Now(), (engine::DateTime{2025, 6, 1, 8, 0, 1}));
}

TEST_F(HarnessTest, ASteppedClockMovesOnAtEveryReadAndNotWithFrames) {
  LaunchOptions options;
  options.now = engine::DateTime{2025, 12, 31, 23, 0, 0};
  // Each read by the game returns the current time and then moves the clock on by 1800 s. Two
  // reads therefore give 23:00 and 23:30, and leave midnight to be seen by harness.Now(), which
  // does not move it.
  options.clock_step = 1800;
  ASSERT_TRUE(harness.Launch(options));
  harness.Advance(90);
  engine::World& world = harness.world();
  EXPECT_EQ(world.Now(), (engine::DateTime{2025, 12, 31, 23, 0, 0})) << "frames move nothing";
  EXPECT_EQ(world.Now(), (engine::DateTime{2025, 12, 31, 23, 30, 0}));
  EXPECT_EQ(harness.Now(), (engine::DateTime{2026, 1, 1, 0, 0, 0}));
  EXPECT_EQ(harness.Now(), (engine::DateTime{2026, 1, 1, 0, 0, 0})) << "the harness only peeks";
  EXPECT_EQ(world.Now(), (engine::DateTime{2026, 1, 1, 0, 0, 0}));

  // The last read gave 00:00 and moved the clock on to 00:30, which is what the relaunched game
  // must see first.
  ASSERT_TRUE(harness.Relaunch());
  EXPECT_EQ(harness.world().Now(), (engine::DateTime{2026, 1, 1, 0, 30, 0}))
      << "a relaunch goes on stepping from where it was";

  // The fraction is kept between reads though the result shows whole seconds: the three reads fall
  // at 0, 0.5 and 1.0 s and show 0, 0 and 1.
  ASSERT_TRUE(harness.SetClock({2025, 6, 1, 8, 0, 0}, 0.5));
  EXPECT_EQ(harness.world().Now(), (engine::DateTime{2025, 6, 1, 8, 0, 0}));
  EXPECT_EQ(harness.world().Now(), (engine::DateTime{2025, 6, 1, 8, 0, 0}));
  EXPECT_EQ(harness.world().Now(), (engine::DateTime{2025, 6, 1, 8, 0, 1})) << "halves add up";
  // The clock now stands at 8:00:01.5. A negative step and one of 400 days are both refused, and
  // the next read still shows second 1, so neither call set the time back to 8:00:00.
  EXPECT_FALSE(harness.SetClock({2025, 6, 1, 8, 0, 0}, -1));
  EXPECT_FALSE(harness.SetClock({2025, 6, 1, 8, 0, 0}, 400.0 * 24 * 3600));
  EXPECT_EQ(harness.world().Now(), (engine::DateTime{2025, 6, 1, 8, 0, 1}))
      << "a refused step changes nothing";

  // Without a step the clock follows elapsed time again: 2 s of frames move it by 2 s, and two
  // reads in a row give the same time.
  ASSERT_TRUE(harness.SetClock({2025, 6, 1, 8, 0, 0}));
  harness.Advance(2);
  EXPECT_EQ(harness.world().Now(), (engine::DateTime{2025, 6, 1, 8, 0, 2})) << "time again";
  EXPECT_EQ(harness.world().Now(), (engine::DateTime{2025, 6, 1, 8, 0, 2}));

  // NaN needs its own check, because every ordered comparison with it is false and a plain test
  // for "less than zero" would let it pass.
  options.clock_step = std::nan("");
  EXPECT_FALSE(harness.Launch(options));
}

TEST_F(HarnessTest, ScreenAndDeviceAreWhatTheLaunchSays) {
  LaunchOptions options;
  options.screen = {720, 1280};
  options.resolutions = {{720, 1280}, {1080, 1920}};
  options.platform = engine::RuntimePlatform::kWeb;
  options.system_language = "Russian";
  options.resources["Localization/LocalizationUI"] = "menu=Меню";
  ASSERT_TRUE(harness.Launch(options));
  engine::World& world = harness.world();
  EXPECT_EQ(world.screen().width(), 720);
  EXPECT_EQ(world.screen().resolutions().size(), 2u);
  EXPECT_EQ(world.application().platform(), engine::RuntimePlatform::kWeb);
  EXPECT_EQ(world.application().system_language(), "Russian");
  EXPECT_EQ(world.resources().LoadText("Localization/LocalizationUI"), "menu=Меню");

  // A height of 0 is accepted as a screen size, and the game goes on seeing 1280 until a frame has
  // been stepped.
  harness.SetScreen({720, 0});
  EXPECT_EQ(world.screen().height(), 1280) << "the platform reports it from the next frame";
  harness.Step();
  EXPECT_EQ(world.screen().height(), 0);

  // Here the request comes from the game's side. It also takes a step to show, and its last
  // argument turns full screen off.
  world.screen().SetResolution(1080, 1920, false);
  harness.Step();
  EXPECT_EQ(world.screen().width(), 1080) << "the platform honours the game's request";
  EXPECT_FALSE(world.screen().full_screen());
}

TEST_F(HarnessTest, InputIsSeenAtTheNextFrame) {
  ASSERT_TRUE(harness.Launch());
  // Both inputs only wait here, so the game still sees no pointer held until the step below.
  harness.Pointer(PointerAction::kDown, {100, 200});
  harness.Touch(1, engine::TouchPhase::kBegan, {5, 6});
  EXPECT_FALSE(harness.world().input().pointer_held());
  harness.Step();
  const engine::Input& input = harness.world().input();
  EXPECT_TRUE(input.pointer_went_down());
  EXPECT_EQ(input.pointer_position(), (engine::Vec2{100, 200}));
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touch(0).finger_id, 1);
  // No new pointer action is sent before this frame, so the pointer has to stay held on the
  // strength of the earlier press.
  harness.Step();
  EXPECT_TRUE(input.pointer_held()) << "held until up";
}

TEST_F(HarnessTest, QuitPausesWritesOutAndOnlyRelaunchGoesOn) {
  ASSERT_TRUE(harness.Launch());
  harness.Step(5);
  ASSERT_TRUE(harness.Quit());
  EXPECT_FALSE(harness.running());
  EXPECT_TRUE(harness.has_quit());
  EXPECT_TRUE(Logged("player pause laps=1 speed=1.5"));
  EXPECT_EQ(harness.Report().frame, 5) << "the last frame stays readable";
  // After a quit the report can still be read, but stepping is a misuse of the harness and throws
  // instead of returning an error.
  EXPECT_THROW(harness.Step(), std::logic_error);
  ASSERT_TRUE(harness.Relaunch());
  EXPECT_EQ(harness.Report().frame, 0);

  // The game's own quit ends the run at the end of that frame.
  ASSERT_TRUE(harness.Call(player, "Leave"));
  // Ten frames are asked for and only one runs, so a caller must look at the report's quit flag
  // and not count on the number it passed.
  const FrameReport report = harness.Step(10);
  EXPECT_TRUE(report.quit);
  EXPECT_EQ(report.frame, 1);
  EXPECT_FALSE(harness.running());
}

TEST_F(HarnessTest, RelaunchKeepsTheDataFolder) {
  EXPECT_FALSE(harness.Relaunch()) << "nothing launched yet";
  ASSERT_TRUE(harness.Launch());
  // Takes a copy of the options in use and changes that, so the running game is not touched until
  // Relaunch accepts the copy.
  LaunchOptions other = harness.options();
  other.data_dir = "/tmp/somewhere-else";
  EXPECT_FALSE(harness.Relaunch(other));
  EXPECT_TRUE(harness.running()) << "a refused relaunch leaves the game running";
  // An empty folder asks for no other place, so the relaunch is accepted and the new seed takes
  // effect.
  other.data_dir.clear();
  other.seed = 9;
  ASSERT_TRUE(harness.Relaunch(other));
  EXPECT_EQ(harness.options().seed, 9u);
}

TEST_F(HarnessTest, LabelsAndImagesReadAsDrawn) {
  ASSERT_TRUE(harness.Launch());
  const TextInfo score = *harness.Text("Hud/Score");
  const engine::Color yellow{1, 1, 0, 1};
  // The raw text keeps its markup and the plain text drops it. The tag covers only "lvl:", which
  // gives one run at size 44 and a second at 30, with the line break belonging to the second.
  EXPECT_EQ(score.raw, "<size=44>lvl:</size>\n1/60");
  EXPECT_EQ(score.plain, "lvl:\n1/60");
  EXPECT_EQ(score.color, yellow);
  EXPECT_EQ(score.runs,
            (std::vector<engine::TextRun>{{"lvl:", 44, yellow}, {"\n1/60", 30, yellow}}))
      << "untagged text takes the label's own size";
  ASSERT_TRUE(harness.Set({"Hud/Score", "Label"}, "rich_text", false));
  EXPECT_EQ(harness.Text("Hud/Score")->plain, score.raw) << "tags are drawn as written";
  // With rich text off there are no tags to split at, so the whole raw string is a single run.
  EXPECT_EQ(harness.Text("Hud/Score")->runs.size(), 1u);

  const ImageInfo badge = *harness.Image("Hud/Badge");
  EXPECT_EQ(badge.fill, 0.25f);
  EXPECT_EQ(badge.sprite, std::optional<std::string>("Star"));
  EXPECT_NE(harness.Text("Player").error().find("has no Label"), std::string::npos);
  EXPECT_NE(harness.Image("Nobody").error().find("no object"), std::string::npos);
}

TEST_F(HarnessTest, RenderersShowWhetherTheyAreDrawnAndReachTheirMaterial) {
  ASSERT_TRUE(harness.Launch());
  // The material is given by name, but no mesh is given, and this is why the renderer reports that
  // it is not drawn.
  SpawnRequest spawn{"MeshRenderer", "", "Tube", {{"material", "Glass"}}};
  const std::string tube = harness.PathOf(*harness.Spawn(spawn).value());
  const Member renderer{tube, "MeshRenderer"};
  EXPECT_EQ(*harness.Get(renderer, "drawn"), Value(false)) << "no mesh";
  EXPECT_NE(harness.Set(renderer, "drawn", true).error().find("read-only"), std::string::npos);
  ASSERT_TRUE(harness.Call(renderer, "SetFloat", {"_Alpha", 0.5}));
  ASSERT_TRUE(harness.Call(renderer, "SetColor", {"_Tint", engine::Color{1, 0, 0, 1}}));
  EXPECT_EQ(*harness.Call(renderer, "GetFloat", {"_Alpha"}), Value(0.5f));
  EXPECT_EQ(*harness.Call(renderer, "GetColor", {"_Tint"}), Value(engine::Color{1, 0, 0, 1}));
  ASSERT_TRUE(harness.Set(renderer, "material", nullptr));
  const std::size_t since = harness.event_count();
  // With no material the call still succeeds: the problem is logged, naming the component and its
  // object, and not returned as an error.
  ASSERT_TRUE(harness.Call(renderer, "SetFloat", {"_Alpha", 1}));
  EXPECT_EQ(Logs(since), std::vector<std::string>{"MeshRenderer on Tube: no material to set"});
}

TEST_F(HarnessTest, PointerEventsAndSlidersFireTheirBindingsAtOnce) {
  ASSERT_TRUE(harness.Launch());
  // Reads the speed afresh at each use. The values here are sums of quarters, which a float holds
  // exactly, so plain equality is enough.
  auto speed = [&] { return *harness.Get(player, "speed")->As<double>(); };
  ASSERT_TRUE(harness.DeliverUi("Hud/Go", engine::UiEvents::Kind::kDown));
  EXPECT_EQ(speed(), 1.5) << "a button acts on a click only";
  ASSERT_TRUE(harness.DeliverUi("Hud/Go", engine::UiEvents::Kind::kClick));
  EXPECT_EQ(speed(), 2.5);

  // The binding adds the slider's value to the speed: 2.5 + 0.25 = 2.75. Setting 0.25 again adds
  // nothing, and 5 is clamped to 1, which makes 3.75.
  ASSERT_TRUE(harness.SetSlider("Hud/Volume", 0.25f));
  EXPECT_EQ(speed(), 2.75) << "the new value reaches the binding";
  ASSERT_TRUE(harness.SetSlider("Hud/Volume", 0.25f));
  EXPECT_EQ(speed(), 2.75) << "no change, no event";
  ASSERT_TRUE(harness.SetSlider("Hud/Volume", 5));
  EXPECT_EQ(*harness.Get({"Hud/Volume", "Slider"}, "value"), Value(1.0f)) << "clamped";
  EXPECT_EQ(speed(), 3.75);

  harness.Find("Hud/Go")->SetActive(false);
  // The calls run while this table is being built, in the order of its rows and before the loop.
  // The last speed check thus comes after all five and shows that none of them reached a binding.
  const std::pair<Status, const char*> refused[] = {
      {harness.DeliverUi("Hud/Go", engine::UiEvents::Kind::kClick), "is not active"},
      {harness.DeliverUi("Coin", engine::UiEvents::Kind::kClick), "takes no pointer events"},
      {harness.DeliverUi("Nobody", engine::UiEvents::Kind::kClick), "no object"},
      {harness.SetSlider("Hud/Score", 1), "has no Slider"},
      {harness.SetSlider("Hud/Volume", std::nanf("")), "finite"},
  };
  for (const auto& [status, error] : refused)
    EXPECT_NE(status.error().find(error), std::string::npos) << status.error();
  EXPECT_EQ(speed(), 3.75);
}

TEST_F(HarnessTest, AnimationPlayerReportsTheLastStatePlayed) {
  ASSERT_TRUE(harness.Launch());
  const Member badge{"Hud/Badge", "Animator"};
  AnimInfo anim = *harness.Anim("Hud/Badge");
  EXPECT_EQ(anim.state, std::nullopt);
  EXPECT_EQ(anim.plays, 0);
  EXPECT_EQ(anim.params, (std::vector<std::pair<std::string, bool>>{{"Shown", true}}));

  ASSERT_TRUE(harness.Call(badge, "Play", {"Pulse"}));
  // Fifteen frames are 0.25 s and bring Pulse to its half. The badge's fill has moved with it,
  // from 0.25 at launch to 0.5.
  harness.Step(15);
  anim = *harness.Anim("Hud/Badge");
  EXPECT_EQ(anim.state, std::optional<std::string>("Pulse"));
  EXPECT_EQ(anim.plays, 1);
  EXPECT_NEAR(anim.normalized_time, 0.5, 1e-4);
  EXPECT_NEAR(harness.Image("Hud/Badge")->fill, 0.5, 1e-4);
  // Playing the state that is already playing still counts as a play, and it sets the position
  // back to 0 before any frame is stepped.
  ASSERT_TRUE(harness.Call(badge, "Play", {"Pulse"}));
  EXPECT_EQ(harness.Anim("Hud/Badge")->plays, 2);
  EXPECT_EQ(harness.Anim("Hud/Badge")->normalized_time, 0) << "played again from its start";
  EXPECT_FALSE(harness.Anim("Player"));
}

TEST_F(HarnessTest, ImmediateUiControlsAreReadAfterAPassAndUsedInTheNext) {
  ASSERT_TRUE(harness.Launch());
  EXPECT_TRUE(harness.ImguiControls().empty()) << "no pass before the first frame";
  harness.Step();
  // A copy, because the harness's own list shows new values after a later pass. The references
  // below point into this copy and stay valid through the steps.
  const std::vector<engine::Control> controls(harness.ImguiControls().begin(),
                                              harness.ImguiControls().end());
  ASSERT_EQ(controls.size(), 4u);
  const engine::Control &label = controls[0], &reset = controls[1], &gain = controls[2],
                        &muted = controls[3];
  EXPECT_EQ(label.kind, engine::ControlKind::kLabel);
  EXPECT_EQ(reset.label, "Reset");
  EXPECT_EQ(gain.kind, engine::ControlKind::kSlider);
  EXPECT_EQ(gain.value, 0.5f);
  EXPECT_EQ(muted.kind, engine::ControlKind::kToggle);

  const Member tuner{"Tuner", "Tuner"};
  // Three inputs wait for the same pass, and all three must take effect in it.
  ASSERT_TRUE(harness.ImguiUse(reset.id));
  ASSERT_TRUE(harness.ImguiUse(gain.id, 0.8f));
  ASSERT_TRUE(harness.ImguiUse(muted.id));
  EXPECT_EQ(*harness.Get(tuner, "gain"), Value(0.5f)) << "input waits for the next pass";
  harness.Step();
  EXPECT_EQ(*harness.Get(tuner, "resets"), Value(1));
  EXPECT_EQ(*harness.Get(tuner, "gain"), Value(0.8f));
  EXPECT_EQ(*harness.Get(tuner, "muted"), Value(true)) << "a bare use flips a toggle";
  EXPECT_EQ(harness.ImguiControls()[2].value, 0.8f);
  // The toggle is already on, so a flip would turn it off; staying on proves that the value was
  // set. The two frames also show that the earlier press of Reset is not repeated.
  ASSERT_TRUE(harness.ImguiUse(muted.id, 1));
  harness.Step(2);
  EXPECT_EQ(*harness.Get(tuner, "muted"), Value(true)) << "a value sets it";
  EXPECT_EQ(*harness.Get(tuner, "resets"), Value(1)) << "a press counts once";

  const std::pair<Status, const char*> refused[] = {
      {harness.ImguiUse(12345), "no control 12345"},
      {harness.ImguiUse(label.id), "takes no input"},
      {harness.ImguiUse(reset.id, 1), "takes no value"},
      {harness.ImguiUse(gain.id), "needs a value"},
      {harness.ImguiUse(gain.id, std::nanf("")), "finite"},
  };
  for (const auto& [status, error] : refused)
    EXPECT_NE(status.error().find(error), std::string::npos) << status.error();
}

TEST_F(HarnessTest, TestClipsPlayThroughTheMixerThatTheHarnessPullsEveryFrame) {
  LaunchOptions options;
  options.clips["Beep"] = 1.0;
  ASSERT_TRUE(harness.Launch(options));
  const Member tuner{"Tuner", "Tuner"};
  ASSERT_TRUE(harness.Set(tuner, "clip", "Beep"));
  // Only the name of a known clip can be set, and the refused call leaves "Beep" in place for the
  // play below.
  EXPECT_FALSE(harness.Set(tuner, "clip", "Nope"));
  std::vector<ChannelInfo> channels = *harness.Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].path, "Tuner/Speaker");
  EXPECT_EQ(channels[0].component, std::optional<std::string>("speaker"));
  EXPECT_EQ(channels[0].clip, std::nullopt);

  ASSERT_TRUE(harness.Call(tuner, "PlayClip"));
  harness.Step(30);
  // The harness pulls 800 sample frames for each game frame, which at 60 frames a second is 48,000
  // a second.
  EXPECT_EQ(harness.world().mixer().frames_rendered(), 30u * 800u);
  channels = *harness.Channels("Tuner");
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].clip, std::optional<std::string>("Beep"));
  EXPECT_DOUBLE_EQ(channels[0].clip_seconds, 1.0) << "the test's clip replaces the game's";
  EXPECT_TRUE(channels[0].playing);
  EXPECT_NEAR(channels[0].time, 0.5, 1e-3);
  // A 0.05 sine has an RMS of 0.035.
  EXPECT_GT(*harness.AudioRms(0.25), 0.02);

  // Taken as decibels, -80 is a factor of 0.0001, which brings the clip's level of 0.035 far below
  // the 1e-4 allowed.
  ASSERT_TRUE(harness.world().mixer().SetFloat("MasterVolume", -80));
  EXPECT_EQ(*harness.MixerParam("MasterVolume"), -80.0f);
  // Twelve frames are 0.2 s, longer than the 0.1 s measured next, so the measured stretch holds no
  // sound from before the change.
  harness.Step(12);
  EXPECT_LT(*harness.AudioRms(0.1), 1e-4) << "a silenced stage silences the sink";
  // By now 30 + 12 + 30 = 72 frames have passed, or 1.2 s, which is more than the clip's one
  // second.
  harness.Step(30);
  EXPECT_FALSE(harness.Channels("Tuner/Speaker")->at(0).playing) << "the clip played out";

  EXPECT_NE(harness.MixerParam("Loudness").error().find("known: MasterVolume"), std::string::npos);
  // The stretch to measure must be longer than nothing, and 61 s is too long.
  EXPECT_FALSE(harness.AudioRms(0));
  EXPECT_FALSE(harness.AudioRms(61));
  // An object without sound channels gives an empty list, while a path that names no object is an
  // error.
  EXPECT_TRUE(harness.Channels("Coin")->empty());
  EXPECT_FALSE(harness.Channels("Nobody"));
  for (const double bad : {0.0, -1.0, kMaxClipSeconds + 1}) {
    LaunchOptions refused;
    refused.clips["Beep"] = bad;
    EXPECT_FALSE(harness.Launch(refused)) << bad;
  }
}

TEST_F(HarnessTest, WithoutMixingClipsStillPlayOutButNothingIsHeard) {
  LaunchOptions options;
  options.clips["Beep"] = 1.0;
  options.mix_audio = false;
  ASSERT_TRUE(harness.Launch(options));
  const Member tuner{"Tuner", "Tuner"};
  ASSERT_TRUE(harness.Set(tuner, "clip", "Beep"));
  ASSERT_TRUE(harness.Call(tuner, "PlayClip"));
  harness.Step(30);
  EXPECT_EQ(harness.world().mixer().frames_rendered(), 0u);
  EXPECT_NEAR(harness.Channels("Tuner")->at(0).time, 0.5, 1e-3) << "the clip moves on as played";
  EXPECT_NE(harness.AudioRms(0.25).error().find("does not mix"), std::string::npos);
  // Together with the 30 frames above this makes 62, or about 1.03 s, just past the end of the
  // one-second clip.
  harness.Step(32);
  EXPECT_FALSE(harness.Channels("Tuner")->at(0).playing) << "the clip played out";
}

TEST_F(HarnessTest, SteadyFramesWithSoundAndAPanelAllocateNothing) {
  LaunchOptions options;
  // Thirty seconds outlast the 240 frames stepped here, which take 4 s, so the end of the clip
  // cannot fall into the counted part.
  options.clips["Hum"] = 30;
  ASSERT_TRUE(harness.Launch(options));
  ASSERT_TRUE(harness.Set({"Tuner", "Tuner"}, "clip", "Hum"));
  ASSERT_TRUE(harness.Call({"Tuner", "Tuner"}, "PlayClip"));
  // Runs the game in first, so that what is allocated while starting up or growing buffers is not
  // counted. Only the 120 frames after `before` have to be free of allocations.
  harness.Step(120);
  const std::size_t before = engine::test_support::AllocationCount();
  harness.Step(120);
  EXPECT_EQ(engine::test_support::AllocationCount() - before, 0u);
  EXPECT_TRUE(harness.Channels("Tuner")->at(0).playing);
}

TEST_F(HarnessTest, ServiceFakesAreSetDeliveredAndRecorded) {
  LaunchOptions options;
  options.services["vibrator"]["present"] = false;
  ASSERT_TRUE(harness.Launch(options));
  EXPECT_EQ(*harness.Call(player, "Buzz", {40}), Value(false)) << "the launch's state";
  ASSERT_TRUE(harness.Service("vibrator", {{"present", true}}));
  EXPECT_EQ(*harness.Call(player, "Buzz", {40}), Value(true));

  // A result can be delivered only to a sign-in that is waiting, so this is refused before the
  // player has asked.
  EXPECT_NE(harness.Service("games", {}, "sign_in_result").error().find("waiting"),
            std::string::npos)
      << "nobody asked yet";
  ASSERT_TRUE(harness.Call(player, "SignIn"));
  // Refused as a whole: the state is not changed by a delivery that fails.
  EXPECT_FALSE(harness.Service("games", {{"display_name", "Ann"}}, "sign_in_result", {"yes"}));
  EXPECT_EQ(harness.fakes().games().State("display_name"), Value("Player"));
  ASSERT_TRUE(harness.Service("games", {{"display_name", "Ann"}}, "sign_in_result", {true}));
  EXPECT_FALSE(Logged("player signed in laps=1 speed=1.5")) << "delivered at the next frame";
  harness.Step();
  EXPECT_TRUE(Logged("player signed in laps=1 speed=1.5"));
  // The delivered result also updates the fake's own state, so a later question to the service
  // agrees with what the game was told.
  EXPECT_EQ(harness.fakes().games().State("signed_in"), Value(true));

  std::vector<std::string> calls;
  for (const JournalEvent& e : harness.Events()) {
    if (e.kind != JournalEvent::Kind::kService)
      continue;
    std::string call = e.text + "." + e.detail;
    // Records the kind of each argument and not its value, so the 40 passed to Buzz appears as
    // "int".
    for (const Value& arg : e.args)
      call += " " + std::string(arg.KindName());
    calls.push_back(call);
  }
  // The first Buzz asked for a vibrator, got no and stopped there. The second asked again and went
  // on to vibrate, which gives three vibrator calls in all.
  EXPECT_EQ(calls, (std::vector<std::string>{"vibrator.has_vibrator", "vibrator.has_vibrator",
                                             "vibrator.vibrate int", "games.authenticate string"}));

  // Two objects wait to sign in; a delivery names the later one by any path that finds it.
  SpawnRequest spawn{"Runner", "Canvas", "Second", {{"label", Value("second")}}};
  const std::string second = harness.PathOf(*harness.Spawn(spawn).value());
  ASSERT_TRUE(harness.Call(player, "SignIn"));
  ASSERT_TRUE(harness.Call({second, "Runner"}, "SignIn"));
  // Names the later request, so the player's, which was made first, has to stay waiting. The
  // delivery near the end of this part relies on that.
  ASSERT_TRUE(harness.Service("games", {}, "sign_in_result", {false}, "Second"));
  const std::size_t since = harness.event_count();
  harness.Step();
  // The result arrives before the start step of the same frame, so a new object can be answered
  // before it has started. Its laps are 0 because the spawn gave none.
  EXPECT_EQ(Logs(since), (std::vector<std::string>{"second not signed in laps=0 speed=1.5",
                                                   "second start laps=0 speed=1.5"}));
  // Second's request has been answered, so a further delivery to it finds nothing waiting.
  EXPECT_NE(
      harness.Service("games", {}, "sign_in_result", {}, second).error().find("no sign-in of"),
      std::string::npos);
  EXPECT_NE(harness.Service("games", {}, "sign_in_result", {}, "Nobody").error().find("\"Nobody\""),
            std::string::npos);
  ASSERT_TRUE(harness.Service("games", {}, "sign_in_result", {}, "Player"));

  // The calls run here, before the loop. Arguments or an object without a callback are refused,
  // since there would be nothing to pass them to.
  const std::pair<Status, const char*> refused[] = {
      {harness.Service("radio", {{"on", true}}), "unknown service \"radio\""},
      {harness.Service("ads", {{"loaded", true}}), "unknown state \"loaded\""},
      {harness.Service("ads", {{"interstitial_loaded", 1}}), "takes a bool"},
      {harness.Service("ads", {}, std::nullopt, {1}), "args go with a callback"},
      {harness.Service("ads", {}, std::nullopt, {}, "Player"), "object goes with a callback"},
  };
  for (const auto& [status, error] : refused)
    EXPECT_NE(status.error().find(error), std::string::npos) << status.error();

  // Starts from the options in use, so that the string given for a bool is the only thing that can
  // cause the refusal.
  LaunchOptions bad = harness.options();
  bad.services["ads"]["interstitial_loaded"] = "yes";
  EXPECT_FALSE(harness.Relaunch(bad));
  EXPECT_TRUE(harness.running()) << "checked before the running game ends";
  EXPECT_FALSE(harness.Launch(bad));
}

}  // namespace
}  // namespace platform::headless::testing
