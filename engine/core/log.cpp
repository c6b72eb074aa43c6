/*
 * Write calls each listener before returning; without listeners the line is dropped.
 */
#include "engine/core/log.h"

namespace engine {

void Log::Write(std::string_view line) const {
  for (const Listener& listener : listeners_)
    listener(line);
}

}  // namespace engine
