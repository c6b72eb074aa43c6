// In-memory preference store; the durable file-backed store replaces it.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
namespace engine {
using PreferenceValue = std::variant<int, float, std::string>;
class PreferenceStore {
 public:
  int GetInt(std::string_view k) const {
    auto it = m_.find(k);
    if (it == m_.end())
      return 0;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
  }
  float GetFloat(std::string_view k) const {
    auto it = m_.find(k);
    if (it == m_.end())
      return 0;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : 0;
  }
  std::string GetString(std::string_view k) const {
    auto it = m_.find(k);
    if (it == m_.end())
      return {};
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
  }
  void SetInt(std::string_view k, int v) { Set(k, v); }
  void SetFloat(std::string_view k, float v) { Set(k, v); }
  void SetString(std::string_view k, std::string_view v) { Set(k, std::string(v)); }
  void EndFrame() {}
  void Flush() {}
  void SetWriteObserver(std::function<void(std::string_view, const PreferenceValue&)> o) {
    obs_ = std::move(o);
  }

 private:
  void Set(std::string_view k, PreferenceValue v) {
    m_[std::string(k)] = v;
    if (obs_)
      obs_(k, v);
  }
  std::map<std::string, PreferenceValue, std::less<>> m_;
  std::function<void(std::string_view, const PreferenceValue&)> obs_;
};
}  // namespace engine
