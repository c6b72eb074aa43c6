#include "tests/platform/headless/test_game.h"

#include <sstream>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace headless::testing {

int Runner::created = 0;

ENGINE_DEFINE_CLASS(Runner)
void Runner::Bind(engine::ClassBinder<Runner>& bind) {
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
      .StaticMethod("Twice", &Runner::Twice);
}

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

ENGINE_DEFINE_CLASS(Gate)
void Gate::Bind(engine::ClassBinder<Gate>& bind) {
  bind.Field("entered", &Gate::entered);
}

void Gate::OnTriggerEnter(engine::Collider& other) {
  ++entered;
  world().log().Write("gate enter " + other.object().tag());
}
void Gate::OnTriggerExit(engine::Collider& other) {
  world().log().Write("gate exit " + other.object().tag());
}

namespace {

Runner& AddRunner(engine::Object& object, const char* label, int laps) {
  auto& runner = object.AddComponent<Runner>();
  runner.label = label;
  runner.laps = laps;
  return runner;
}

// Menu: Canvas/Panel (inactive)/Title, an active root Title, Player, two roots named Coin.
void BuildMenu(engine::World& world) {
  engine::Object& canvas = world.CreateObject("Canvas");
  engine::Object& panel = world.CreateObject("Panel", &canvas);
  panel.SetActive(false);
  AddRunner(world.CreateObject("Title", &panel), "title", 0);
  world.CreateObject("Title");
  AddRunner(world.CreateObject("Player"), "player", 1);
  world.CreateObject("Coin");
  world.CreateObject("Coin");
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
  AddRunner(world.CreateObject("Player"), "game", 2);
}

void Install(engine::World& world) {
  engine::ClassRegistry::Add(Runner::StaticClass());
  engine::ClassRegistry::Add(Gate::StaticClass());
  world.RegisterScene("Menu", &BuildMenu);
  world.RegisterScene("Game", &BuildGame);
}

}  // namespace

const GameDefinition& TestGame() {
  static const GameDefinition game{&Install, "Menu"};
  return game;
}

}  // namespace headless::testing
