// Named shared resources (audio clips, sprites, materials, meshes) that fields refer to by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace engine {

class Assets {
 public:
  // Replaces an asset of the same type and name.
  template <class T>
  void Add(std::shared_ptr<T> asset) {
    using Plain = std::remove_const_t<T>;
    std::string name = asset->name();
    table_[typeid(Plain)][std::move(name)] = std::const_pointer_cast<Plain>(std::move(asset));
  }

  template <class T>
  std::shared_ptr<T> Find(std::string_view name) const {
    auto by_type = table_.find(typeid(T));
    if (by_type == table_.end())
      return nullptr;
    auto found = by_type->second.find(name);
    if (found == by_type->second.end())
      return nullptr;
    return std::static_pointer_cast<T>(found->second);
  }

 private:
  std::map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>> table_;
};

}  // namespace engine
