/*
 * Names the kind a Value holds; kNames must stay in the order of the alternatives of Storage.
 */
#include "engine/core/value.h"

namespace engine {

const char* Value::KindName() const {
  static constexpr const char* kNames[] = {"null", "bool", "int",    "float",  "string",
                                           "vec2", "vec3", "colour", "object", "list"};
  return kNames[data.index()];
}

}  // namespace engine
