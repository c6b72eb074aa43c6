/*
 * Counts timeLoad down in scaled time and, once it reaches zero, wakes the sound manager and
 * starts the fade to NameScene.
 */
#include "profile/load_scene.h"

#include "engine/core/world.h"
#include "profile/blackout.h"

namespace starbore {

ENGINE_DEFINE_CLASS(LoadScene)
void LoadScene::Bind(engine::ClassBinder<LoadScene>& bind) {
  bind.Field("NameScene", &LoadScene::NameScene)
      .Field("timeLoad", &LoadScene::timeLoad)
      .Field("soundmanager", &LoadScene::soundmanager)
      .Field("loadingLevel", &LoadScene::loadingLevel)
      .Method("GoScene", &LoadScene::GoScene);
}

void LoadScene::GoScene() {
  timeLoad = 0;
}

void LoadScene::Update() {
  if (loadingLevel)
    return;
  timeLoad -= world().time().delta_time();
  if (timeLoad > 0)
    return;
  // Set before the hand-over, so later frames return at the top and the fade is requested once.
  loadingLevel = true;
  if (engine::Object* manager = soundmanager.get())
    manager->SetActive(true);
  Blackout::ShowBlackout(true, NameScene);
}

}  // namespace starbore
