// A dynamically typed value, the currency of reflection: scene data, the harness and delayed calls
// read and write behaviour fields and call methods by name through it.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Object;

// A reference to an object of the scene; null when it names none.
struct ObjectValue {
  Object* object = nullptr;
  friend bool operator==(const ObjectValue&, const ObjectValue&) = default;
};

struct Value;
using ValueList = std::vector<Value>;

struct Value {
  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vec2, Vec3,
                               Color, ObjectValue, ValueList>;
  Storage data;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : data(v) {}
  Value(int v) : data(std::int64_t{v}) {}
  Value(std::int64_t v) : data(v) {}
  Value(float v) : data(double{v}) {}
  Value(double v) : data(v) {}
  Value(const char* v) : data(std::string(v)) {}
  Value(std::string v) : data(std::move(v)) {}
  Value(Vec2 v) : data(v) {}
  Value(Vec3 v) : data(v) {}
  Value(Color v) : data(v) {}
  Value(ObjectValue v) : data(v) {}
  Value(ValueList v) : data(std::move(v)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(data); }
  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(data);
  }
  template <class T>
  const T* As() const {
    return std::get_if<T>(&data);
  }
  // "int", "float", "string", ...: for error messages.
  const char* KindName() const;

  friend bool operator==(const Value&, const Value&) = default;
};

}  // namespace engine
