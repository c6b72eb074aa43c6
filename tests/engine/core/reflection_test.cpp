/*
 * Drives Recorder and Quiet through their ClassInfo tables instead of their C++ members: fields
 * are written and read as Value, methods are called by name, and hook bits are tested. A field
 * write returns an error string that is empty on success, while a method call fills an error
 * argument. Tests that touch a live component build a TestWorld first; the hook test reads the
 * class tables alone.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"
#include "tests/engine/test_world.h"

namespace engine::testing {
namespace {

// One row of the conversion table. read_back counts only when accepted is true, so rejected rows
// leave it empty.
struct Case {
  const char* field;
  Value value;
  bool accepted;
  Value read_back;
};

class FieldConversion : public ::testing::TestWithParam<Case> {};

TEST_P(FieldConversion, ConvertsAsTheFieldTypeRequires) {
  TestWorld world;
  auto& r = world->CreateObject("r").AddComponent<Recorder>();
  const FieldInfo* field = r.Class().FindField(GetParam().field);
  ASSERT_NE(field, nullptr);
  // Kept so that a refused write can be shown to leave the field as it was, not merely to return
  // an error.
  const Value before = field->get(&r);
  const std::string error = field->set(&r, GetParam().value, world.world());
  EXPECT_EQ(error.empty(), GetParam().accepted) << error;
  EXPECT_EQ(field->get(&r), GetParam().accepted ? GetParam().read_back : before);
}

// A double without a fraction is taken by the whole-number field, so 2.0 reads back as 2, while
// 2.5 is refused, and so is 1 << 40, which needs more than 32 bits. In the other direction the int
// 3 reads back from speed as 3.0.
INSTANTIATE_TEST_SUITE_P(Table, FieldConversion,
                         ::testing::Values(Case{"speed", Value(3), true, Value(3.0)},
                                           Case{"speed", Value(2.5), true, Value(2.5)},
                                           Case{"value", Value(2), true, Value(2)},
                                           Case{"value", Value(2.0), true, Value(2)},
                                           Case{"value", Value(2.5), false, {}},
                                           Case{"value", Value("2"), false, {}},
                                           Case{"value", Value(std::int64_t{1} << 40), false, {}},
                                           Case{"label", Value("hi"), true, Value("hi")},
                                           Case{"label", Value(true), false, {}},
                                           Case{"target", Value(nullptr), true, Value(nullptr)},
                                           Case{"enabled", Value(false), true, Value(false)}));

TEST(Reflection, ObjectAndComponentReferencesResolveByObject) {
  TestWorld world;
  auto& r = world->CreateObject("r").AddComponent<Recorder>();
  Object& other = world->CreateObject("other");
  const FieldInfo* peer = r.Class().FindField("peer");
  EXPECT_FALSE(peer->set(&r, ObjectValue{&other}, world.world()).empty());  // no Recorder on it
  // The same ObjectValue that was refused above is taken once the object has a Recorder, so the
  // component is looked up at the moment of the write.
  auto& other_rec = other.AddComponent<Recorder>();
  EXPECT_TRUE(peer->set(&r, ObjectValue{&other}, world.world()).empty());
  EXPECT_EQ(r.peer.get(), &other_rec);
  // A component reference reads back as its object, the same form in which it was set.
  EXPECT_EQ(peer->get(&r), Value(ObjectValue{&other}));
}

TEST(Reflection, MethodsAndStaticsAreCalledByName) {
  TestWorld world;
  auto& r = world->CreateObject("r").AddComponent<Recorder>();
  const ClassInfo& cls = Recorder::StaticClass();
  std::string error;
  const Value args[] = {Value(2), Value(3)};
  EXPECT_EQ(cls.FindMethod("Add")->call(&r, args, world.world(), error), Value(5));
  EXPECT_TRUE(error.empty());
  const Value bad[] = {Value(2), Value("x")};
  cls.FindMethod("Add")->call(&r, bad, world.world(), error);
  // The message counts arguments from 1, so the string in second place is "argument 2".
  EXPECT_NE(error.find("argument 2"), std::string::npos);
  error.clear();
  const Value one[] = {Value(21)};
  // A static method has no instance to work on, so null is passed for it.
  EXPECT_EQ(cls.FindMethod("Twice")->call(nullptr, one, world.world(), error), Value(42));
  EXPECT_EQ(cls.FindMethod("Add", 1), nullptr);

  const FieldInfo* counter = cls.FindField("counter");
  ASSERT_TRUE(counter->is_static);
  counter->set(nullptr, Value(9), world.world());
  EXPECT_EQ(Recorder::counter, 9);
  // A new launch starts with fresh static state.
  ClassRegistry::Add(Recorder::StaticClass());
  // The counter still holds 9 here and must read 0 once a second world exists, even though the
  // first one is still alive.
  TestWorld next;
  EXPECT_EQ(Recorder::counter, 0);
}

TEST(Reflection, HooksListOnlyOverriddenSteps) {
  EXPECT_TRUE(Quiet::StaticClass().hooks & kHookUpdate);
  EXPECT_FALSE(Quiet::StaticClass().hooks & kHookFixedUpdate);
  EXPECT_TRUE(Recorder::StaticClass().hooks & kHookTriggerEnter);
}

}  // namespace
}  // namespace engine::testing
