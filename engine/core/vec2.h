// A 2D float vector for positions and sizes in screen pixels or canvas units.
#pragma once

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator-(Vec2 v) { return {-v.x, -v.y}; }
  friend constexpr Vec2 operator*(Vec2 v, float s) { return {v.x * s, v.y * s}; }
  friend constexpr Vec2 operator*(float s, Vec2 v) { return {v.x * s, v.y * s}; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
};

}  // namespace engine
