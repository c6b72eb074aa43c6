// A named, typed value attached to an analytics event or an app event: a 64-bit int, a double or
// a text, kept as the game passed it so that clients can send each with its own type.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct EventParameter {
  using Data = std::variant<std::int64_t, double, std::string>;

  EventParameter(std::string parameter_name, int v)
      : name(std::move(parameter_name)), value(std::int64_t{v}) {}
  EventParameter(std::string parameter_name, std::int64_t v)
      : name(std::move(parameter_name)), value(v) {}
  // A float argument widens to double here, exactly as the game passes single-precision values.
  EventParameter(std::string parameter_name, double v)
      : name(std::move(parameter_name)), value(v) {}
  EventParameter(std::string parameter_name, std::string v)
      : name(std::move(parameter_name)), value(std::move(v)) {}
  EventParameter(std::string parameter_name, const char* v)
      : name(std::move(parameter_name)), value(std::string(v)) {}

  std::string name;
  Data value;

  friend bool operator==(const EventParameter&, const EventParameter&) = default;
};

}  // namespace engine
