/*
 * Each Share call is recorded and its callback queued as an open sheet, unless the "fail" state
 * posts an undetermined result right away. The "share_completed" callback then closes the oldest
 * open sheet, so sheets close in the order they were opened.
 */
#include "platform/headless/fake_share_client.h"

#include "engine/core/world.h"

namespace engine {

FakeShareClient::FakeShareClient(World& world)
    : FakeService(world, "share", {{"fail", false}, {"fail_message", "share sheet unavailable"}}) {
  AddCallback(
      "share_completed", {{"result", "done"}, {"error", ""}}, [this](const ValueList& args) {
        const std::string& name = *args[0].As<std::string>();
        ShareResult result{ShareResultCode::kDone, *args[1].As<std::string>()};
        if (name == "cancelled") {
          result.code = ShareResultCode::kCancelled;
        } else if (name == "undetermined") {
          result.code = ShareResultCode::kUndetermined;
        } else if (name != "done") {
          return "result is \"done\", \"cancelled\" or \"undetermined\", not \"" + name + "\"";
        }
        // Checked after the result name, so a wrong name is reported even when no sheet is open.
        // Without this test front() would be called on an empty deque, which is undefined.
        if (open_sheets_.empty())
          return std::string("no share sheet is open");
        PostCall(std::move(open_sheets_.front()), result);
        open_sheets_.pop_front();
        return std::string();
      });
}

void FakeShareClient::Share(const std::string& text, const std::string& link,
                            std::function<void(const ShareResult& result)> closed) {
  Record("share", {text, link});
  if (Flag("fail")) {
    PostCall(std::move(closed), ShareResult{ShareResultCode::kUndetermined, Text("fail_message")});
    return;
  }
  open_sheets_.push_back(std::move(closed));
}

}  // namespace engine
