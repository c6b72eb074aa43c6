// Reading what the game asked of the outside services from the world's journal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace starbore::testing {

// The arguments of every recorded `service`.`call`, oldest first.
inline std::vector<engine::ValueList> CallsOf(engine::World& world, std::string_view service,
                                              std::string_view call) {
  std::vector<engine::ValueList> found;
  for (const engine::JournalEvent& e : world.journal().events()) {
    if (e.kind == engine::JournalEvent::Kind::kService && e.text == service && e.detail == call)
      found.push_back(e.args);
  }
  return found;
}

inline int CountCalls(engine::World& world, std::string_view service, std::string_view call) {
  return static_cast<int>(CallsOf(world, service, call).size());
}

}  // namespace starbore::testing
