// Routines: behaviour code that waits and resumes, written as C++ coroutines.
//
//   engine::Routine Blink() {
//     co_await engine::WaitSeconds{0.5f};      // engine scaled time
//     co_await engine::WaitRealSeconds{1.0f};  // real time, runs on while the game is paused
//     co_await engine::NextFrame{};
//   }
//
// A routine runs at once up to its first wait when started; the world resumes it in the routine
// step of the frame in which its wait is over. It ends with its behaviour's object being disabled
// or destroyed.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};

class Routine {
 public:
  enum class WaitKind { kNone, kScaled, kReal, kNextFrame };

  struct promise_type {
    WaitKind wait = WaitKind::kNone;
    double resume_at = 0;  // seconds on the clock of `wait`; set by the world when it adopts it
    float wait_seconds = 0;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::suspend_always await_transform(WaitSeconds w) {
      wait = WaitKind::kScaled;
      wait_seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      wait = WaitKind::kReal;
      wait_seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = WaitKind::kNextFrame;
      wait_seconds = 0;
      return {};
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  promise_type& promise() const { return handle_.promise(); }
  void Resume() { handle_.resume(); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Reset() {
    if (handle_)
      handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
