// Bindings of the render model's components.
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

ENGINE_DEFINE_CLASS(MeshRenderer)
void MeshRenderer::Bind(ClassBinder<MeshRenderer>& bind) {
  bind.Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Method("IsDrawn", &MeshRenderer::IsDrawn);
}

ENGINE_DEFINE_CLASS(Camera)
void Camera::Bind(ClassBinder<Camera>& bind) {
  bind.Field("field_of_view", &Camera::field_of_view)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographic_size", &Camera::orthographic_size)
      .Field("near_plane", &Camera::near_plane)
      .Field("far_plane", &Camera::far_plane)
      .Field("background", &Camera::background);
}

}  // namespace engine
