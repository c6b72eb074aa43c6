/*
 * Records each share request and holds its closing callback until the test delivers
 * `share_completed`, which answers the oldest open sheet or the oldest of a named object. With
 * `fail` set no sheet opens, and the callback is posted straight away with `fail_message`.
 */
#include "platform/headless/fake_share_client.h"

#include "engine/core/world.h"

namespace platform::headless {

FakeShareClient::FakeShareClient(engine::World& world)
    : FakeService(world, "share",
                  {{"fail", false},
                   {"fail_message", "share sheet unavailable"},
                   {"worker_thread", false}}) {
  AddCallback(
      "share_completed", {{"result", "done"}, {"error", ""}},
      [this](const engine::ValueList& args, std::string_view object) {
        const std::string& name = *args[0].As<std::string>();
        // The error text is passed on with any of the three results, not only with a failure.
        engine::ShareResult result{engine::ShareResultCode::kDone, *args[1].As<std::string>()};
        if (name == "cancelled") {
          result.code = engine::ShareResultCode::kCancelled;
        } else if (name == "undetermined") {
          result.code = engine::ShareResultCode::kUndetermined;
        } else if (name != "done") {
          return "result is \"done\", \"cancelled\" or \"undetermined\", not \"" + name + "\"";
        }
        // Taken only once the result name is accepted, so a mistyped result leaves the sheet open
        // for another delivery.
        auto closed = open_sheets_.Take(object);
        if (!closed) {
          return object.empty() ? std::string("no share sheet is open")
                                : "no share sheet of \"" + std::string(object) + "\" is open";
        }
        PostCall(std::move(*closed), result);
        return std::string();
      });
}

void FakeShareClient::Share(const std::string& text, const std::string& link,
                            std::function<void(const engine::ShareResult& result)> closed) {
  Record("share", {text, link});
  // Nothing is added to `open_sheets_` here, so a later delivery cannot answer the same request
  // twice.
  if (Flag("fail")) {
    PostCall(std::move(closed),
             engine::ShareResult{engine::ShareResultCode::kUndetermined, Text("fail_message")});
    return;
  }
  open_sheets_.Add(Requester(), std::move(closed));
}

}  // namespace platform::headless
