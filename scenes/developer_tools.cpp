#include "scenes/developer_tools.h"

#include "backdrop/fps.h"
#include "backdrop/gui_controls.h"
#include "backdrop/intensity_control.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "scenes/scene_data.h"
#include "scenes/ui_builder.h"

namespace starbore {

bool DeveloperToolsShown(const engine::World& world) {
  const engine::Object* found = world.Find(kDeveloperToolsObject);
  return found && !found->IsPendingDestroy();
}

void ShowDeveloperTools(engine::World& world, bool shown) {
  if (shown == DeveloperToolsShown(world))
    return;
  if (!shown) {
    if (engine::Object* tools = world.Find(kDeveloperToolsObject)) {
      // Off at once: removal waits for the frame's end, and the panel would set the time again.
      tools->SetActive(false);
      world.Destroy(*tools);
    }
    world.time().SetTimeScale(1);
    return;
  }
  engine::Object& tools = world.CreateObject(kDeveloperToolsObject);
  auto& panel = tools.AddComponent<GUIControls>();
  if (auto* camera = world.FindComponent<engine::Camera>())
    panel.camera = &camera->object();
  panel.starFlickerController = world.FindComponent<StarFlickering>();
  panel.bigStarMovingController = world.FindComponent<LoopingSprite>();
  tools.AddComponent<IntensityControl>();
  // Above every other canvas, the fade included, at the top right, clear of the panel.
  engine::Object& canvas = ui::Canvas(world, "FrameRate", 3000, &tools);
  engine::Label& label = ui::Text(world, canvas, "FPS", ui::Box({1, 1}, {-120, -40}, {220, 60}), "",
                                  36, {0.6f, 1, 0.6f, 1});
  auto& fps = tools.AddComponent<FPS>();
  fps.FpsT = &label;
  ApplySceneData(world, LoadSceneData(world, "scenes/developer_tools"));
}

}  // namespace starbore
