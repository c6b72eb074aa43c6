/*
 * Shows the stored balance and graphics quality, writes the player's choices back to the
 * preferences and starts the run. Start fills in the display; after that Update calls ChangeMoney
 * each frame, which moves money towards the setmoney that SetMoney last read. OpenGameLevel tries
 * an advert first, and OpenGame sets opening_ before it starts LoadGame, which refreshes the label
 * until the load is done.
 */
#include "profile/menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/sound_manager.h"
#include "profile/blackout.h"
#include "services/interstitial.h"

namespace starbore {
namespace {

void SetActive(const engine::Ref<engine::Object>& object, bool active) {
  if (engine::Object* o = object.get())
    o->SetActive(active);
}

// An index outside the list is ignored, so a scene with fewer entries than modes still works.
void SetEntry(const std::vector<engine::Ref<engine::Object>>& list, int index, bool active) {
  if (index >= 0 && index < static_cast<int>(list.size()))
    SetActive(list[static_cast<std::size_t>(index)], active);
}

}  // namespace

engine::Ref<engine::Object> Menu::menu;

ENGINE_DEFINE_CLASS(Menu)
void Menu::Bind(engine::ClassBinder<Menu>& bind) {
  bind.StaticField("menu", &Menu::menu)
      .Field("High", &Menu::High)
      .Field("Low", &Menu::Low)
      .Field("diamonds", &Menu::diamonds)
      .Field("Lvl", &Menu::Lvl)
      .Field("Scores", &Menu::Scores)
      .Field("TextLoad", &Menu::TextLoad)
      .Field("LoadObject", &Menu::LoadObject)
      .Field("clickSound", &Menu::clickSound)
      .Field("RateObj", &Menu::RateObj)
      .Field("QuitObj", &Menu::QuitObj)
      .Field("money", &Menu::money)
      .Field("setmoney", &Menu::setmoney)
      .Field("moneydelta", &Menu::moneydelta)
      .Method("ChangeMoney", &Menu::ChangeMoney)
      .Method("SetMoney", &Menu::SetMoney)
      .Method("ChangeGraphigs", &Menu::ChangeGraphigs)
      .Method("SetLvl", &Menu::SetLvl)
      .Method("PlaySound", &Menu::PlaySound)
      .Method("OpenGameLevel", &Menu::OpenGameLevel)
      .Method("OpenGame", &Menu::OpenGame)
      .Method("AskQuit", &Menu::AskQuit)
      .Method("Quit", &Menu::Quit);
}

void Menu::Start() {
  engine::PreferenceStore& prefs = world().prefs();
  menu = &object();
  // The run keeps the screen awake; the menu lets it sleep as the system says.
  world().screen().SetSleepTimeout(engine::Screen::kSystemSetting);
  // Always mode 0, whatever "Lvl" holds.
  SetEntry(Lvl, 0, true);
  SetEntry(Scores, 0, true);
  SetEntry(Lvl, 1, false);
  SetEntry(Scores, 1, false);
  SetActive(prefs.GetInt("Graphics") != 0 ? High : Low, true);
  money = static_cast<float>(prefs.GetInt("Money"));
  // While moneydelta is 0 the step in ChangeMoney is 0, so the counter stays at this value until
  // SetMoney gives it a speed.
  ShowMoney(money);
  // After a first close RateGame leaves GamesToRate at -10, so the count must rise by 15 before
  // the prompt returns.
  if (prefs.GetInt("Rate") <= 2 && prefs.GetInt("GamesToRate") >= 5)
    SetActive(RateObj, true);
}

void Menu::ShowMoney(float value) {
  if (diamonds)
    diamonds->SetText(std::to_string(static_cast<long long>(std::trunc(value))));
}

void Menu::ChangeMoney() {
  if (money == setmoney)
    return;
  const float step = moneydelta * world().time().delta_time();
  if (money > setmoney) {
    money -= step;
    // The last step can pass the target, so the value is pulled back onto it; otherwise it could
    // swing about the balance without meeting the equality test above.
    if (money < setmoney) {
      money = setmoney;
      moneydelta = 0;
    }
  } else {
    money += step;
    if (money > setmoney) {
      money = setmoney;
      moneydelta = 0;
    }
  }
  // Shown also on the frame that arrives, so the counter ends on the balance itself.
  ShowMoney(money);
}

void Menu::SetMoney() {
  setmoney = static_cast<float>(world().prefs().GetInt("Money"));
  // The speed equals the distance, so a change takes about one second: from 100 to 250 it is 150
  // per second, or 3 in a frame of 0.02 s.
  moneydelta = std::abs(money - setmoney);
}

void Menu::ChangeGraphigs() {
  engine::PreferenceStore& prefs = world().prefs();
  engine::Screen& screen = world().screen();
  if (prefs.GetInt("Graphics") != 0) {
    prefs.SetInt("Graphics", 0);
    SetActive(Low, true);
    SetActive(High, false);
    // Halves the current size, 1920 by 1080 giving 960 by 540. The way back reads the stored Width
    // and Height instead of doubling, so repeated switching does not drift.
    screen.SetResolution(screen.width() / 2, screen.height() / 2, true);
  } else {
    prefs.SetInt("Graphics", 1);
    SetActive(Low, false);
    SetActive(High, true);
    screen.SetResolution(prefs.GetInt("Width"), prefs.GetInt("Height"), true);
  }
}

void Menu::SetLvl(int lvl) {
  if (lvl != 0 && lvl != 1) {
    world().log().Write("Menu: no mode " + std::to_string(lvl) + "; the modes are 0 and 1");
    return;
  }
  world().prefs().SetInt("Lvl", lvl);
  SetEntry(Lvl, lvl, true);
  SetEntry(Scores, lvl, true);
  // With two modes 1 - lvl is the other one: choosing mode 1 switches entry 0 off.
  SetEntry(Lvl, 1 - lvl, false);
  SetEntry(Scores, 1 - lvl, false);
  PlaySound();
}

void Menu::PlaySound() {
  SoundManager::PlaySounds(clickSound);
}

void Menu::OpenGameLevel() {
  if (opening_)
    return;
  // The advert's closed handler starts the run through the registered menu.
  if (Interstitial* interstitial = Interstitial::_instance.get();
      interstitial && interstitial->TryShowPaced())
    return;
  OpenGame();
}

void Menu::OpenGame() {
  if (opening_)
    return;
  // Set before the fade and the load, and not cleared again in this class, so later calls to
  // OpenGame, OpenGameLevel and AskQuit return at once.
  opening_ = true;
  Blackout::ShowBlackout(true);
  SoundManager::ChangeMusicVoid(nullptr, false, false);
  StartRoutine(LoadGame());
  SetActive(LoadObject, true);
}

engine::Routine Menu::LoadGame() {
  std::shared_ptr<engine::AsyncLoad> load = world().LoadSceneAsync("Game");
  while (!load->is_done) {
    if (TextLoad)
      TextLoad->SetText(LoadingText(load->progress));
    co_await engine::NextFrame{};
  }
}

std::string Menu::LoadingText(float progress) {
  // "{0:0}": no decimals, halves away from zero. A load may report up to 1 while the label
  // counts 0.9 as done, so the figure is held at 100.
  const double percent = std::min(100.0, std::round(progress / 0.9 * 100.0));
  // Progress 0.45 reads 50%; progress 1 works out at 111 and is held at 100%.
  return "LOADING\n" + std::to_string(static_cast<int>(percent)) + "%";
}

void Menu::AskQuit() {
  if (opening_)
    return;
  SetActive(QuitObj, true);
  PlaySound();
}

void Menu::Quit() {
  world().application().Quit();
}

}  // namespace starbore
