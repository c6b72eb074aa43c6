// An interface element that shows a mesh in its rectangle, turning about the mesh's vertical
// axis and lit from the upper left: a ball on a shop card. It is drawn with the interface, in
// tree order, seen from the front (+z); only faces turned towards the viewer are drawn, so a
// convex mesh needs no depth buffer.
#pragma once

#include <memory>

#include "engine/core/class_binder.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class UiModel final : public Component {
  ENGINE_CLASS(UiModel, Component)
 public:
  std::shared_ptr<const Mesh> mesh;
  // Its texture, its "color" tint and its "emission" (light of its own, times the texture).
  std::shared_ptr<const Material> material;
  Vec3 tilt_degrees{20, 0, 0};  // a fixed turn after the spin: the top tips towards the viewer
  float spin_degrees_per_second = 45;  // on engine scaled time, so a still world stands still
  float alpha = 1;

  UiModel() = default;
  UiModel(const UiModel& other) = default;
  UiModel& operator=(const UiModel& other) = default;

  // The mesh's turn at `seconds` of engine time.
  Quat Orientation(double seconds) const;
};

}  // namespace engine
