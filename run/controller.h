// The hub of a run in the scene "Game": lays the tube ahead of the ball, steers and moves the
// ball carrier, keeps the run clock and the countdown, reacts to what the track's pieces report,
// and at the end of the run banks the diamonds, shows the results and hands them to the outside
// services. Its work is split over several source files by concern (track, motion, timer, run
// end, interruptions); this header holds the whole state, in the order the scene binds it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/class_binder.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class Share;

class Controller final : public engine::Behaviour {
  ENGINE_CLASS(Controller, engine::Behaviour)
 public:
  using ObjectRef = engine::Ref<engine::Object>;
  using Clip = std::shared_ptr<const engine::AudioClip>;

  // --- Scene set-up ---------------------------------------------------------------------
  ObjectRef HighGraphics;        // camera object for high graphics; active in the scene
  ObjectRef LowGraphics;         // camera object for low graphics; inactive in the scene
  std::vector<Clip> gameAudio;   // run music; only elements 0 to 2 are drawn
  Clip lose;                     // the end of a run; a stop too when the scene gives no bump
  Clip hitSound;                 // a stop by an obstacle
  Clip wallHitSound;             // a stop by a closed door
  std::vector<Clip> Comixmusic;  // element 1 plays with the comic after checkpoint 60
  engine::Ref<engine::Rigidbody> controllerRigidBody;
  ObjectRef cameraTr;            // node of the active camera object; handed to every laid piece
  ObjectRef sphereTr;            // the ball: its z measures progress; carries the ball's collider
  ObjectRef parentParts;         // parent of every laid piece
  ObjectRef controllerTr;        // the ball carrier; its roll is the ball's place around the tube
  std::vector<ObjectRef> balls;  // one model per ball type, all inactive
  std::vector<ObjectRef> parentSkybox;  // backdrop variants, all inactive
  float speedRun = 0;                   // forward speed, units per second; never above 8
  float swingSpeed = 0;                 // steering gain, half of speedRun
  float lastSpeedRun = 0;  // base speed that speedRun returns to after a stop; never above 8
  float accelerationRun = 0;
  float distanceBetweenParts = 0;      // length of one laying slot
  float checkpointFrequency = 0;       // track length between checkpoints; recomputed every slot
  float partsFrequency = 0;            // minimum track length between obstacles
  float capsuleFrequency = 0;          // track length between time capsules; recomputed every slot
  float moneyFrequency = 0;            // track length between diamonds
  float trumberСhange = 0;             // checkpoints per tube style; 2 from checkpoint 60 on
  int emptinessBeginGame = 0;          // empty segments at the start
  int emptinessFrontBarrier = 0;       // empty length before a checkpoint
  int emptinessAfterBarrier = 0;       // empty obstacle gaps after a checkpoint
  std::vector<ObjectRef> trumpet;      // tube segment templates, one per style
  std::vector<ObjectRef> exampleWall;  // 0: barrier wall, 1: rotating obstacle
  std::vector<ObjectRef> parts;        // obstacle templates
  ObjectRef Capsule;
  ObjectRef Money;
  ObjectRef Checkpoint;         // checkpoint gate template, carries CheckPoint
  float timer = 0;              // elapsed run time, seconds
  float timerLvl0 = 0;          // the countdown, seconds
  static ObjectRef controller;  // this controller's object, for the advert handlers
  engine::Ref<engine::Label> timerText;
  engine::Ref<engine::Label> timerText_0;
  engine::Ref<engine::Label> CheckPoint;  // the checkpoint label: "lvl:" over n/60
  ObjectRef TimerBarrierBackgroung;
  ObjectRef Diamonds;  // with a label: the run's diamonds
  engine::Ref<engine::Image> ExampleInUI;
  engine::Ref<engine::Image> ExampleLvl0;    // timer panel with an animation player
  ObjectRef TextAddTime;                     // with a label: the last time change
  ObjectRef tutorialGo;                      // the tutorial window (Tutorial + animator)
  std::vector<ObjectRef> timerIndicator;     // two gauges with fillable images
  ObjectRef MoneyText;                       // with a label: diamonds on the result panel
  ObjectRef PauseWindows;                    // the pause window (Pause)
  engine::Ref<engine::Slider> ControlPanel;  // shows the steering value
  ObjectRef ContinueGame;                    // the continue window
  std::vector<ObjectRef> Comix;              // comic pages; 1 follows checkpoint 60
  std::vector<std::shared_ptr<engine::Material>> colorMaterials;         // per tube style
  std::vector<std::shared_ptr<engine::Material>> colorMaterialsPartRot;  // per tube style
  engine::Ref<Share> share;
  ObjectRef gameOverGo;  // the result panel
  engine::Ref<engine::Animator> miniTimer;
  engine::Ref<engine::Label> timeScore;
  engine::Ref<engine::Label> message;
  std::string leaderboardId;  // the game-services leaderboard every finished run reports to

  // --- Run state ------------------------------------------------------------------------
  bool gameOver = false;
  int money = 0;        // diamonds picked up in this run
  int checkPoint = 0;   // checkpoints passed in this run
  int lvl = 0;          // the run mode; 0 in every run
  float timeScale = 1;  // the run clock's rate, 0 to 1

  // --- Operations -----------------------------------------------------------------------
  void Tutorial();
  void ClosedTutorial();
  void BonusTime(int i, bool checkpoint);
  void GoComix_2();
  void ClosedComix(int i);
  void AddMoney();
  void StopBall(bool wall);
  void StartBall();
  void OpenContinueGame();
  void CloseContinueGame();
  void AddTime();
  void GoRewarded();
  void GameOver();
  void SendResults(long score);
  void ShowGameOverUI();
  void Replay();
  void ToMenu();
  void onClick();
  // Where the input asks the ball to steer, -1 to 1; NaN when the screen has no height.
  float SteeringTarget();
  void Pause(bool pause);

  engine::Object* NewTrumpet();
  engine::Object* NewPart(engine::Object* LastPart, engine::Object* LastPart1);
  engine::Object* NewMoney(engine::Object* LastPart);
  engine::Object* NewCheckPoint();
  engine::Object* NewPartRotation(bool Higtlvl);
  engine::Object* NewCapsule(engine::Object* LastPart);
  engine::Object* NewWall();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  static void ResetStatics();

  // Read-only views of the steering state, for players simulated outside the game.
  float steering() const { return _angle; }
  float steering_rate() const { return speedAngle; }
  // Knocked back by a hit (the roll then runs against the steering), or coasting to rest after
  // the end of the run.
  bool ball_stopped() const { return colissionSphere; }

 private:
  float stopDirection = -1;  // -1 bounces back while stopped, 1 rolls on
  float speedAngle = 0.6f;   // per second, the rate _angle follows the pointer
  bool tutorial = false;     // the tutorial was completed before this run
  std::array<bool, 3> tutorialcheck{};
  int ball = 0;
  int gameControl = 1;
  float _angle = 0;   // steering value, -1 to 1
  int playcomix = 2;  // 0 easing down, 1 easing up, 2 running
  bool lookcomix1 = false;
  bool lookADS = false;
  int checkpointQuantity = 0;
  float distanceBetweenTrumpet = 3;
  float currentPositionTrumpet = 0;
  float distanceCovered = 0;
  float oldPosition = 0;
  float oldPositionRespawnPart = 0;
  float checkpointQueue = 0;
  float partsQueue = 0;
  float moneyQueue = 0;
  float capsuleQueue = 0;
  int NomberTrumpetNow = 0;
  bool colissionSphere = false;
  ObjectRef wall;
  ObjectRef lastTrumpet;
  std::array<engine::Vec3, 10> vectors{};

  // Bookkeeping that keeps a run's end single: the continue window is on offer and undecided;
  // the results have been banked and reported.
  bool continue_pending_ = false;
  bool results_done_ = false;
  // Created at the first score report and reused by every later one.
  std::function<void(bool)> report_done_;

  // Whether the scene handed over everything the run's own steps use; checked once. A controller
  // made without (spawned bare, a reference cleared) names the first field missing and does
  // nothing. Operations that others call check only what they use.
  bool Wired();
  bool CheckWiring();
  enum class Wiring { kUnchecked, kWired, kUnwired };
  Wiring wiring_ = Wiring::kUnchecked;

  void LayInitialTrack();
  void LayTrackAhead();
  void LaySlot();
  void OfferTutorialPoints();
  void EaseRunClock();
  void RotateMusic();
  void CountDown();
  void ShowTimers();
  void MoveNormally(float step_seconds);
  void MoveStopped(float step_seconds);
  void TurnAndAdvance(float direction, float step_seconds);
  void SpinBall(float direction, float step_seconds);
  bool TutorialDue() const;
  bool ContinueOnOffer();
  void ShowResults();
  engine::Object& Lay(const engine::Object& original, float z);
  const Clip& RandomRunMusic();
};

}  // namespace starbore
