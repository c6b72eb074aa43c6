// The outcome of a harness operation: a value, or a one-line reason it was refused. A refused
// operation leaves the game as it was.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace platform::headless {

struct Error {
  std::string message;
};

inline Error Fail(std::string message) {
  return Error{std::move(message)};
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Throws std::logic_error carrying the reason when refused, so a test fails with it.
  T& value() {
    Check();
    return std::get<0>(state_);
  }
  const T& value() const {
    Check();
    return std::get<0>(state_);
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  // Empty when the operation succeeded.
  const std::string& error() const {
    static const std::string kNone;
    return ok() ? kNone : std::get<1>(state_).message;
  }

 private:
  void Check() const {
    if (!ok())
      throw std::logic_error(std::get<1>(state_).message);
  }
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error.message)), ok_(false) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
  bool ok_ = true;
};

using Status = Result<void>;

}  // namespace platform::headless
