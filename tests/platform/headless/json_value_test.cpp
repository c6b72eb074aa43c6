/*
 * Checks the conversion between JSON and engine values in both directions. A table of JSON texts
 * is decoded against a named receiving type, and each row compares either the resulting value or a
 * fragment of the refusal message. Separate tests then cover object paths, decoding without a
 * receiving type, and the digits that numbers are printed with. Tests that use typed decoding
 * build their own TestWorld, because object paths are resolved in the world handed to the decoder.
 */
#include "platform/headless/json_value.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/engine/test_world.h"

namespace platform::headless::testing {
namespace {

using engine::Value;

struct Decoding {
  const char* json;
  const char* type;
  Value expected;  // null with `error` set: refused
  // A non-null pointer, not a null `expected`, is what marks a refusal: the row decoding "null" as
  // a string expects a null Value and must succeed. The text need only occur somewhere in the
  // message.
  const char* error = nullptr;
};

class JsonDecoding : public ::testing::TestWithParam<Decoding> {};

TEST_P(JsonDecoding, ShapesArraysByTheReceivingType) {
  engine::testing::TestWorld world;
  // The "Ghost" row depends on no object of that name being created here.
  world->CreateObject("Target");
  const Decoding& c = GetParam();
  Result<Value> decoded = ValueFromJson(Json::parse(c.json), c.type, world.world());
  if (c.error) {
    // ASSERT rather than EXPECT, so that a wrongly accepted input ends the test before error() is
    // read from a successful result.
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.error().find(c.error), std::string::npos) << decoded.error();
  } else {
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(*decoded, c.expected);
  }
}

// The same JSON gives different values by type: [1, 2] is a Vec2 for "vec2", a list for "array of
// 2 float" and refused for "vec3". Scalars are not rounded to the type, so 2.5 for "int" stays
// 2.5. 18446744073709551615 is 2^64 - 1, above the signed 64-bit maximum of 9223372036854775807.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonDecoding,
    ::testing::Values(Decoding{"3", "float", Value(3)}, Decoding{"2.5", "int", Value(2.5)},
                      Decoding{"[1, 2]", "vec2", Value(engine::Vec2{1, 2})},
                      Decoding{"[1, 2, 3]", "vec3", Value(engine::Vec3{1, 2, 3})},
                      Decoding{"[1, 0, 0, 0.5]", "colour", Value(engine::Color{1, 0, 0, 0.5f})},
                      Decoding{"[1, 2, 3]", "list of int", Value(engine::ValueList{1, 2, 3})},
                      Decoding{"[[1, 2], [3, 4]]", "list of vec2",
                               Value(engine::ValueList{engine::Vec2{1, 2}, engine::Vec2{3, 4}})},
                      Decoding{"[1, 2]", "array of 2 float", Value(engine::ValueList{1, 2})},
                      Decoding{"[1, 2]", "vec3", {}, "expected [x, y, z]"},
                      Decoding{"[1, \"a\"]", "vec2", {}, "expected [x, y]"},
                      Decoding{"[[1, 2], [3]]", "list of vec2", {}, "element 1"},
                      Decoding{"{\"object\": null}", "object", Value(engine::ObjectValue{})},
                      Decoding{"{\"object\": \"Ghost\"}", "object", {}, "no object \"Ghost\""},
                      Decoding{"{\"x\": 1}", "object", {}, "{\"object\": PATH}"},
                      Decoding{"18446744073709551615", "long", {}, "out of range"},
                      Decoding{"null", "string", Value()}, Decoding{"true", "bool", Value(true)},
                      Decoding{"\"clip\"", "resource", Value("clip")}));

TEST(JsonValue, ObjectsDecodeToTheObjectAtThePath) {
  engine::testing::TestWorld world;
  engine::Object& parent = world->CreateObject("Parent");
  engine::Object& child = world->CreateObject("Child", &parent);
  Result<Value> decoded =
      ValueFromJson(Json::parse(R"({"object": "Parent/Child"})"), "object", world.world());
  ASSERT_TRUE(decoded);
  // Compares against the child's own address, then encodes it again to show that the full path
  // comes back, not just the object's name.
  EXPECT_EQ(*decoded, Value(engine::ObjectValue{&child}));
  EXPECT_EQ(ValueToJson(*decoded).dump(), R"({"object":"Parent/Child"})");
}

TEST(JsonValue, PlainValuesKeepArraysAsListsAndTakeNoObjects) {
  // With no receiving type to shape them, the outer and inner arrays both stay lists, and the
  // inner one may mix numbers and strings.
  EXPECT_EQ(*PlainValueFromJson(Json::parse(R"([[3, "u1", 1]])")),
            Value(engine::ValueList{Value(engine::ValueList{3, "u1", 1})}));
  EXPECT_EQ(*PlainValueFromJson(Json::parse("2.5")), Value(2.5));
  EXPECT_NE(PlainValueFromJson(Json::parse(R"({"object": "Player"})")).error().find("not taken"),
            std::string::npos);
}

TEST(JsonValue, NumbersPrintWithTheDigitsTheirPrecisionNeeds) {
  EXPECT_EQ(ValueToJson(Value(0.1f)).dump(), "0.1") << "a float field holding 0.1f";
  // 0.1f widened to double is 0.10000000149011612; naming the type "double" keeps those digits,
  // where the call above shortens them.
  EXPECT_EQ(ValueToJson(Value(0.1f), "double").dump(), "0.10000000149011612");
  EXPECT_EQ(ValueToJson(Value(0.1)).dump(), "0.1");
  EXPECT_EQ(ValueToJson(Value(1.0 / 3.0)).dump(), "0.3333333333333333");
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold; shortening it as a float
  // would give 16777216.
  EXPECT_EQ(ValueToJson(Value(16777217.0)).dump(), "16777217.0") << "not a float: all digits";
  EXPECT_EQ(ValueToJson(Value(std::int64_t{1} << 40)).dump(), "1099511627776");
  EXPECT_EQ(ValueToJson(Value(engine::Vec3{0.1f, 2, -3})).dump(), "[0.1,2.0,-3.0]");
  EXPECT_EQ(ValueToJson(Value(engine::ValueList{1.5, "a", nullptr, true})).dump(),
            R"([1.5,"a",null,true])");
  // Whatever is printed reads back as the same float.
  for (float f : {0.1f, 1.0f / 3.0f, 123456.789f, 1e-7f, 3.4e38f}) {
    // Read as a double and narrowed afterwards, so the comparison tests the printed digits. The
    // samples run from 1e-7 to close to the largest float.
    const double printed = ValueToJson(Value(f)).get<double>();
    EXPECT_EQ(static_cast<float>(printed), f);
  }
}

}  // namespace
}  // namespace platform::headless::testing
