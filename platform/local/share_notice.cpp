/*
 * Builds the share notice as a canvas object of its own and counts it down to its destruction.
 * ShowShareNotice first looks for that object by its root name and refreshes it when found;
 * otherwise it builds one, whose Update removes it when the time is up.
 */
#include "platform/local/share_notice.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_builder.h"

namespace platform::local {
namespace {

constexpr const char* kRootName = "ShareNotice";
constexpr engine::Color kFace{0.07f, 0.085f, 0.2f, 0.92f};
constexpr engine::Color kText{1, 1, 1, 1};

}  // namespace

ENGINE_DEFINE_CLASS(ShareNotice)
void ShareNotice::Bind(engine::ClassBinder<ShareNotice>& bind) {
  bind.Field("seconds_left", &ShareNotice::seconds_left);
}

void ShareNotice::Update() {
  seconds_left -= world().time().unscaled_delta_time();
  if (seconds_left <= 0)
    world().Destroy(object());
}

void ShowShareNotice(engine::World& world, const std::string& text) {
  if (engine::Object* shown = world.FindByPath(kRootName)) {
    if (auto* notice = shown->GetComponent<ShareNotice>()) {
      notice->seconds_left = ShareNotice::kShowSeconds;
      // The path repeats the names given to the panel and the label below, so they must change
      // together.
      if (engine::Object* label = shown->FindDescendant("Face/Text"))
        label->GetComponent<engine::Label>()->SetText(text);
      return;
    }
  }
  engine::Object& root = engine::ui::Canvas(world, kRootName, kShareNoticeSortOrder);
  // A scene change would otherwise take the notice down before its time.
  world.KeepAcrossScenes(root);
  root.AddComponent<ShareNotice>();
  engine::Image& face = engine::ui::Panel(world, root, "Face",
                                          engine::ui::Box({0.5f, 1}, {0, -260}, {900, 140}), kFace);
  // A notice only informs: presses go to the game beneath it.
  face.raycast_target = false;
  engine::Label& label = engine::ui::Text(world, face.object(), "Text",
                                          engine::ui::Stretch({30, 10}), text, 52, kText);
  // The caller's words are shown as they are, with no markup read in them.
  label.rich_text = false;
}

}  // namespace platform::local
