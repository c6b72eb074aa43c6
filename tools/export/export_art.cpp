// Development tool: generates the game's art and writes every texture as a PNG, plus preview
// renders (a small software rasterizer: depth buffer, back faces culled, one light) of each mesh
// and of a tube scene, into the folder given (default: the current one), with the generation
// time and the size of each piece.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "scenes/art/art_library.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// One mesh placed in a picture. The pointers are borrowed, so the art library must outlive it;
// with a null texture the vertex colours show unaltered by a texel.
struct Instance {
  const engine::Mesh* mesh;
  const engine::TextureImage* texture;  // may be null
  engine::Quat rotation;
  Vec3 offset;
  float alpha = 1.0f;
};

// The angle is the vertical one, since Draw derives the focal length from the image height; a
// wider image shows more at the sides.
struct View {
  Vec3 eye;
  Vec3 target;
  float fov_degrees = 60.0f;
};

// An image that collects draws: three colour bytes and one depth per pixel, starting as a dark
// grey at the farthest depth. Nothing clears it between draws, so one Raster serves one picture,
// and the order of draws matters for translucent pieces.
class Raster {
 public:
  Raster(int width, int height)
      : width_(width),
        height_(height),
        colour_(static_cast<std::size_t>(width * height) * 3, 8),
        depth_(static_cast<std::size_t>(width * height), std::numeric_limits<float>::max()) {}

  // Moves each triangle into the world, projects it, drops it if it is too near or faces away,
  // then fills the pixels it covers with depth test, texture, light and blending.
  void Draw(const Instance& instance, const View& view) {
    const Vec3 forward = Unit(view.target - view.eye);
    // The view must not point straight up or down, or this cross product vanishes and the picture
    // has no sideways axis.
    const Vec3 right = Unit(Cross({0, 1, 0}, forward));
    const Vec3 up = Cross(forward, right);
    // Distance in pixels at which the image height fills the angle: for 360 pixels and 60 degrees,
    // 180 / tan(30°) is about 312.
    const float focal = 0.5f * static_cast<float>(height_) /
                        std::tan(0.5f * view.fov_degrees * engine::kDegreesToRadians);
    // Points from the surface towards the light and is fixed in the world, so turning a piece
    // changes its shading.
    const Vec3 light = Unit({0.4f, 0.8f, -0.5f});
    const auto& v = instance.mesh->vertices;
    const auto& idx = instance.mesh->indices;
    struct Projected {
      float x, y, z;
      Vec3 world, normal;
      Vec2 uv;
      Color color;
    };
    auto project = [&](const engine::MeshVertex& mv) {
      Projected p;
      p.world = instance.rotation.Rotate(mv.position) + instance.offset;
      p.normal = instance.rotation.Rotate(mv.normal);
      const Vec3 rel = p.world - view.eye;
      p.z = Dot(rel, forward);
      // x and y have a meaning only for points in front of the eye; the triangle loop checks z
      // before it uses them. The minus in y is there because image rows run downwards.
      p.x = 0.5f * static_cast<float>(width_) + focal * Dot(rel, right) / p.z;
      p.y = 0.5f * static_cast<float>(height_) - focal * Dot(rel, up) / p.z;
      p.uv = mv.uv;
      p.color = mv.color;
      return p;
    };
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
      const Projected a = project(v[idx[t]]), b = project(v[idx[t + 1]]),
                      c = project(v[idx[t + 2]]);
      // There is no clipping: a triangle with even one corner nearer than 0.05 is left out whole.
      if (a.z < 0.05f || b.z < 0.05f || c.z < 0.05f)
        continue;
      // Back faces: the geometric normal must point at the eye.
      const Vec3 normal = Cross(b.world - a.world, c.world - a.world);
      if (Dot(normal, view.eye - a.world) <= 0.0f)
        continue;
      // Twice the signed area on screen. The sign is kept, because dividing by it makes the
      // weights of inside points positive for either winding. Triangles seen edge-on are skipped
      // to avoid dividing by almost nothing.
      const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::fabs(area) < 1e-9f)
        continue;
      // The bounding box is cut to the image. For a triangle wholly outside, the start passes the
      // end and the loops do not run.
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
      const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
      const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
          // Each weight is the share of the area opposite its corner, taken at the pixel's centre;
          // a negative one means the centre lies outside.
          float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
          float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
          float w2 = 1.0f - w0 - w1;
          if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f)
            continue;
          // Perspective-correct weights.
          const float iz = w0 / a.z + w1 / b.z + w2 / c.z;
          // 1/z, unlike z, varies linearly across the screen. Halfway between corners at depths 2
          // and 6, iz is 0.25 + 0.083 = 0.333, so z is 3 and the weights become 0.75 and 0.25,
          // leaning to the nearer corner.
          const float z = 1.0f / iz;
          w0 = w0 / a.z * z;
          w1 = w1 / b.z * z;
          w2 = w2 / c.z * z;
          const std::size_t at = static_cast<std::size_t>(y * width_ + x);
          // At equal depth the pixel drawn first stays.
          if (z >= depth_[at])
            continue;
          const Vec2 uv{a.uv.x * w0 + b.uv.x * w1 + c.uv.x * w2,
                        a.uv.y * w0 + b.uv.y * w1 + c.uv.y * w2};
          Color texel{1, 1, 1, 1};
          if (instance.texture != nullptr)
            texel = Sample(*instance.texture, uv);
          const float alpha = texel.a * instance.alpha;
          // Nearly clear texels leave both colour and depth alone, so cut-out shapes do not hide
          // what is behind them.
          if (alpha < 0.05f)
            continue;
          // Blending unit normals shortens them, so the length is restored before lighting.
          const Vec3 n = Unit(a.normal * w0 + b.normal * w1 + c.normal * w2);
          // A base of 0.35, up to 0.65 from the light and up to 0.25 for surfaces facing the
          // viewer. The sum can pass 1, which is why the colour is clamped below.
          const float lit = 0.35f + 0.65f * std::max(0.0f, Dot(n, light)) +
                            0.25f * std::max(0.0f, -Dot(n, forward));
          const float vr = a.color.r * w0 + b.color.r * w1 + c.color.r * w2;
          const float vg = a.color.g * w0 + b.color.g * w1 + c.color.g * w2;
          const float vb = a.color.b * w0 + b.color.b * w1 + c.color.b * w2;
          const float rgb[3] = {texel.r * vr * lit, texel.g * vg * lit, texel.b * vb * lit};
          for (int k = 0; k < 3; ++k) {
            auto& dst = colour_[at * 3 + static_cast<std::size_t>(k)];
            const float out = std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f;
            // Moves the stored byte towards the new colour by alpha: from 8 towards 200 at 0.5
            // gives 104.
            dst = static_cast<unsigned char>(dst + (out - dst) * std::min(alpha, 1.0f));
          }
          // Fainter pixels tint without claiming the depth, so a piece drawn later can still cover
          // them even from farther away. Translucent pieces therefore belong after the ones behind
          // them.
          if (alpha > 0.5f)
            depth_[at] = z;
        }
      }
    }
  }

  bool Save(const std::string& path) const {
    return stbi_write_png(path.c_str(), width_, height_, 3, colour_.data(), width_ * 3) != 0;
  }

 private:
  // The floor on the length keeps a zero vector at zero instead of dividing by zero.
  static Vec3 Unit(Vec3 v) { return v * (1.0f / std::max(v.Length(), 1e-9f)); }
  // Takes the nearest texel and repeats the image outside 0 to 1: a u of -0.25 reads at 0.75. The
  // limit on x and y covers a fraction that rounds up to exactly 1.
  static Color Sample(const engine::TextureImage& image, Vec2 uv) {
    const float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
    const int x = std::min(image.width - 1, static_cast<int>(u * static_cast<float>(image.width)));
    const int y =
        std::min(image.height - 1, static_cast<int>(v * static_cast<float>(image.height)));
    const auto* p = &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }

  int width_, height_;
  std::vector<unsigned char> colour_;
  std::vector<float> depth_;
};

// Turns about z, the axis along which the tube segments are laid out.
engine::Quat Roll(float degrees) {
  return engine::Quat::AxisAngle({0, 0, 1}, degrees);
}

// Draws the instances in the order given, which the blending depends on. A picture that cannot be
// written is reported and the tool goes on with the next.
void Preview(const starbore::art::ArtLibrary& art, const std::string& path,
             const std::vector<Instance>& instances, const View& view, int width = 480,
             int height = 360) {
  Raster raster(width, height);
  for (const Instance& instance : instances)
    raster.Draw(instance, view);
  if (!raster.Save(path))
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
  (void)art;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  // Both levels of detail are generated and measured, but only the high one, made first, produces
  // image files.
  for (bool low : {false, true}) {
    const auto start = std::chrono::steady_clock::now();
    const starbore::art::ArtLibrary art = starbore::art::MakeArt(low, {2.2f, 3.0f, 0.85f});
    // Read straight after MakeArt, so the time leaves out the printing and the file writing.
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%s detail: %.1f ms\n", low ? "low" : "high", took.count());
    for (const auto& mesh : art.meshes) {
      std::printf("  mesh %-16s %6zu vertices %6zu triangles\n", mesh->name().c_str(),
                  mesh->vertices.size(), mesh->indices.size() / 3);
    }
    for (const auto& texture : art.textures) {
      std::printf("  texture %-14s %4d x %d\n", texture->name().c_str(), texture->width,
                  texture->height);
      if (!low) {
        const std::string path = folder + "/" + texture->name() + ".png";
        stbi_write_png(path.c_str(), texture->width, texture->height, 4, texture->rgba.data(),
                       texture->width * 4);
      }
    }
    if (low)
      continue;
    auto mesh = [&](const char* name) { return art.FindMesh(name); };
    auto texture = [&](const std::string& name) { return art.FindTexture(name); };
    // Each piece on its own, seen from the side the ball comes from.
    const View front{{1.2f, 0.9f, -3.2f}, {0.0f, 0.0f, 0.0f}, 50.0f};
    const View near{{0.6f, 0.5f, -1.6f}, {0.0f, 0.0f, 0.0f}, 50.0f};
    Preview(art, folder + "/preview_obstacle.png",
            {{mesh("Obstacle"), texture("Obstacle"), {}, {0, 2.2f, 0}}}, front);
    Preview(art, folder + "/preview_bar.png",
            {{mesh("RotatingBar"), texture("Hazard"), Roll(20.0f), {}}},
            {{0.5f, 1.0f, -5.5f}, {}, 50.0f});
    Preview(art, folder + "/preview_barrier.png",
            {{mesh("BarrierFrame"), nullptr, {}, {}},
             {mesh("BarrierDoor"), texture("BarrierDoor"), {}, {}},
             {mesh("BarrierDoor"), texture("BarrierDoor"), Roll(90.0f), {}}},
            {{0.8f, 0.6f, -6.0f}, {}, 50.0f});
    Preview(art, folder + "/preview_gate.png",
            {{mesh("CheckpointGate"), texture("CheckpointGate"), {}, {}},
             {mesh("CheckpointBurst"), nullptr, {}, {0, 0, 1.0f}}},
            {{0.5f, 0.8f, -6.0f}, {}, 50.0f});
    Preview(art, folder + "/preview_capsule.png",
            {{mesh("TimeCapsule"), texture("TimeCapsule"), {}, {}}}, near);
    Preview(art, folder + "/preview_diamond.png", {{mesh("Diamond"), nullptr, {}, {}}}, near);
    std::vector<Instance> balls;
    for (int i = 0; i < starbore::art::kBalls; ++i) {
      // Rows of four, 1.2 apart and centred on x = 0: -1.8, -0.6, 0.6 and 1.8. Ball 5, for
      // example, lands at (-0.6, -0.65), in the lower row.
      const Vec3 at{static_cast<float>(i % 4) * 1.2f - 1.8f, i < 4 ? 0.65f : -0.65f, 0.0f};
      balls.push_back({mesh("Ball"), texture("Ball" + std::to_string(i)), {}, at});
      if (i == 3)
        balls.push_back({mesh("BallRing"), texture("BallRing"), {}, at});
    }
    Preview(art, folder + "/preview_balls.png", balls, {{0.0f, 0.0f, -5.0f}, {}, 45.0f}, 640, 360);
    // The eye sits at the origin, inside the sky. The sky comes first so that the stars, at 0.9
    // alpha, blend over it.
    Preview(
        art, folder + "/preview_sky.png",
        {{mesh("Sky"), texture("Sky"), {}, {}}, {mesh("StarField"), texture("Star"), {}, {}, 0.9f}},
        {{0.0f, 0.0f, 0.0f}, {0.3f, 0.2f, 1.0f}, 70.0f});
    // A stretch of tube as the camera sees it behind the ball: one segment of each style, an
    // obstacle, a barrier with two doors shut, a gate, a capsule, a diamond and the ball.
    std::vector<Instance> scene = {{mesh("Sky"), texture("Sky"), {}, {}}};
    // Segments start 3 units apart, from z = 0 to 27. Halving s gives each of the five textures
    // two neighbouring segments: 0, 0, 1, 1 and so on to 4, 4.
    for (int s = 0; s < 10; ++s) {
      scene.push_back({mesh("TubeSegment"),
                       texture("Tube" + std::to_string((s / 2) % 5)),
                       {},
                       {0, 0, 3.0f * static_cast<float>(s)}});
    }
    scene.push_back({mesh("Obstacle"), texture("Obstacle"), Roll(30.0f), {0, 0, 6.0f}});
    scene.push_back({mesh("RotatingBar"), texture("Hazard"), Roll(-25.0f), {0, 0, 13.0f}});
    scene.push_back({mesh("BarrierFrame"), nullptr, {}, {0, 0, 19.0f}});
    scene.push_back({mesh("BarrierDoor"), texture("BarrierDoor"), {}, {0, 0, 19.0f}});
    // The same door turned half a circle, so the two shut doors sit opposite each other in the
    // frame at z = 19.
    scene.push_back({mesh("BarrierDoor"), texture("BarrierDoor"), Roll(180.0f), {0, 0, 19.0f}});
    scene.push_back({mesh("CheckpointGate"), texture("CheckpointGate"), {}, {0, 0, 10.0f}});
    scene.push_back({mesh("TimeCapsule"), texture("TimeCapsule"), {}, {0.9f, -1.6f, 4.0f}});
    scene.push_back({mesh("Diamond"), nullptr, {}, {-0.8f, -1.7f, 3.0f}});
    scene.push_back({mesh("Ball"), texture("Ball6"), {}, {0.0f, -1.7f, 1.2f}});
    // The eye is 2.7 units behind the ball in z and above it, looking slightly down the tube
    // towards z = 8.
    Preview(art, folder + "/preview_tube.png", scene,
            {{0.0f, -0.6f, -1.5f}, {0.0f, -0.9f, 8.0f}, 65.0f}, 640, 480);
  }
  return 0;
}
