#include "run/run_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/prefs/accessibility.h"
#include "engine/render/material.h"
#include "run/controller.h"

namespace starbore {

ENGINE_DEFINE_CLASS(RunFeedback)
void RunFeedback::Bind(engine::ClassBinder<RunFeedback>& bind) {
  bind.Field("controller", &RunFeedback::controller)
      .Field("flash", &RunFeedback::flash)
      .Field("trail", &RunFeedback::trail)
      .Field("flashColor", &RunFeedback::flashColor)
      .Field("flashSeconds", &RunFeedback::flashSeconds)
      .Field("shakeUnits", &RunFeedback::shakeUnits)
      .Field("shakeSeconds", &RunFeedback::shakeSeconds)
      .Field("trailFromSpeed", &RunFeedback::trailFromSpeed)
      .Field("trailLength", &RunFeedback::trailLength)
      .Field("trailColor", &RunFeedback::trailColor);
}

void RunFeedback::Update() {
  if (!controller)
    return;
  const bool reduce_motion = engine::ReduceMotion(world().prefs(), world().application());
  // A knock is the moment the ball is stopped while the run goes on; the end of the run stops
  // it too, and that is no hit.
  const bool stopped = controller->ball_stopped() && !controller->gameOver;
  if (stopped && !was_stopped_)
    since_hit_ = 0;
  was_stopped_ = stopped;
  since_hit_ += world().time().unscaled_delta_time();

  if (flash) {
    const float left = std::max(0.0f, 1.0f - since_hit_ / flashSeconds);
    engine::Color color = flashColor;
    color.a *= left * left * (reduce_motion ? 0.5f : 1.0f);
    flash->color = color;
  }
  Shake(reduce_motion);
  ShowTrail();
}

void RunFeedback::Shake(bool reduce_motion) {
  engine::Object* camera = controller->cameraTr.get();
  // The camera can change (the graphics choice at start); the old one goes back to rest.
  if (shaken_.get() != camera) {
    if (engine::Object* old = shaken_.get()) {
      engine::Vec3 p = old->node().local_position();
      old->node().SetLocalPosition({camera_rest_.x, camera_rest_.y, p.z});
    }
    shaken_ = camera;
    if (camera)
      camera_rest_ = camera->node().local_position();
  }
  if (!camera)
    return;
  const float left = reduce_motion ? 0.0f : std::max(0.0f, 1.0f - since_hit_ / shakeSeconds);
  // Two unrelated rates, so the camera jitters rather than circles. The end of a run moves the
  // camera along the tube itself: only the sideways offset is the shake's.
  const float t = since_hit_;
  const float amount = shakeUnits * left * left;
  engine::Vec3 p = camera->node().local_position();
  p.x = camera_rest_.x + amount * std::sin(t * 71.0f);
  p.y = camera_rest_.y + amount * std::cos(t * 53.0f);
  camera->node().SetLocalPosition(p);
}

void RunFeedback::ShowTrail() {
  if (!trail || !trail->material)
    return;
  const float share =
      std::clamp((controller->speedRun - trailFromSpeed) / (8.0f - trailFromSpeed), 0.0f, 1.0f);
  const bool shown = share > 0 && !controller->ball_stopped();
  trail->SetEnabled(shown);
  if (!shown)
    return;
  trail->object().node().SetLocalScale({1, 1, trailLength * share});
  const engine::Color glow{trailColor.r * share, trailColor.g * share, trailColor.b * share, share};
  trail->material->SetColor("color", glow);
  trail->material->SetColor("emission", glow);
}

}  // namespace starbore
