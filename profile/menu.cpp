/*
 * Starts a run from the menu and shows how far its scene has loaded. OpenGame uses the
 * ShowBlackout form without a scene name, so Blackout schedules no load; the LoadGame routine
 * loads "Game" itself.
 */
#include "profile/menu.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "language_sound/sound_manager.h"
#include "profile/blackout.h"
#include "services/interstitial.h"

namespace starbore {

engine::Ref<engine::Object> Menu::menu;

ENGINE_DEFINE_CLASS(Menu)
void Menu::Bind(engine::ClassBinder<Menu>& bind) {
  bind.StaticField("menu", &Menu::menu)
      .Field("TextLoad", &Menu::TextLoad)
      .Field("LoadObject", &Menu::LoadObject)
      .Field("clickSound", &Menu::clickSound)
      .Method("OpenGameLevel", &Menu::OpenGameLevel)
      .Method("OpenGame", &Menu::OpenGame)
      .Method("PlaySound", &Menu::PlaySound);
}

void Menu::Start() {
  menu = &object();
}

void Menu::PlaySound() {
  SoundManager::PlaySounds(clickSound);
}

void Menu::OpenGameLevel() {
  OpenGame();
}

void Menu::OpenGame() {
  Blackout::ShowBlackout(true);
  SoundManager::ChangeMusicVoid(nullptr, false, false);
  StartRoutine(LoadGame());
  if (LoadObject)
    LoadObject->SetActive(true);
}

engine::Routine Menu::LoadGame() {
  std::shared_ptr<engine::AsyncLoad> load = world().LoadSceneAsync("Game");
  // Holding the shared pointer across the waits keeps the load's state alive for this test.
  while (!load->is_done) {
    if (TextLoad) {
      // "{0:0}": no decimals, halves away from zero.
      const double percent = std::round(load->progress / 0.9 * 100.0);
      // Progress is scaled so that 0.9 reads as full: 0.45 shows 50%, 0.9 shows 100%.
      TextLoad->SetText("LOADING\n" + std::to_string(static_cast<int>(percent)) + "%");
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace starbore
