// A scene shaped like a run at full tilt: many behaviours with frame and physics steps, a body
// moving through many trigger volumes, delayed calls falling due and labels changing. Used by the
// steady-frame allocation test and the frame benchmark.
#pragma once

#include <string>

#include "engine/core/class_binder.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/text/number_format.h"
#include "engine/ui/label.h"

namespace engine::testing {

class Spinner final : public Behaviour {
  ENGINE_CLASS(Spinner, Behaviour)
 public:
  float degrees_per_second = 45;
  float angle = 0;
  // The engine's cost is the subject here, so the step itself is cheap.
  void Update() override { angle += degrees_per_second * world().time().delta_time(); }
};

class Mover final : public Behaviour {
  ENGINE_CLASS(Mover, Behaviour)
 public:
  float speed = 8;
  float length = 200;
  Ref<Label> readout;
  int hits = 0;
  void FixedUpdate() override {
    Rigidbody* body = GetComponent<Rigidbody>();
    Vec3 p = body->position();
    p.z += speed * world().time().delta_time();
    if (p.z > length)
      p.z = 0;
    body->MovePosition(p);
  }
  void Update() override {
    FormatHashHash(node().position().z, text_);
    if (readout)
      readout->text.assign(text_);
  }
  void OnTriggerEnter(Collider&) override {
    ++hits;
    Invoke("Rearm", 0.1f);
  }
  void Rearm() {}

 private:
  std::string text_;
};

// 1,000 behaviours and 200 trigger volumes along 200 units of track.
inline void BuildBusyScene(World& world) {
  for (const ClassInfo* c : {&Spinner::StaticClass(), &Mover::StaticClass()}) {
    ClassRegistry::Add(*c);
  }
  world.time().SetFixedDeltaTime(1.0f / 60.0f);
  Object& track = world.CreateObject("Track");
  for (int i = 0; i < 200; ++i) {
    Object& piece = world.CreateObject("Piece", &track);
    piece.node().SetLocalPosition({0, 0, static_cast<float>(i)});
    auto& volume = piece.AddComponent<Collider>();
    volume.shape = Collider::Shape::kBox;
    volume.size = {4, 4, 0.2f};
    volume.is_trigger = true;
    for (int k = 0; k < 5; ++k)
      piece.AddComponent<Spinner>().degrees_per_second = 10.0f * k;
  }
  Object& label = world.CreateObject("Readout");
  auto& text = label.AddComponent<Label>();
  Object& ball = world.CreateObject("Ball");
  ball.AddComponent<Rigidbody>();
  auto& sphere = ball.AddComponent<Collider>();
  sphere.radius = 0.5f;
  ball.AddComponent<Mover>().readout = &text;
}

}  // namespace engine::testing
