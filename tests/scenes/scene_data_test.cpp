// Scene data files that are not what a data file should be: refused with one log line, and the
// scene is left as it was made.
#include "scenes/scene_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_classes.h"
#include "engine/ui/label.h"
#include "tests/engine/test_world.h"

namespace starbore {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(SceneData, NestingPastAnyDataFileIsRefusedBeforeItIsRead) {
  engine::RegisterEngineClasses();
  engine::testing::TestWorld game;
  engine::Object& title = game->CreateObject("Title");
  engine::Label& label = title.AddComponent<engine::Label>();
  label.text = "Starbore";
  const std::string deep = std::string(30000, '[') + std::string(30000, ']');
  game->resources().Replace("deep.json",
                            "{\n  // a comment, as data files have\n  \"Title\": "
                            "{\"Label\": {\"text\": " +
                                deep + "}}\n}\n");
  ApplySceneData(game.world(), LoadSceneData(game.world(), "deep.json"));
  EXPECT_EQ(label.text, "Starbore");
  EXPECT_THAT(game.log(), ElementsAre("Scene data: deep.json is not a valid data file (nested "
                                      "deeper than 256 levels)"));

  game->resources().Replace("fine.json", "{\"Title\": {\"Label\": {\"text\": \"Play\"}}}");
  ApplySceneData(game.world(), LoadSceneData(game.world(), "fine.json"));
  EXPECT_EQ(label.text, "Play");
}

}  // namespace
}  // namespace starbore
