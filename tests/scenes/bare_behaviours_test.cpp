// Every behaviour class the game registers, made where nothing wires it: spawned bare into each
// scene, or with one of its scene references cleared in the scene that holds it. None may crash;
// one that cannot work says so in at most one log line naming what is missing, and does nothing.
// The classes come from the class registry, so a class added later is covered without a word here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/starbore_game.h"
#include "engine/core/class_info.h"
#include "engine/core/world.h"
#include "engine/engine_classes.h"
#include "platform/headless/harness.h"
#include "scenes/starbore_game.h"

namespace starbore {
namespace {

using platform::headless::Harness;
using platform::headless::LaunchOptions;

// Frames each case runs after the class is in place: long enough for start steps, delayed calls
// and a scene's own timers to come round.
constexpr int kFrames = 150;

std::vector<std::string> CreatableClasses() {
  engine::RegisterEngineClasses();
  RegisterGameClasses();
  std::vector<std::string> names;
  for (const engine::ClassInfo* cls : engine::ClassRegistry::All()) {
    if (cls->create)
      names.push_back(cls->name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The element type of a list or array field, or the field's own type.
std::string_view ReferredType(std::string_view type) {
  for (std::string_view prefix : {"list of ", "array of "}) {
    if (type.starts_with(prefix)) {
      type.remove_prefix(prefix.size());
      if (prefix == "array of ")
        type.remove_prefix(std::min(type.size(), type.find(' ') + 1));
    }
  }
  return type;
}

bool IsReference(const engine::FieldInfo& field) {
  const std::string type = field.type_name();
  const std::string_view referred = ReferredType(type);
  return !field.is_static &&
         (referred == "object" || engine::ClassRegistry::Find(referred) != nullptr);
}

// What clears a reference field: null, an empty list, or an array of nulls.
platform::headless::Json Cleared(const engine::FieldInfo& field) {
  const std::string type = field.type_name();
  platform::headless::Json cleared = platform::headless::Json::array();
  if (type.starts_with("array of ")) {
    for (std::size_t count = std::stoul(type.substr(9)); count > 0; --count)
      cleared.push_back(nullptr);
    return cleared;
  }
  return type.starts_with("list of ") ? cleared : platform::headless::Json(nullptr);
}

class BareBehaviours : public ::testing::TestWithParam<std::string> {
 protected:
  // Opens `scene` in a fresh launch on a fresh data folder; its objects exist and have stepped
  // one frame.
  void Open(const std::string& scene, LaunchOptions options = {}) {
    ASSERT_TRUE(harness_.Launch(std::move(options)));
    if (scene != harness_.Report().scene) {
      ASSERT_TRUE(harness_.LoadScene(scene));
    }
    harness_.Step(1);
    ASSERT_EQ(harness_.Report().scene, scene);
    since_ = harness_.event_count();
  }
  // Steps on; at most one log line since Open may name the class.
  void Run(const std::string& what) {
    SCOPED_TRACE(what);
    harness_.Step(kFrames);
    int lines = 0;
    for (const engine::JournalEvent& event : harness_.Events(since_)) {
      if (event.kind == engine::JournalEvent::Kind::kLog &&
          event.text.starts_with(GetParam() + " on "))
        ++lines;
    }
    EXPECT_LE(lines, 1) << "one line names what is missing, once";
  }
  std::vector<std::string> Scenes() {
    Open(kFirstScene);
    return harness_.world().SceneNames();
  }

  Harness harness_{StarboreGame()};
  std::size_t since_ = 0;
};

TEST_P(BareBehaviours, SpawnedBareInEachSceneItNeverCrashes) {
  for (const std::string& scene : Scenes()) {
    Open(scene);
    ASSERT_TRUE(harness_.Spawn({GetParam(), "", "", {}})) << scene;
    Run("bare in " + scene);
  }
}

TEST_P(BareBehaviours, EachSceneReferenceClearedItNeverCrashes) {
  const engine::ClassInfo* cls = engine::ClassRegistry::Find(GetParam());
  for (const std::string& scene : Scenes()) {
    Open(scene);
    if (harness_.FindByKind(GetParam())->empty())
      continue;
    for (const engine::ClassInfo* level = cls; level; level = level->base) {
      for (const engine::FieldInfo& field : level->fields) {
        if (!IsReference(field))
          continue;
        LaunchOptions options;
        options.scene_values[scene][GetParam() + "." + field.name] = Cleared(field);
        Open(scene, options);
        Run(scene + ": " + field.name + " cleared");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, BareBehaviours, ::testing::ValuesIn(CreatableClasses()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace starbore
