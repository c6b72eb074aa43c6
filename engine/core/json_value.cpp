/*
 * Converts parsed JSON to a Value and back, recursing through lists in both directions. The JSON's
 * own type picks the conversion, and the type name matters only for arrays. The first failure ends
 * the whole conversion with its message in `error`, leaving the caller's `out` as it was.
 */
#include "engine/core/json_value.h"

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace engine {
namespace {

// Whole numbers are accepted too, so [1, 2.5] gives 1.0 and 2.5. A bad element can leave `out`
// partly filled, which is why callers pass a local and copy it only on success.
bool ReadFloats(const nlohmann::json& json, float* out, std::size_t count, std::string& error) {
  if (!json.is_array() || json.size() != count) {
    error = "expected an array of " + std::to_string(count) + " numbers";
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!json[i].is_number()) {
      error = "expected an array of " + std::to_string(count) + " numbers";
      return false;
    }
    out[i] = json[i].get<float>();
  }
  return true;
}

}  // namespace

bool JsonToValue(const nlohmann::json& json, std::string_view type_name,
                 const ObjectResolver& resolve, Value& out, std::string& error) {
  switch (json.type()) {
    case nlohmann::json::value_t::null:
      out = nullptr;
      return true;
    case nlohmann::json::value_t::boolean:
      out = json.get<bool>();
      return true;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      out = json.get<std::int64_t>();
      return true;
    case nlohmann::json::value_t::number_float:
      out = json.get<double>();
      return true;
    case nlohmann::json::value_t::string:
      out = json.get<std::string>();
      return true;
    case nlohmann::json::value_t::object: {
      auto path = json.find("object");
      // The reference must be the sole member; with anything beside it the object is refused.
      if (json.size() != 1 || path == json.end() || !(path->is_string() || path->is_null())) {
        error = "an object reference is {\"object\": PATH}";
        return false;
      }
      if (path->is_null()) {
        out = ObjectValue{};
        return true;
      }
      // An empty resolver acts like a failed lookup, so any path that is not null is then an
      // error.
      Object* object = resolve ? resolve(path->get<std::string>()) : nullptr;
      if (!object) {
        error = "no object at " + path->get<std::string>();
        return false;
      }
      out = ObjectValue{object};
      return true;
    }
    case nlohmann::json::value_t::array: {
      if (type_name == "vec2") {
        Vec2 v;
        if (!ReadFloats(json, &v.x, 2, error))
          return false;
        out = v;
        return true;
      }
      if (type_name == "vec3") {
        float f[3];
        if (!ReadFloats(json, f, 3, error))
          return false;
        out = Vec3{f[0], f[1], f[2]};
        return true;
      }
      if (type_name == "colour") {
        float f[4];
        if (!ReadFloats(json, f, 4, error))
          return false;
        out = Color{f[0], f[1], f[2], f[3]};
        return true;
      }
      // Stays empty when neither prefix matches, and inner arrays are then read as plain lists.
      // With "list of vec2" the elements are read as "vec2", so [[1, 2], [3, 4]] becomes a list of
      // two vectors.
      std::string_view element_type;
      for (std::string_view prefix : {"list of ", "array of "}) {
        if (type_name.starts_with(prefix)) {
          element_type = type_name.substr(prefix.size());
          // "array of 3 bool": skip the count.
          if (prefix == "array of ")
            element_type = element_type.substr(element_type.find(' ') + 1);
        }
      }
      ValueList list;
      list.reserve(json.size());
      // Each element is converted on its own with the element type, so one list may mix kinds of
      // values.
      for (const auto& item : json) {
        Value element;
        if (!JsonToValue(item, element_type, resolve, element, error))
          return false;
        list.push_back(std::move(element));
      }
      out = std::move(list);
      return true;
    }
    default:
      error = "unsupported JSON value";
      return false;
  }
}

// Vectors and colours become bare arrays of numbers, so reading them back as such takes the
// matching type name.
nlohmann::json ValueToJson(const Value& value, const ObjectNamer& name_of) {
  return std::visit(
      [&](const auto& v) -> nlohmann::json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, Vec2>) {
          return {v.x, v.y};
        } else if constexpr (std::is_same_v<T, Vec3>) {
          return {v.x, v.y, v.z};
        } else if constexpr (std::is_same_v<T, Color>) {
          return {v.r, v.g, v.b, v.a};
        } else if constexpr (std::is_same_v<T, ObjectValue>) {
          // An empty reference has no object to name and is written as plain null, not as
          // {"object": null}.
          if (!v.object)
            return nullptr;
          // The library reads a braced list of string-led pairs as an object, so this gives one
          // member and not an array.
          return {{"object", name_of(*v.object)}};
        } else if constexpr (std::is_same_v<T, ValueList>) {
          // Starting from an explicit array makes an empty list come out as [], where a default
          // json would be null.
          nlohmann::json list = nlohmann::json::array();
          for (const Value& item : v)
            list.push_back(ValueToJson(item, name_of));
          return list;
        } else {
          // The remaining alternatives convert to JSON directly.
          return v;
        }
      },
      value.data);
}

}  // namespace engine
