#include "platform/sdl/program_binary_cache.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "platform/sdl/program_binary_file.h"

namespace platform::sdl {
namespace {

std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

// FNV-1a, 64 bits: a file name, not a defence; the driver checks what it loads.
class Fnv1a {
 public:
  void Add(std::string_view text) {
    for (unsigned char c : text) {
      hash_ ^= c;
      hash_ *= 0x100000001b3ULL;
    }
    // Keeps "ab" + "c" apart from "a" + "bc".
    hash_ ^= 0xff;
    hash_ *= 0x100000001b3ULL;
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::filesystem::path folder, const engine::Log& log)
    : folder_(std::move(folder)), log_(&log) {
  const std::string extensions = GlString(GL_EXTENSIONS);
  if (extensions.find("GL_OES_get_program_binary") == std::string::npos)
    return;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
  if (formats <= 0)
    return;
  get_binary_ = SDL_GL_GetProcAddress("glGetProgramBinaryOES");
  program_binary_ = SDL_GL_GetProcAddress("glProgramBinaryOES");
  if (!get_binary_ || !program_binary_) {
    get_binary_ = program_binary_ = nullptr;
    return;
  }
  driver_ = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION);
}

std::filesystem::path ProgramBinaryCache::FileFor(const engine::ProgramSource& source) const {
  Fnv1a hash;
  hash.Add(driver_);
  hash.Add(source.vertex);
  hash.Add(source.fragment);
  for (const std::string& attribute : source.attributes)
    hash.Add(attribute);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.program",
                static_cast<unsigned long long>(hash.value()));
  return folder_ / name;
}

bool ProgramBinaryCache::Load(unsigned program, const engine::ProgramSource& source) const {
  if (!enabled())
    return false;
  const std::optional<ProgramBinaryFile> file = ReadProgramBinaryFile(FileFor(source));
  if (!file)
    return false;
  const auto program_binary = reinterpret_cast<PFNGLPROGRAMBINARYOESPROC>(program_binary_);
  program_binary(program, file->format, file->binary.data(),
                 static_cast<GLint>(file->binary.size()));
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  return linked == GL_TRUE;
}

void ProgramBinaryCache::Store(unsigned program, const engine::ProgramSource& source) const {
  if (!enabled())
    return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
  if (length <= 0 || static_cast<std::size_t>(length) > kMaxProgramBinaryBytes)
    return;
  std::vector<char> binary(static_cast<std::size_t>(length));
  GLsizei written = 0;
  GLenum format = 0;
  const auto get_binary = reinterpret_cast<PFNGLGETPROGRAMBINARYOESPROC>(get_binary_);
  get_binary(program, length, &written, &format, binary.data());
  if (written <= 0)
    return;

  std::error_code ignored;  // a folder that cannot be made shows up as a file that cannot be kept
  std::filesystem::create_directories(folder_, ignored);
  const std::string error =
      WriteProgramBinaryFile(FileFor(source), static_cast<std::uint32_t>(format),
                             std::string_view(binary.data(), static_cast<std::size_t>(written)));
  if (!error.empty())
    log_->Write("Render: cannot keep a program binary (" + error +
                "); the next launch compiles it again");
}

}  // namespace platform::sdl
