/*
 * Picks the renderer whose material stands for the sky, trying the layers before the meshes and
 * taking the first match in the order FindComponents gives them.
 */
#include "engine/render/sky_material.h"

#include "engine/core/world.h"
#include "engine/render/layer_renderer.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

MaterialRenderer* FindSkyRenderer(const World& world) {
  for (Component* found : world.FindComponents(LayerRenderer::StaticClass(), false)) {
    auto* layer = static_cast<LayerRenderer*>(found);
    if (layer->IsDrawn() && !layer->additive)
      return layer;
  }
  for (Component* found : world.FindComponents(MeshRenderer::StaticClass(), false)) {
    auto* mesh = static_cast<MeshRenderer*>(found);
    // A mesh may have no material, so the pointer is tested before its shader is read.
    if (mesh->IsDrawn() && mesh->material && mesh->material->shader() == "sky")
      return mesh;
  }
  return nullptr;
}

}  // namespace engine
