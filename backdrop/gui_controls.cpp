/*
 * Draws an immediate-mode panel and applies its edits in two steps. OnGui changes the edited
 * camera offset, the time speed and the star layers' own speeds; the layers are written straight
 * through their references. Update then places the camera at its base position plus the offset and
 * sets the time scale. Start reads the base position, and OnGui reads it again whenever it has had
 * to look for a new camera.
 */
#include "backdrop/gui_controls.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/immediate_ui.h"

namespace starbore {
namespace {

// Compared with 1e-10 below, which stands for a length of 1e-5, so no square root is needed.
float SquaredLength(engine::Vec2 v) {
  return v.x * v.x + v.y * v.y;
}

}  // namespace

ENGINE_DEFINE_CLASS(GUIControls)
void GUIControls::Bind(engine::ClassBinder<GUIControls>& bind) {
  bind.Field("camera", &GUIControls::camera)
      .Field("starFlickerController", &GUIControls::starFlickerController)
      .Field("bigStarMovingController", &GUIControls::bigStarMovingController)
      .Field("originalPosition", &GUIControls::originalPosition)
      .Field("editedPosition", &GUIControls::editedPosition)
      .Field("moveSpeed", &GUIControls::moveSpeed)
      .Field("enableFlicker", &GUIControls::enableFlicker)
      .Field("maxSpeed", &GUIControls::maxSpeed)
      .Field("maxZoom", &GUIControls::maxZoom)
      .Field("hideAll", &GUIControls::hideAll)
      .Field("starDropDown", &GUIControls::starDropDown)
      .Field("bigStarDropDown", &GUIControls::bigStarDropDown)
      .Field("currentScene", &GUIControls::currentScene)
      .ReadOnly("TotalScenes", &GUIControls::TotalScenes)
      .Field("horizontalMovement", &GUIControls::horizontalMovement)
      .Field("verticalMovement", &GUIControls::verticalMovement)
      .Field("minX", &GUIControls::minX)
      .Field("maxX", &GUIControls::maxX)
      .Field("minY", &GUIControls::minY)
      .Field("maxY", &GUIControls::maxY)
      .Field("x", &GUIControls::x)
      .Field("y", &GUIControls::y);
}

// Signed, because stepping back computes currentScene - 1, which is -1 at the first scene before
// it wraps.
int GUIControls::TotalScenes() const {
  return static_cast<int>(world().SceneNames().size());
}

// Must run before Update has moved this camera, or the edits would be counted twice. Each enabled
// axis has its slider's minimum taken off, so that base plus minimum gives the scene's own place:
// with the camera at x 5 and minX -2, the base is 7, and 7 + -2 is 5 again. The zoom needs no such
// shift, since its slider begins at 0.
void GUIControls::TakeOriginalPosition() {
  if (!camera)
    return;
  // The camera's own place under its parent, which is what the panel moves it from: a camera
  // riding on something (the run's) keeps riding on it.
  originalPosition = camera->node().local_position();
  if (horizontalMovement)
    originalPosition.x -= minX;
  if (verticalMovement)
    originalPosition.y -= minY;
  has_original_ = true;
}

void GUIControls::Start() {
  // Done for an object without a parent; a panel placed under another object is not kept by this
  // call.
  if (!object().parent())
    world().KeepAcrossScenes(object());
  // Back and Next step from the scene the panel was opened in.
  const std::vector<std::string> scenes = world().SceneNames();
  const std::string active = world().active_scene_name();
  // When no name matches, currentScene keeps the value it had.
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i] == active)
      currentScene = static_cast<int>(i);
  }
  // The sliders start at their minimum, where the camera is where the scene put it; set here
  // too, so the frame before the first pass has it there already.
  if (horizontalMovement)
    x = editedPosition.x = minX;
  if (verticalMovement)
    y = editedPosition.y = minY;
  TakeOriginalPosition();
}

void GUIControls::Update() {
  // The position is set from base and offset, not added to the last one, so repeated frames do not
  // make the camera creep.
  if (camera && has_original_)
    camera->node().SetLocalPosition(originalPosition + editedPosition);
  // Written every frame, so a time scale set elsewhere lasts no longer than until the next Update.
  world().time().SetTimeScale(moveSpeed);
}

void GUIControls::OnGui(engine::ImmediateUi& ui) {
  if (!camera) {
    // Its scene was unloaded: the new scene's camera (from its own place, moved by the same
    // edits) and star layers.
    auto* found = world().FindComponent<engine::Camera>();
    // Without a camera in the new scene this stays empty, and the search is repeated on the next
    // pass.
    camera = found ? &found->object() : nullptr;
    starFlickerController = world().FindComponent<StarFlickering>();
    bigStarMovingController = world().FindComponent<LoopingSprite>();
    TakeOriginalPosition();
  }
  // The flag flips before it is tested below, so the same pass already draws or drops the
  // controls.
  if (ui.Button(hideAll ? "Hide Controls" : "Show Controls"))
    hideAll = !hideAll;
  if (hideAll) {
    ui.Label("Camera Zoom");
    ui.Slider("Camera Zoom", editedPosition.z, 0, maxZoom);
    // The hint shows while the zoom is under three quarters of its range and the small stars are
    // moving: with maxZoom 1, below 0.75.
    if (starFlickerController && maxZoom * 0.75f > editedPosition.z &&
        SquaredLength(starFlickerController->scrollSpeed) >= 1e-10f) {
      ui.Label(
          "Small stars flickering too much?\nTry turning their speed down\nor zooming the camera "
          "in further");
    }
    ui.Label("Time Control (Speed Up All)");
    ui.Slider("Time Control (Speed Up All)", moveSpeed, 1, maxSpeed);
    if (starFlickerController) {
      if (ui.Button("Edit Small Stars"))
        starDropDown = !starDropDown;
      if (starDropDown) {
        StarFlickering& stars = *starFlickerController;
        ui.Label("Small Stars Movement Speed X");
        ui.Slider("Small Stars Movement Speed X", stars.scrollSpeed.x, -0.002f, 0.002f);
        ui.Label("Small Stars Movement Speed Y");
        ui.Slider("Small Stars Movement Speed Y", stars.scrollSpeed.y, -0.002f, 0.002f);
        // Written every pass: opening the section imposes the panel's switch on the layer.
        ui.Toggle(enableFlicker ? "Flickering Enabled" : "Flickering Disabled", enableFlicker);
        stars.enableFlickering = enableFlicker;
        if (stars.enableFlickering) {
          ui.Label("Small Stars Flicker Speed X");
          ui.Slider("Small Stars Flicker Speed X", stars.flickerSpeed.x, -0.02f, 0.02f);
          ui.Label("Small Stars Flicker Speed Y");
          ui.Slider("Small Stars Flicker Speed Y", stars.flickerSpeed.y, -0.02f, 0.02f);
          ui.Label(
              "Flickering will look unnaturally\nfast if the stars are moving!\nSmall stars should "
              "be stationary\nor very slow if you enable flickering");
        }
      }
    }
    if (bigStarMovingController) {
      if (ui.Button("Edit Large Stars"))
        bigStarDropDown = !bigStarDropDown;
      if (bigStarDropDown) {
        LoopingSprite& stars = *bigStarMovingController;
        ui.Space(10);
        ui.Label("Large Stars Movement Speed X");
        ui.Slider("Large Stars Movement Speed X", stars.scrollSpeed.x, -0.005f, 0.005f);
        ui.Label("Large Stars Movement Speed Y");
        ui.Slider("Large Stars Movement Speed Y", stars.scrollSpeed.y, -0.005f, 0.005f);
      }
    }
    // The slider edits x, which is copied to the offset here; while the controls are hidden, the
    // offset keeps its last value.
    if (horizontalMovement) {
      ui.Label("X Position");
      ui.Slider("X Position", x, minX, maxX);
      editedPosition.x = x;
    }
    if (verticalMovement) {
      ui.Label("Y Position");
      ui.Slider("Y Position", y, minY, maxY);
      editedPosition.y = y;
    }
  }
  // Scene stepping is offered when neither position slider is in use, and it stays on screen when
  // the other controls are hidden.
  if (!horizontalMovement && !verticalMovement) {
    const int total = TotalScenes();
    ui.BeginHorizontal();
    // Both buttons are drawn before either result is used, so a press on Back does not drop Next
    // from the row. If both report a press, Back wins.
    const bool back = ui.Button("Back");
    const bool next = ui.Button("Next");
    ui.EndHorizontal();
    // A total of 0 would make the remainder below divide by zero. With 5 scenes, Back from 0 goes
    // to 4 and Next from 4 goes to 0.
    if (total > 0 && back) {
      currentScene = currentScene - 1 < 0 ? total - 1 : currentScene - 1;
      world().LoadScene(currentScene);
    } else if (total > 0 && next) {
      currentScene = (currentScene + 1) % total;
      world().LoadScene(currentScene);
    }
  }
}

}  // namespace starbore
