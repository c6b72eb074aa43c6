#include "scenes/game_scene.h"

#include <cmath>
#include <string>

#include "backdrop/looping_sprite.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/back_control.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "language_sound/press_button.h"
#include "run/anim_money.h"
#include "run/auto_destroy.h"
#include "run/burst_animation.h"
#include "run/check_point.h"
#include "run/controller.h"
#include "run/example_wall.h"
#include "run/part_rotation.h"
#include "run/pause.h"
#include "run/rotation_tutorial_logo.h"
#include "run/run_feedback.h"
#include "run/run_recorder.h"
#include "run/trigger_capsule.h"
#include "run/trigger_example_door.h"
#include "run/trigger_money.h"
#include "run/trigger_stone.h"
#include "run/tutorial.h"
#include "scenes/scene_data.h"
#include "scenes/track_geometry.h"
#include "scenes/track_measures.h"
#include "scenes/ui_builder.h"
#include "services/share.h"

namespace starbore {
namespace {

using engine::Object;
using engine::Vec3;
using engine::World;

// The centre is in the object's own space, so a box can sit at the tube wall while its object
// stays on the axis. The callers here leave trigger at its default of true.
engine::Collider& Box(Object& object, Vec3 center, Vec3 size, bool trigger = true) {
  auto& box = object.AddComponent<engine::Collider>();
  box.shape = engine::Collider::Shape::kBox;
  box.center = center;
  box.size = size;
  box.is_trigger = trigger;
  return box;
}

// Finds the mesh and the material by name, so a changed asset name shows up only at run time, not
// when compiling.
engine::MeshRenderer& Visual(World& world, Object& object, const std::string& mesh,
                             const std::string& material) {
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = world.assets().Find<engine::Mesh>(mesh);
  renderer.material = world.assets().Find<engine::Material>(material);
  return renderer;
}

engine::Animator& Animations(Object& object, std::initializer_list<engine::AnimationState> states) {
  auto& anim = object.AddComponent<engine::Animator>();
  // Unscaled time keeps these states independent of the game's time scale; the fades of the pause
  // window are among them.
  anim.unscaled_time = true;
  for (const auto& s : states)
    anim.states.push_back(s);
  return anim;
}

// Two keys make a straight run from one alpha to the other: Fade("Hide", 1, 0) has 1 at 0 s and 0
// at 0.35 s.
engine::AnimationState Fade(const char* name, float from, float to, float seconds = 0.35f) {
  return {
      name, seconds, false, {{"", engine::AnimatedProperty::kAlpha, {{0, from}, {seconds, to}}}}};
}

// A time change: the panel pulses, and the change label appears at once, stays a second and
// fades out.
engine::AnimationState TimeChange(const char* name, const char* label) {
  constexpr float kSeconds = 1.8f;
  return {name,
          kSeconds,
          false,
          {{"", engine::AnimatedProperty::kScale, {{0, 1}, {0.12f, 1.18f}, {0.4f, 1}}},
           {label, engine::AnimatedProperty::kAlpha, {{0, 1}, {1.1f, 1}, {kSeconds, 0}}}}};
}

// A burst shown when a piece is taken or broken: inactive in the template.
Object& Burst(World& world, Object& parent) {
  Object& burst = world.CreateObject("Particle", &parent);
  Visual(world, burst, track::kBurstMesh, track::kBurstMaterial);
  burst.AddComponent<BurstAnimation>();
  burst.SetActive(false);
  return burst;
}

// Goes on the top object of each track template, never on a child, so it belongs to the piece as a
// whole.
AutoDestroy& Remover(Object& piece) {
  return piece.AddComponent<AutoDestroy>();
}

// A pickup lying on the tube wall below the axis: the piece, its trigger object and its body.
struct Pickup {
  // The root is what ends up in Templates, the pickup holds the box, the trigger script and the
  // burst, and the body holds only what is seen. These are plain pointers to objects created
  // through the world.
  Object* root;
  Object* pickup;
  Object* body;
};

Pickup MakePickup(World& world, Object& templates, const track::TrackMeasures& m, const char* name,
                  const char* mesh, const char* material) {
  Object& root = world.CreateObject(name, &templates);
  Remover(root);
  Object& pickup = world.CreateObject("Pickup", &root);
  Object& body = world.CreateObject("Body", &pickup);
  const Vec3 on_wall{0, -m.tubeRadius + m.pickupLift, 0};
  body.node().SetLocalPosition(on_wall);
  Visual(world, body, mesh, material);
  Box(pickup, on_wall, m.pickupBox);
  return {&root, &pickup, &body};
}

// The pointers stay null until BuildTemplates has filled them. In segments the index is the tube
// style, in obstacles the obstacle kind, so the order of creation matters.
struct Templates {
  std::vector<engine::Ref<Object>> segments;
  std::vector<engine::Ref<Object>> obstacles;
  Object* wall = nullptr;
  Object* rotating = nullptr;
  Object* capsule = nullptr;
  Object* money = nullptr;
  Object* checkpoint = nullptr;
};

Templates BuildTemplates(World& world, Object& root, const track::TrackMeasures& m) {
  Templates t;
  for (int style = 0; style < track::kTubeStyles; ++style) {
    Object& segment = world.CreateObject("Segment" + std::to_string(style), &root);
    Visual(world, segment, track::kTubeMesh, track::TubeMaterial(style));
    Remover(segment);
    t.segments.push_back(&segment);
  }
  // Obstacles stand on the tube wall below the axis; the builder's roll places them around it.
  for (int kind = 0; kind < track::kObstacleKinds; ++kind) {
    Object& obstacle = world.CreateObject("Obstacle" + std::to_string(kind), &root);
    Remover(obstacle);
    Object& stone = world.CreateObject("Stone", &obstacle);
    Object& body = world.CreateObject("Body", &stone);
    Visual(world, body, track::ObstacleMesh(kind), track::kObstacleMaterial);
    Box(stone, {0, -m.tubeRadius + m.obstacleLift, 0}, m.obstacleBox);
    auto& trigger = stone.AddComponent<TriggerStone>();
    trigger.Part = &body;
    trigger.Particle = &Burst(world, stone);
    t.obstacles.push_back(&obstacle);
  }
  {
    Object& bar = world.CreateObject("RotatingObstacle", &root);
    Remover(bar);
    Object& spinner = world.CreateObject("Spinner", &bar);
    spinner.AddComponent<PartRotation>();
    Object& body = world.CreateObject("Body", &spinner);
    Visual(world, body, track::kRotatingMesh, track::kRotatingMaterial);
    Box(spinner, {0, 0, 0}, {m.tubeRadius * 2, m.barThickness, m.barDepth});
    auto& trigger = spinner.AddComponent<TriggerStone>();
    trigger.Part = &body;
    trigger.Particle = &Burst(world, spinner);
    t.rotating = &bar;
  }
  {
    Object& wall = world.CreateObject("Wall", &root);
    Remover(wall);
    auto& example = wall.AddComponent<ExampleWall>();
    Visual(world, wall, track::kWallFrameMesh, track::kWallMaterial);
    Object& spinner = world.CreateObject("Doors", &wall);
    spinner.AddComponent<PartRotation>();
    // Three doors, one a third of the tube each, as many as the wall's rules hide once it is
    // passed; one of them opens at random. Door i's slot is centred at -90 + 120 i degrees, so
    // door 0 sits at the bottom, where the door model is made.
    for (int i = 0; i < track::kBarrierDoors; ++i) {
      Object& door = world.CreateObject("Door" + std::to_string(i), &spinner);
      const float slot_degrees = 360.0f / track::kBarrierDoors;
      door.node().SetLocalEuler({0, 0, -90.0f + slot_degrees * i});
      // In the door's frame the slot's middle lies along +x. The ball rides at `ride` from the
      // axis; a point of that circle lies in this slot exactly when its x is past ride * cos(60),
      // so the box from there out to the wall holds this door's arc and none of its neighbours'.
      const float ride = m.tubeRadius - m.ballRadius;
      const float inner = ride * std::cos(0.5f * slot_degrees * engine::kDegreesToRadians);
      Box(door, {0.5f * (inner + m.tubeRadius), 0, 0},
          {m.tubeRadius - inner, 2 * m.tubeRadius, m.doorDepth});
      auto& trigger = door.AddComponent<TriggerExampleDoor>();
      trigger.Wall = &wall;
      Object& panel = world.CreateObject("Panel", &door);
      panel.node().SetLocalEuler({0, 0, 90.0f});
      Visual(world, panel, track::kDoorMesh, track::kClosedDoorMaterial);
      example.doors.push_back(&trigger);
      example.doorsMesh.push_back(&panel);
    }
    example.Particle = &Burst(world, wall);
    t.wall = &wall;
  }
  {
    Pickup capsule =
        MakePickup(world, root, m, "Capsule", track::kCapsuleMesh, track::kCapsuleMaterial);
    auto& trigger = capsule.pickup->AddComponent<TriggerCapsule>();
    trigger.capsule = capsule.body;
    trigger.Particle = &Burst(world, *capsule.pickup);
    t.capsule = capsule.root;
  }
  {
    Pickup money =
        MakePickup(world, root, m, "Money", track::kDiamondMesh, track::kDiamondMaterial);
    money.body->AddComponent<AnimMoney>();
    auto& trigger = money.pickup->AddComponent<TriggerMoney>();
    trigger.money = money.body;
    trigger.Particle = &Burst(world, *money.pickup);
    t.money = money.root;
  }
  {
    Object& gate = world.CreateObject("Checkpoint", &root);
    Remover(gate);
    Visual(world, gate, track::kGateMesh, track::kGateMaterial);
    // The whole cross-section: wherever the ball is around the tube, it passes the gate.
    Box(gate, {0, 0, 0}, {m.tubeRadius * 2, m.tubeRadius * 2, m.gateDepth});
    auto& check = gate.AddComponent<CheckPoint>();
    check.Particle = &Burst(world, gate);
    t.checkpoint = &gate;
  }
  return t;
}

struct Hud {
  engine::Label* timer = nullptr;
  engine::Label* elapsed = nullptr;
  engine::Label* checkpoint = nullptr;
  engine::Label* diamonds = nullptr;
  engine::Label* add_time = nullptr;
};

// Takes no colour; a caller that needs another one sets it on the returned label, as the result
// panel does for its money text.
engine::Label& TextIn(World& world, Object& parent, const char* name, engine::Vec2 anchor,
                      engine::Vec2 offset, engine::Vec2 size, const char* text, float font) {
  return ui::Text(world, parent, name, ui::Box(anchor, offset, size), text, font);
}

engine::Button& ControlTo(World& world, Object& parent, const char* name, engine::Vec2 anchor,
                          engine::Vec2 offset, engine::Vec2 size, const char* caption,
                          engine::Color color, Object& target, const char* method,
                          engine::Value argument = {}) {
  engine::Button& button =
      ui::Button(world, parent, name, ui::Box(anchor, offset, size), caption, color);
  // The component name is fixed, so the target must be the object that carries the Controller,
  // here the carrier. Buttons for other components add their binding themselves. The argument
  // stays an empty Value for methods called without one, such as "ToMenu".
  button.on_click.bindings.push_back({&target, "Controller", method, std::move(argument)});
  return button;
}

art::TrackShape ShapeOf(const track::TrackMeasures& m) {
  // The camera rides this far from the axis; what crosses the tube keeps a margin clear of it.
  const float camera_from_axis = std::hypot(m.cameraPosition.x, m.cameraPosition.y);
  return {m.tubeRadius, m.segmentLength, camera_from_axis + m.cameraClearance};
}

}  // namespace

art::TrackShape GameTrackShape(World& world) {
  return ShapeOf(
      track::ReadTrackMeasures(LoadSceneData(world, "scenes/game")["Track"], world.log()));
}

void BuildGameScene(World& world) {
  nlohmann::json data = LoadSceneData(world, "scenes/game");
  const track::TrackMeasures m = track::ReadTrackMeasures(data["Track"], world.log());
  data.erase("Track");
  // The carrier is posed at every physics step: one step a 60 Hz frame moves it every frame.
  world.time().SetFixedDeltaTime(m.physicsStep);
  track::RegisterTrackArt(world, ShapeOf(m));

  // First, so that it notes where the random generator and the clocks stand before anything of
  // the run wakes, and sees each frame before the controller does.
  world.CreateObject("RunRecorder").AddComponent<RunRecorder>();

  // --- The ball carrier: the controller, the ball and both cameras ride on it. -------------
  Object& carrier = world.CreateObject("Controller");
  auto& body = carrier.AddComponent<engine::Rigidbody>();
  auto& controller = carrier.AddComponent<Controller>();
  controller.controllerRigidBody = &body;
  controller.controllerTr = &carrier;

  Object& ball = world.CreateObject("Ball", &carrier);
  ball.SetTag("Player");
  ball.node().SetLocalPosition({0, -m.tubeRadius + m.ballRadius, 0});
  auto& ball_collider = ball.AddComponent<engine::Collider>();
  ball_collider.radius = m.ballRadius;
  controller.sphereTr = &ball;
  // The glow behind the ball near top speed: on the carrier, so it trails along the tube and
  // does not spin with the ball.
  Object& trail = world.CreateObject("SpeedTrail", &carrier);
  trail.node().SetLocalPosition(ball.node().local_position());
  engine::MeshRenderer& trail_renderer =
      Visual(world, trail, track::kSpeedTrailMesh, track::kSpeedTrailMaterial);
  trail_renderer.SetEnabled(false);
  for (int i = 0; i < track::kBallKinds; ++i) {
    Object& model = world.CreateObject("Ball" + std::to_string(i), &ball);
    Visual(world, model, track::kBallMesh, track::BallMaterial(i));
    if (i == track::kRingedBall) {
      Object& ring = world.CreateObject("Ring", &model);
      Visual(world, ring, track::kBallRingMesh, track::kBallRingMaterial);
    }
    model.SetActive(false);
    controller.balls.push_back(&model);
  }

  for (const char* name : {"HighGraphics", "LowGraphics"}) {
    Object& camera = world.CreateObject(name, &carrier);
    camera.node().SetLocalPosition(m.cameraPosition);
    camera.node().SetLocalEuler({m.cameraPitch, 0, 0});
    camera.AddComponent<engine::Camera>().field_of_view = m.cameraFieldOfView;
    if (std::string(name) == "HighGraphics") {
      controller.HighGraphics = &camera;
    } else {
      controller.LowGraphics = &camera;
      camera.SetActive(false);
    }
  }
  controller.cameraTr = controller.HighGraphics;

  Object& parts = world.CreateObject("Parts");
  controller.parentParts = &parts;

  for (int i = 0; i < track::kSkyVariants; ++i) {
    Object& sky = world.CreateObject("Sky" + std::to_string(i));
    // The nebulae turn slowly round the run, through the tube's far opening.
    sky.AddComponent<LoopingSprite>().renderer =
        &Visual(world, sky, track::kSkyMesh, track::SkyMaterial(i));
    Object& stars = world.CreateObject("Stars", &sky);
    Visual(world, stars, track::kStarFieldMesh, track::kStarFieldMaterial);
    sky.SetActive(false);
    controller.parentSkybox.push_back(&sky);
  }

  // --- Templates: inactive under one root, copied into the track by the controller. --------
  Object& templates = world.CreateObject("Templates");
  templates.SetActive(false);
  Templates t = BuildTemplates(world, templates, m);
  controller.trumpet = t.segments;
  controller.parts = t.obstacles;
  controller.exampleWall = {t.wall, t.rotating};
  controller.Capsule = t.capsule;
  controller.Money = t.money;
  controller.Checkpoint = t.checkpoint;
  // Copies made ahead, so laying the track takes no memory while the ball rolls: about eleven
  // segments are alive at once, with some five obstacle slots of up to three pieces each along
  // them, a pickup a slot or two and no more than two gates or walls.
  std::size_t laid_at_once = 0;
  const auto pool = [&](const Object& original, std::size_t count) {
    world.Pool(original, count);
    laid_at_once += count;
  };
  for (const engine::Ref<Object>& segment : t.segments)
    pool(*segment, 12);
  for (const engine::Ref<Object>& obstacle : t.obstacles)
    pool(*obstacle, 10);
  pool(*t.rotating, 8);
  pool(*t.wall, 3);
  pool(*t.capsule, 3);
  pool(*t.money, 8);
  pool(*t.checkpoint, 3);
  parts.ReserveChildren(laid_at_once);
  for (int style = 0; style < track::kTubeStyles; ++style) {
    controller.colorMaterials.push_back(
        world.assets().Find<engine::Material>(track::ObstacleStyleMaterial(style)));
    controller.colorMaterialsPartRot.push_back(
        world.assets().Find<engine::Material>(track::RotatingStyleMaterial(style)));
  }

  Object& share_object = world.CreateObject("Share");
  controller.share = &share_object.AddComponent<Share>();

  // --- Interface ------------------------------------------------------------------------
  Object& canvas = ui::Canvas(world, "Canvas", 0);
  const engine::Color kPanel{0.05f, 0.06f, 0.16f, 0.82f};
  const engine::Color kAccent{0.15f, 0.55f, 0.95f, 1};
  const engine::Color kWarm{0.95f, 0.45f, 0.2f, 1};
  const engine::Color kDim{0.7f, 0.78f, 0.95f, 0.85f};
  const engine::Color kDiamond{0.55f, 0.95f, 1, 1};

  // A hit's flash, under the rest of the interface.
  engine::Image& flash = ui::Panel(world, canvas, "HitFlash", ui::Stretch(), {1, 0.15f, 0.1f, 0});
  flash.raycast_target = false;
  auto& feedback = world.CreateObject("RunFeedback").AddComponent<RunFeedback>();
  feedback.controller = &controller;
  feedback.flash = &flash;
  feedback.trail = &trail_renderer;

  // Timer panel at the top: countdown, elapsed time, checkpoint label, gauges.
  engine::Image& background = ui::Panel(world, canvas, "TimerBarrierBackgroung",
                                        ui::Box({0.5f, 1}, {0, -30}, {1000, 250}), kPanel);
  controller.TimerBarrierBackgroung = &background.object();
  engine::Image& timer_panel =
      ui::Panel(world, background.object(), "ExampleLvl0",
                ui::Box({0.5f, 0.5f}, {0, 0}, {300, 200}), {1, 1, 1, 0.08f});
  controller.ExampleLvl0 = &timer_panel;
  engine::Label& caption = TextIn(world, timer_panel.object(), "Caption", {0.5f, 0.95f}, {0, 0},
                                  {300, 44}, "TIME LEFT", 30);
  caption.color = kDim;
  controller.timerText =
      &TextIn(world, timer_panel.object(), "Timer", {0.5f, 0.55f}, {0, 0}, {300, 130}, "30", 120);
  // The run's own clock is the smaller, quieter number: the countdown is the one to watch.
  engine::Label& elapsed =
      TextIn(world, timer_panel.object(), "Elapsed", {0.5f, 0.1f}, {0, 0}, {300, 56}, "s", 42);
  elapsed.color = kDim;
  controller.timerText_0 = &elapsed;
  // The last time change, below the panel; the panel's highlight shows it and fades it out, so
  // it reads as news and leaves the view clear.
  engine::Label& add_time =
      TextIn(world, timer_panel.object(), "TextAddTime", {0.5f, 0}, {0, -90}, {500, 120}, "", 80);
  add_time.color.a = 0;
  controller.TextAddTime = &add_time.object();
  Animations(timer_panel.object(), {TimeChange("TimerBarrierAddBonusTime", "TextAddTime")});
  controller.CheckPoint = &TextIn(world, background.object(), "CheckPoint", {0.12f, 0.5f}, {0, 0},
                                  {260, 200}, "<size=44>lvl:</size>\n1/60", 64);
  engine::Object& diamonds = world.CreateObject("Diamonds", &background.object());
  diamonds.AddComponent<engine::RectTransform>().layout = ui::Box({0.9f, 0.5f}, {0, 0}, {180, 120});
  auto& diamond_label = diamonds.AddComponent<engine::Label>();
  diamond_label.text = "0";
  diamond_label.font_size = 72;
  diamond_label.color = kDiamond;
  controller.Diamonds = &diamonds;
  engine::Label& diamond_icon = TextIn(world, background.object(), "DiamondIcon", {0.76f, 0.5f},
                                       {0, 0}, {80, 120}, "\u25C6", 56);
  diamond_icon.color = kDiamond;
  // The gauges flank the countdown they belong to and drain over its last ten seconds.
  for (int side = 0; side < 2; ++side) {
    engine::Image& gauge =
        ui::Panel(world, background.object(), side == 0 ? "GaugeLeft" : "GaugeRight",
                  ui::Box({side == 0 ? 0.27f : 0.73f, 0.12f}, {0, 0}, {170, 22}), kWarm);
    gauge.fill_method = engine::Image::FillMethod::kHorizontal;
    controller.timerIndicator.push_back(&gauge.object());
  }
  engine::Image& example =
      ui::Panel(world, canvas, "ExampleInUI", ui::Box({0.5f, 0.7f}, {0, 0}, {600, 150}), kPanel);
  controller.ExampleInUI = &example;
  engine::Animator& mini = Animations(background.object(), {Fade("Hide", 1, 0)});
  controller.miniTimer = &mini;

  // Above the strip a banner advert takes at the bottom of the screen, which stays up in a run.
  engine::Slider& steering =
      ui::Slider(world, canvas, "ControlPanel", ui::Box({0.5f, 0}, {0, 210}, {700, 30}));
  steering.min_value = -1;
  steering.max_value = 1;
  steering.interactable = false;
  steering.object().GetComponent<engine::Image>()->raycast_target = false;
  controller.ControlPanel = &steering;

  ControlTo(world, canvas, "PauseButton", {1, 1}, {-30, -300}, {140, 140}, "II", kPanel, carrier,
            "Pause", true);

  // Tutorial window: three messages and the next control.
  engine::Image& tutorial_window =
      ui::Panel(world, canvas, "Tutorial", ui::Box({0.5f, 0.45f}, {0, 0}, {900, 700}), kPanel);
  Object& tutorial_object = tutorial_window.object();
  auto& tutorial = tutorial_object.AddComponent<Tutorial>();
  Animations(tutorial_object, {Fade("Hide", 1, 0, 0.6f)});
  tutorial.controller = &controller;
  const char* messages[] = {
      "Hold your finger left or right of the centre to roll the ball around the tube.",
      "Obstacles bounce you back and cost 2 seconds. Steer around them!",
      "Pass the checkpoint gate ahead: every gate adds 12 seconds."};
  for (int i = 0; i < 3; ++i) {
    engine::Label& text =
        TextIn(world, tutorial_object, ("Message" + std::to_string(i + 1)).c_str(), {0.5f, 0.62f},
               {0, 0}, {820, 360}, messages[i], 54);
    text.object().SetActive(false);
    (i == 0 ? tutorial.Message1 : i == 1 ? tutorial.Message2 : tutorial.Message3) = &text.object();
  }
  engine::Label& logo =
      TextIn(world, tutorial_object, "AngleLogo", {0.5f, 0.93f}, {0, 0}, {200, 120}, "<  >", 80);
  auto& swing = logo.object().AddComponent<RotationTutorialLogo>();
  swing.speedRotation = 60;
  swing.maxAngle = 25;
  tutorial.angleLogo = &logo.object();
  engine::Image& next = ui::Panel(world, tutorial_object, "Next",
                                  ui::Box({0.5f, 0.12f}, {0, 0}, {420, 140}), kAccent);
  ui::Text(world, next.object(), "Caption", ui::Stretch(), "OK", 64);
  auto& press = next.object().AddComponent<PressButton>();
  press.events.bindings.push_back({&tutorial_object, "Tutorial", "NextMessage", {}});
  tutorial.button = &press;
  tutorial_object.SetActive(false);
  controller.tutorialGo = &tutorial_object;

  // Pause window.
  engine::Image& pause_window =
      ui::Panel(world, canvas, "PauseWindows", ui::Stretch(), {0.02f, 0.02f, 0.08f, 0.7f});
  Object& pause_object = pause_window.object();
  auto& pause = pause_object.AddComponent<Pause>();
  pause.controller = &controller;
  Animations(pause_object, {Fade("AnimPause", 0, 0.7f), Fade("AnimPause_false", 0.7f, 0)});
  TextIn(world, pause_object, "Title", {0.5f, 0.65f}, {0, 0}, {800, 200}, "PAUSE", 120);
  // Esc or a pad's B on a window presses its back control: the pause resumes, the offer and the
  // comics close, the result goes to the menu.
  ControlTo(world, pause_object, "Resume", {0.5f, 0.45f}, {0, 0}, {520, 170}, "RESUME", kAccent,
            carrier, "Pause", false)
      .object()
      .AddComponent<engine::BackControl>();
  ControlTo(world, pause_object, "Menu", {0.5f, 0.33f}, {0, 0}, {520, 150}, "MENU", kPanel, carrier,
            "ToMenu");
  pause_object.SetActive(false);
  controller.PauseWindows = &pause_object;

  // Continue window: one rewarded advert buys 20 more seconds.
  engine::Image& continue_window =
      ui::Panel(world, canvas, "ContinueGame", ui::Box({0.5f, 0.5f}, {0, 0}, {900, 800}), kPanel);
  TextIn(world, continue_window.object(), "Title", {0.5f, 0.78f}, {0, 0}, {820, 240},
         "Out of time!\nWatch an advert for 20 more seconds?", 60);
  ControlTo(world, continue_window.object(), "Accept", {0.5f, 0.42f}, {0, 0}, {560, 170},
            "CONTINUE", kAccent, carrier, "GoRewarded");
  ControlTo(world, continue_window.object(), "Decline", {0.5f, 0.18f}, {0, 0}, {560, 140},
            "NO, THANKS", kPanel, carrier, "CloseContinueGame")
      .object()
      .AddComponent<engine::BackControl>();
  continue_window.object().SetActive(false);
  controller.ContinueGame = &continue_window.object();

  // Comic pages; page 1 follows the sixtieth checkpoint.
  for (int page = 0; page < 2; ++page) {
    engine::Image& comic = ui::Panel(world, canvas, "Comix" + std::to_string(page), ui::Stretch(),
                                     {0.03f, 0.02f, 0.1f, 0.96f});
    TextIn(world, comic.object(), "Story", {0.5f, 0.6f}, {0, 0}, {900, 900},
           "Sixty gates!\nThe tube opens onto the stars,\nand the ball rolls on\ninto the endless "
           "dark.",
           64);
    ControlTo(world, comic.object(), "Close", {0.5f, 0.15f}, {0, 0}, {480, 160}, "ON!", kAccent,
              carrier, "ClosedComix", page)
        .object()
        .AddComponent<engine::BackControl>();
    comic.object().SetActive(false);
    controller.Comix.push_back(&comic.object());
  }

  // Result panel.
  engine::Image& result =
      ui::Panel(world, canvas, "GameOver", ui::Box({0.5f, 0.5f}, {0, 0}, {940, 1150}), kPanel);
  Object& result_object = result.object();
  TextIn(world, result_object, "Title", {0.5f, 0.9f}, {0, 0}, {800, 140}, "RESULT", 90);
  controller.timeScore =
      &TextIn(world, result_object, "Result", {0.5f, 0.74f}, {0, 0}, {800, 200}, "0", 150);
  controller.message =
      &TextIn(world, result_object, "Message", {0.5f, 0.56f}, {0, 0}, {860, 200}, "", 54);
  engine::Label& money_text =
      TextIn(world, result_object, "MoneyText", {0.5f, 0.42f}, {0, 0}, {600, 100}, "0", 72);
  money_text.color = {0.55f, 0.95f, 1, 1};
  controller.MoneyText = &money_text.object();
  ControlTo(world, result_object, "Replay", {0.5f, 0.26f}, {0, 0}, {560, 170}, "PLAY AGAIN",
            kAccent, carrier, "Replay");
  // A box's pivot is its anchor, so 0.2 and 0.8 leave the pair a 36-unit gap in the middle.
  ControlTo(world, result_object, "Menu", {0.2f, 0.08f}, {0, 0}, {330, 130}, "MENU", kPanel,
            carrier, "ToMenu")
      .object()
      .AddComponent<engine::BackControl>();
  engine::Button& share_button = ui::Button(
      world, result_object, "Share", ui::Box({0.8f, 0.08f}, {0, 0}, {330, 130}), "SHARE", kWarm);
  share_button.on_click.bindings.push_back({&share_object, "Share", "ShareDate", {}});
  result_object.SetActive(false);
  controller.gameOverGo = &result_object;

  ui::FadeOverlay(world);
  ApplySceneData(world, data);
}

}  // namespace starbore
