// Shared surface settings of rendered meshes, sprites and backdrop layers: a shader name, a main
// texture, further textures by name, and float, colour and texture-offset parameters by name.
// Renderers share one material; changing it changes all of them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string name, std::string shader = "lit")
      : name_(std::move(name)), shader_(std::move(shader)) {}

  const std::string& name() const { return name_; }
  const std::string& shader() const { return shader_; }
  std::string texture;  // texture asset name; empty: untextured

  void SetFloat(std::string_view parameter, float value) { Set(floats_, parameter, value); }
  float GetFloat(std::string_view parameter) const { return Get(floats_, parameter, 0.0f); }
  float GetFloat(std::string_view parameter, float fallback) const {
    return Get(floats_, parameter, fallback);
  }
  void SetColor(std::string_view parameter, Color value) { Set(colors_, parameter, value); }
  Color GetColor(std::string_view parameter) const { return Get(colors_, parameter, Color{}); }
  Color GetColor(std::string_view parameter, Color fallback) const {
    return Get(colors_, parameter, fallback);
  }
  void SetTextureOffset(std::string_view parameter, Vec2 value) { Set(offsets_, parameter, value); }
  Vec2 GetTextureOffset(std::string_view parameter) const {
    return Get(offsets_, parameter, Vec2{});
  }
  // A texture beside the main one ("_FlickerTex", say), by asset name; empty when unset.
  void SetTexture(std::string_view parameter, std::string texture_name) {
    for (auto& [key, name] : textures_) {
      if (key == parameter) {
        name = std::move(texture_name);
        return;
      }
    }
    textures_.emplace_back(std::string(parameter), std::move(texture_name));
  }
  const std::string& GetTexture(std::string_view parameter) const {
    static const std::string kNone;
    for (const auto& [key, name] : textures_) {
      if (key == parameter)
        return name;
    }
    return kNone;
  }
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

 private:
  // A handful of parameters per material: a flat list beats a map.
  template <class T>
  static void Set(std::vector<std::pair<std::string, T>>& list, std::string_view key, T value) {
    for (auto& [k, v] : list) {
      if (k == key) {
        v = value;
        return;
      }
    }
    list.emplace_back(std::string(key), value);
  }
  template <class T>
  static T Get(const std::vector<std::pair<std::string, T>>& list, std::string_view key,
               T fallback) {
    for (const auto& [k, v] : list) {
      if (k == key)
        return v;
    }
    return fallback;
  }

  std::string name_;
  std::string shader_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, Vec2>> offsets_;
  std::vector<std::pair<std::string, std::string>> textures_;
};

}  // namespace engine
