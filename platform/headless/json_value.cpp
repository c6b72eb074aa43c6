/*
 * Decoding walks a JSON value in FromJson, which turns scalars straight into engine values and
 * hands arrays and objects to helpers that check their shape first. The type name travels down
 * with the recursion, each list passing its element type on to its items, so it decides at every
 * level whether an array is a vector or a list. Encoding mirrors this by visiting the value's
 * variant and recursing through ValueToJson for list items. Bad input comes back as a failed
 * Result with a reason, and object references go through the path functions in both directions.
 */
#include "platform/headless/json_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/object.h"
#include "platform/headless/object_path.h"

namespace platform::headless {
namespace {

// Zero doubles as "not a vector type", which lets FromJson use the width itself as its test.
int VectorWidth(std::string_view type_name) {
  if (type_name == "vec2")
    return 2;
  if (type_name == "vec3")
    return 3;
  if (type_name == "colour")
    return 4;
  return 0;
}

// The width must be 2, 3 or 4, as it also indexes the shape names.
Result<engine::Value> VectorFromJson(const Json& json, int width) {
  static constexpr const char* kShapes[] = {"", "", "[x, y]", "[x, y, z]", "[r, g, b, a]"};
  // Count and kinds are settled before any element is read: indexing past the end of a const array
  // is undefined, and reading a string as a float throws.
  bool numbers = json.size() == static_cast<std::size_t>(width);
  for (const Json& item : json)
    numbers = numbers && item.is_number();
  if (!numbers)
    return Fail(std::string("expected ") + kShapes[width] + " numbers");
  auto at = [&](int i) { return json[static_cast<std::size_t>(i)].get<float>(); };
  switch (width) {
    case 2:
      return engine::Value(engine::Vec2{at(0), at(1)});
    case 3:
      return engine::Value(engine::Vec3{at(0), at(1), at(2)});
    default:
      return engine::Value(engine::Color{at(0), at(1), at(2), at(3)});
  }
}

Result<engine::Value> ObjectFromJson(const Json& json, const engine::World* world) {
  // Exactly one member is accepted, so a misspelt or extra key beside "object" is refused instead
  // of ignored.
  if (json.size() != 1 || !json.contains("object"))
    return Fail("a JSON object as a value must be {\"object\": PATH}");
  if (!world)
    return Fail("an object reference is not taken here");
  const Json& path = json["object"];
  // This gives an empty object reference, whereas a bare JSON null becomes a value holding nothing
  // at all.
  if (path.is_null())
    return engine::Value(engine::ObjectValue{});
  if (!path.is_string())
    return Fail("\"object\" takes a path string or null");
  engine::Object* found = ResolveObjectPath(*world, path.get<std::string>());
  if (!found)
    return Fail("no object \"" + path.get<std::string>() + "\"");
  return engine::Value(engine::ObjectValue{found});
}

Json Number(double value, bool as_float) {
  // Casting a double beyond float's range is undefined, so the range is tested before the cast
  // below.
  const bool fits = std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
  if (as_float && fits && static_cast<double>(static_cast<float>(value)) == value) {
    char text[32];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    const auto written = std::to_chars(text, text + sizeof text - 1, static_cast<float>(value));
    *written.ptr = '\0';
    return std::strtod(text, nullptr);
  }
  return value;
}

}  // namespace

// Strips one level only, so "array of 3 list of int" gives "list of int", and a second call on
// that gives "int".
std::string_view ElementTypeName(std::string_view type_name) {
  if (type_name.starts_with("list of "))
    return type_name.substr(8);
  if (type_name.starts_with("array of ")) {
    std::string_view rest = type_name.substr(9);
    const std::size_t space = rest.find(' ');
    return space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  }
  return {};
}

namespace {

Result<engine::Value> FromJson(const Json& json, std::string_view type_name,
                               const engine::World* world) {
  switch (json.type()) {
    case Json::value_t::null:
      return engine::Value();
    case Json::value_t::boolean:
      return engine::Value(json.get<bool>());
    case Json::value_t::number_integer:
      return engine::Value(json.get<std::int64_t>());
    // The parser stores non-negative integers as unsigned, so a plain 5 arrives here. Values above
    // the signed 64-bit maximum would turn negative in the cast and are refused.
    case Json::value_t::number_unsigned: {
      const auto number = json.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Fail("integer out of range");
      return engine::Value(static_cast<std::int64_t>(number));
    }
    case Json::value_t::number_float:
      return engine::Value(json.get<double>());
    case Json::value_t::string:
      return engine::Value(json.get<std::string>());
    case Json::value_t::object:
      return ObjectFromJson(json, world);
    case Json::value_t::array: {
      if (const int width = VectorWidth(type_name))
        return VectorFromJson(json, width);
      // An empty or unknown type name yields an empty element type, so nested arrays also decode
      // as lists.
      const std::string_view element_type = ElementTypeName(type_name);
      engine::ValueList list;
      list.reserve(json.size());
      for (std::size_t i = 0; i < json.size(); ++i) {
        Result<engine::Value> item = FromJson(json[i], element_type, world);
        // Each level adds its index: [[1, 2], [3]] for a "list of vec2" fails with "element 1:
        // expected [x, y] numbers".
        if (!item)
          return Fail("element " + std::to_string(i) + ": " + item.error());
        list.push_back(std::move(*item));
      }
      return engine::Value(std::move(list));
    }
    default:
      return Fail("unsupported JSON value");
  }
}

}  // namespace

Result<engine::Value> ValueFromJson(const Json& json, std::string_view type_name,
                                    const engine::World& world) {
  return FromJson(json, type_name, &world);
}

Result<engine::Value> PlainValueFromJson(const Json& json) {
  return FromJson(json, {}, nullptr);
}

Json ValueToJson(const engine::Value& value, std::string_view type_name) {
  // Only the exact name "double" turns float shortening off. A "list of double" still works, since
  // its items are encoded with "double" as their own type name.
  const bool as_float = type_name != "double";
  struct Visitor {
    std::string_view type_name;
    bool as_float;
    Json operator()(std::monostate) const { return nullptr; }
    Json operator()(bool b) const { return b; }
    Json operator()(std::int64_t i) const { return i; }
    Json operator()(double d) const { return Number(d, as_float); }
    Json operator()(const std::string& s) const { return s; }
    Json operator()(engine::Vec2 v) const {
      return Json::array({Number(v.x, true), Number(v.y, true)});
    }
    Json operator()(engine::Vec3 v) const {
      return Json::array({Number(v.x, true), Number(v.y, true), Number(v.z, true)});
    }
    Json operator()(engine::Color c) const {
      return Json::array(
          {Number(c.r, true), Number(c.g, true), Number(c.b, true), Number(c.a, true)});
    }
    Json operator()(const engine::ObjectValue& o) const {
      if (!o.object)
        return nullptr;
      Json reference = Json::object();
      reference["object"] = ObjectPath(*o.object);
      return reference;
    }
    Json operator()(const engine::ValueList& list) const {
      const std::string_view element_type = ElementTypeName(type_name);
      Json out = Json::array();
      for (const engine::Value& item : list)
        out.push_back(ValueToJson(item, element_type));
      return out;
    }
  };
  return std::visit(Visitor{type_name, as_float}, value.data);
}

}  // namespace platform::headless
