// Painted in texture space (v up, as meshes and sprites read it). The star layers and the
// nebula tile: stars wrap round the edges and the nebula is made of noise with whole periods
// across the texture, so a layer scrolls without a seam.
#include "scenes/art/backdrop_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "scenes/art/art_pieces.h"
#include "scenes/art/noise.h"

namespace starbore::art {
namespace {

using engine::Color;
using engine::Vec3;

Vec3 Normalized(Vec3 v) {
  const float length = v.Length();
  return length > 0 ? v * (1.0f / length) : Vec3{0, 0, 1};
}

// Octaves of tiling noise: `cells` lattice cells across at the first, whole periods at each.
float TileFractal(float u, float v, int cells, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * TileNoise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells,
                              cells, seed + static_cast<std::uint32_t>(i));
    total += weight;
    cells *= 2;
    weight *= 0.5f;
  }
  return sum / total;
}

// Dark blue space with violet and teal clouds: dim, so the stars and the planet stand out and
// interface text reads over it.
void AddSkyTexture(ArtSteps& steps, int size) {
  // The clouds change slowly: painted at a quarter of the size and blown up.
  auto coarse = std::make_shared<Canvas>(size / 4, size / 4);
  steps.Fill(coarse, 32, [](float u, float v) {
    const float density = Smoothstep(0.42f, 0.78f, TileFractal(u, v, 3, 5, 301));
    const float wisps = Smoothstep(0.5f, 0.9f, TileFractal(u, v, 6, 4, 307));
    const float hue = Smoothstep(0.35f, 0.65f, TileFractal(u, v, 2, 3, 311));
    const Color tint = Mix(Hex(0x5A2A8C), Hex(0x17708F), hue);
    const Color deep = Mix(Hex(0x03040D), Hex(0x080A1E), TileFractal(u, v, 2, 2, 313));
    Color c = Mix(deep, tint, density * 0.5f);
    return Mix(c, Hex(0xC07ACF), wisps * density * 0.18f);
  });
  auto sky = std::make_shared<Canvas>(size, size);
  steps.Fill(sky, 128, [coarse](float u, float v) {
    const int n = coarse->width();
    const float x = u * static_cast<float>(n) - 0.5f, y = v * static_cast<float>(n) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float tx = x - std::floor(x), ty = y - std::floor(y);
    const auto at = [&](int px, int py) { return coarse->At((px % n + n) % n, (py % n + n) % n); };
    return Mix(Mix(at(x0, y0), at(x0 + 1, y0), tx), Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx),
               ty);
  });
  steps.Add([sky](ArtLibrary& art) { AddTexture(art, *sky, "BackdropSky"); });
}

Color StarTint(engine::Random& random) {
  static constexpr Color kTints[] = {Hex(0xFFFFFF), Hex(0xD6E4FF), Hex(0xFFF0D8), Hex(0xFFD3B8),
                                     Hex(0xB0CCFF)};
  return kTints[random.Range(0, 5)];
}

// Many faint points a pixel or two across, on black: added over the sky.
Canvas SmallStarTexture(int size, int count) {
  Canvas canvas(size, size);
  engine::Random random(4111);
  const float pixel = 1.0f / static_cast<float>(size);
  for (int i = 0; i < count; ++i) {
    const float u = random.Value(), v = random.Value();
    const float bright = std::pow(random.Value(), 2.2f);
    Color c = Scaled(StarTint(random), 0.35f + 0.65f * bright);
    canvas.Disc(u, v, pixel * (0.45f + 0.9f * bright), c);
  }
  return canvas;
}

// A few bright stars with halos, some with four spikes.
Canvas BigStarTexture(int size, int count) {
  Canvas canvas(size, size);
  engine::Random random(4127);
  const float pixel = 1.0f / static_cast<float>(size);
  for (int i = 0; i < count; ++i) {
    const float u = random.Value(), v = random.Value();
    const Color tint = StarTint(random);
    const float core = pixel * random.Range(1.0f, 2.2f);
    const float halo = core * random.Range(3.5f, 6.0f);
    const int cx = static_cast<int>(u * static_cast<float>(size));
    const int cy = static_cast<int>(v * static_cast<float>(size));
    const int reach = static_cast<int>(std::ceil(halo * static_cast<float>(size))) + 1;
    for (int y = cy - reach; y <= cy + reach; ++y) {
      for (int x = cx - reach; x <= cx + reach; ++x) {
        const float du = (static_cast<float>(x) + 0.5f) * pixel - u;
        const float dv = (static_cast<float>(y) + 0.5f) * pixel - v;
        const float r = std::sqrt(du * du + dv * dv);
        const float glow = std::pow(std::max(0.0f, 1.0f - r / halo), 2.5f) * 0.55f;
        if (glow > 0)
          canvas.Blend(x, y, tint, glow);
      }
    }
    canvas.Disc(u, v, core, Mix(tint, Hex(0xFFFFFF), 0.6f));
    if (random.Value() < 0.3f) {
      const float spike = halo * 2.2f;
      Color faint = tint;
      faint.a = 0.35f;
      canvas.Line(u - spike, v, u + spike, v, pixel * 0.9f, faint);
      canvas.Line(u, v - spike, u, v + spike, pixel * 0.9f, faint);
    }
  }
  return canvas;
}

// What multiplies the small stars' light while they flicker: mostly full, with drifting dim
// patches about the size of a few stars' spacing.
Canvas FlickerTexture(int size) {
  Canvas canvas(size, size);
  canvas.Fill([](float u, float v) {
    const float f = 0.2f + 0.8f * Smoothstep(0.25f, 0.6f, TileFractal(u, v, 8, 2, 331));
    return Color{f, f, f, 1};
  });
  return canvas;
}

// Copies `from` into `to` with its bottom-left corner at (x, y).
void Place(Canvas& to, const Canvas& from, int x, int y) {
  for (int row = 0; row < from.height(); ++row) {
    for (int column = 0; column < from.width(); ++column)
      to.At(x + column, y + row) = from.At(column, row);
  }
}

// A lit ball: `surface` colours a point of the unit sphere (z towards the viewer), the light
// comes from the upper left, and a thin atmosphere of `rim` glows at the edge. Outside the
// disc the picture is transparent in the edge's own colour, so filtering leaves no dark fringe.
// BallPaint is its painting function, for a picture painted in bands.
template <class Surface>
auto BallPaint(int size, Color rim, float rim_strength, Surface surface) {
  const Vec3 light = Normalized({-0.55f, 0.55f, 0.62f});
  const float radius = 0.5f - 1.5f / static_cast<float>(size);
  return [=](float u, float v) {
    const float x = (u - 0.5f) / radius, y = (v - 0.5f) / radius;
    const float r = std::sqrt(x * x + y * y);
    const float edge =
        std::clamp((1.0f - r) * radius * static_cast<float>(size) + 0.5f, 0.0f, 1.0f);
    const float rr = std::min(r, 0.999f);
    const Vec3 n{x * (rr / std::max(r, 1e-6f)), y * (rr / std::max(r, 1e-6f)),
                 std::sqrt(1.0f - rr * rr)};
    const float lit = std::max(0.0f, Dot(n, light));
    Color c = Scaled(surface(n), 0.06f + 0.94f * std::pow(lit, 0.75f));
    const float atmosphere = std::pow(1.0f - n.z, 3.0f) * rim_strength * (0.25f + 0.75f * lit);
    c = Mix(c, rim, std::clamp(atmosphere, 0.0f, 1.0f));
    c.a = edge;
    return c;
  };
}

template <class Surface>
Canvas Ball(int size, Color rim, float rim_strength, Surface surface) {
  Canvas canvas(size, size);
  canvas.Fill(BallPaint(size, rim, rim_strength, surface));
  return canvas;
}

// The big banded planet the belt and the moon go round, `size` texels across, painted into
// `canvas` by the steps.
void AddPlanetPicture(ArtSteps& steps, const std::shared_ptr<Canvas>& canvas, int size) {
  steps.Fill(canvas, 32, BallPaint(size, Hex(0x7FD8FF), 0.9f, [](Vec3 n) {
               const float swirl = Fractal3(n * 3.0f, 4, 341);
               const float band = std::sin((n.y + 0.18f * swirl) * 11.0f) * 0.5f + 0.5f;
               const float fine = Fractal3(n * 9.0f + Vec3{3, 0, 0}, 3, 347);
               Color c = Mix(Hex(0x24517A), Hex(0x6FB5C9), band);
               c = Mix(c, Hex(0xC9E6E0), Smoothstep(0.55f, 0.8f, fine) * 0.35f);
               // A storm.
               const float storm = std::hypot(n.x + 0.25f, (n.y + 0.3f) * 1.8f);
               return Mix(c, Hex(0xE7F4F0), Smoothstep(0.16f, 0.05f, storm) * 0.7f);
             }));
}

// A ring of light hugging the planet's edge, for adding over it.
Canvas GlowPicture(int size, float planet_share) {
  Canvas canvas(size, size);
  canvas.Fill([planet_share](float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    const float edge = planet_share;
    const float outside = std::exp(-std::pow((r - edge) / 0.08f, 2.0f));
    const float halo = std::max(0.0f, 1.0f - (r - edge) / (1.0f - edge)) * 0.25f;
    const float a = r < edge ? outside * 0.6f : std::min(1.0f, outside + halo * halo);
    Color c = Hex(0x8FE3FF);
    c.a = r >= 1.0f ? 0.0f : a;
    return c;
  });
  return canvas;
}

Canvas MoonPicture(int size) {
  return Ball(size, Hex(0xB8C4D6), 0.3f, [](Vec3 n) {
    float shade = 0.55f + 0.35f * Fractal3(n * 4.0f, 4, 353);
    // Craters: dark bowls where a coarse cell noise dips.
    const float crater = Fractal3(n * 7.0f + Vec3{0, 5, 0}, 2, 359);
    shade -= Smoothstep(0.62f, 0.75f, crater) * 0.25f;
    return Scaled(Hex(0xC9CED6), shade);
  });
}

Canvas RedPlanetPicture(int size) {
  return Ball(size, Hex(0xFFB38A), 0.6f, [](Vec3 n) {
    const float ground = Fractal3(n * 3.5f, 5, 367);
    return Mix(Hex(0x7A2E1E), Hex(0xD9774A), Smoothstep(0.3f, 0.7f, ground));
  });
}

// A small violet planet in a tilted ring: the ring's far half passes behind it.
Canvas RingedPlanetPicture(int size) {
  const int ball_size = size / 2;
  const Canvas ball = Ball(ball_size, Hex(0xE3B8FF), 0.7f, [](Vec3 n) {
    const float band = std::sin((n.y + 0.1f * Fractal3(n * 4.0f, 3, 373)) * 9.0f) * 0.5f + 0.5f;
    return Mix(Hex(0x5B3D8F), Hex(0xB89AD9), band);
  });
  Canvas canvas(size, size, Color{0.75f, 0.65f, 0.9f, 0.0f});
  const auto ring = [&](bool front) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
        const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
        // Tilted a little and seen from above: an ellipse three times as wide as high.
        const float tx = dx * 0.97f + dy * 0.24f, ty = -dx * 0.24f + dy * 0.97f;
        const float e = std::hypot(tx, ty * 3.2f);
        if ((ty < 0) != front)
          continue;
        const float band = Smoothstep(0.30f, 0.33f, e) * Smoothstep(0.47f, 0.44f, e);
        const float stripes = 0.7f + 0.3f * std::sin(e * 120.0f);
        if (band > 0)
          canvas.Blend(x, y, Color{0.85f, 0.78f, 0.95f, 0.8f * stripes}, band);
      }
    }
  };
  ring(false);
  const int at = (size - ball_size) / 2;
  for (int y = 0; y < ball_size; ++y) {
    for (int x = 0; x < ball_size; ++x) {
      const Color c = ball.At(x, y);
      if (c.a > 0)
        canvas.Blend(at + x, at + y, Color{c.r, c.g, c.b, 1.0f}, c.a);
    }
  }
  ring(true);
  return canvas;
}

// A lumpy rock: its outline and its surface come from noise of its own seed.
Canvas RockPicture(int size, float fill, std::uint32_t seed) {
  Canvas canvas(size, size, Color{0.45f, 0.4f, 0.36f, 0.0f});
  const Vec3 light = Normalized({-0.6f, 0.5f, 0.6f});
  const float pixel = 1.0f / static_cast<float>(size);
  canvas.Fill([&](float u, float v) {
    const float x = (u - 0.5f) * 2.0f / fill, y = (v - 0.5f) * 2.0f / fill;
    const float angle = std::atan2(y, x);
    // The outline: a radius that wanders with the angle, the same at -pi and pi.
    const float wander = Fractal3(Vec3{std::cos(angle), std::sin(angle), 0} * 1.3f, 3, seed);
    const float outline = 0.72f + 0.35f * wander;
    const float r = std::hypot(x, y);
    const float coverage = std::clamp((outline - r) / (2.0f * pixel / fill) + 0.5f, 0.0f, 1.0f);
    const float h = std::sqrt(std::max(0.0f, 1.0f - std::pow(r / outline, 2.0f)));
    const float bumps = Fractal3(Vec3{x, y, h} * 3.0f, 4, seed + 7);
    const Vec3 n = Normalized(
        {x / outline + (bumps - 0.5f) * 0.8f, y / outline + (bumps - 0.5f) * 0.8f, h + 0.15f});
    const float lit = 0.12f + 0.88f * std::max(0.0f, Dot(n, light));
    Color c = Scaled(Mix(Hex(0x5E5147), Hex(0x9A8C7E), bumps), lit);
    c.a = coverage;
    return c;
  });
  return canvas;
}

void AddSprite(ArtLibrary& art, const char* name, int x, int y, int size, int sheet_width,
               int sheet_height) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->sprite_name = name;
  sprite->texture = "BackdropSprites";
  const float w = static_cast<float>(sheet_width), h = static_cast<float>(sheet_height);
  sprite->uv_min = {static_cast<float>(x) / w, static_cast<float>(y) / h};
  sprite->uv_max = {static_cast<float>(x + size) / w, static_cast<float>(y + size) / h};
  art.sprites.push_back(std::move(sprite));
}

}  // namespace

void AddBackdropArt(ArtSteps& steps, bool low_detail) {
  const ArtDetail detail{low_detail};
  const int layer = detail.Pick(512, 256);
  AddSkyTexture(steps, layer);
  steps.Add([detail, layer](ArtLibrary& art) {
    AddTexture(art, SmallStarTexture(layer, detail.Pick(900, 260)), "BackdropSmallStars");
  });
  steps.Add([detail](ArtLibrary& art) {
    AddTexture(art, FlickerTexture(detail.Pick(128, 64)), "BackdropStarFlicker");
  });
  steps.Add([detail, layer](ArtLibrary& art) {
    AddTexture(art, BigStarTexture(layer, detail.Pick(26, 14)), "BackdropBigStars");
  });

  // The sheet: the planet in the left half; the glow, the ringed planet and the small pieces in
  // the right half, each in a cell a power of two across.
  const int unit = detail.Pick(64, 32);
  const int width = unit * 16, height = unit * 8;
  auto sheet = std::make_shared<Canvas>(width, height, Color{0, 0, 0, 0});
  auto planet = std::make_shared<Canvas>(unit * 8, unit * 8);
  AddPlanetPicture(steps, planet, unit * 8);
  steps.Add([sheet, planet, unit](ArtLibrary&) {
    Place(*sheet, *planet, 0, 0);
    Place(*sheet, GlowPicture(unit * 4, kPlanetInGlow), unit * 8, unit * 4);
  });
  steps.Add(
      [sheet, unit](ArtLibrary&) { Place(*sheet, RingedPlanetPicture(unit * 4), unit * 8, 0); });
  steps.Add([sheet, unit](ArtLibrary&) {
    Place(*sheet, MoonPicture(unit * 2), unit * 12, unit * 6);
    Place(*sheet, RedPlanetPicture(unit * 2), unit * 14, unit * 6);
  });
  steps.Add([sheet, unit](ArtLibrary&) {
    const float fills[kBackdropRocks] = {0.9f, 0.75f, 0.6f, 0.82f};
    for (int i = 0; i < kBackdropRocks; ++i) {
      Place(*sheet, RockPicture(unit, fills[i], 383 + 11 * static_cast<std::uint32_t>(i)),
            unit * (12 + i), unit * 5);
    }
  });
  steps.Add([sheet, unit, width, height](ArtLibrary& art) {
    AddTexture(art, *sheet, "BackdropSprites");
    AddSprite(art, "Planet", 0, 0, unit * 8, width, height);
    AddSprite(art, "PlanetGlow", unit * 8, unit * 4, unit * 4, width, height);
    AddSprite(art, "RingedPlanet", unit * 8, 0, unit * 4, width, height);
    AddSprite(art, "Moon", unit * 12, unit * 6, unit * 2, width, height);
    AddSprite(art, "RedPlanet", unit * 14, unit * 6, unit * 2, width, height);
    for (int i = 0; i < kBackdropRocks; ++i) {
      AddSprite(art, ("Rock" + std::to_string(i)).c_str(), unit * (12 + i), unit * 5, unit, width,
                height);
    }

    art.materials.push_back(MaterialDesc{"BackdropSky", "unlit", "BackdropSky"});
    MaterialDesc small{"BackdropSmallStars", "additive", "BackdropSmallStars"};
    small.flicker_texture = "BackdropStarFlicker";
    art.materials.push_back(small);
    art.materials.push_back(MaterialDesc{"BackdropBigStars", "additive", "BackdropBigStars"});
    art.materials.push_back(MaterialDesc{"BackdropSprites", "transparent", "BackdropSprites"});
    art.materials.push_back(MaterialDesc{"BackdropGlow", "additive", "BackdropSprites"});
  });
}

ArtLibrary MakeBackdropArt(bool low_detail) {
  ArtSteps steps;
  AddBackdropArt(steps, low_detail);
  ArtLibrary art;
  steps.TakeAll(art);
  return art;
}

}  // namespace starbore::art
