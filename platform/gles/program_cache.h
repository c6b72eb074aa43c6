// Where a GlDevice keeps linked programs between launches, so a returning player's launch loads
// them instead of compiling. A backend without a way to keep them gives the device none.
#pragma once

#include "engine/render/render_device.h"

namespace platform::gles {

class ProgramCache {
 public:
  virtual ~ProgramCache() = default;
  // Links `program` (a fresh, empty GL program) from what is kept for `source`; false when
  // nothing is or the driver refuses it, and the device compiles instead.
  virtual bool Load(unsigned program, const engine::ProgramSource& source) const = 0;
  // Keeps `program`, just linked from `source`.
  virtual void Store(unsigned program, const engine::ProgramSource& source) const = 0;
};

}  // namespace platform::gles
