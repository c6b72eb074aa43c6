#include "platform/headless/fake_share_client.h"

#include "engine/core/world.h"

namespace platform::headless {

FakeShareClient::FakeShareClient(engine::World& world)
    : FakeService(world, "share", {{"fail", false}, {"fail_message", "share sheet unavailable"}}) {
  AddCallback(
      "share_completed", {{"result", "done"}, {"error", ""}},
      [this](const engine::ValueList& args) {
        const std::string& name = *args[0].As<std::string>();
        engine::ShareResult result{engine::ShareResultCode::kDone, *args[1].As<std::string>()};
        if (name == "cancelled") {
          result.code = engine::ShareResultCode::kCancelled;
        } else if (name == "undetermined") {
          result.code = engine::ShareResultCode::kUndetermined;
        } else if (name != "done") {
          return "result is \"done\", \"cancelled\" or \"undetermined\", not \"" + name + "\"";
        }
        if (open_sheets_.empty())
          return std::string("no share sheet is open");
        PostCall(std::move(open_sheets_.front()), result);
        open_sheets_.pop_front();
        return std::string();
      });
}

void FakeShareClient::Share(const std::string& text, const std::string& link,
                            std::function<void(const engine::ShareResult& result)> closed) {
  Record("share", {text, link});
  if (Flag("fail")) {
    PostCall(std::move(closed),
             engine::ShareResult{engine::ShareResultCode::kUndetermined, Text("fail_message")});
    return;
  }
  open_sheets_.push_back(std::move(closed));
}

}  // namespace platform::headless
