/*
 * Sets a run up and drives it frame by frame. Start reads the preferences, resets the speeds and
 * the countdown, lays the first stretch of track, and chooses backdrop, camera and music. Update
 * then takes the steering input, eases the run clock, keeps the music going and, while the run
 * lasts, lays more track and counts down. Both do nothing unless Wired confirms the scene's
 * references, a verdict reached once and kept in wiring_. Replay and ToMenu leave the scene
 * through the fade.
 */
#include "run/controller.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/sound_manager.h"
#include "profile/blackout.h"
#include "services/share.h"

namespace starbore {

// Static, so it is shared by all controllers and outlives each of them; Start points it at the
// running one and ResetStatics clears it.
Controller::ObjectRef Controller::controller;

ENGINE_DEFINE_CLASS(Controller)
void Controller::Bind(engine::ClassBinder<Controller>& bind) {
  // The С in trumberСhange is a Cyrillic letter, in the string as in the member, so a search typed
  // with a Latin C finds neither.
  bind.Field("HighGraphics", &Controller::HighGraphics)
      .Field("LowGraphics", &Controller::LowGraphics)
      .Field("gameAudio", &Controller::gameAudio)
      .Field("lose", &Controller::lose)
      .Field("hitSound", &Controller::hitSound)
      .Field("wallHitSound", &Controller::wallHitSound)
      .Field("Comixmusic", &Controller::Comixmusic)
      .Field("controllerRigidBody", &Controller::controllerRigidBody)
      .Field("cameraTr", &Controller::cameraTr)
      .Field("sphereTr", &Controller::sphereTr)
      .Field("parentParts", &Controller::parentParts)
      .Field("controllerTr", &Controller::controllerTr)
      .Field("balls", &Controller::balls)
      .Field("parentSkybox", &Controller::parentSkybox)
      .Field("speedRun", &Controller::speedRun)
      .Field("swingSpeed", &Controller::swingSpeed)
      .Field("lastSpeedRun", &Controller::lastSpeedRun)
      .Field("stopDirection", &Controller::stopDirection)
      .Field("accelerationRun", &Controller::accelerationRun)
      .Field("speedAngle", &Controller::speedAngle)
      .Field("distanceBetweenParts", &Controller::distanceBetweenParts)
      .Field("checkpointFrequency", &Controller::checkpointFrequency)
      .Field("partsFrequency", &Controller::partsFrequency)
      .Field("capsuleFrequency", &Controller::capsuleFrequency)
      .Field("moneyFrequency", &Controller::moneyFrequency)
      .Field("trumberСhange", &Controller::trumberСhange)
      .Field("emptinessBeginGame", &Controller::emptinessBeginGame)
      .Field("emptinessFrontBarrier", &Controller::emptinessFrontBarrier)
      .Field("emptinessAfterBarrier", &Controller::emptinessAfterBarrier)
      .Field("trumpet", &Controller::trumpet)
      .Field("exampleWall", &Controller::exampleWall)
      .Field("parts", &Controller::parts)
      .Field("Capsule", &Controller::Capsule)
      .Field("Money", &Controller::Money)
      .Field("Checkpoint", &Controller::Checkpoint)
      .Field("timer", &Controller::timer)
      .Field("timerLvl0", &Controller::timerLvl0)
      .StaticField("controller", &Controller::controller)
      .Field("timerText", &Controller::timerText)
      .Field("timerText_0", &Controller::timerText_0)
      .Field("CheckPoint", &Controller::CheckPoint)
      .Field("TimerBarrierBackgroung", &Controller::TimerBarrierBackgroung)
      .Field("Diamonds", &Controller::Diamonds)
      .Field("ExampleInUI", &Controller::ExampleInUI)
      .Field("ExampleLvl0", &Controller::ExampleLvl0)
      .Field("TextAddTime", &Controller::TextAddTime)
      .Field("tutorialGo", &Controller::tutorialGo)
      .Field("timerIndicator", &Controller::timerIndicator)
      .Field("MoneyText", &Controller::MoneyText)
      .Field("PauseWindows", &Controller::PauseWindows)
      .Field("ControlPanel", &Controller::ControlPanel)
      .Field("ContinueGame", &Controller::ContinueGame)
      .Field("Comix", &Controller::Comix)
      .Field("colorMaterials", &Controller::colorMaterials)
      .Field("colorMaterialsPartRot", &Controller::colorMaterialsPartRot)
      .Field("share", &Controller::share)
      .Field("gameOverGo", &Controller::gameOverGo)
      .Field("miniTimer", &Controller::miniTimer)
      .Field("timeScore", &Controller::timeScore)
      .Field("message", &Controller::message)
      .Field("leaderboardId", &Controller::leaderboardId)
      .Field("gameOver", &Controller::gameOver)
      .Field("money", &Controller::money)
      .Field("checkPoint", &Controller::checkPoint)
      .Field("tutorial", &Controller::tutorial)
      .Field("tutorialcheck", &Controller::tutorialcheck)
      .Field("lvl", &Controller::lvl)
      .Field("ball", &Controller::ball)
      .Field("gameControl", &Controller::gameControl)
      .Field("_angle", &Controller::_angle)
      .Field("playcomix", &Controller::playcomix)
      .Field("lookcomix1", &Controller::lookcomix1)
      .Field("lookADS", &Controller::lookADS)
      .Field("checkpointQuantity", &Controller::checkpointQuantity)
      .Field("distanceBetweenTrumpet", &Controller::distanceBetweenTrumpet)
      .Field("currentPositionTrumpet", &Controller::currentPositionTrumpet)
      .Field("distanceCovered", &Controller::distanceCovered)
      .Field("oldPosition", &Controller::oldPosition)
      .Field("oldPositionRespawnPart", &Controller::oldPositionRespawnPart)
      .Field("checkpointQueue", &Controller::checkpointQueue)
      .Field("partsQueue", &Controller::partsQueue)
      .Field("moneyQueue", &Controller::moneyQueue)
      .Field("capsuleQueue", &Controller::capsuleQueue)
      .Field("NomberTrumpetNow", &Controller::NomberTrumpetNow)
      .Field("colissionSphere", &Controller::colissionSphere)
      .Field("wall", &Controller::wall)
      .Field("lastTrumpet", &Controller::lastTrumpet)
      .Field("vectors", &Controller::vectors)
      .Field("timeScale", &Controller::timeScale)
      .Method("Tutorial", &Controller::Tutorial)
      .Method("ClosedTutorial", &Controller::ClosedTutorial)
      .Method("BonusTime", &Controller::BonusTime)
      .Method("GoComix_2", &Controller::GoComix_2)
      .Method("ClosedComix", &Controller::ClosedComix)
      .Method("AddMoney", &Controller::AddMoney)
      .Method("StopBall", &Controller::StopBall)
      .Method("StartBall", &Controller::StartBall)
      .Method("OpenContinueGame", &Controller::OpenContinueGame)
      .Method("CloseContinueGame", &Controller::CloseContinueGame)
      .Method("AddTime", &Controller::AddTime)
      .Method("GoRewarded", &Controller::GoRewarded)
      .Method("GameOver", &Controller::GameOver)
      .Method("SendResults", &Controller::SendResults)
      .Method("ShowGameOverUI", &Controller::ShowGameOverUI)
      .Method("Replay", &Controller::Replay)
      .Method("ToMenu", &Controller::ToMenu)
      .Method("onClick", &Controller::onClick)
      .Method("Pause", &Controller::Pause)
      .Method("NewTrumpet", &Controller::NewTrumpet)
      .Method("NewPart", &Controller::NewPart)
      .Method("NewMoney", &Controller::NewMoney)
      .Method("NewCheckPoint", &Controller::NewCheckPoint)
      .Method("NewPartRotation", &Controller::NewPartRotation)
      .Method("NewCapsule", &Controller::NewCapsule)
      .Method("NewWall", &Controller::NewWall);
}

void Controller::ResetStatics() {
  controller = nullptr;
}

void Controller::Awake() {
  // The screen stays on while the run scene is loaded.
  world().screen().SetSleepTimeout(engine::Screen::kNeverSleep);
}

bool Controller::Wired() {
  // The verdict is kept, so Update pays for a comparison instead of the whole check each frame. It
  // also means that a field filled in after the first call does not revive the controller.
  if (wiring_ == Wiring::kUnchecked)
    wiring_ = CheckWiring() ? Wiring::kWired : Wiring::kUnwired;
  return wiring_ == Wiring::kWired;
}

bool Controller::CheckWiring() {
  // Lists indexed by the tube style need an entry per style; the music draws from three clips.
  const std::size_t styles = trumpet.size();
  // Each name goes with the condition after it. The list sizes match the indexes used:
  // RandomRunMusic draws 0 to 2, so gameAudio needs three entries, and with four tube styles both
  // material lists need at least four. Comix must have page 1 filled, while page 0 may be empty.
  // balls and parentSkybox are left out because Start copes with empty lists, and cameraTr because
  // Start assigns it.
  return Needs("HighGraphics", HighGraphics, "LowGraphics", LowGraphics, "gameAudio",
               gameAudio.size() >= 3, "Comixmusic", Comixmusic.size() >= 2, "controllerRigidBody",
               controllerRigidBody, "sphereTr", sphereTr, "controllerTr", controllerTr, "trumpet",
               trumpet, "exampleWall", exampleWall, "exampleWall", exampleWall.size() >= 2, "parts",
               parts, "Capsule", Capsule, "Money", Money, "Checkpoint", Checkpoint, "timerText",
               timerText, "timerText_0", timerText_0, "CheckPoint", CheckPoint,
               "TimerBarrierBackgroung", TimerBarrierBackgroung, "Diamonds", Diamonds,
               "ExampleInUI", ExampleInUI, "ExampleLvl0", ExampleLvl0, "TextAddTime", TextAddTime,
               "tutorialGo", tutorialGo, "MoneyText", MoneyText, "PauseWindows", PauseWindows,
               "ControlPanel", ControlPanel, "ContinueGame", ContinueGame, "Comix",
               Comix.size() >= 2 && Comix[1], "colorMaterials", colorMaterials.size() >= styles,
               "colorMaterialsPartRot", colorMaterialsPartRot.size() >= styles, "gameOverGo",
               gameOverGo, "miniTimer", miniTimer, "timeScore", timeScore, "message", message);
}

void Controller::Start() {
  if (!Wired())
    return;
  engine::PreferenceStore& prefs = world().prefs();
  engine::Random& random = world().random();
  // Comes after the wiring check, so a controller that will do nothing does not register itself
  // here.
  controller = &object();
  // Every run is mode 0 with pointer steering, whatever "Lvl" and "GameControl" hold.
  lvl = 0;
  gameControl = 1;
  ball = prefs.GetInt("TypeBall");
  if (ball < 0 || ball >= static_cast<int>(balls.size())) {
    // A profile restored from elsewhere can name a ball this build does not have.
    world().log().Write("Controller: stored ball " + std::to_string(ball) + " is not one of the " +
                        std::to_string(balls.size()) + " balls; showing ball 0");
    ball = 0;
  }
  // With no balls at all, any stored number has fallen back to 0 above, and 0 is still out of
  // range; the emptiness test must therefore come before the index.
  if (!balls.empty() && balls[ball])
    balls[ball]->SetActive(true);
  // The labels a run rewrites get room for their longest texts now, so no frame grows them.
  for (engine::Label* label : {timerText.get(), timerText_0.get(), CheckPoint.get(),
                               TextAddTime ? TextAddTime->GetComponent<engine::Label>() : nullptr,
                               Diamonds ? Diamonds->GetComponent<engine::Label>() : nullptr}) {
    // A label that is missing arrives in the list as null and is skipped.
    if (label)
      label->text.reserve(64);
  }
  // These replace whatever values the scene bound, so each run begins at the same pace. speedRun
  // and its base lastSpeedRun start equal, as there is no stop to recover from yet.
  lastSpeedRun = 2.5f;
  speedRun = 2.5f;
  swingSpeed = 2.5f;
  ExampleInUI->object().SetActive(false);
  timerLvl0 = 30;
  oldPosition = sphereTr->node().position().z;
  // Each pass overwrites lastTrumpet, which ends up holding the eighth segment.
  for (int i = 0; i < 8; ++i)
    lastTrumpet = NewTrumpet();
  LayInitialTrack();
  // The upper bound is excluded, so four backdrops give 0 to 3. The draw is made even for an empty
  // list, and its result is then left unused by the test below.
  const int skybox = random.Range(0, static_cast<int>(parentSkybox.size()));
  if (!parentSkybox.empty() && parentSkybox[skybox])
    parentSkybox[skybox]->SetActive(true);
  // The pieces laid above keep the camera node the scene gave them.
  cameraTr = HighGraphics;
  // Only the low setting needs switching, since the scene starts with the high camera active.
  // cameraTr has to follow, because pieces laid later receive it and AutoDestroy measures their
  // distance from it.
  if (prefs.GetInt("Graphics") == 0) {
    HighGraphics->SetActive(false);
    LowGraphics->SetActive(true);
    cameraTr = LowGraphics;
  }
  tutorial = prefs.GetInt("Tutorial0") == 1;
  // State 2 is the running state, and it also lets Update rotate the music from the first frame.
  playcomix = 2;
  SoundManager::ChangeMusicVoid(RandomRunMusic(), false, true);
  // Tutorial is called by the name given in Bind, so the two strings must stay the same.
  if (TutorialDue())
    Invoke("Tutorial", 0.3f);
  lookcomix1 = prefs.GetInt("Comix1") == 1;
}

void Controller::Update() {
  if (!Wired())
    return;
  onClick();
  // Once the run is over the slider keeps the last value it showed.
  if (!gameOver)
    ControlPanel->SetValue(_angle);
  EaseRunClock();
  // While the clock eases down or up the music is left alone, so a track chosen for that time is
  // not replaced from here.
  if (playcomix == 2)
    RotateMusic();
  // Steering input, clock easing and music rotation above go on after the end of the run; laying
  // track, tutorial points and the countdown stop here, so no new pieces appear behind the
  // results.
  if (gameOver)
    return;
  LayTrackAhead();
  OfferTutorialPoints();
  CountDown();
}

void Controller::OnApplicationPause(bool paused) {
  // Leaving the application passes true and coming back passes false. Wired is not consulted on
  // this path, so Pause itself has to cope with any field that is not set.
  Pause(paused);
}

// The index stays in range only because CheckWiring demands three clips, so callers must have
// passed Wired first. The result refers into gameAudio and is valid only while that list is not
// changed.
const Controller::Clip& Controller::RandomRunMusic() {
  // Only the first three clips are run music, however many the scene lists.
  return gameAudio[SoundManager::MusicRandom().Range(0, 3)];
}

// With LengthMusic at 4 nothing happens; from 3 down a track is requested. The draw does not
// exclude the clip that is already playing.
void Controller::RotateMusic() {
  // Repeats every frame, with a fresh draw, until the sound manager has switched tracks.
  if (SoundManager::LengthMusic <= 3)
    SoundManager::ChangeMusicVoid(RandomRunMusic(), false, true);
}

// Opens the scene again instead of resetting fields one by one, so a new run does not inherit this
// controller's counters, queues or flags. The music is not touched here, because the next Start
// picks a clip.
void Controller::Replay() {
  Blackout::ShowBlackout(true, "Game");
}

// Unlike Replay, this hands the sound manager a null clip before the fade, since no run follows
// whose Start would choose the music.
void Controller::ToMenu() {
  SoundManager::ChangeMusicVoid(nullptr, false, true);
  Blackout::ShowBlackout(true, "Menu");
}

}  // namespace starbore
