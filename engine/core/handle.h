// Checked references to engine objects and components. A `Ref<T>` survives its target: once the
// target is destroyed the reference reads as null, the way a destroyed scene object compares
// equal to none. Slots are reused with a new generation, so a stale reference never finds a
// newer object that happens to live in the same slot.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct HandleId {
  std::uint32_t slot = 0;  // 0 is the null handle
  std::uint32_t generation = 0;
  friend bool operator==(HandleId, HandleId) = default;
};

class Tracked;

// Process-wide table of live tracked things. Engine code runs on one thread, so it is unlocked.
class HandleTable {
 public:
  static HandleId Register(Tracked* target);
  static void Release(HandleId id);
  static Tracked* Resolve(HandleId id) {
    auto& entries = Entries();
    if (id.slot == 0 || id.slot >= entries.size())
      return nullptr;
    const Entry& entry = entries[id.slot];
    return entry.generation == id.generation ? entry.target : nullptr;
  }

 private:
  struct Entry {
    Tracked* target = nullptr;
    std::uint32_t generation = 0;
  };
  static std::vector<Entry>& Entries();
  static std::vector<std::uint32_t>& FreeSlots();
};

// Base of everything a `Ref` can point at: objects and components.
class Tracked {
 public:
  Tracked() : handle_(HandleTable::Register(this)) {}
  Tracked(const Tracked&) : handle_(HandleTable::Register(this)) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { HandleTable::Release(handle_); }

  HandleId handle() const { return handle_; }

 protected:
  // A new identity in the same place: every reference to the old one reads as null, as it would
  // had the target been destroyed (a removed copy kept to be handed out again).
  void RenewHandle() {
    HandleTable::Release(handle_);
    handle_ = HandleTable::Register(this);
  }

 private:
  HandleId handle_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Tracked*>(target)->handle() : HandleId{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  HandleId id() const { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  HandleId id_;
};

}  // namespace engine
