// A recording share sheet for tests and headless runs: the sheet's closing is delivered by the
// test, or comes at once with an error when the fake is told to fail. See docs/service_fakes.md.
#pragma once

#include <deque>

#include "engine/clients/share_client.h"
#include "platform/headless/fake_service.h"

namespace engine {

class FakeShareClient final : public ShareClient, public FakeService {
 public:
  explicit FakeShareClient(World& world);

  void Share(const std::string& text, const std::string& link,
             std::function<void(const ShareResult& result)> closed) override;

 private:
  std::deque<std::function<void(const ShareResult&)>> open_sheets_;
};

}  // namespace engine
