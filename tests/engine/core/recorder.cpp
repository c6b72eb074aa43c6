/*
 * Defines Recorder's static members and binds both test behaviours' members to string names.
 */
#include "tests/engine/core/recorder.h"

namespace engine::testing {

// While this is null, Note drops its events; a test points it at a vector that must outlive the
// recording.
std::vector<std::string>* Recorder::record = nullptr;
// Shared by all Recorders, so a value carries over between tests until ResetStatics clears it.
int Recorder::counter = 0;

ENGINE_DEFINE_CLASS(Recorder)
void Recorder::Bind(ClassBinder<Recorder>& bind) {
  bind.Field("label", &Recorder::label)
      .Field("value", &Recorder::value)
      .Field("speed", &Recorder::speed)
      .Field("target", &Recorder::target)
      .Field("peer", &Recorder::peer)
      .StaticField("counter", &Recorder::counter)
      .Method("Ping", &Recorder::Ping)
      .Method("Add", &Recorder::Add)
      .StaticMethod("Twice", &Recorder::Twice);
}

ENGINE_DEFINE_CLASS(Quiet)
void Quiet::Bind(ClassBinder<Quiet>& bind) {
  bind.Field("updates", &Quiet::updates);
}

}  // namespace engine::testing
