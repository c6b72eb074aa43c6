// The shared random generator: seedable, the same sequence on every compiler and platform
// (PCG32), so a seeded headless run repeats frame for frame.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }

  // The whole state: a generator restored to it draws the same sequence from there on.
  std::uint64_t state() const { return state_; }
  void Restore(std::uint64_t state) { state_ = state; }

  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // An integer in [min, max); min when the range is empty.
  int Range(int min, int max) {
    if (max <= min)
      return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
      draw = Next();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
  }

  // A real number in [min, max], both bounds reachable.
  float Range(float min, float max) { return min + (max - min) * Value(); }

  // A real number in [0, 1], both bounds reachable: 24 bits over 2^24 - 1 steps.
  float Value() { return static_cast<float>(Next() >> 8) / 16777215.0f; }

 private:
  static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
  std::uint64_t state_ = 0;
};

}  // namespace engine
