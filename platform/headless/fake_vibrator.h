// A recording vibrator for tests and headless runs; whether the device has one is set by the test.
// See docs/service_fakes.md.
#pragma once

#include "engine/clients/vibrator.h"
#include "platform/headless/fake_service.h"

namespace platform::headless {

class FakeVibrator final : public engine::Vibrator, public FakeService {
 public:
  explicit FakeVibrator(engine::World& world)
      : FakeService(world, "vibrator", {{"present", true}}) {}

  // Recorded as the phone's lookup of its vibrator service, by the service's name.
  void LookUp() override { Record("get_system_service", {"vibrator"}); }
  bool HasVibrator() const override {
    Record("has_vibrator");
    return Flag("present");
  }
  void Vibrate(std::int64_t milliseconds) override { Record("vibrate", {milliseconds}); }
};

}  // namespace platform::headless
