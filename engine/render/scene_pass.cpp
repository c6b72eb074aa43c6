/*
 * Turns a world's object tree into ordered draw calls. Draw empties the lists of the last frame,
 * and Collect walks the tree, working out world transforms and sorting what it finds into opaque,
 * blended, sky, layer and sprite groups while noting the camera. The meshes are then culled and
 * ordered by depth, and drawn as opaque meshes, backdrop, sprites and blended meshes, in that
 * order. The lists hold plain pointers into the world and the shared resources, so they are
 * rebuilt on every Draw. The programs and the built-in backdrop are made once, when first needed.
 */
#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/layer_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shaders.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// Backdrop depths, as fractions of the far plane's: the stars lie just in front of the sky.
constexpr float kSkyDepth = 0.99999f;
constexpr float kStarDepth = 0.99998f;
constexpr float kBackdropRadius = 50;  // any distance: the backdrop is pinned to the far plane

// A colour parameter under either of its usual names; `fallback` when neither is set.
Color ColorParameter(const Material& material, std::string_view name, std::string_view other,
                     Color fallback) {
  // The first stored entry under either name wins, so when both are set the material's own order
  // decides, not the order of the arguments.
  for (const auto& [key, value] : material.colors()) {
    if (key == name || key == other)
      return value;
  }
  return fallback;
}

// Searches as ColorParameter does, with 0 when neither name is set.
float FloatParameter(const Material& material, std::string_view name, std::string_view other) {
  for (const auto& [key, value] : material.floats()) {
    if (key == name || key == other)
      return value;
  }
  return 0;
}

// A zero vector has no direction and would divide by zero, so it becomes +y.
Vec3 Normalized(Vec3 v) {
  const float length = v.Length();
  return length > 0 ? v * (1 / length) : Vec3{0, 1, 0};
}

Vec3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

// A star: a small diamond, bright in the middle and fading to nothing at its points (it is
// drawn adding light).
void AddStar(Mesh& mesh, Vec3 centre, Vec3 right, Vec3 up, Color color) {
  // Taken before the vertices go in: the star's centre is base and its four points are base + 1 to
  // base + 4. The indices below make four triangles that share the centre, the last one closing
  // back on point 1.
  const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
  const Vec3 normal = Normalized(centre) * -1.0f;
  const Color dark{0, 0, 0, 1};
  mesh.vertices.push_back({centre, normal, {0.5f, 0.5f}, color});
  mesh.vertices.push_back({centre + right, normal, {1, 0.5f}, dark});
  mesh.vertices.push_back({centre + up, normal, {0.5f, 1}, dark});
  mesh.vertices.push_back({centre - right, normal, {0, 0.5f}, dark});
  mesh.vertices.push_back({centre - up, normal, {0.5f, 0}, dark});
  for (int i : {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1})
    mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
}

}  // namespace

ScenePass::ScenePass(RenderDevice& device, RenderResources& resources, SceneLook look)
    : device_(&device),
      resources_(&resources),
      look_(look),
      layers_(device, resources),
      sprites_(device, resources) {
  // Normalised once here, since DrawLit's uniforms take the direction from look_ as it stands.
  look_.light_direction = Normalized(look_.light_direction);
  opaque_.reserve(256);
  blended_.reserve(64);
  sky_items_.reserve(8);
}

void ScenePass::Prepare() {
  // Made when a camera first shows up: scenes of interface only (the first one, say) start
  // sooner without them.
  prepared_ = true;
  // prepared_ is already set, so a program that could not be made is not tried again on later
  // frames; Draw and DrawBackdrop test the handles instead.
  lit_ = device_->CreateProgram(shaders::Lit()).program;
  sky_ = device_->CreateProgram(shaders::Sky()).program;
  MakeBackdrop();
}

ScenePass::~ScenePass() {
  // Only the two backdrop meshes belong to this pass. The meshes that items point at are held by
  // the shared resources.
  for (GpuMesh* mesh : {&stars_, &nebula_}) {
    device_->DestroyVertexBuffer(mesh->vertices);
    device_->DestroyIndexBuffer(mesh->indices);
  }
  device_->DestroyProgram(lit_);
  device_->DestroyProgram(sky_);
}

// Builds both meshes on the CPU and uploads them once. The random sequence starts from a constant
// seed, so the star field does not depend on when it is made.
void ScenePass::MakeBackdrop() {
  // Stars: small quads scattered over a sphere, a few bright, most faint, white to blue-white
  // with the odd warm one.
  Random random(7);
  Mesh stars;
  // Indices are 16 bits wide and a star takes five vertices: 12000 stars need 60000, which still
  // fits below 65536.
  const int count = std::min(look_.stars, 12000);
  for (int i = 0; i < count; ++i) {
    // Choosing the height z evenly, rather than the angle from the pole, spreads the stars evenly
    // over the sphere instead of crowding them at the poles. The ring is the circle's radius at
    // that height: z = 0.6 gives 0.8.
    const float z = random.Range(-1.0f, 1.0f), angle = random.Range(0.0f, 6.2831853f);
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vec3 direction{ring * std::cos(angle), ring * std::sin(angle), z};
    // The cross product shrinks to nothing when the direction is close to the y axis, so the x
    // axis serves as the helper there.
    const Vec3 side =
        Normalized(Cross(direction, std::abs(direction.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}));
    const Vec3 up = Cross(side, direction);
    // Cubing pushes most values towards 0, which leaves few bright stars. A value of 0.5 becomes
    // 0.125, for a size of 50 * 0.003125 = 0.156 and a level of 0.43.
    const float bright = std::pow(random.Value(), 3.0f);
    const float size = kBackdropRadius * (0.0025f + 0.005f * bright);
    const float warm = random.Value();
    // Below 0.15 is warm, from there to 0.55 blue-white, and the rest white.
    Color color = warm < 0.15f ? Color{1, 0.85f, 0.65f, 1}
                               : (warm < 0.55f ? Color{0.75f, 0.85f, 1, 1} : Color{1, 1, 1, 1});
    const float level = 0.35f + 0.65f * bright;
    // Brightness goes into the colour itself and alpha stays 1, because the stars are drawn by
    // adding their colour.
    color = {color.r * level, color.g * level, color.b * level, 1};
    AddStar(stars, direction * kBackdropRadius, side * size, up * size, color);
  }
  // A faint nebula: a sphere whose vertex colours glow in a few broad patches.
  Mesh nebula;
  const int rings = 24, around = 48;
  // Off the run's axis (+z), so the tube's far opening shows plain dark space and stars.
  const Vec3 patches[] = {Normalized({0.9f, 0.5f, 0.25f}), Normalized({-0.8f, -0.3f, 0.35f}),
                          Normalized({0.3f, -0.8f, -0.5f})};
  const Color tints[] = {
      {0.16f, 0.08f, 0.28f, 1}, {0.04f, 0.12f, 0.26f, 1}, {0.22f, 0.06f, 0.14f, 1}};
  // Both loops run to their end value inclusive, giving 25 x 49 = 1225 vertices. The last column
  // lies on the first, so the sphere closes without the index loop having to wrap round.
  for (int r = 0; r <= rings; ++r) {
    const float theta = 3.14159265f * static_cast<float>(r) / rings;
    for (int a = 0; a <= around; ++a) {
      const float phi = 6.2831853f * static_cast<float>(a) / around;
      const Vec3 d{std::sin(theta) * std::cos(phi), std::cos(theta),
                   std::sin(theta) * std::sin(phi)};
      Color c = look_.space;
      for (int p = 0; p < 3; ++p) {
        // Directions facing away from a patch get nothing, and the cube narrows the glow: 60
        // degrees off the patch's centre the dot product is 0.5 and the glow 0.125.
        const float glow = std::pow(std::max(0.0f, Dot(d, patches[p])), 3.0f);
        c = {c.r + tints[p].r * glow, c.g + tints[p].g * glow, c.b + tints[p].b * glow, 1};
      }
      nebula.vertices.push_back({d * kBackdropRadius, d * -1.0f, {0, 0}, c});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int a = 0; a < around; ++a) {
      // A row holds around + 1 = 49 vertices, so i1 is the vertex one ring further on. For r = 1
      // and a = 2, i0 is 51 and i1 is 100, and the two triangles are 51, 100, 101 and 51, 101, 52.
      const auto i0 = static_cast<std::uint16_t>(r * (around + 1) + a);
      const auto i1 = static_cast<std::uint16_t>(i0 + around + 1);
      for (std::uint16_t i :
           {i0, i1, static_cast<std::uint16_t>(i1 + 1), i0, static_cast<std::uint16_t>(i1 + 1),
            static_cast<std::uint16_t>(i0 + 1)})
        nebula.indices.push_back(i);
    }
  }
  const auto upload = [this](const Mesh& mesh, GpuMesh& gpu) {
    // Reads the vertices as a flat run of floats, 12 to a vertex: position 3, normal 3, uv 2 and
    // colour 4. This holds only while MeshVertex is exactly those floats without padding; a new
    // field needs a new count here and in MeshLayout.
    const auto* floats = reinterpret_cast<const float*>(mesh.vertices.data());
    gpu.vertices = device_->CreateVertexBuffer(
        std::span<const float>(floats, mesh.vertices.size() * 12), BufferUsage::kStatic);
    gpu.indices = device_->CreateIndexBuffer(mesh.indices, BufferUsage::kStatic);
    gpu.index_count = static_cast<int>(mesh.indices.size());
  };
  upload(stars, stars_);
  upload(nebula, nebula_);
}

// Walks depth first, carrying the parent's world transform by value so that siblings all start
// from the same one. An inactive object takes its whole subtree out of the frame.
void ScenePass::Collect(const Object& object, Vec3 position, Quat rotation, Vec3 scale) {
  if (!object.IsActiveInHierarchy())
    return;
  const Node& node = object.node();
  // The position must come first, as it needs the parent's rotation and scale before the next
  // lines replace them. With a parent at x = 10 scaled by 2 and unrotated, a child at local x = 1
  // lands at x = 12.
  position = position + rotation.Rotate(scale * node.local_position());
  rotation = rotation * node.local_rotation();
  scale = scale * node.local_scale();
  for (const auto& component : object.components()) {
    if (!component->enabled())
      continue;
    // Classes are compared by the identity of their ClassInfo, which is what justifies the static
    // casts below. A subclass with a ClassInfo of its own would match none of these branches.
    const ClassInfo& cls = component->Class();
    if (&cls == &Camera::StaticClass()) {
      // The first enabled camera met in the walk is used and later ones are ignored.
      if (!camera_) {
        camera_ = static_cast<const Camera*>(component.get());
        camera_position_ = position;
        camera_rotation_ = rotation;
      }
    } else if (&cls == &SpriteRenderer::StaticClass()) {
      const auto& sprite = static_cast<const SpriteRenderer&>(*component);
      if (sprite.sprite)
        sprites_.Add(sprite, position, rotation, scale);
    } else if (&cls == &LayerRenderer::StaticClass()) {
      const auto& layer = static_cast<const LayerRenderer&>(*component);
      if (layer.material)
        layers_.Add(layer, position);
    } else if (&cls == &MeshRenderer::StaticClass()) {
      const auto& renderer = static_cast<const MeshRenderer&>(*component);
      // Called every frame, but a mesh already on the device is only looked up.
      const GpuMesh* mesh = resources_->Upload(renderer.mesh);
      if (!mesh)
        continue;
      // A mesh without a material counts as lit. Names not tested below, "unlit" among them, go to
      // the opaque list.
      const std::string_view shader =
          renderer.material ? std::string_view(renderer.material->shader()) : "lit";
      // Scaling a normal by these before the model matrix amounts to dividing it by the scale,
      // which keeps it perpendicular on stretched meshes. A scale of (2, 1, 1) gives (0.25, 1, 1);
      // a flattened axis gives 0 instead of a division by zero.
      const Vec3 inverse_square{scale.x != 0 ? 1 / (scale.x * scale.x) : 0,
                                scale.y != 0 ? 1 / (scale.y * scale.y) : 0,
                                scale.z != 0 ? 1 / (scale.z * scale.z) : 0};
      // The sphere has to enclose the mesh after uneven or mirrored scaling, so the largest
      // magnitude counts: (1, -3, 2) turns a radius of 0.5 into 1.5.
      const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
      Item item{&renderer,
                mesh,
                ModelMatrix(position, rotation, scale),
                inverse_square,
                0,
                false,
                position + rotation.Rotate(scale * mesh->centre),
                mesh->radius * largest};
      // Sky items are neither culled nor sorted, as they are drawn about the camera at a fixed
      // depth.
      if (shader == "sky" || shader == "sky-additive") {
        item.additive = shader == "sky-additive";
        sky_items_.push_back(item);
      } else if (shader == "transparent" || shader == "additive") {
        item.additive = shader == "additive";
        blended_.push_back(item);
      } else {
        opaque_.push_back(item);
      }
    }
  }
  for (const auto& child : object.children())
    Collect(*child, position, rotation, scale);
}

bool ScenePass::Draw(World& world, RenderTargetHandle target, int width, int height) {
  // Set before anything else because Preload, DrawLit and DrawSky reach the assets through it.
  world_ = &world;
  camera_ = nullptr;
  opaque_.clear();
  blended_.clear();
  sky_items_.clear();
  layers_.Clear();
  sprites_.Clear();
  drawn_ = 0;
  // Runs once for each change of the counter, the first Draw included if the count is not
  // negative, since the remembered value starts at -1.
  if (preloaded_scene_ != world.scenes_opened()) {
    preloaded_scene_ = world.scenes_opened();
    for (const Object* root : world.Roots())
      Preload(*root);
  }
  if (const Scene* scene = world.active_scene()) {
    for (const auto& root : scene->roots())
      Collect(*root, {}, {}, {1, 1, 1});
  }
  // Walked after the active scene, so a camera in the scene takes precedence over one among the
  // kept objects.
  for (const auto& root : world.kept_objects())
    Collect(*root, {}, {}, {1, 1, 1});

  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  // The layers' picture is brought up to date before the frame's target is cleared, so a
  // device that keeps targets in tiles switches away from it only then.
  bool layers = false;
  if (camera_ && !layers_.empty()) {
    const Camera& camera = *camera_;
    const LayerView view{camera_position_,
                         camera_rotation_,
                         camera.orthographic,
                         camera.field_of_view,
                         camera.orthographic_size,
                         aspect,
                         std::max(camera.near_plane, 0.001f)};
    layers = layers_.Prepare(view, width, height, world.assets(), look_.space);
    // Preparing the layers may have left another target bound, and the viewport and clear below
    // are meant for this one.
    device_->BindRenderTarget(target);
  }

  // Depth only sorts meshes. Without any (the menu's space of layers and sprites, drawn back to
  // front) there is no depth buffer to clear or test, which a software rasterizer does per pixel.
  const bool depth = !opaque_.empty() || !blended_.empty();
  device_->SetViewport(0, 0, width, height);
  device_->Clear(look_.space, depth);
  if (width <= 0 || height <= 0)
    return false;
  if (!camera_) {
    if (look_.backdrop_without_camera) {
      if (!prepared_)
        Prepare();
      // Space turning slowly behind an interface-only scene.
      const float degrees = static_cast<float>(world.time().unscaled_time()) * 2.0f;
      // Two degrees a second, so a full turn takes three minutes.
      const Quat turn = Quat::Euler({-12, degrees, 0});
      DrawBackdrop(Multiply(PerspectiveMatrix(60, aspect, 0.1f, 100), ViewMatrix({}, turn)), depth);
    }
    // False reports that there was no camera, even when a backdrop has been drawn.
    return false;
  }
  if (!prepared_)
    Prepare();
  if (!lit_)
    return false;

  const Camera& camera = *camera_;
  // Keeps the planes positive and apart, so the projection has a depth range to divide by: near 0
  // and far 0 become 0.001 and 0.011.
  const float near_plane = std::max(camera.near_plane, 0.001f);
  const float far_plane = std::max(camera.far_plane, near_plane + 0.01f);
  const Matrix4 projection =
      camera.orthographic
          ? OrthographicMatrix(camera.orthographic_size, aspect, near_plane, far_plane)
          : PerspectiveMatrix(camera.field_of_view, aspect, near_plane, far_plane);
  // Needed before Cull, which tests the spheres against this matrix.
  view_projection_ = Multiply(projection, ViewMatrix(camera_position_, camera_rotation_));

  const Vec3 forward = camera_rotation_.Rotate({0, 0, 1});
  for (auto* list : {&opaque_, &blended_}) {
    Cull(*list, forward);
    for (Item& item : *list) {
      // Elements 12 to 14 hold the model's translation, so ordering goes by the object's origin,
      // while Cull measures from the sphere's centre.
      const Vec3 at{item.model.m[12], item.model.m[13], item.model.m[14]};
      item.depth = Dot(at - camera_position_, forward);
    }
  }
  // Near to far for solid surfaces, so hidden fragments fail the depth test early; blended
  // ones far to near, so each blends over what lies behind it.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Item& a, const Item& b) { return a.depth < b.depth; });
  std::sort(blended_.begin(), blended_.end(),
            [](const Item& a, const Item& b) { return a.depth > b.depth; });

  device_->SetDepthTest(depth);
  device_->UseProgram(lit_);
  device_->SetUniform(shaders::kLitViewProjection, view_projection_);
  device_->SetUniform(shaders::kLitCamera, camera_position_);
  device_->SetUniform(shaders::kLitLightDirection, look_.light_direction);
  device_->SetUniform(shaders::kLitLightColor, Rgb(look_.light));
  device_->SetUniform(shaders::kLitAmbient, Rgb(look_.ambient));
  device_->SetUniform(shaders::kLitRimColor, Rgb(look_.rim));
  device_->SetUniform(shaders::kLitFog, Vec2{look_.fog_start, look_.fog_end});
  device_->SetSampler(shaders::kLitTexture, 0);
  device_->SetBlendMode(BlendMode::kOpaque);
  device_->SetUniform(shaders::kLitFogColor, Rgb(look_.space));
  // The driver is handed the nearer half and then the rest, so a software rasterizer shades the
  // big near surfaces while the far ones, the backdrop and the interface are still being set up.
  const std::size_t nearer_half = opaque_.size() / 2;
  // With five items the half is 2 and the first Submit follows the second draw. With a single item
  // the half is 0, which i + 1 never equals, so only the Submit after the loop runs.
  for (std::size_t i = 0; i < opaque_.size(); ++i) {
    DrawLit(opaque_[i]);
    if (i + 1 == nearer_half)
      device_->Submit();
  }
  device_->Submit();

  // The backdrop, behind everything drawn so far.
  if (layers) {
    device_->SetDepthTest(depth);
    layers_.Draw();
    drawn_ += layers_.composed();
  } else {
    // The camera's turn is kept and its position left out, so the backdrop never comes nearer
    // however far the camera travels.
    DrawBackdrop(Multiply(projection, ViewMatrix({0, 0, 0}, camera_rotation_)), depth);
  }

  if (!sprites_.empty()) {
    sprites_.Draw(view_projection_, camera_position_, forward, world.assets());
    drawn_ += sprites_.drawn();
  }

  if (!blended_.empty()) {
    // The backdrop and sprites may have switched programs. Only the fog colour and blending change
    // per item here; the camera and light uniforms set before the opaque draws are relied on to
    // persist in the program.
    device_->UseProgram(lit_);
    for (const Item& item : blended_) {
      device_->SetBlendMode(item.additive ? BlendMode::kAdditive : BlendMode::kAlpha);
      // Added light fades to nothing in the distance rather than to the fog's colour.
      device_->SetUniform(shaders::kLitFogColor, item.additive ? Vec3{} : Rgb(look_.space));
      DrawLit(item);
    }
  }
  device_->SetBlendMode(BlendMode::kOpaque);
  device_->SetDepthTest(false);
  return true;
}

// Tests neither active nor enabled, unlike Collect, so hidden objects are covered too. The coarse
// mesh is uploaded along with the full one because Cull may swap it in on a later frame.
void ScenePass::Preload(const Object& object) {
  for (const auto& component : object.components()) {
    if (&component->Class() != &MeshRenderer::StaticClass())
      continue;
    const auto& renderer = static_cast<const MeshRenderer&>(*component);
    if (renderer.mesh) {
      resources_->Upload(renderer.mesh);
      resources_->Upload(renderer.mesh->far);
    }
    if (renderer.material)
      resources_->Texture(renderer.material->texture, world_->assets());
  }
  for (const auto& child : object.children())
    Preload(*child);
}

// Removes unseen items first, so a coarse mesh is looked up only for those that remain.
void ScenePass::Cull(std::vector<Item>& items, Vec3 forward) {
  std::erase_if(items, [this](const Item& item) {
    return !SphereInView(view_projection_, item.centre, item.radius);
  });
  for (Item& item : items) {
    const Mesh& mesh = *item.renderer->mesh;
    // The nearest point of the sphere has to be past far_from: a centre 30 ahead with radius 5
    // counts as 25, so a mesh with far_from 28 keeps its full detail. An empty coarse mesh also
    // leaves the full one in place.
    if (!mesh.far || Dot(item.centre - camera_position_, forward) - item.radius < mesh.far_from)
      continue;
    if (const GpuMesh* far = resources_->Upload(mesh.far))
      item.mesh = far;
  }
}

void ScenePass::DrawBackdrop(const Matrix4& turn_only, bool depth) {
  if (!sky_)
    return;
  device_->SetDepthTest(depth);
  device_->UseProgram(sky_);
  device_->SetUniform(shaders::kSkyViewProjection, turn_only);
  device_->SetSampler(shaders::kSkyTexture, 0);
  device_->SetBlendMode(BlendMode::kOpaque);
  if (sky_items_.empty()) {
    // The scene brings no sky of its own: the renderer's nebula and stars.
    DrawSky({nullptr, &nebula_, Matrix4{}, {1, 1, 1}, 0, false, {}, 0}, kSkyDepth);
    device_->SetBlendMode(BlendMode::kAdditive);
    DrawSky({nullptr, &stars_, Matrix4{}, {1, 1, 1}, 0, true, {}, 0}, kStarDepth);
  } else {
    // Two passes, so the additive items add to the finished base whatever order the walk found
    // them in.
    for (const Item& item : sky_items_) {
      if (!item.additive)
        DrawSky(item, kSkyDepth);
    }
    device_->SetBlendMode(BlendMode::kAdditive);
    for (const Item& item : sky_items_) {
      if (item.additive)
        DrawSky(item, kStarDepth);
    }
  }
  device_->SetBlendMode(BlendMode::kOpaque);
}

// Relies on Draw having made lit_ current and set the frame's uniforms; only what differs between
// items is set here. Without a material the mesh is plain white, lit, and has no emission or
// shine.
void ScenePass::DrawLit(const Item& item) {
  const Material* material = item.renderer->material.get();
  Color color{1, 1, 1, 1}, emission{0, 0, 0, 1};
  float specular = 0, lighting = 1;
  Vec2 offset;
  TextureHandle texture = resources_->white();
  if (material) {
    color = ColorParameter(*material, "_Color", "color", color);
    emission = ColorParameter(*material, "_EmissionColor", "emission", emission);
    // A smoothness of 0.5 gives a specular strength of 0.3; a material with neither name set has
    // no highlight.
    specular = 0.6f * FloatParameter(*material, "smoothness", "_Glossiness");
    lighting = material->shader() == "unlit" || material->shader() == "additive" ? 0.0f : 1.0f;
    offset = material->GetTextureOffset("_MainTex");
    texture = resources_->Texture(material->texture, world_->assets());
  }
  device_->SetUniform(shaders::kLitModel, item.model);
  device_->SetUniform(shaders::kLitNormalScale, item.normal_scale);
  device_->SetUniform(shaders::kLitColor, color);
  device_->SetUniform(shaders::kLitEmission, Rgb(emission));
  device_->SetUniform(shaders::kLitSpecular, specular);
  device_->SetUniform(shaders::kLitLighting, lighting);
  device_->SetUniform(shaders::kLitUvOffset, offset);
  device_->BindTexture(0, texture);
  device_->DrawIndexed(item.mesh->vertices, RenderResources::MeshLayout(), item.mesh->indices, 0,
                       item.mesh->index_count);
  ++drawn_;
}

// An item without a renderer is the built-in nebula or stars: it keeps the white colour and
// texture, so its vertex colours show unchanged, and it is left out of the drawn count.
void ScenePass::DrawSky(const Item& item, float depth) {
  Color color{1, 1, 1, 1};
  Vec2 offset;
  TextureHandle texture = resources_->white();
  if (item.renderer && item.renderer->material) {
    const Material& material = *item.renderer->material;
    color = ColorParameter(material, "_Color", "color", color);
    // The sky's exposure: how bright space is, as a tuning panel sets it.
    const float exposure = material.GetFloat("_Exposure", 1);
    // Alpha is left alone, so exposure changes only the brightness.
    color = {color.r * exposure, color.g * exposure, color.b * exposure, color.a};
    offset = material.GetTextureOffset("_MainTex");
    texture = resources_->Texture(material.texture, world_->assets());
  }
  device_->SetUniform(shaders::kSkyModel, item.model);
  device_->SetUniform(shaders::kSkyUvOffset, offset);
  device_->SetUniform(shaders::kSkyColor, color);
  if (item.renderer)
    ++drawn_;
  device_->SetUniform(shaders::kSkyDepth, depth);
  device_->BindTexture(0, texture);
  device_->DrawIndexed(item.mesh->vertices, RenderResources::MeshLayout(), item.mesh->indices, 0,
                       item.mesh->index_count);
}

}  // namespace engine
