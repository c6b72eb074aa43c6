// The main menu of the scene "Menu": the diamond counter that counts to the stored balance, the
// mode selector, the graphics-quality toggle, the rate prompt when it is due, and the play control,
// which may show an interstitial first and then loads "Game" behind a percentage label. On the
// desktop it also asks before the window is quit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_binder.h"
#include "engine/ui/label.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class Menu final : public engine::Behaviour {
  ENGINE_CLASS(Menu, engine::Behaviour)
 public:
  static engine::Ref<engine::Object> menu;  // the menu's own object while a menu lives

  engine::Ref<engine::Object> High;  // objects of high graphics quality
  engine::Ref<engine::Object> Low;   // objects of low graphics quality
  engine::Ref<engine::Label> diamonds;
  std::vector<engine::Ref<engine::Object>> Lvl;     // mode indicators, entry m for mode m
  std::vector<engine::Ref<engine::Object>> Scores;  // per-mode displays, entry m for mode m
  engine::Ref<engine::Label> TextLoad;
  engine::Ref<engine::Object> LoadObject;
  std::shared_ptr<const engine::AudioClip> clickSound;
  engine::Ref<engine::Object> RateObj;
  engine::Ref<engine::Object> QuitObj;  // the desktop's question before quitting

  float money = 0;       // the balance as the counter shows it now
  float setmoney = 0;    // the balance the counter moves to
  float moneydelta = 0;  // counting speed, diamonds per second

  void ChangeMoney();
  void SetMoney();
  void ChangeGraphigs();
  void SetLvl(int lvl);
  void PlaySound();
  void OpenGameLevel();
  void OpenGame();
  // The back key that no window took: asks whether to quit.
  void AskQuit();
  void Quit();

  // The loading label for a load's reported progress (0 to 1): "LOADING", a line feed and the
  // percent of the load's ready point at 0.9, never above 100.
  static std::string LoadingText(float progress);

  void Start() override;
  void Update() override { ChangeMoney(); }
  static void ResetStatics() { menu = nullptr; }

 private:
  engine::Routine LoadGame();
  void ShowMoney(float value);
  bool opening_ = false;  // the run is being started; a second press starts no second load
};

}  // namespace starbore
