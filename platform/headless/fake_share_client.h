// A recording share sheet for tests and headless runs: the sheet's closing is delivered by the
// test, or comes at once with an error when the fake is told to fail. See docs/service_fakes.md.
#pragma once

#include "engine/clients/share_client.h"
#include "platform/headless/fake_service.h"

namespace platform::headless {

class FakeShareClient final : public engine::ShareClient, public FakeService {
 public:
  explicit FakeShareClient(engine::World& world);

  void Share(const std::string& text, const std::string& link,
             std::function<void(const engine::ShareResult& result)> closed) override;

 private:
  Waiting<std::function<void(const engine::ShareResult&)>> open_sheets_;
};

}  // namespace platform::headless
