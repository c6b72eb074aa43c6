// Space around the tube: a far sky sphere painted with nebulae and faint stars, and a field of
// brighter star sprites nearer in, which drift past with parallax.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/random.h"
#include "scenes/art/art_pieces.h"
#include "scenes/art/mesh_shapes.h"
#include "scenes/art/noise.h"

namespace starbore::art {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSkyRadius = 400.0f;  // inside the cameras' 500-unit far plane

Vec3 SkyDirection(float u, float v) {
  const float longitude = u * 2.0f * kPi;
  const float latitude = (v - 0.5f) * kPi;
  return {std::cos(latitude) * std::cos(longitude), std::sin(latitude),
          std::cos(latitude) * std::sin(longitude)};
}

Vec3 RandomDirection(engine::Random& random) {
  const float y = random.Range(-1.0f, 1.0f);
  const float a = random.Range(0.0f, 2.0f * kPi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
  return {r * std::cos(a), y, r * std::sin(a)};
}

Color StarColour(engine::Random& random) {
  static constexpr Color kTints[] = {Hex(0xFFFFFF), Hex(0xCFE0FF), Hex(0xFFF1D6), Hex(0xFFD2B0),
                                     Hex(0xA8C8FF)};
  return kTints[random.Range(0, 5)];
}

// Nebula colour for a direction: two layers of fractal noise, one for density, one for hue.
Color Nebula(Vec3 d) {
  const float density = Smoothstep(0.45f, 0.75f, Fractal3(d * 2.2f, 4, 61));
  const float hue = Fractal3(d * 1.3f + Vec3{5.0f, 0.0f, 0.0f}, 2, 67);
  const Color tint = Mix(Hex(0x6A2C9C), Hex(0x1E8CA8), Smoothstep(0.35f, 0.65f, hue));
  const Color space = Mix(Hex(0x03040C), Hex(0x0A0C22), 0.5f + 0.5f * d.y);
  return Mix(space, tint, density * 0.55f);
}

// A star drawn where it falls on the sky, in true angular size, so it stays round near the
// poles, where the sky texture is stretched.
void SplatStar(Canvas& canvas, Vec3 d, float angular_radius, Color colour) {
  const float u = std::atan2(d.z, d.x) / (2.0f * kPi);
  const float v = std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kPi + 0.5f;
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  const float reach_v = angular_radius * 2.0f / kPi * h;
  const float stretch = 1.0f / std::max(0.05f, std::sqrt(1.0f - d.y * d.y));
  const float reach_u = std::min(w / 2.0f, angular_radius * 2.0f / (2.0f * kPi) * w * stretch);
  const int x0 = static_cast<int>(std::floor((u - std::floor(u)) * w - reach_u - 1.0f));
  const int y0 = static_cast<int>(std::floor(v * h - reach_v - 1.0f));
  const int x1 = static_cast<int>(std::ceil((u - std::floor(u)) * w + reach_u + 1.0f));
  const int y1 = static_cast<int>(std::ceil(v * h + reach_v + 1.0f));
  for (int y = std::max(y0, 0); y <= std::min(y1, canvas.height() - 1); ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec3 p =
          SkyDirection((static_cast<float>(x) + 0.5f) / w, (static_cast<float>(y) + 0.5f) / h);
      // The chord length, which for angles this small is the angle.
      const float angle = (p - d).Length();
      const float glow = std::max(0.0f, 1.0f - angle / angular_radius);
      if (glow > 0.0f)
        canvas.Blend(x, y, colour, glow * glow);
    }
  }
}

// The steps that paint the sky, `width` texels round, and add it as "Sky".
void AddSkyTexture(ArtSteps& steps, int width) {
  const int height = width / 2;
  // The nebulae change slowly: paint them at a quarter of the size and blow them up.
  auto coarse = std::make_shared<Canvas>(width / 4, height / 4);
  steps.Fill(coarse, 16, [](float u, float v) { return Nebula(SkyDirection(u, v)); });
  auto sky = std::make_shared<Canvas>(width, height);
  steps.Fill(sky, 64, [coarse](float u, float v) {
    const float x = u * static_cast<float>(coarse->width()) - 0.5f;
    const float y = std::clamp(v * static_cast<float>(coarse->height()) - 0.5f, 0.0f,
                               static_cast<float>(coarse->height() - 1));
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(y);
    const float tx = x - std::floor(x), ty = y - static_cast<float>(y0);
    auto at = [&](int px, int py) {
      px = (px % coarse->width() + coarse->width()) % coarse->width();
      py = std::min(py, coarse->height() - 1);
      return coarse->At(px, py);
    };
    return Mix(Mix(at(x0, y0), at(x0 + 1, y0), tx), Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx),
               ty);
  });
  // The stars in a few steps, one sequence of random numbers through them all.
  auto random = std::make_shared<engine::Random>(20240601);
  const float pixel = 2.0f * kPi / static_cast<float>(width);  // one texel, in radians
  const int faint = width * 3;
  constexpr int kStarsAStep = 512;
  for (int first = 0; first < faint; first += kStarsAStep) {
    steps.Add([sky, random, pixel, count = std::min(kStarsAStep, faint - first)](ArtLibrary&) {
      for (int i = 0; i < count; ++i) {
        Color c = StarColour(*random);
        c.a = random->Range(0.3f, 0.9f);
        SplatStar(*sky, RandomDirection(*random), pixel * random->Range(0.8f, 1.4f), c);
      }
    });
  }
  steps.Add([sky, random, pixel](ArtLibrary&) {
    for (int i = 0; i < 40; ++i)
      SplatStar(*sky, RandomDirection(*random), pixel * random->Range(2.0f, 4.0f),
                StarColour(*random));
  });
  steps.Add([sky](ArtLibrary& art) { AddTexture(art, *sky, "Sky"); });
}

// A soft round sprite: a bright core in a fading halo.
Canvas StarTexture(int size) {
  Canvas canvas(size, size);
  canvas.Fill([](float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    const float core = Smoothstep(0.25f, 0.0f, r);
    const float halo = std::max(0.0f, 1.0f - r);
    return Color{1.0f, 1.0f, 1.0f, std::clamp(core + 0.5f * halo * halo, 0.0f, 1.0f)};
  });
  return canvas;
}

}  // namespace

void AddSpaceArt(ArtSteps& steps, const ArtDetail& detail) {
  steps.Add([detail](ArtLibrary& art) {
    MeshBuilder mesh;
    AddSphere(mesh, Pose{}, kSkyRadius, detail.Pick(48, 24), detail.Pick(24, 12), true, Color{});
    AddMesh(art, mesh, "Sky");
  });
  steps.Add([detail](ArtLibrary& art) {
    // Quads facing the centre, where the tube runs, scattered through a thick shell.
    MeshBuilder mesh;
    engine::Random random(77);
    const int stars = detail.Pick(600, 200);
    for (int i = 0; i < stars; ++i) {
      const Vec3 d = RandomDirection(random);
      const float distance = random.Range(60.0f, 180.0f);
      const float size = random.Range(0.3f, 1.2f) * distance / 100.0f;
      const Vec3 side =
          Normalized(std::fabs(d.y) < 0.9f ? Cross(d, {0, 1, 0}) : Cross(d, {1, 0, 0}));
      const Vec3 up = Cross(side, d);
      const Vec3 centre = d * distance;
      const Vec3 facing = d * -1.0f;
      const Color colour = StarColour(random);
      // side x up points along -d, so a-e-c-b winds to face the centre.
      const auto a = mesh.Vertex(centre - side * size - up * size, facing, Vec2{0, 0}, colour);
      const auto b = mesh.Vertex(centre - side * size + up * size, facing, Vec2{0, 1}, colour);
      const auto c = mesh.Vertex(centre + side * size + up * size, facing, Vec2{1, 1}, colour);
      const auto e = mesh.Vertex(centre + side * size - up * size, facing, Vec2{1, 0}, colour);
      mesh.Quad(a, e, c, b);
    }
    AddMesh(art, mesh, "StarField");
  });

  AddSkyTexture(steps, detail.Pick(1024, 512));
  steps.Add([detail](ArtLibrary& art) {
    AddTexture(art, StarTexture(detail.Pick(64, 32)), "Star");
    art.materials.push_back(MaterialDesc{"Sky", "unlit", "Sky"});
    MaterialDesc stars{"StarField", "additive", "Star"};
    stars.emission = Hex(0xFFFFFF);
    art.materials.push_back(stars);
  });
}

}  // namespace starbore::art
