// The real scene "Menu" in a headless game world with recording service fakes and a settable
// local clock, and short hands for what the menu's tests look at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_events.h"
#include "platform/headless/fake_clients.h"
#include "profile/menu.h"
#include "tests/services/service_calls.h"
#include "tests/support/game_world.h"

namespace starbore::testing {

struct MenuTest : ::testing::Test {
  MenuTest() {
    game->RegisterScene("Game", [](engine::World&) {});
    game->SetNowSource([this] { return today; });
    game->application().SetUrlOpener([this](const std::string& url) { links.push_back(url); });
  }
  // Opens the menu as a player meets it (again, when already open) and runs its start steps.
  void OpenMenu() {
    game->OpenScene("Menu");
    game.Frames(1);
  }
  Menu& menu() { return *game->FindComponent<Menu>(); }
  engine::PreferenceStore& prefs() { return game.prefs(); }
  bool Active(const char* path) {
    const engine::Object* o = game->FindByPath(path);
    return o && o->IsActiveInHierarchy();
  }
  std::string TextOf(const char* path) {
    const engine::Object* o = game->FindByPath(path);
    const auto* label = o ? o->GetComponent<engine::Label>() : nullptr;
    return label ? label->text : "(no label at " + std::string(path) + ")";
  }
  bool Logged(const std::string& line) {
    return std::find(game.log().begin(), game.log().end(), line) != game.log().end();
  }
  int Scenes(const std::string& name) {
    int count = 0;
    for (const engine::JournalEvent& e : game->journal().events())
      count += e.kind == engine::JournalEvent::Kind::kScene && e.text == name;
    return count;
  }

  engine::DateTime today{2025, 3, 10, 12, 0, 0};
  std::vector<std::string> links;  // handed to the system to open
  GameWorld game;
  platform::headless::FakeClients fakes{game.world()};
};

}  // namespace starbore::testing
