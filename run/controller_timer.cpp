// The run clock, the countdown and the elapsed time with their display, time changes and the
// diamond count.
#include <algorithm>
#include <charconv>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/text/number_format.h"
#include "language_sound/sound_manager.h"
#include "run/controller.h"
#include "run/run_recorder.h"

namespace starbore {
namespace {

// Appends in place: a label's text keeps its capacity from frame to frame.
void AppendInt(std::string& out, int value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void SetInt(engine::Label& label, int value) {
  label.text.clear();
  AppendInt(label.text, value);
}

}  // namespace

void Controller::EaseRunClock() {
  const float real_step = world().time().unscaled_delta_time();
  if (playcomix == 2 && !PauseWindows->IsActiveInHierarchy())
    timeScale = 1;
  if (playcomix == 1) {
    if (timeScale < 1)
      timeScale = std::clamp(timeScale + real_step, 0.0f, 1.0f);
    // Also when the clock never left 1 (a window closed before it eased down): otherwise the run
    // would stay in the easing state, with pausing and the music rotation off.
    if (timeScale >= 1)
      playcomix = 2;
  }
  if (playcomix == 0 && timeScale > 0)
    timeScale = std::clamp(timeScale - real_step, 0.0f, 1.0f);
}

void Controller::CountDown() {
  const float step = timeScale * world().time().delta_time();
  timer += step;
  timerLvl0 -= step;
  ShowTimers();
  if (timerLvl0 < 0) {
    GameOver();
    TimerBarrierBackgroung->SetActive(false);
    // The ball rolls on forward to rest.
    stopDirection = 1;
  }
  engine::FormatHashHash(timer, timerText_0->text);
  timerText_0->text.push_back('s');
}

void Controller::ShowTimers() {
  SetInt(*Diamonds->GetComponent<engine::Label>(), money);
  timerText->color = timerLvl0 <= 5.49f ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
  // A hit with under 2 s left takes the countdown below zero; the last reading before the end
  // shows 0 and empty gauges, never a negative time.
  const float left = std::max(timerLvl0, 0.0f);
  if (engine::RoundHalfToEven(left) == 0)
    timerText->text.assign(1, '0');
  else
    engine::FormatHashHash(left, timerText->text);
  const float fill = left <= 10 ? std::min(left / 10.0f, 1.0f) : 1.0f;
  for (const ObjectRef& gauge : timerIndicator)
    gauge->GetComponent<engine::Image>()->fill_amount = fill;
  std::string& label = CheckPoint->text;
  label.assign("<size=44>lvl:</size>\n");
  AppendInt(label, checkPoint + 1);
  if (checkPoint <= 59 && !lookcomix1)
    label.append("/60");
}

void Controller::BonusTime(int i, bool checkpoint) {
  if (gameOver ||
      !Needs("TextAddTime", TextAddTime && TextAddTime->GetComponent<engine::Label>(),
             "ExampleLvl0", ExampleLvl0 && ExampleLvl0->GetComponent<engine::Animator>())) {
    return;
  }
  if (checkpoint) {
    checkPoint += 1;
    RunRecorder::NoteCheckpoint();
    if (checkPoint == 60) {
      if (world().prefs().GetInt("Comix1") == 0) {
        playcomix = 0;
        Invoke("GoComix_2", 1.0f);
        SoundManager::ChangeMusicVoid(Comixmusic.size() >= 2 ? Comixmusic[1] : nullptr, false,
                                      true);
      }
      trumberСhange = 2;
    }
  }
  std::string& text = TextAddTime->GetComponent<engine::Label>()->text;
  text.assign(i > 0 ? "+" : "<color=red>");
  AppendInt(text, i);
  text.append("<size=44>s");
  if (i <= 0)
    text.append("</color>");
  ExampleLvl0->GetComponent<engine::Animator>()->Play("TimerBarrierAddBonusTime");
}

void Controller::AddMoney() {
  money += 1;
}

}  // namespace starbore
