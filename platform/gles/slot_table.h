// Dense storage for device objects named by small ids (1 and up): a lookup indexes a vector and
// freed slots are reused. The id of a destroyed object finds nothing until its slot is reused.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::gles {

template <class T>
class SlotTable {
 public:
  std::uint32_t Add(T value) {
    if (!free_.empty()) {
      std::uint32_t id = free_.back();
      free_.pop_back();
      slots_[id - 1] = {std::move(value), true};
      return id;
    }
    slots_.push_back({std::move(value), true});
    return static_cast<std::uint32_t>(slots_.size());
  }
  T* Find(std::uint32_t id) {
    if (id == 0 || id > slots_.size() || !slots_[id - 1].used)
      return nullptr;
    return &slots_[id - 1].value;
  }
  const T* Find(std::uint32_t id) const { return const_cast<SlotTable*>(this)->Find(id); }
  void Remove(std::uint32_t id) {
    if (!Find(id))
      return;
    slots_[id - 1] = {};
    free_.push_back(id);
  }
  template <class Fn>
  void ForEach(Fn&& fn) {
    for (Slot& slot : slots_) {
      if (slot.used)
        fn(slot.value);
    }
  }

 private:
  struct Slot {
    T value{};
    bool used = false;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace platform::gles
