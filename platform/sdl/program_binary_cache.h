// Linked GPU programs kept on disk between launches. Compiling and linking a program takes the
// driver milliseconds each (about 9 ms under Mesa's software renderer against 0.5 ms to load its
// binary), and the game links its programs before its first frame. Needs the context current and
// GL_OES_get_program_binary; without the extension or a folder it keeps nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/render_device.h"
#include "platform/gles/program_cache.h"

namespace engine {
class Log;
}  // namespace engine

namespace platform::sdl {

class ProgramBinaryCache final : public gles::ProgramCache {
 public:
  ProgramBinaryCache(std::filesystem::path folder, const engine::Log& log);

  bool enabled() const { return get_binary_ != nullptr && !folder_.empty(); }

  // Links `program` (a fresh, empty GL program) from the binary kept for `source`; false when
  // there is none or the driver refuses it (another driver version, a damaged file), and the
  // caller compiles instead.
  bool Load(unsigned program, const engine::ProgramSource& source) const override;
  // Keeps the binary of `program`, linked from `source`. Failing to write costs only the next
  // launch's time: one log line.
  void Store(unsigned program, const engine::ProgramSource& source) const override;

 private:
  std::filesystem::path FileFor(const engine::ProgramSource& source) const;

  std::filesystem::path folder_;
  const engine::Log* log_;
  // The driver's identity: a binary is only good for the driver that made it.
  std::string driver_;
  void* get_binary_ = nullptr;
  void* program_binary_ = nullptr;
};

}  // namespace platform::sdl
