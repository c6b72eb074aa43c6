// A small run scene for the controller's tests: the ball carrier with the ball and both camera
// objects, one template of every track piece, the interface parts and windows, the headless
// harness's recording service fakes (both adverts loaded) and, when asked for, the two advert
// singletons. Seeded; 1/60 s frames, 0.02 s physics.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/ui/label.h"
#include "platform/headless/fake_clients.h"
#include "run/controller.h"
#include "tests/engine/test_world.h"

namespace starbore::testing {

// The engine world alone: the run scene needs no music, mixer groups or other scenes.
class RunWorld : public engine::testing::TestWorld {
 public:
  RunWorld();
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

struct RunSceneOptions {
  std::uint64_t seed = 7;
  bool adverts = true;  // the Rewarded and Interstitial singletons exist
};

class RunScene {
 public:
  explicit RunScene(RunSceneOptions options = {});

  // The first frame: the controller starts and lays the first track.
  void Begin();
  void Frames(int count) { game.Frames(count); }
  void Seconds(double seconds) { game.Seconds(seconds); }

  // A bound field of the controller by name, private ones included, as the harness reads it.
  engine::Value Get(std::string_view field) const;
  void Set(std::string_view field, engine::Value value);
  float GetFloat(std::string_view field) const;
  int GetInt(std::string_view field) const;

  // The laid pieces whose template has that name, in laying order.
  std::vector<engine::Object*> Laid(std::string_view template_name) const;
  std::vector<engine::Object*> Laid() const;
  // Puts the ball carrier at `z`; the ball and the cameras ride on it.
  void PlaceCarrier(float z);
  // Stops the ball's own motion, so that only PlaceCarrier moves it.
  void HoldBall();
  const std::string& Text(const engine::Ref<engine::Label>& label) const { return label->text; }
  const std::string& TextOn(const engine::Ref<engine::Object>& object) const;

  // The arguments of every recorded call to `service`, oldest first (docs/service_fakes.md).
  std::vector<engine::ValueList> Calls(std::string_view service, std::string_view call);

  RunWorld game;
  platform::headless::FakeClients fakes{game.world()};
  Controller* controller = nullptr;
  engine::Object* carrier = nullptr;
  engine::Object* ball = nullptr;
  engine::Object* high = nullptr;
  engine::Object* low = nullptr;
  engine::Object* pieces = nullptr;
  engine::Object* rewarded = nullptr;
  engine::Object* interstitial = nullptr;
};

}  // namespace starbore::testing
