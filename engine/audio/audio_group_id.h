// Stable handle of a group in an AudioMixer: the group's index in the mixer's description order.
#pragma once

#include <cstdint>

namespace engine {

struct AudioGroupId {
  std::uint32_t index = 0;

  friend bool operator==(AudioGroupId, AudioGroupId) = default;
};

}  // namespace engine
