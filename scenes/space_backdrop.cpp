#include "scenes/space_backdrop.h"

#include <string>

#include "backdrop/asteroid_belt.h"
#include "backdrop/asteroid_belt_orbit.h"
#include "backdrop/camera_constant_width.h"
#include "backdrop/looping_sprite.h"
#include "backdrop/orbit_2d.h"
#include "backdrop/parralax_item.h"
#include "backdrop/shield_pulse.h"
#include "backdrop/star_flickering.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/layer_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "scenes/art/backdrop_art.h"
#include "scenes/scene_data.h"

namespace starbore {
namespace {

using engine::Object;
using engine::Vec3;
using engine::World;

// The camera looks along +z from 10 units in front of the planet system; the layers lie far
// behind it, so moving the camera moves them less than the planets (parallax).
constexpr Vec3 kCameraAt{0, 0, -10};
constexpr Vec3 kPlanetAt{2.1f, -4.9f, 3};
constexpr float kPlanetSize = 4.6f;  // world units across
constexpr float kGlowSize = kPlanetSize / art::kPlanetInGlow;

void RegisterBackdropArt(World& world) {
  if (world.assets().Find<engine::Material>("BackdropSky"))
    return;
  art::AddArtAssets(world.assets(), art::SharedBackdropArt(world.prefs().GetInt("Graphics") == 0));
}

Object& At(World& world, const char* name, Object& parent, Vec3 position) {
  Object& object = world.CreateObject(name, &parent);
  object.node().SetLocalPosition(position);
  return object;
}

engine::LayerRenderer& Layer(World& world, Object& object, const char* material, bool additive) {
  auto& layer = object.AddComponent<engine::LayerRenderer>();
  layer.material = world.assets().Find<engine::Material>(material);
  layer.additive = additive;
  return layer;
}

engine::SpriteRenderer& Picture(World& world, Object& object, const char* sprite,
                                const char* material, float size) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = world.assets().Find<const engine::Sprite>(sprite);
  renderer.material = world.assets().Find<engine::Material>(material);
  renderer.size = {size, size};
  return renderer;
}

}  // namespace

Object& BuildSpaceBackdrop(World& world, Object& canvas) {
  RegisterBackdropArt(world);
  Object& space = world.CreateObject("Space");

  Object& camera = At(world, "Main Camera", space, kCameraAt);
  auto& lens = camera.AddComponent<engine::Camera>();
  lens.field_of_view = 60;
  lens.far_plane = 200;
  auto& fit = camera.AddComponent<CameraConstantWidth>();
  if (auto* scaler = canvas.GetComponent<engine::CanvasScaler>())
    fit.CanvScal.push_back(scaler);

  // Layers: the distance along the view sets the parallax, the tile size the scale of the
  // picture on screen (a 512-texel star tile spans about half the portrait screen's height).
  Object& sky = At(world, "Sky", space, {0, 0, 70});
  Layer(world, sky, "BackdropSky", false).tile_size = 90;
  Object& small_stars = At(world, "SmallStars", space, {0, 0, 50});
  engine::LayerRenderer& small_layer = Layer(world, small_stars, "BackdropSmallStars", true);
  small_layer.tile_size = 24;
  small_layer.flicker_tile_size = 7;
  small_stars.AddComponent<StarFlickering>().renderer = &small_layer;
  Object& big_stars = At(world, "BigStars", space, {0, 0, 30});
  engine::LayerRenderer& big_layer = Layer(world, big_stars, "BackdropBigStars", true);
  big_layer.tile_size = 22;
  big_stars.AddComponent<LoopingSprite>().renderer = &big_layer;

  // Far planets drift and turn slowly behind the system.
  Object& ringed = At(world, "RingedPlanet", space, {-4.0f, 10.0f, 16});
  Picture(world, ringed, "RingedPlanet", "BackdropSprites", 2.6f);
  ringed.AddComponent<ParralaxItem>();
  Object& red = At(world, "RedPlanet", space, {6.5f, 15.0f, 24});
  Picture(world, red, "RedPlanet", "BackdropSprites", 1.4f);
  red.AddComponent<ParralaxItem>();

  // The planet, its glow just in front of it, and what goes round it.
  Object& planet = At(world, "Planet", space, kPlanetAt);
  Picture(world, planet, "Planet", "BackdropSprites", kPlanetSize);
  Object& glow = At(world, "PlanetGlow", space, kPlanetAt + Vec3{0, 0, -0.01f});
  engine::SpriteRenderer& glow_picture =
      Picture(world, glow, "PlanetGlow", "BackdropGlow", kGlowSize);
  glow.AddComponent<ShieldPulse>().mainRenderer = &glow_picture;

  // The moon's own direction transform, tipped back so its circle shows as an ellipse that
  // passes in front of the planet and behind it.
  Object& moon_direction = At(world, "MoonDirection", space, kPlanetAt);
  moon_direction.node().SetLocalEuler({-40, 0, 0});
  Object& moon = At(world, "Moon", space, kPlanetAt + Vec3{4.1f, 0, 0});
  Picture(world, moon, "Moon", "BackdropSprites", 0.9f);
  auto& orbit = moon.AddComponent<Orbit2D>();
  orbit.pivotObject = &planet;
  orbit.direction1 = &moon_direction;

  Object& templates = world.CreateObject("Templates", &space);
  templates.SetActive(false);
  Object& rock = world.CreateObject("Rock", &templates);
  auto& rock_orbit = rock.AddComponent<AsteroidBeltOrbit>();
  rock_orbit.spriteRenderer = &Picture(world, rock, "Rock0", "BackdropSprites", 0.3f);

  Object& belt_object = At(world, "Belt", space, kPlanetAt);
  belt_object.node().SetLocalEuler({-50, 0, 0});
  Object& belt_start = At(world, "BeltStart", space, kPlanetAt + Vec3{3.2f, 0, 0});
  auto& belt = belt_object.AddComponent<AsteroidBelt>();
  belt.asteroidTemplate = &rock_orbit;
  belt.startPoint = &belt_start;
  for (int i = 0; i < art::kBackdropRocks; ++i)
    belt.asteroids.push_back(world.assets().Find<const engine::Sprite>("Rock" + std::to_string(i)));

  // Loose rocks tumbling across.
  const Vec3 drifters[] = {{-3.6f, 2.2f, 1}, {3.2f, 5.6f, 4}, {-2.8f, -6.2f, -1}};
  for (int i = 0; i < 3; ++i) {
    Object& drifter = At(world, ("Drifter" + std::to_string(i)).c_str(), space, drifters[i]);
    Picture(world, drifter, ("Rock" + std::to_string(i + 1)).c_str(), "BackdropSprites", 0.5f);
    drifter.AddComponent<ParralaxItem>();
  }

  ApplySceneData(world, LoadSceneData(world, "scenes/backdrop"));
  return camera;
}

}  // namespace starbore
