// Converts between JSON and reflection Values, for scene data files and the test driver. The
// target field's type name decides how an array reads: [x, y] is a vec2 for a "vec2" field, a
// list of two numbers for a "list of float" field.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/value.h"

namespace engine {

class Object;

using ObjectResolver = std::function<Object*(std::string_view path)>;
using ObjectNamer = std::function<std::string(const Object& object)>;

// {"object": PATH} becomes an object reference through `resolve`; an unknown path is an error.
// Integers stay integers and other numbers become floats, so the field decides whether a
// fraction is acceptable.
bool JsonToValue(const nlohmann::json& json, std::string_view type_name,
                 const ObjectResolver& resolve, Value& out, std::string& error);

nlohmann::json ValueToJson(const Value& value, const ObjectNamer& name_of);

}  // namespace engine
