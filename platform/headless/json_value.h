// Converts between JSON and engine values. JSON has one kind of array and one kind of number, so
// decoding is shaped by the type name of the field or parameter that receives the value
// ("vec3", "colour", "list of int", ...): the same [1, 2, 3] is a vector for a "vec3" field and a
// list for a "list of int" one.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/value.h"
#include "platform/headless/result.h"

namespace engine {
class World;
}

namespace platform::headless {

// Members keep the order they were written in, so replies read as documented.
using Json = nlohmann::ordered_json;

// Numbers keep their kind (an integer stays an int, 2.5 stays a float) for the field's own codec
// to accept or refuse. {"object": PATH} names an object of `world`; null is no object.
Result<engine::Value> ValueFromJson(const Json& json, std::string_view type_name,
                                    const engine::World& world);
// As ValueFromJson for a value with no field type to shape it (arrays are lists) and no world
// to name objects in: object references are refused.
Result<engine::Value> PlainValueFromJson(const Json& json);

// Objects come out as {"object": PATH}. A number that is exactly a single-precision float is
// written with the fewest digits that read back as that float (a float field holding 0.1f reads
// 0.1); "double" values are written with the digits a double needs.
Json ValueToJson(const engine::Value& value, std::string_view type_name = {});

// The element type of "list of T" and "array of N T"; empty for any other type.
std::string_view ElementTypeName(std::string_view type_name);

}  // namespace platform::headless
