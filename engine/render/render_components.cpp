// Bindings of the render model's components, and a renderer's reach into its material.
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

ENGINE_DEFINE_CLASS(MeshRenderer)
void MeshRenderer::Bind(ClassBinder<MeshRenderer>& bind) {
  bind.Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .ReadOnly("drawn", &MeshRenderer::IsDrawn)
      .Method("IsDrawn", &MeshRenderer::IsDrawn)
      .Method("GetFloat", &MeshRenderer::GetFloat)
      .Method("SetFloat", &MeshRenderer::SetFloat)
      .Method("GetColor", &MeshRenderer::GetColor)
      .Method("SetColor", &MeshRenderer::SetColor);
}

// Reading without a material gives 0 and logs nothing, unlike SetFloat, so a 0 from here can mean
// either a stored zero or no material at all.
float MeshRenderer::GetFloat(std::string_view parameter) const {
  return material ? material->GetFloat(parameter) : 0.0f;
}

void MeshRenderer::SetFloat(std::string_view parameter, float value) {
  if (HasMaterialToSet())
    material->SetFloat(parameter, value);
}

// The same quiet fallback as GetFloat, with a default-constructed Color as the answer.
Color MeshRenderer::GetColor(std::string_view parameter) const {
  return material ? material->GetColor(parameter) : Color{};
}

// The value goes to the material object itself, so other renderers holding the same material see
// the change too.
void MeshRenderer::SetColor(std::string_view parameter, Color value) {
  if (HasMaterialToSet())
    material->SetColor(parameter, value);
}

// The shared guard of both setters: false means the caller must not touch `material`. It logs on
// every failed call, so setting a parameter each frame on a renderer without a material adds a log
// line each frame.
bool MeshRenderer::HasMaterialToSet() const {
  if (!material)
    world().log().Write("MeshRenderer on " + object().name() + ": no material to set");
  return material != nullptr;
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
