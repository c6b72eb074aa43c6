/*
 * Forwards a behaviour's delayed calls, routines and enabled changes to its world, passing itself
 * as the owner. It holds no schedule of its own, so these calls need a behaviour that already has
 * a world.
 */
#include "engine/core/behaviour.h"

#include "engine/core/class_binder.h"
#include "engine/core/world.h"

namespace engine {

const ClassInfo& Behaviour::StaticClass() {
  static const ClassInfo info = [] {
    // Filled by hand, without a factory; `hooks` stays 0, so a derived class inherits no steps
    // from here.
    ClassInfo c;
    c.name = "Behaviour";
    c.base = &Component::StaticClass();
    return c;
  }();
  return info;
}

const ClassInfo& Behaviour::Class() const {
  return StaticClass();
}

void Behaviour::Invoke(std::string_view method, float seconds) {
  world().Invoke(*this, method, seconds);
}

void Behaviour::CancelInvoke() {
  world().CancelInvoke(*this, {});
}

void Behaviour::CancelInvoke(std::string_view method) {
  world().CancelInvoke(*this, method);
}

bool Behaviour::IsInvoking(std::string_view method) const {
  return world().IsInvoking(*this, method);
}

void Behaviour::StartRoutine(Routine routine) {
  world().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
  world().StopRoutines(*this);
}

void Behaviour::OnEnabledChanged() {
  world().OnBehaviourEnabled(*this, enabled());
}

void Behaviour::ReportMissing(std::string_view field) {
  if (reported_missing_)
    return;
  // One flag covers all fields: after the first report, a different missing field stays silent
  // too.
  reported_missing_ = true;
  world().log().Write(Class().name + " on \"" + object().name() + "\": " + std::string(field) +
                      " is not set; it does nothing");
}

}  // namespace engine
