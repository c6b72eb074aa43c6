// The backdrop's effects over real frames: belts, orbits, drifting items, star layers and the
// shield glow, their random draws, their stillness while paused, reduced motion and the scene
// values they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backdrop/asteroid_belt.h"
#include "backdrop/asteroid_belt_orbit.h"
#include "backdrop/backdrop_clock.h"
#include "backdrop/looping_sprite.h"
#include "backdrop/orbit_2d.h"
#include "backdrop/parralax_item.h"
#include "backdrop/shield_pulse.h"
#include "backdrop/star_flickering.h"
#include "engine/engine_classes.h"
#include "engine/prefs/accessibility.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/layer_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/test_world.h"

namespace starbore::testing {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Runs small scenes frame by frame and compares what the effects leave behind, such as positions,
// material values and log lines, with figures worked out by hand or replayed from the same seed.
// Builder functions place the objects and fill in the component fields first; the frames that
// follow start the components and move them. Tests that draw random numbers build a second
// generator from this seed and must ask it for the same ranges in the same order as the effect
// does. Where exact timing matters, a first frame of no length lets the components start before
// the clock moves.
constexpr std::uint64_t kSeed = 7;

float Distance(Vec3 a, Vec3 b) {
  return (a - b).Length();
}

// The angle of `p` about `centre` in the x-y plane, degrees in [0, 360).
float AngleAbout(Vec3 p, Vec3 centre) {
  // atan2 gives -180 to 180 degrees, so the lower half turn is lifted by 360: a point straight
  // below the centre comes out as 270, not -90.
  float degrees = std::atan2(p.y - centre.y, p.x - centre.x) * engine::kRadiansToDegrees;
  return degrees < 0 ? degrees + 360 : degrees;
}

// Reads a field through the class's field table, so tests can see values that have no public
// access. The name must be one the class registers, because the lookup result is used unchecked.
engine::Value Private(const engine::Component& component, const char* field) {
  return component.Class().FindField(field)->get(&component);
}

// The stored number must be readable as a double, since the result of As is dereferenced at once;
// it is then narrowed to float for the comparison.
float PrivateFloat(const engine::Component& component, const char* field) {
  return static_cast<float>(*Private(component, field).As<double>());
}

// A sprite with nothing but a name, which is enough to tell which picture a rock was given.
std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->sprite_name = name;
  return sprite;
}

// The world is a member, so it is built with its seed before the constructor body registers the
// engine classes. Both are done before a test body adds its first component. Each test gets a
// fresh fixture, so the generator starts from the seed again.
struct Backdrop : ::testing::Test {
  Backdrop() { engine::RegisterEngineClasses(); }

  engine::testing::TestWorld world{kSeed};

  // Makes a new material on each call, so that offsets, floats and colours written by one effect
  // cannot show up on another's layer.
  std::shared_ptr<engine::Material> Material(const char* name) {
    auto material = std::make_shared<engine::Material>(name, "additive");
    return material;
  }
  // The object owns the renderer; callers keep the reference just to link it to the effect under
  // test and to read the material back.
  engine::LayerRenderer& Layer(Object& object) {
    auto& layer = object.AddComponent<engine::LayerRenderer>();
    layer.material = Material("Layer");
    return layer;
  }
  // Turns seconds into whole frames at 60 a second, rounding so that a product just under a whole
  // number does not lose a frame: 0.5 becomes 30 frames.
  void Seconds(double seconds) { world.Frames(static_cast<int>(std::lround(seconds * 60))); }
};

// --- Asteroid belts ------------------------------------------------------------------------

struct Belt {
  // Handles to one belt scene. The objects belong to the world, so the plain pointers must not
  // outlive it; the pictures are held here by shared ownership.
  Object* parent;
  Object* object;
  AsteroidBelt* belt;
  Object* start;
  std::vector<std::shared_ptr<engine::Sprite>> pictures;
};

// Builds a belt whose centre is at (1, 2, 5) and whose start point is at (4, 2, 5), so a rock
// without spread circles at radius 3. No frame is run here, so a test can still change speed,
// spread and density before the belt starts.
Belt MakeBelt(engine::World& world, int count, int pictures) {
  Belt b;
  b.parent = &world.CreateObject("Space");
  b.object = &world.CreateObject("Belt", b.parent);
  b.object->node().SetLocalPosition({1, 2, 5});
  b.start = &world.CreateObject("Start", b.parent);
  b.start->node().SetLocalPosition({4, 2, 5});
  // The template rock lives in its own inactive branch, away from the belt's parent, so that Rocks
  // does not count it among the copies.
  Object& templates = world.CreateObject("Templates");
  templates.SetActive(false);
  Object& rock = world.CreateObject("Rock", &templates);
  auto& orbit = rock.AddComponent<AsteroidBeltOrbit>();
  orbit.spriteRenderer = &rock.AddComponent<engine::SpriteRenderer>();
  b.belt = &b.object->AddComponent<AsteroidBelt>();
  b.belt->asteroidCount = count;
  // Pictures are named by their index, which lets a test tell the order in which they are handed
  // out.
  for (int i = 0; i < pictures; ++i) {
    b.pictures.push_back(Picture("Rock" + std::to_string(i)));
    b.belt->asteroids.push_back(b.pictures.back());
  }
  b.belt->asteroidTemplate = &orbit;
  b.belt->startPoint = b.start;
  b.belt->minSpeed = 10;
  b.belt->maxSpeed = 30;
  b.belt->minSpread = {-0.5f, -0.25f};
  b.belt->maxSpread = {0.5f, 0.25f};
  return b;
}

// Collects the rocks among the parent's direct children, in child order. The belt and its start
// point are children too, but carry no orbit component and are passed over. Tests match index i
// with the i-th rock made.
std::vector<AsteroidBeltOrbit*> Rocks(const Belt& b) {
  std::vector<AsteroidBeltOrbit*> rocks;
  for (const auto& child : b.parent->children()) {
    if (auto* orbit = child->GetComponent<AsteroidBeltOrbit>())
      rocks.push_back(orbit);
  }
  return rocks;
}

TEST_F(Backdrop, ABeltWindsItsRocksAroundWithPicturesInTurnAndDrawsInItsOrder) {
  Belt b = MakeBelt(world.world(), 4, 3);
  // Equal bounds make the density certain while it is still asked of the generator, so the offsets
  // can be written down as constants.
  b.belt->minDensity = b.belt->maxDensity = 2;
  world.Frames(1);
  const std::vector<AsteroidBeltOrbit*> rocks = Rocks(b);
  ASSERT_EQ(rocks.size(), 4u) << "copies go under the belt's parent, not the belt";
  EXPECT_TRUE(b.object->children().empty());

  // The same generator, replayed: density, speed, spread x, spread y for each rock in turn.
  engine::Random replay(kSeed);
  // Four rocks are a quarter turn apart, and density 2 doubles that to 180 degrees. The offsets
  // keep growing past a full turn instead of wrapping.
  const float offsets[] = {0, 180, 360, 540};
  // Three pictures for four rocks: the fourth starts again from the first.
  const char* pictures[] = {"Rock0", "Rock1", "Rock2", "Rock0"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const AsteroidBeltOrbit& rock = *rocks[i];
    // The result is not needed, but the call must stay: it keeps the replay in step with the belt,
    // which asks for a density before each speed.
    replay.Range(2.0f, 2.0f);
    const float speed = replay.Range(10.0f, 30.0f);
    const float x = replay.Range(-0.5f, 0.5f);
    const float y = replay.Range(-0.25f, 0.25f);
    EXPECT_FLOAT_EQ(rock.offset, offsets[i]);
    EXPECT_EQ(rock.spriteRenderer->sprite->name(), pictures[i]);
    EXPECT_EQ(rock.pivotObject.get(), b.object);
    EXPECT_EQ(rock.direction1.get(), b.object);
    EXPECT_FLOAT_EQ(rock.speed, speed);
    // Measured at start from where the spread put it.
    EXPECT_NEAR(rock.distance, Distance({4 + x, 2 + y, 5}, {1, 2, 5}), 1e-5f);
  }
}

TEST_F(Backdrop, BeltRocksCircleTheCentreAtTheirOwnSpeedFromTheirOffset) {
  Belt b = MakeBelt(world.world(), 3, 1);
  // With no spread and a single speed, the rocks share a radius of 3 and differ in their offset
  // alone, so the angles can be calculated without a replay.
  b.belt->minSpread = b.belt->maxSpread = {};
  b.belt->minSpeed = b.belt->maxSpeed = 45;
  b.belt->minDensity = b.belt->maxDensity = 1;
  world.Frames(1);  // the belt starts; its rocks start in the same step
  const std::vector<AsteroidBeltOrbit*> rocks = Rocks(b);
  ASSERT_EQ(rocks.size(), 3u);
  Seconds(2);
  const Vec3 centre = b.object->node().position();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Vec3 at = rocks[i]->node().position();
    EXPECT_NEAR(Distance(at, centre), 3, 1e-4f) << "at the radius it started at";
    EXPECT_NEAR(at.z, 5, 1e-4f) << "in the belt's plane";
    // 120 degrees apart, 45 degrees a second; the first frame ran before the clock counted.
    const float expected = std::fmod(120.0f * i + 45.0f * (2 + 1.0f / 60), 360.0f);
    // For the three rocks this expects 90.75, 210.75 and 330.75 degrees: 45 degrees a second over
    // 121 frames, plus 0, 120 and 240.
    EXPECT_NEAR(AngleAbout(at, centre), expected, 0.01f);
  }
}

// One row of belt settings that must give no rocks; `logs` tells whether the belt has to explain
// itself.
struct BeltFault {
  const char* name;
  int count;
  int pictures;
  bool logs;
};

class BeltFaults : public Backdrop, public ::testing::WithParamInterface<BeltFault> {};

TEST_P(BeltFaults, MakeNoRocksAndSayWhyOnceNamingTheBelt) {
  Belt b = MakeBelt(world.world(), GetParam().count, GetParam().pictures);
  // Three frames, so that a message repeated per frame would be counted more than once.
  world.Frames(3);
  EXPECT_TRUE(Rocks(b).empty());
  std::vector<std::string> lines;
  for (const std::string& line : world.log()) {
    if (line.find("AsteroidBelt on Belt") != std::string::npos)
      lines.push_back(line);
  }
  EXPECT_EQ(lines.size(), GetParam().logs ? 1u : 0u);
}

// A count of zero is a valid way to ask for an empty belt and stays silent; a negative count or a
// missing picture list is a mistake and is logged.
INSTANTIATE_TEST_SUITE_P(Table, BeltFaults,
                         ::testing::Values(BeltFault{"NoRocks", 0, 3, false},
                                           BeltFault{"CountBelowZero", -2, 3, true},
                                           BeltFault{"NoPictures", 4, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Single orbits and drifting items ------------------------------------------------------

struct Orbiter {
  Object* pivot;
  Object* direction;
  Orbit2D* orbit;
};

// Puts a moon at (3, 1, 0) beside a planet at (1, 1, 0), hence a first radius of 2 and a starting
// angle of 0.
Orbiter MakeOrbiter(engine::World& world, float speed) {
  Orbiter o;
  o.pivot = &world.CreateObject("Planet");
  o.pivot->node().SetLocalPosition({1, 1, 0});
  o.direction = &world.CreateObject("MoonDirection");
  // The moon is put together inside an assembly because its radius is measured as the object is
  // made, before a frame has run. Pivot and position have to be set by the time the assembly ends.
  world.BeginAssembly();
  Object& moon = world.CreateObject("Moon");
  moon.node().SetLocalPosition({3, 1, 0});
  o.orbit = &moon.AddComponent<Orbit2D>();
  o.orbit->pivotObject = o.pivot;
  o.orbit->direction1 = o.direction;
  o.orbit->speed = speed;
  world.EndAssembly();
  return o;
}

TEST_F(Backdrop, AnOrbitAtNinetyDegreesASecondGoesRoundInFourSecondsAtItsFirstRadius) {
  Orbiter o = MakeOrbiter(world.world(), 90);
  EXPECT_FLOAT_EQ(o.orbit->distance, 2) << "measured when the object was made";
  world.Frames(1, 0);  // starts without time passing
  const Vec3 centre = o.pivot->node().position();
  const float quarter[] = {90, 180, 270, 0};
  for (float expected : quarter) {
    Seconds(1);
    const Vec3 at = o.orbit->node().position();
    EXPECT_NEAR(Distance(at, centre), 2, 1e-4f);
    // The last sample lies on the seam between 360 and 0. Adding 1 before the wrap and taking it
    // off afterwards turns 359.99 into -0.01, which is close to the expected 0, and leaves the
    // other quarters unchanged.
    EXPECT_NEAR(std::fmod(AngleAbout(at, centre) + 1, 360.0f) - 1, expected, 0.05f);
  }
}

TEST_F(Backdrop, ADriftingItemMovesByItsDrawnVelocityAndSpinsAboutItsAxis) {
  // The expected position is the drawn velocity times 2 seconds times the scale of 0.5, so z ends
  // at 2. The spin ends at 60 degrees, 30 a second for 2 seconds; an axis of length 2 taken as it
  // stands would double that.
  Object& item = world->CreateObject("Comet");
  auto& parallax = item.AddComponent<ParralaxItem>();
  parallax.minDirection = {-1, 0, 2};
  parallax.maxDirection = {1, 0.5f, 2};
  parallax.rotationAxis = {0, 0, 2};  // any length
  parallax.rotationSpeed = 30;
  parallax.scale = 0.5f;
  world.Frames(1, 0);
  engine::Random replay(kSeed);
  // Declarators in one declaration are evaluated from left to right, so the draws are certain to
  // come in the order x, y, z. As arguments of one function call their order would be open.
  const float x = replay.Range(-1.0f, 1.0f), y = replay.Range(0.0f, 0.5f),
              z = replay.Range(2.0f, 2.0f);
  Seconds(2);
  const Vec3 at = item.node().position();
  EXPECT_NEAR(at.x, x * 2 * 0.5f, 1e-4f);
  EXPECT_NEAR(at.y, y * 2 * 0.5f, 1e-4f);
  EXPECT_NEAR(at.z, z * 2 * 0.5f, 1e-4f);
  EXPECT_NEAR(item.node().local_euler().z, 60, 0.01f);
}

// --- Star layers ---------------------------------------------------------------------------

struct Wrap {
  float input, wrapped;
};

class Wraps : public ::testing::TestWithParam<Wrap> {};

TEST_P(Wraps, IntoZeroToOneKeepingTheFraction) {
  EXPECT_NEAR(StarFlickering::LoopAndClampValue(GetParam().input), GetParam().wrapped, 1e-6f);
  // The bound matters for -1e-9: subtracting its floor of -1 gives a number so near 1 that a float
  // rounds it to exactly 1, outside the range. The wrapped value must then be 0.
  EXPECT_LT(StarFlickering::LoopAndClampValue(GetParam().input), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, Wraps,
                         ::testing::Values(Wrap{0.25f, 0.25f}, Wrap{-0.15f, 0.85f},
                                           Wrap{1.0f, 0.0f}, Wrap{2.75f, 0.75f}, Wrap{-3.0f, 0.0f},
                                           Wrap{-1e-9f, 0.0f}));

TEST_F(Backdrop, StarLayersScrollAndWrapTheirOffsetsOnTheMaterial) {
  Object& small = world->CreateObject("SmallStars");
  auto& flicker = small.AddComponent<StarFlickering>();
  flicker.renderer = &Layer(small);
  flicker.scrollSpeed = {-0.25f, 0};
  flicker.flickerSpeed = {0, 0.5f};
  flicker.enableFlickering = true;
  // The starting offset is set through the field table. From 0.1, a second at -0.25 leads to
  // -0.15, which has to wrap to 0.85.
  flicker.Class().FindField("offset")->set(&flicker, Vec2{0.1f, 0}, world.world());
  Object& big = world->CreateObject("BigStars");
  auto& looping = big.AddComponent<LoopingSprite>();
  looping.renderer = &Layer(big);
  // One axis stays inside the range and the other goes below zero: after a second 0.3 is kept and
  // -0.4 becomes 0.6.
  looping.scrollSpeed = {0.3f, -0.4f};

  world.Frames(1, 0);
  world.Frames(3, 1.0 / 3);  // one second: a frame is never longer than a third
  EXPECT_NEAR(flicker.renderer->GetTextureOffset("_MainTex").x, 0.85f, 1e-5f);
  EXPECT_NEAR(flicker.renderer->GetTextureOffset("_FlickerTex").y, 0.5f, 1e-5f);
  EXPECT_EQ(flicker.renderer->GetFloat("_isFlickering"), 1);
  EXPECT_NEAR(looping.renderer->GetTextureOffset("_MainTex").x, 0.3f, 1e-5f);
  EXPECT_NEAR(looping.renderer->GetTextureOffset("_MainTex").y, 0.6f, 1e-5f);

  flicker.enableFlickering = false;  // as the tuning panel switches it
  world.Frames(1);
  // The switch is read again while running, so a single frame is enough to carry it to the
  // material.
  EXPECT_EQ(flicker.renderer->GetFloat("_isFlickering"), 0);
}

// --- The shield glow -----------------------------------------------------------------------

TEST_F(Backdrop, TheShieldRisesFromItsLowestOpacityToFullAndFallsBackRepeating) {
  Object& glow = world->CreateObject("Shield");
  auto& pulse = glow.AddComponent<ShieldPulse>();
  pulse.mainRenderer = &Layer(glow);
  pulse.minAlpha = 0.2f;
  // Equal bounds fix the time of one rise or one fall at 2 seconds. From 0.2 to 1 that is 0.4 a
  // second, hence 0.6 halfway.
  pulse.minPulseTime = pulse.maxPulseTime = 2;
  // Reads the material anew on each call, so the samples below see the current opacity.
  const auto alpha = [&] { return pulse.mainRenderer->GetColor("_Color").a; };
  world.Frames(1);  // turns at once from the bottom
  EXPECT_NEAR(alpha(), 0.2f, 0.01f);
  EXPECT_EQ(PrivateFloat(pulse, "pulseDirection"), 1);
  const std::pair<double, float> samples[] = {{1, 0.6f}, {1, 1.0f}, {1, 0.6f}, {1, 0.2f},
                                              {1, 0.6f}, {1, 1.0f}, {2, 0.2f}};
  for (const auto& [seconds, expected] : samples) {
    Seconds(seconds);
    // Each turn comes a frame late, so later turns drift by a few frames.
    EXPECT_NEAR(alpha(), expected, 0.05f);
    // The pulse may change the opacity alone; the colour channels keep their full value.
    EXPECT_EQ(pulse.mainRenderer->GetColor("_Color").r, 1);
  }
}

struct PulseFault {
  const char* name;
  float min, max;
};

class PulseFaults : public Backdrop, public ::testing::WithParamInterface<PulseFault> {};

TEST_P(PulseFaults, LeaveTheGlowStillAndSayWhyOnceNamingIt) {
  Object& glow = world->CreateObject("Shield");
  auto& pulse = glow.AddComponent<ShieldPulse>();
  pulse.mainRenderer = &Layer(glow);
  pulse.minPulseTime = GetParam().min;
  pulse.maxPulseTime = GetParam().max;
  // Half a second of frames gives a faulty pulse plenty of chances to write a colour or to repeat
  // its message.
  world.Frames(30);
  EXPECT_TRUE(pulse.mainRenderer->material->colors().empty()) << "never written";
  int lines = 0;
  for (const std::string& line : world.log())
    lines += line.find("ShieldPulse on Shield") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// One bad bound is enough, even beside a good one. NotANumber needs its own row because
// comparisons with NaN are false, so a plain test for "zero or below" would let it through.
INSTANTIATE_TEST_SUITE_P(Table, PulseFaults,
                         ::testing::Values(PulseFault{"Zero", 0, 0}, PulseFault{"BelowZero", -1, 2},
                                           PulseFault{"NotANumber", std::nanf(""), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Still while paused, calm with reduced motion ------------------------------------------

struct Everything {
  Orbiter orbiter;
  Object* item;
  StarFlickering* stars;
  ShieldPulse* pulse;
};

// Puts one of each moving effect into a world, with equal bounds so that nothing depends on the
// draws. It takes the fixture instead of the world because the layers come from its helper.
Everything MakeEverything(Backdrop& test) {
  engine::World& world = test.world.world();
  Everything e{MakeOrbiter(world, 90), &world.CreateObject("Comet"), nullptr, nullptr};
  auto& parallax = e.item->AddComponent<ParralaxItem>();
  parallax.minDirection = parallax.maxDirection = {1, 0, 0};
  parallax.rotationAxis = {0, 0, 1};
  parallax.rotationSpeed = 90;
  Object& stars = world.CreateObject("SmallStars");
  e.stars = &stars.AddComponent<StarFlickering>();
  e.stars->renderer = &test.Layer(stars);
  e.stars->scrollSpeed = {0.1f, 0};
  e.stars->enableFlickering = true;
  Object& glow = world.CreateObject("Shield");
  e.pulse = &glow.AddComponent<ShieldPulse>();
  e.pulse->mainRenderer = &test.Layer(glow);
  // A rise of 20 seconds is far longer than these tests run, so the glow is still on its way up
  // whenever it is read.
  e.pulse->minPulseTime = e.pulse->maxPulseTime = 20;
  return e;
}

TEST_F(Backdrop, EveryEffectStandsStillWhileTheGameIsPaused) {
  Everything e = MakeEverything(*this);
  // Lets the effects get going first, so the values compared are ones reached in motion and not
  // the starting ones.
  Seconds(0.5);
  const Vec3 moon = e.orbiter.orbit->node().position(), comet = e.item->node().position();
  const Vec3 spin = e.item->node().local_euler();
  const Vec2 offset = e.stars->renderer->GetTextureOffset("_MainTex");
  const float alpha = e.pulse->mainRenderer->GetColor("_Color").a;
  world->time().SetTimeScale(0);
  Seconds(2);
  // Compared exactly, without a tolerance: at time scale 0 even a tiny step per frame would be a
  // failure.
  EXPECT_EQ(e.orbiter.orbit->node().position(), moon);
  EXPECT_EQ(e.item->node().position(), comet);
  EXPECT_EQ(e.item->node().local_euler(), spin);
  EXPECT_EQ(e.stars->renderer->GetTextureOffset("_MainTex").x, offset.x);
  EXPECT_EQ(e.pulse->mainRenderer->GetColor("_Color").a, alpha);
}

TEST_F(Backdrop, ReducedMotionSlowsEveryEffectToATenthAndStopsTheFlicker) {
  Everything e = MakeEverything(*this);
  // Set before the first frame, so the effects start with reduced motion and no full-speed frame
  // is mixed into the distances. A tenth of 90 degrees a second gives the 9 degrees expected
  // below.
  world.prefs().SetInt(engine::kReduceMotionKey, 1);
  world.Frames(1, 0);
  Seconds(1);
  const Vec3 centre = e.orbiter.pivot->node().position();
  EXPECT_NEAR(AngleAbout(e.orbiter.orbit->node().position(), centre), 9, 0.05f);
  EXPECT_NEAR(e.item->node().position().x, 0.1f, 1e-4f);
  EXPECT_NEAR(e.item->node().local_euler().z, 9, 0.01f);
  EXPECT_NEAR(e.stars->renderer->GetTextureOffset("_MainTex").x, 0.01f, 1e-5f);
  EXPECT_EQ(e.stars->renderer->GetFloat("_isFlickering"), 0);
  // The glow rises a tenth as fast: after a second, 0.1 s of a 20 s rise.
  EXPECT_NEAR(e.pulse->mainRenderer->GetColor("_Color").a, 0.1f / 20, 1e-3f);

  world.prefs().SetInt(engine::kReduceMotionKey, 0);
  world.Frames(1);
  EXPECT_EQ(e.stars->renderer->GetFloat("_isFlickering"), 1) << "applies at once both ways";
}

// A browser that asks for less motion gets it until the player chooses in the settings, which
// then holds either way.
TEST_F(Backdrop, TheDevicesWishForLessMotionHoldsUntilThePlayerChooses) {
  Everything e = MakeEverything(*this);
  // The preference has not been written at this point, so the device's wish decides.
  world->application().SetReducedMotionWished(true);
  world.Frames(1, 0);
  Seconds(1);
  EXPECT_NEAR(e.item->node().position().x, 0.1f, 1e-4f);
  EXPECT_EQ(e.stars->renderer->GetFloat("_isFlickering"), 0);

  // A stored 0 is a choice for full motion and differs from no stored value: the device's wish is
  // still on, yet it no longer counts.
  world.prefs().SetInt(engine::kReduceMotionKey, 0);
  world.Frames(1);
  EXPECT_EQ(e.stars->renderer->GetFloat("_isFlickering"), 1) << "the player chose motion";
  // Now the reverse case: the device asks for nothing and the stored 1 has to reduce motion by
  // itself.
  world->application().SetReducedMotionWished(false);
  world.prefs().SetInt(engine::kReduceMotionKey, 1);
  world.Frames(1);
  EXPECT_EQ(e.stars->renderer->GetFloat("_isFlickering"), 0) << "the player chose less";
}

}  // namespace
}  // namespace starbore::testing
