// Bindings of the render model's components, and a renderer's reach into its material.
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/layer_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

ENGINE_DEFINE_CLASS(MaterialRenderer)
void MaterialRenderer::Bind(ClassBinder<MaterialRenderer>& bind) {
  // The bound methods are the wrappers below rather than Material's own, so calls by name also
  // work on a renderer that has no material.
  bind.Field("material", &MaterialRenderer::material)
      .Method("GetFloat", &MaterialRenderer::GetFloat)
      .Method("SetFloat", &MaterialRenderer::SetFloat)
      .Method("GetColor", &MaterialRenderer::GetColor)
      .Method("SetColor", &MaterialRenderer::SetColor)
      .Method("GetTextureOffset", &MaterialRenderer::GetTextureOffset)
      .Method("SetTextureOffset", &MaterialRenderer::SetTextureOffset);
}

// Gives 0 both without a material and for a parameter never set, so a caller cannot tell the two
// apart.
float MaterialRenderer::GetFloat(std::string_view parameter) const {
  return material ? material->GetFloat(parameter) : 0.0f;
}

// Without a material the value is dropped, not kept for one assigned later.
void MaterialRenderer::SetFloat(std::string_view parameter, float value) {
  if (HasMaterialToSet())
    material->SetFloat(parameter, value);
}

// Falls back to the same default colour that Material::GetColor gives for an unset parameter.
Color MaterialRenderer::GetColor(std::string_view parameter) const {
  return material ? material->GetColor(parameter) : Color{};
}

void MaterialRenderer::SetColor(std::string_view parameter, Color value) {
  if (HasMaterialToSet())
    material->SetColor(parameter, value);
}

Vec2 MaterialRenderer::GetTextureOffset(std::string_view parameter) const {
  return material ? material->GetTextureOffset(parameter) : Vec2{};
}

// Scrolls a backdrop when the parameter is "_MainTex" or "_FlickerTex": LayerPass reads both
// offsets in Prepare. They count in repeats and whole ones are dropped, so 3.25 looks like 0.25.
void MaterialRenderer::SetTextureOffset(std::string_view parameter, Vec2 value) {
  if (HasMaterialToSet())
    material->SetTextureOffset(parameter, value);
}

// Logs on every refused write, naming the class and the object, so a setter called each frame adds
// a line each frame.
bool MaterialRenderer::HasMaterialToSet() const {
  if (!material)
    world().log().Write(Class().name + " on " + object().name() + ": no material to set");
  return material != nullptr;
}

ENGINE_DEFINE_CLASS(MeshRenderer)
void MeshRenderer::Bind(ClassBinder<MeshRenderer>& bind) {
  // IsDrawn checks the mesh but not the material.
  bind.Field("mesh", &MeshRenderer::mesh)
      .ReadOnly("drawn", &MeshRenderer::IsDrawn)
      .Method("IsDrawn", &MeshRenderer::IsDrawn);
}

ENGINE_DEFINE_CLASS(SpriteRenderer)
void SpriteRenderer::Bind(ClassBinder<SpriteRenderer>& bind) {
  bind.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("size", &SpriteRenderer::size)
      .Field("sorting_order", &SpriteRenderer::sorting_order)
      .ReadOnly("drawn", &SpriteRenderer::IsDrawn);
}

ENGINE_DEFINE_CLASS(LayerRenderer)
void LayerRenderer::Bind(ClassBinder<LayerRenderer>& bind) {
  // IsDrawn needs a material here, unlike a mesh renderer's. LayerPass treats a tile size of zero
  // or less as 1.
  bind.Field("tile_size", &LayerRenderer::tile_size)
      .Field("flicker_tile_size", &LayerRenderer::flicker_tile_size)
      .Field("additive", &LayerRenderer::additive)
      .ReadOnly("drawn", &LayerRenderer::IsDrawn);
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
