/*
 * Supplies a small game for headless tests to drive: component classes that record what happens to
 * them, and the Menu and Game scenes that place them. TestGame hands out the Install function with
 * the name of the first scene; Install registers classes, assets and scene builders, and the
 * builders run later against what it added. Runner reports its lifecycle through the world's log,
 * while its bound methods reach preferences, scenes, the application and the platform clients. UI
 * events find those methods by class and method name, so the strings in Bind and in the scene
 * builders must agree.
 */
#include "tests/platform/headless/test_game.h"

#include <sstream>

#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/synth.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

namespace platform::headless::testing {

// Raised in Awake and shared by every world in the process. Install does not reset it, so a test
// should compare against a starting count rather than assume zero.
int Runner::created = 0;

ENGINE_DEFINE_CLASS(Runner)
void Runner::Bind(engine::ClassBinder<Runner>& bind) {
  // These strings are the names by which callers outside C++ reach the members. Renaming "Boost"
  // here would break the button and slider bindings in BuildHud, which no compiler check would
  // catch. The private counter is exposed without its trailing underscore, as "frames".
  bind.Field("laps", &Runner::laps)
      .Field("speed", &Runner::speed)
      .Field("distance", &Runner::distance)
      .Field("heading", &Runner::heading)
      .Field("tint", &Runner::tint)
      .Field("label", &Runner::label)
      .Field("target", &Runner::target)
      .Field("splits", &Runner::splits)
      .Field("frames", &Runner::frames_)
      .StaticField("created", &Runner::created)
      .Method("Add", &Runner::Add)
      .Method("Boost", &Runner::Boost)
      .Method("Speed", &Runner::Speed)
      .Method("SaveLaps", &Runner::SaveLaps)
      .Method("Visit", &Runner::Visit)
      .Method("GoTo", &Runner::GoTo)
      .Method("Leave", &Runner::Leave)
      .Method("SignIn", &Runner::SignIn)
      .Method("Buzz", &Runner::Buzz)
      .StaticMethod("Twice", &Runner::Twice);
}

// Writes one line built from the values at the time of the call, such as "player resume laps=1
// speed=2". The target part appears only while a target is set, so the line's length varies.
void Runner::Note(const std::string& step) const {
  std::ostringstream line;
  line << label << " " << step << " laps=" << laps << " speed=" << speed;
  if (target)
    line << " target=" << target->name();
  world().log().Write(line.str());
}

void Runner::Awake() {
  ++created;
  Note("awake");
}
void Runner::Start() {
  Note("start");
}
void Runner::Update() {
  ++frames_;
  // Scaling by the frame time makes speed a rate per second: at speed 4, a frame of 0.5 seconds
  // adds 2. The frame counter rises even when speed is zero.
  distance += speed * world().time().delta_time();
}
void Runner::OnApplicationPause(bool paused) {
  Note(paused ? "pause" : "resume");
}
void Runner::SaveLaps() {
  world().prefs().SetInt("laps", laps);
}
void Runner::Visit(std::string url) {
  world().application().OpenUrl(url);
}
void Runner::GoTo(std::string scene) {
  world().LoadScene(scene);
}
void Runner::Leave() {
  world().application().Quit();
}
void Runner::SignIn() {
  // The answer may arrive after this runner is gone, so the callback holds a Ref and tests it
  // before logging. Capturing a bare `this` would leave nothing to test.
  world().clients().games().Authenticate(engine::SignInPrompt::kOnce,
                                         [self = engine::Ref<Runner>(this)](bool signed_in) {
                                           if (self)
                                             self->Note(signed_in ? "signed in" : "not signed in");
                                         });
}
// The result tells whether a vibrator is present, not whether the vibration took place. Without
// one, the duration is ignored and the call returns false.
bool Runner::Buzz(int milliseconds) {
  engine::Vibrator& vibrator = world().clients().vibrator();
  const bool present = vibrator.HasVibrator();
  if (present)
    vibrator.Vibrate(milliseconds);
  return present;
}

ENGINE_DEFINE_CLASS(Gate)
void Gate::Bind(engine::ClassBinder<Gate>& bind) {
  bind.Field("entered", &Gate::entered);
}

// Counts entries, not occupants: leaving does not lower the number, so two entries and one exit
// still give 2. The log identifies the other object by its tag, not its name.
void Gate::OnTriggerEnter(engine::Collider& other) {
  ++entered;
  world().log().Write("gate enter " + other.object().tag());
}
void Gate::OnTriggerExit(engine::Collider& other) {
  world().log().Write("gate exit " + other.object().tag());
}

ENGINE_DEFINE_CLASS(Tuner)
void Tuner::Bind(engine::ClassBinder<Tuner>& bind) {
  bind.Field("gain", &Tuner::gain)
      .Field("muted", &Tuner::muted)
      .Field("resets", &Tuner::resets)
      .Field("clip", &Tuner::clip)
      .Field("speaker", &Tuner::speaker)
      .Method("PlayClip", &Tuner::PlayClip);
}

// The controls are declared afresh on each call, and Button reports a press through its return
// value. Reset only raises the counter; gain and muted keep their values.
void Tuner::OnGui(engine::ImmediateUi& ui) {
  ui.Label("Tuning");
  if (ui.Button("Reset"))
    ++resets;
  ui.Slider("Gain", gain, 0, 1);
  ui.Toggle("Muted", muted);
}

void Tuner::PlayClip() {
  // An unset speaker makes this a no-op. The clip is assigned before Play so that the channel
  // starts the one currently in the field.
  if (engine::AudioChannel* channel = speaker.get()) {
    channel->SetClip(clip);
    channel->Play();
  }
}

namespace {

// Label and laps are set only after AddComponent returns, so anything logged during that call
// would still show the defaults.
Runner& AddRunner(engine::Object& object, const char* label, int laps) {
  auto& runner = object.AddComponent<Runner>();
  runner.label = label;
  runner.laps = laps;
  return runner;
}

// Hud/Score (a rich label), Hud/Go (a button that boosts the player by 1), Hud/Volume (a
// slider that boosts it by its value), Hud/Badge (a filled image with a "Pulse" animation).
void BuildHud(engine::World& world, engine::Object& player) {
  engine::Object& hud = world.CreateObject("Hud");
  auto& score = world.CreateObject("Score", &hud).AddComponent<engine::Label>();
  score.text = "<size=44>lvl:</size>\n1/60";
  score.font_size = 30;
  score.color = {1, 1, 0, 1};
  auto& go = world.CreateObject("Go", &hud).AddComponent<engine::Button>();
  // The button passes the fixed argument 1.0. The slider binding below leaves its argument empty
  // and sets the last flag, so its own value is passed instead.
  go.on_click.bindings.push_back({&player, "Runner", "Boost", 1.0});
  auto& volume = world.CreateObject("Volume", &hud).AddComponent<engine::Slider>();
  volume.on_value_changed.bindings.push_back({&player, "Runner", "Boost", {}, true});
  engine::Object& badge = world.CreateObject("Badge", &hud);
  auto& image = badge.AddComponent<engine::Image>();
  // Relies on Install having added the "Star" sprite before the scene is built.
  image.sprite = world.assets().Find<const engine::Sprite>("Star");
  image.fill_amount = 0.25f;
  auto& animator = badge.AddComponent<engine::Animator>();
  engine::AnimationState pulse;
  pulse.name = "Pulse";
  pulse.seconds = 0.5f;
  // The last key sits at 0.5 seconds, matching the state's length, so the fill runs from 0 to 1
  // over one pass. The state is copied into the animator, so it must be complete before push_back.
  pulse.tracks.push_back({"", engine::AnimatedProperty::kFill, {{0, 0}, {0.5f, 1}}});
  animator.states.push_back(pulse);
  animator.SetBool("Shown", true);
}

// Menu: Canvas/Panel (inactive)/Title, an active root Title, Player, two roots named Coin, the
// Hud, and Tuner with its channel on Tuner/Speaker.
void BuildMenu(engine::World& world) {
  engine::Object& canvas = world.CreateObject("Canvas");
  engine::Object& panel = world.CreateObject("Panel", &canvas);
  // Keeps the Runner on Canvas/Panel/Title under an inactive parent. The root Title shares its
  // name but has no Runner, which lets tests tell which of the two a lookup found.
  panel.SetActive(false);
  AddRunner(world.CreateObject("Title", &panel), "title", 0);
  world.CreateObject("Title");
  engine::Object& player = world.CreateObject("Player");
  AddRunner(player, "player", 1);
  // Two roots with one name give lookups a duplicate to deal with.
  world.CreateObject("Coin");
  world.CreateObject("Coin");
  // The player must exist first, because the button and slider bindings store its address.
  BuildHud(world, player);
  engine::Object& tuner = world.CreateObject("Tuner");
  auto& panel_controls = tuner.AddComponent<Tuner>();
  panel_controls.speaker =
      &world.CreateObject("Speaker", &tuner).AddComponent<engine::AudioChannel>();
}

// Game: a gate volume ten units ahead and a player.
void BuildGame(engine::World& world) {
  engine::Object& gate = world.CreateObject("Gate");
  gate.node().SetLocalPosition({0, 0, 10});
  gate.AddComponent<Gate>();
  auto& volume = gate.AddComponent<engine::Collider>();
  volume.shape = engine::Collider::Shape::kBox;
  volume.size = {4, 4, 1};
  volume.is_trigger = true;
  // Label "game" and 2 laps distinguish this Player in the log from the Menu's, which has "player"
  // and 1.
  AddRunner(world.CreateObject("Player"), "game", 2);
}

// Builders are only registered here, not run, so the classes and assets are in place by the time a
// scene is loaded.
void Install(engine::World& world) {
  engine::ClassRegistry::Add(Runner::StaticClass());
  engine::ClassRegistry::Add(Gate::StaticClass());
  engine::ClassRegistry::Add(Tuner::StaticClass());
  world.assets().Add(std::make_shared<const engine::Sprite>(engine::Sprite{"Star"}));
  // The game's own "Beep", which a test clip of that name replaces.
  world.assets().Add(engine::MakeClick("Beep"));
  world.ConfigureMixer({{{"Master", "", {"MasterVolume"}}}});
  world.assets().Add(std::make_shared<engine::Material>("Glass"));
  world.RegisterScene("Menu", &BuildMenu);
  world.RegisterScene("Game", &BuildGame);
}

}  // namespace

// The definition is created on the first call and lives until the program ends, so the reference
// may be kept. "Menu" must match a scene name registered in Install.
const GameDefinition& TestGame() {
  static const GameDefinition game{&Install, "Menu"};
  return game;
}

}  // namespace platform::headless::testing
