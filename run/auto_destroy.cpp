/*
 * Adds up scaled time and, once per optimizationTime, compares the camera's z with that of its own
 * object, which it destroys when left far enough behind.
 */
#include "run/auto_destroy.h"

#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(AutoDestroy)
void AutoDestroy::Bind(engine::ClassBinder<AutoDestroy>& bind) {
  bind.Field("optimizationTime", &AutoDestroy::optimizationTime)
      .Field("maximumOffset", &AutoDestroy::maximumOffset)
      .Field("cameraTr", &AutoDestroy::cameraTr)
      .Field("ObjectTr", &AutoDestroy::ObjectTr)
      .Field("times", &AutoDestroy::times);
}

void AutoDestroy::Start() {
  ObjectTr = &object();
}

void AutoDestroy::Update() {
  if (!Needs("cameraTr", cameraTr, "ObjectTr", ObjectTr))
    return;
  times += world().time().delta_time();
  if (times < optimizationTime)
    return;
  times = 0;
  // With the piece at z 30 and an offset of 10, it goes once the camera reaches 40.
  if (cameraTr->node().position().z >= ObjectTr->node().position().z + maximumOffset)
    world().Destroy(*ObjectTr);
}

}  // namespace starbore
