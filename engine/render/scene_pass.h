// Draws the 3D scene from the active camera: every drawn mesh renderer with its material (lit,
// unlit, transparent or additive; colour, emission, shine and texture), light from ambient, one
// direction and a rim, fog that fades the far tube into space, then the backdrop into whatever
// the scene left uncovered, then sprites and blended meshes over it. The backdrop is the
// scene's layers composed in one draw (layer_pass.h); without layers, materials on the "sky"
// and "sky-additive" shaders, drawn about the camera wherever it has travelled, at the far
// plane; without either, the renderer's own nebula and stars. The depth buffer is cleared and
// tested only when there are meshes to sort.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/layer_pass.h"
#include "engine/render/render_resources.h"
#include "engine/render/sprite_pass.h"
#include "engine/render/view_math.h"

namespace engine {

class Camera;
class Material;
class MeshRenderer;
class Object;
class World;

struct SceneLook {
  Color space{0.015f, 0.018f, 0.06f, 1};        // clear colour and fog colour
  Vec3 light_direction{-0.35f, 0.75f, -0.55f};  // towards the light, world space
  Color light{0.8f, 0.78f, 0.72f, 1};
  Color ambient{0.38f, 0.38f, 0.5f, 1};
  Color rim{0.3f, 0.45f, 0.85f, 1};
  float fog_start = 7;  // distance from the camera, world units
  float fog_end = 21;
  int stars = 1400;
  // With no camera, space still turns behind the interface (menus with see-through backdrops).
  bool backdrop_without_camera = true;
};

class ScenePass {
 public:
  ScenePass(RenderDevice& device, RenderResources& resources, SceneLook look = {});
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  // Clears `target` (bound, `width` x `height` pixels) to space and draws the scene when a
  // camera is active; false when there is none.
  bool Draw(World& world, RenderTargetHandle target, int width, int height);
  // Whether the last Draw composed the backdrop layers' picture afresh.
  bool layers_recomposed() const { return layers_.recomposed(); }
  const SceneLook& look() const { return look_; }
  // Of the last Draw: the renderers drawn (meshes, sprites and composed layers), the sprites'
  // draws, and the camera's view and projection.
  int drawn() const { return drawn_; }
  int sprite_draws() const { return sprites_.draws(); }
  const Matrix4& view_projection() const { return view_projection_; }

 private:
  enum class Queue { kOpaque, kBlended, kSky };
  struct Item {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    Matrix4 model;
    Vec3 normal_scale;
    float depth;  // distance along the view, for ordering
    bool additive;
    Vec3 centre;  // of the sphere about the mesh, world space
    float radius;
  };
  // Drops the items the camera cannot see and puts coarse stand-ins in for the far ones.
  void Cull(std::vector<Item>& items, Vec3 forward);
  void Collect(const Object& object, Vec3 position, Quat rotation, Vec3 scale);
  // Uploads the meshes and textures of every renderer in the tree, shown or not (templates, a
  // burst waiting to play), so none is first uploaded in the middle of a scene.
  void Preload(const Object& object);
  void DrawLit(const Item& item);
  void DrawSky(const Item& item, float depth);
  // With `depth`, only where the scene's meshes left room.
  void DrawBackdrop(const Matrix4& turn_only, bool depth);
  void Prepare();
  void MakeBackdrop();

  RenderDevice* device_;
  RenderResources* resources_;
  SceneLook look_;
  bool prepared_ = false;
  ProgramHandle lit_, sky_;
  World* world_ = nullptr;
  const Camera* camera_ = nullptr;
  Vec3 camera_position_;
  Quat camera_rotation_;
  std::vector<Item> opaque_, blended_, sky_items_;
  LayerPass layers_;
  SpritePass sprites_;
  GpuMesh stars_, nebula_;
  Matrix4 view_projection_;
  int drawn_ = 0;
  long preloaded_scene_ = -1;  // World::scenes_opened of the scene last preloaded
};

}  // namespace engine
