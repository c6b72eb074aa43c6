#include "engine/core/guarded_call.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/not_copied.h"

namespace engine::testing {
namespace {

struct Listener : Tracked {
  std::string heard;
  void Hear(const std::string& text, double amount) { heard += text + std::to_string(amount); }
};

TEST(GuardedCall, CallsItsTargetWhileItLivesAndNothingOnceItIsGone) {
  auto listener = std::make_unique<Listener>();
  const std::function<void(const std::string&, double)> callback =
      GuardedCall(*listener, &Listener::Hear);
  callback("coins", 2);
  EXPECT_EQ(listener->heard, "coins2.000000");

  listener.reset();
  callback("late", 1);  // would write into freed memory if it were not guarded
  // A new object in the freed slot is another generation: the old callback does not find it.
  auto newer = std::make_unique<Listener>();
  callback("stale", 3);
  EXPECT_EQ(newer->heard, "");
}

struct Holder {
  int setting = 0;
  NotCopied<std::string> resource;
};

TEST(NotCopied, ACopyOfItsHolderStartsEmptyAndTheOriginalKeepsItsOwn) {
  Holder original;
  original.setting = 4;
  original.resource = std::make_unique<std::string>("advert");
  const Holder copy = original;
  EXPECT_EQ(copy.setting, 4);
  EXPECT_FALSE(copy.resource);
  ASSERT_TRUE(original.resource);
  EXPECT_EQ(*original.resource, "advert");
}

}  // namespace
}  // namespace engine::testing
