// The backdrop's tools over real frames: the tuning panel on the immediate-mode interface, the
// sky's exposure, the camera fit over screens from 9:21 to 21:9, and the frame-rate label.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backdrop/camera_constant_width.h"
#include "backdrop/fps.h"
#include "backdrop/gui_controls.h"
#include "backdrop/intensity_control.h"
#include "backdrop/looping_sprite.h"
#include "backdrop/star_flickering.h"
#include "engine/engine_classes.h"
#include "engine/render/camera.h"
#include "engine/render/layer_renderer.h"
#include "engine/ui/immediate_ui.h"
#include "tests/engine/test_world.h"

namespace starbore::testing {
namespace {

using engine::Object;
using engine::Vec3;

// Checks the tools through what a player or maintainer would notice: camera size and field of
// view, label text, the list of controls on the immediate interface and counted log lines. Three
// fixtures each build their own world, set component fields and then run frames. The camera tests
// change the screen size between frames; the label tests feed frames of chosen lengths. The panel
// tests find a control by its caption, use it and run a frame so the panel can react, with further
// frames where the effect arrives later.
int CountLines(const std::vector<std::string>& log, const std::string& part) {
  int count = 0;
  for (const std::string& line : log)
    count += line.find(part) != std::string::npos;
  return count;
}

// --- The camera fit ------------------------------------------------------------------------

TEST(CameraFit, VerticalFieldOfViewForAHorizontalOne) {
  // At aspect 1 both angles are equal. At aspect 2 the half angle's tangent is halved: twice the
  // arctangent of 0.5 is 53.13 degrees.
  EXPECT_FLOAT_EQ(CameraConstantWidth::CalcVerticalFov(90, 1), 90);
  EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(90, 2), 53.13f, 0.01f);
}

// A camera and a canvas on a screen of some size.
struct FitScene {
  // A plain struct and not a fixture, so that one test can build several independent scenes beside
  // its own. The camera and scaler pointers stay null until Make is called.
  FitScene() { engine::RegisterEngineClasses(); }
  // Sets the screen size and the fit's fields before a frame runs, so the fit starts with the
  // wanted values. A `blend` of 0 keeps the design's width in view and 1 keeps the scene's own
  // view.
  CameraConstantWidth& Make(int width, int height, bool orthographic, float blend) {
    world->screen().SetSize(width, height);
    Object& object = world->CreateObject("Camera");
    camera = &object.AddComponent<engine::Camera>();
    camera->orthographic = orthographic;
    camera->field_of_view = 60;
    Object& canvas = world->CreateObject("Canvas");
    scaler = &canvas.AddComponent<engine::CanvasScaler>();
    // A middle value that differs from the 0 expected after a fit, so a test can tell whether the
    // scaler was touched.
    scaler->match = 0.5f;
    auto& fit = object.AddComponent<CameraConstantWidth>();
    fit.WidthOrHeight = blend;
    fit.CanvScal.push_back(scaler);
    return fit;
  }
  engine::testing::TestWorld world;
  engine::Camera* camera = nullptr;
  engine::CanvasScaler* scaler = nullptr;
};

struct Fit : ::testing::Test, FitScene {};

TEST_F(Fit, ANarrowerScreenWidensTheOrthographicViewAndMatchesTheCanvasesToItsWidth) {
  Make(1080, 2400, true, 0);
  world.Frames(1);
  // The screen's aspect is 0.45 against the design's 1080 / 1920 = 0.5625, so the size of 5 grows
  // to 5 * 0.5625 / 0.45 = 6.25.
  EXPECT_FLOAT_EQ(camera->orthographic_size, 6.25f);
  EXPECT_EQ(scaler->match, 0);
}

TEST_F(Fit, TheDesignsOwnShapeChangesNothing) {
  // 1440 by 2560 has more pixels but the same aspect of 0.5625, so neither the view nor the
  // scaler's match may move.
  Make(1440, 2560, true, 0);
  world.Frames(1);
  EXPECT_FLOAT_EQ(camera->orthographic_size, 5);
  EXPECT_EQ(scaler->match, 0.5f);
}

TEST_F(Fit, OnlyCanvasMatchesTheCanvasesAndLeavesTheCameraAndOnlyStartStopsFollowing) {
  CameraConstantWidth& fit = Make(1080, 2400, true, 0);
  fit.OnlyCanvas = true;
  // Two separate switches: the first keeps the fit away from the camera, the second ends its work
  // after the start.
  fit.OnlyStart = true;
  world.Frames(1);
  EXPECT_FLOAT_EQ(camera->orthographic_size, 5);
  EXPECT_EQ(scaler->match, 0);
  world->screen().SetSize(1080, 3000);
  world.Frames(2);
  EXPECT_FLOAT_EQ(camera->orthographic_size, 5) << "switched off after its start";
}

// Width over height, from a tall 9:21 phone to a 21:9 monitor.
class FitAspects : public Fit, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FitAspects, KeepTheDesignWidthInViewAtZeroAndTheSceneViewAtOne) {
  const auto [width, height] = GetParam();
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // The conversion also works backwards: given one over the aspect, it turns a vertical angle into
  // the horizontal one. Here 60 degrees up and down is about 36 degrees across.
  const float design_across = CameraConstantWidth::CalcVerticalFov(60, 1 / (1080.0f / 1920));
  Make(width, height, false, 0);
  world.Frames(1);
  // What the camera now shows across is what the design showed across.
  EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(camera->field_of_view, 1 / aspect),
              design_across, 0.01f);
  // Kept for the blend below, where it is one end and the scene's 60 degrees the other. On a
  // square screen it is about 36, so halfway is about 48.
  const float width_kept = camera->field_of_view;

  // Halfway to the scene's own view, and following the screen every frame.
  FitScene other;
  other.Make(width, height, false, 0.5f);
  other.world.Frames(1);
  EXPECT_NEAR(other.camera->field_of_view, (width_kept + 60) / 2, 0.01f);
  // At the design's own shape both ends of the blend are 60 degrees, so the result has to return
  // to 60 whatever the blend.
  other.world->screen().SetSize(1080, 1920);
  other.world.Frames(1);
  EXPECT_NEAR(other.camera->field_of_view, 60, 0.01f);

  // An orthographic view keeps the width at every shape, every frame.
  FitScene flat;
  // Starts at the design's shape and changes the screen afterwards, so the fit has to come from a
  // later frame and not from the start.
  flat.Make(1080, 1920, true, 0);
  flat.world.Frames(1);
  flat.world->screen().SetSize(width, height);
  flat.world.Frames(1);
  // Size times aspect is half the width in view; it has to stay at 5 * 0.5625 = 2.8125 for each
  // shape in the table.
  EXPECT_NEAR(flat.camera->orthographic_size * aspect, 5 * 1080.0f / 1920, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, FitAspects,
                         ::testing::Values(std::pair{900, 2100}, std::pair{1080, 2400},
                                           std::pair{1080, 1920}, std::pair{1080, 1080},
                                           std::pair{1920, 1080}, std::pair{2100, 900}));

TEST_F(Fit, AScreenWithNoSizeLeavesTheCameraAsItIsAndSaysSoOnce) {
  // A height of 0 leaves no aspect to divide by. The fit must skip its work for as long as that
  // lasts, and the three frames show that it reports this once and not per frame.
  Make(1080, 0, false, 0);
  world.Frames(3);
  EXPECT_FLOAT_EQ(camera->field_of_view, 60);
  EXPECT_EQ(CountLines(world.log(), "CameraConstantWidth on Camera"), 1);
  world->screen().SetSize(1080, 2400);
  world.Frames(1);
  EXPECT_GT(camera->field_of_view, 60) << "fitted once the screen has a size";
}

// --- The frame-rate label ------------------------------------------------------------------

struct FrameRate : ::testing::Test {
  // Label and counter sit on the same object and are linked before the first frame, so the counter
  // has somewhere to write when it starts.
  FrameRate() {
    engine::RegisterEngineClasses();
    Object& object = world->CreateObject("FPS");
    label = &object.AddComponent<engine::Label>();
    fps = &object.AddComponent<FPS>();
    fps->FpsT = label;
  }
  engine::testing::TestWorld world;
  engine::Label* label;
  FPS* fps;
};

TEST_F(FrameRate, MeasuresAboutTwiceASecondAndShowsTwoDecimals) {
  fps->UpdateInterval = 0.5f;
  world.Frames(1, 0);
  EXPECT_EQ(label->text, "0.00") << "shown before the first measurement";
  int measurements = 0;
  double last = 0;
  for (int i = 0; i < 120; ++i) {
    // Uneven frames tell a true average from the rate of the last frame, which would read 80 or
    // 40. A pair takes 0.0375 s, so 28 frames take 0.525 s and give 53.33.
    world.Frames(1, i % 2 ? 1.0 / 40 : 1.0 / 80);
    const double at = *fps->Class().FindField("lastInterval")->get(fps).As<double>();
    // The private time of the last measurement changes when a new one is taken, so counting its
    // changes counts the measurements.
    measurements += at != last;
    last = at;
  }
  // 2.25 seconds of frames of 1/80 and 1/40 s in turn (53.33 a second): four half seconds.
  EXPECT_EQ(measurements, 4);
  EXPECT_EQ(label->text, "53.33");
}

TEST_F(FrameRate, AnIntervalOfZeroOrBelowNeverDividesByNoTime) {
  // Both values go through the same counter, so the second round also shows that the frame count
  // was cleared after the first; otherwise more than three frames would be divided by 0.02 s.
  for (float interval : {0.0f, -1.0f}) {
    fps->UpdateInterval = interval;
    world.Frames(1, 0);
    world.Frames(1, 0);
    world.Frames(1, 1.0 / 50);
    // Three frames, two of them taking no time, in a fiftieth of a second.
    EXPECT_EQ(label->text, "150.00") << interval;
  }
}

// --- The tuning panel ----------------------------------------------------------------------

// A build of three scenes, each with a camera at its own place and the two star layers.
struct Panel : ::testing::Test {
  // Scene i has its camera at height i, which lets a test see whose camera was moved. The index is
  // captured by value because a scene is built after its turn of the loop is over. Opening the
  // middle scene leaves a neighbour on both sides.
  Panel() {
    engine::RegisterEngineClasses();
    for (int i = 0; i < 3; ++i) {
      world->RegisterScene("Scene" + std::to_string(i), [i](engine::World& w) {
        Object& camera = w.CreateObject("Camera");
        camera.AddComponent<engine::Camera>();
        camera.node().SetLocalPosition({0, static_cast<float>(i), -10});
        Object& small = w.CreateObject("SmallStars");
        small.AddComponent<StarFlickering>().renderer =
            &small.AddComponent<engine::LayerRenderer>();
        Object& big = w.CreateObject("BigStars");
        big.AddComponent<LoopingSprite>();
      });
    }
    world->OpenScene("Scene1");
  }
  // Adds the panel to the scene that is open and links it to that scene's camera and star layers.
  // The closing frame lets the panel draw itself once; before that there are no controls to find.
  GUIControls& Open() {
    Object& tools = world->CreateObject("Tools");
    auto& panel = tools.AddComponent<GUIControls>();
    panel.camera = world->Find("Camera");
    panel.starFlickerController = world->FindComponent<StarFlickering>();
    panel.bigStarMovingController = world->FindComponent<LoopingSprite>();
    panel.maxZoom = 4;
    world.Frames(1);
    return panel;
  }
  // Matches caption and kind together and gives null when the control is not on show, which tests
  // use to check that a section is hidden. Callers use the pointer before running another frame.
  const engine::Control* Control(const std::string& label, engine::ControlKind kind) {
    for (const engine::Control& c : world->immediate_ui().Controls()) {
      if (c.label == label && c.kind == kind)
        return &c;
    }
    return nullptr;
  }
  // Uses the button and runs the frame in which the panel sees it. A missing button ends this
  // helper but not the calling test, since ASSERT returns from the function it stands in.
  void Press(const std::string& button) {
    const engine::Control* c = Control(button, engine::ControlKind::kButton);
    ASSERT_NE(c, nullptr) << button;
    world->immediate_ui().Use(c->id);
    world.Frames(1);
  }
  // Hands over the value unlimited, so a test can go past the slider's end and check that the
  // result is held to its range.
  void Slide(const std::string& slider, float value) {
    const engine::Control* c = Control(slider, engine::ControlKind::kSlider);
    ASSERT_NE(c, nullptr) << slider;
    world->immediate_ui().Use(c->id, value);
    world.Frames(1);
  }
  engine::testing::TestWorld world;
};

TEST_F(Panel, BackAndNextStepThroughTheScenesOfTheBuildAndWrapAround) {
  Open();
  EXPECT_EQ(world->active_scene_name(), "Scene1");
  const char* expected[] = {"Scene2", "Scene0", "Scene1"};
  for (const char* scene : expected) {
    Press("Next");
    // A scene change asked for by the button takes one more frame before the new scene is the
    // active one.
    world.Frames(1);
    EXPECT_EQ(world->active_scene_name(), scene);
  }
  Press("Back");
  Press("Back");
  world.Frames(1);
  EXPECT_EQ(world->active_scene_name(), "Scene2") << "from 0 back to the last, not to 19";
}

TEST_F(Panel, SurvivesASceneSwitchAndMovesTheNewCameraFromItsOwnPlaceByTheSameZoom) {
  Open();
  Slide("Camera Zoom", 3);
  world.Frames(1);  // the panel moves the camera in the frame step after its pass
  // The zoom is added to the camera's own depth: -10 + 3 = -7.
  EXPECT_EQ(world->Find("Camera")->node().local_position(), (Vec3{0, 1, -7}));
  Press("Next");
  world.Frames(1);
  ASSERT_EQ(world->active_scene_name(), "Scene2");
  world.Frames(1);
  // The height of 2 is the new camera's own, so the panel has taken up that camera's place and
  // added the kept zoom of 3 to it.
  EXPECT_EQ(world->Find("Camera")->node().local_position(), (Vec3{0, 2, -7}));
  EXPECT_NE(world->Find("Tools"), nullptr);
  EXPECT_NE(Control("Edit Small Stars", engine::ControlKind::kButton), nullptr)
      << "the new scene's star layers were found";
}

TEST_F(Panel, TheTimeSliderSpeedsUpTheWholeGameAndOverridesAPause) {
  Open();
  Slide("Time Control (Speed Up All)", 1.5f);
  world.Frames(1);
  EXPECT_FLOAT_EQ(world->time().time_scale(), 1.5f);
  const double before = world->time().time();
  world.Frames(60);
  // Sixty frames are one real second, which at scale 1.5 counts as 1.5 seconds of game time.
  EXPECT_NEAR(world->time().time() - before, 1.5, 1e-3);
  // Stands in for a pause from elsewhere; the panel writes its slider's value again in the
  // following frames.
  world->time().SetTimeScale(0);
  world.Frames(2);
  EXPECT_FLOAT_EQ(world->time().time_scale(), 1.5f);
}

TEST_F(Panel, TheSmallStarsSectionImposesItsFlickerSwitchAndTunesTheLayer) {
  Open();
  auto* stars = world->FindComponent<StarFlickering>();
  // Switched on by hand first, so that the panel turning it off is visible. Opening the section is
  // what imposes the panel's own switch on the layer.
  stars->enableFlickering = true;
  EXPECT_EQ(Control("Small Stars Movement Speed X", engine::ControlKind::kSlider), nullptr);
  Press("Edit Small Stars");
  world.Frames(1);
  EXPECT_FALSE(stars->enableFlickering) << "the panel's switch starts off";
  // The flicker sliders are left out while flickering is off, and the toggle's caption tells its
  // present state, so it is looked up as "Disabled" here and as "Enabled" afterwards.
  EXPECT_EQ(Control("Small Stars Flicker Speed X", engine::ControlKind::kSlider), nullptr);
  const engine::Control* toggle = Control("Flickering Disabled", engine::ControlKind::kToggle);
  ASSERT_NE(toggle, nullptr);
  world->immediate_ui().Use(toggle->id);
  world.Frames(2);  // the caption follows in the pass after the switch
  EXPECT_TRUE(stars->enableFlickering);
  EXPECT_NE(Control("Flickering Enabled", engine::ControlKind::kToggle), nullptr);
  Slide("Small Stars Flicker Speed Y", 0.5f);
  EXPECT_FLOAT_EQ(stars->flickerSpeed.y, 0.02f) << "clamped to the slider's range";
  Slide("Small Stars Movement Speed X", -0.001f);
  EXPECT_FLOAT_EQ(stars->scrollSpeed.x, -0.001f);

  Press("Hide Controls");
  world.Frames(1);
  EXPECT_EQ(Control("Camera Zoom", engine::ControlKind::kSlider), nullptr);
  EXPECT_NE(Control("Show Controls", engine::ControlKind::kButton), nullptr);
  EXPECT_NE(Control("Next", engine::ControlKind::kButton), nullptr) << "shown either way";
}

// Builds the panel by hand and not through Open, because the movement switch and its limits have
// to be set before the panel's first frame.
TEST_F(Panel, PositionSlidersReplaceBackAndNextAndMoveTheCamera) {
  Object& tools = world->CreateObject("Tools");
  auto& panel = tools.AddComponent<GUIControls>();
  panel.camera = world->Find("Camera");
  panel.horizontalMovement = true;
  panel.minX = -2;
  panel.maxX = 2;
  world.Frames(1);
  EXPECT_EQ(Control("Back", engine::ControlKind::kButton), nullptr);
  EXPECT_EQ(Control("Next", engine::ControlKind::kButton), nullptr);
  // The slider starts at its minimum, where the camera is where it was.
  EXPECT_EQ(world->Find("Camera")->node().local_position(), (Vec3{0, 1, -10}));
  Slide("X Position", 1.5f);
  world.Frames(1);
  // The camera moves by the slider's distance from its minimum, not by its value: 1.5 - (-2) =
  // 3.5.
  EXPECT_EQ(world->Find("Camera")->node().local_position(), (Vec3{3.5f, 1, -10}));
}

TEST_F(Panel, TheIntensitySliderSetsTheSkysExposure) {
  Object& sky = world->CreateObject("Sky");
  sky.node().SetLocalPosition({0, 0, 50});
  auto& layer = sky.AddComponent<engine::LayerRenderer>();
  layer.material = std::make_shared<engine::Material>("Sky", "unlit");
  layer.additive = false;
  // Nothing links the control to the sky here; it has to find the layer by itself when it starts.
  world->CreateObject("Intensity").AddComponent<IntensityControl>();
  world.Frames(1);
  EXPECT_EQ(layer.material->GetFloat("_Exposure"), 1);
  // Asks for more than the slider allows, so the exposure has to stop at the upper end.
  Slide("Intensity", 9);
  world.Frames(1);
  EXPECT_EQ(layer.material->GetFloat("_Exposure"), 4) << "at most four times";
}

}  // namespace
}  // namespace starbore::testing
