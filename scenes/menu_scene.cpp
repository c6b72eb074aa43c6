#include "scenes/menu_scene.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "profile/menu.h"
#include "scenes/scene_data.h"
#include "scenes/settings_scene.h"
#include "scenes/ui_builder.h"

namespace starbore {

void BuildMenuScene(engine::World& world) {
  engine::Object& menu_object = world.CreateObject("Menu");
  auto& menu = menu_object.AddComponent<Menu>();

  engine::Object& canvas = ui::Canvas(world, "Canvas", 0);
  // See-through: the renderer's space turns slowly behind the title.
  ui::Panel(world, canvas, "Backdrop", ui::Stretch(), {0.03f, 0.02f, 0.09f, 0.55f});
  ui::Text(world, canvas, "Title", ui::Box({0.5f, 0.75f}, {0, 0}, {1000, 220}), "Starbore", 150,
           {0.85f, 0.9f, 1, 1});
  engine::Button& play =
      ui::Button(world, canvas, "Play", ui::Box({0.5f, 0.4f}, {0, 0}, {560, 200}), "PLAY",
                 {0.15f, 0.55f, 0.95f, 1});
  play.on_click.bindings.push_back({&menu_object, "Menu", "PlaySound", {}});
  play.on_click.bindings.push_back({&menu_object, "Menu", "OpenGameLevel", {}});

  BuildSettingsScreens(world, canvas, ui::Box({1, 1}, {-40, -40}, {300, 120}));

  engine::Image& loading = ui::Panel(world, canvas, "LoadObject", ui::Stretch(), {0, 0, 0, 0.6f});
  engine::Label& text =
      ui::Text(world, loading.object(), "TextLoad", ui::Stretch(), "LOADING\n0%", 72);
  loading.object().SetActive(false);
  menu.LoadObject = &loading.object();
  menu.TextLoad = &text;
  ui::FadeOverlay(world);

  ApplySceneData(world, LoadSceneData(world, "scenes/menu"));
}

}  // namespace starbore
