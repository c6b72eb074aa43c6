#include "engine/core/handle.h"

namespace engine {

std::vector<HandleTable::Entry>& HandleTable::Entries() {
  // Slot 0 stays empty so that a zero HandleId is null.
  static std::vector<Entry> entries(1);
  return entries;
}

std::vector<std::uint32_t>& HandleTable::FreeSlots() {
  static std::vector<std::uint32_t> free_slots;
  return free_slots;
}

HandleId HandleTable::Register(Tracked* target) {
  auto& entries = Entries();
  auto& free_slots = FreeSlots();
  std::uint32_t slot;
  if (!free_slots.empty()) {
    slot = free_slots.back();
    free_slots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries.size());
    entries.push_back({});
    // Every slot may come free at once: the room is made while slots are made, so a release (in
    // a frame that destroys objects) never grows the list.
    free_slots.reserve(entries.capacity());
  }
  Entry& entry = entries[slot];
  entry.target = target;
  return {slot, entry.generation};
}

void HandleTable::Release(HandleId id) {
  auto& entries = Entries();
  if (id.slot == 0 || id.slot >= entries.size())
    return;
  Entry& entry = entries[id.slot];
  if (entry.generation != id.generation)
    return;
  entry.target = nullptr;
  ++entry.generation;
  FreeSlots().push_back(id.slot);
}

}  // namespace engine
