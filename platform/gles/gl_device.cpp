/*
 * The engine's render device on OpenGL ES 2. Resources sit in slot tables and callers hold ids, so
 * an id missing from its table leads to a skipped call or a logged misuse. The device also records
 * GL state (bound buffers, the texture on each unit, framebuffer, blending, depth test, enabled
 * attributes) and leaves out calls that would change nothing. Code that changes such state must
 * therefore update the record too. A draw needs UseProgram first; textures, uniforms and the
 * target are set before DrawIndexed.
 */
#include "platform/gles/gl_device.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace platform::gles {
namespace {

// A power of two has one bit set, and n & (n - 1) clears the lowest set bit: 8 & 7 is 0, but 6 & 5
// is 4. Zero would pass the bit test, so the sign test comes first.
bool IsPowerOfTwo(int n) {
  return n > 0 && (n & (n - 1)) == 0;
}

// Any format other than kRgba8 is taken as luminance with alpha, so a new TextureFormat needs its
// own case here.
GLenum GlFormat(engine::TextureFormat format) {
  return format == engine::TextureFormat::kRgba8 ? GL_RGBA : GL_LUMINANCE_ALPHA;
}

// The reported length includes the terminator and is 0 when there is no log. The buffer has at
// least one zero byte, so strlen finds an end even if nothing is written, and the resize then
// drops the terminator.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  text.resize(std::strlen(text.c_str()));
  return text.empty() ? "no message from the compiler" : text;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  text.resize(std::strlen(text.c_str()));
  return text.empty() ? "no message from the linker" : text;
}

// Zero and a message when the stage does not compile.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE)
    return shader;
  // The log belongs to the shader object, so it has to be read before the delete.
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " shader: " + ShaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

// Rasterizers that run on the CPU's cores start their worker threads on a flush; a GPU,
// tile-based ones most of all, gains nothing from a flush part-way through a frame.
bool IsSoftwareRasterizer(const char* renderer) {
  if (!renderer)
    return false;
  // Matched as a substring, since a renderer string usually holds more than the bare name.
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
    if (std::strstr(renderer, name))
      return true;
  }
  return false;
}

GLenum GlUsage(engine::BufferUsage usage) {
  return usage == engine::BufferUsage::kStatic ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
}

}  // namespace

// Needs a current GL context. The starting state is set outright because the setters later skip a
// call when their recorded value already matches.
GlDevice::GlDevice(const engine::Log& log) : log_(&log) {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // Without this extension ES 2 can repeat only power-of-two textures, and CreateTexture clamps
  // the others.
  npot_repeat_ = extensions && std::strstr(extensions, "GL_OES_texture_npot");
  flush_on_submit_ = IsSoftwareRasterizer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // Less-or-equal lets a fragment at the depth already stored pass, so geometry drawn again at the
  // same depth still shows.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows of two-byte pixels need not start on four-byte boundaries.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// The context must still be current. Targets release only their framebuffer and depth buffer here;
// their colour textures are in textures_ and are deleted once, with the rest.
GlDevice::~GlDevice() {
  vertex_buffers_.ForEach([](Buffer& b) { glDeleteBuffers(1, &b.name); });
  index_buffers_.ForEach([](Buffer& b) { glDeleteBuffers(1, &b.name); });
  programs_.ForEach([](Program& p) { glDeleteProgram(p.name); });
  targets_.ForEach([](Target& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    if (t.depth)
      glDeleteRenderbuffers(1, &t.depth);
  });
  textures_.ForEach([](Texture& t) { glDeleteTextures(1, &t.name); });
}

// One flag covers every kind of misuse, so a mistake repeated each frame cannot flood the log.
void GlDevice::Misuse(const char* what) {
  if (warned_misuse_)
    return;
  warned_misuse_ = true;
  log_->Write(std::string("Render: ") + what + " (further misuse is not logged)");
}

// --- Buffers -----------------------------------------------------------------------------------

GlDevice::Buffer* GlDevice::FindBuffer(SlotTable<Buffer>& table, std::uint32_t id,
                                       const char* kind) {
  // `kind` is the whole message to log on a miss. The caller gets null and leaves GL untouched.
  Buffer* buffer = table.Find(id);
  if (!buffer)
    Misuse(kind);
  return buffer;
}

// Array buffer binds must go through here: a direct glBindBuffer would leave array_buffer_ out of
// date, and a bind that is needed could be skipped.
void GlDevice::BindArrayBuffer(std::uint32_t name) {
  if (array_buffer_ != name) {
    glBindBuffer(GL_ARRAY_BUFFER, name);
    array_buffer_ = name;
  }
}

// ES 2 itself has no vertex array objects, so the element binding is plain context state and one
// recorded name is enough.
void GlDevice::BindElementBuffer(std::uint32_t name) {
  if (element_buffer_ != name) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    element_buffer_ = name;
  }
}

void GlDevice::WriteBuffer(Buffer& buffer, std::uint32_t target, const void* data,
                           std::size_t bytes) {
  if (target == GL_ARRAY_BUFFER)
    BindArrayBuffer(buffer.name);
  else
    BindElementBuffer(buffer.name);
  // Growing reallocates; anything that fits rewrites in place, which keeps per-frame updates of
  // dynamic buffers free of driver allocations.
  if (bytes > buffer.capacity_bytes || bytes == 0) {
    // A 400-byte buffer given 600 bytes is reallocated; 200 bytes after that go in place and the
    // capacity stays 600. An empty write also lands here and sets the capacity to 0, so the next
    // real write allocates again.
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, buffer.usage);
    buffer.capacity_bytes = bytes;
  } else {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }
  // The length of the last write, which may be less than the capacity. DrawIndexed checks against
  // this, so older indices left beyond it cannot be drawn.
  buffer.size_bytes = bytes;
}

engine::VertexBufferHandle GlDevice::CreateVertexBuffer(std::span<const float> vertices,
                                                        engine::BufferUsage usage) {
  // Capacity starts at 0, which sends the first WriteBuffer down the allocating path.
  Buffer buffer{0, 0, 0, GlUsage(usage)};
  glGenBuffers(1, &buffer.name);
  WriteBuffer(buffer, GL_ARRAY_BUFFER, vertices.data(), vertices.size_bytes());
  return {vertex_buffers_.Add(buffer)};
}

void GlDevice::UpdateVertexBuffer(engine::VertexBufferHandle handle,
                                  std::span<const float> vertices) {
  if (Buffer* buffer = FindBuffer(vertex_buffers_, handle.id, "update of an unknown vertex buffer"))
    WriteBuffer(*buffer, GL_ARRAY_BUFFER, vertices.data(), vertices.size_bytes());
}

void GlDevice::DestroyVertexBuffer(engine::VertexBufferHandle handle) {
  if (Buffer* buffer = vertex_buffers_.Find(handle.id)) {
    // GL drops the binding of a deleted buffer and may hand its name out again. A name left in the
    // record would make BindArrayBuffer skip binding the new buffer.
    if (array_buffer_ == buffer->name)
      array_buffer_ = 0;
    glDeleteBuffers(1, &buffer->name);
    vertex_buffers_.Remove(handle.id);
  }
}

engine::IndexBufferHandle GlDevice::CreateIndexBuffer(std::span<const std::uint16_t> indices,
                                                      engine::BufferUsage usage) {
  Buffer buffer{0, 0, 0, GlUsage(usage)};
  glGenBuffers(1, &buffer.name);
  WriteBuffer(buffer, GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size_bytes());
  return {index_buffers_.Add(buffer)};
}

void GlDevice::UpdateIndexBuffer(engine::IndexBufferHandle handle,
                                 std::span<const std::uint16_t> indices) {
  if (Buffer* buffer = FindBuffer(index_buffers_, handle.id, "update of an unknown index buffer"))
    WriteBuffer(*buffer, GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size_bytes());
}

void GlDevice::DestroyIndexBuffer(engine::IndexBufferHandle handle) {
  if (Buffer* buffer = index_buffers_.Find(handle.id)) {
    // Same rule as for vertex buffers: the record must not outlive the name.
    if (element_buffer_ == buffer->name)
      element_buffer_ = 0;
    glDeleteBuffers(1, &buffer->name);
    index_buffers_.Remove(handle.id);
  }
}

// --- Programs ----------------------------------------------------------------------------------

unsigned GlDevice::LinkProgram(const engine::ProgramSource& source, std::string& error) {
  // `error` must be empty on entry, because the later steps run only while it stays empty. On
  // failure the result is 0 and `error` says which step failed.
  GLuint vertex = CompileStage(GL_VERTEX_SHADER, source.vertex, error);
  GLuint fragment = 0;
  if (error.empty())
    fragment = CompileStage(GL_FRAGMENT_SHADER, source.fragment, error);
  GLuint program = 0;
  if (error.empty()) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute i of the source gets location i, the number that a layout's attributes use in
    // DrawIndexed. These bindings take effect at the link, so they must come before it.
    for (std::size_t i = 0; i < source.attributes.size(); ++i)
      glBindAttribLocation(program, static_cast<GLuint>(i), source.attributes[i].c_str());
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      error = "link: " + ProgramLog(program);
      glDeleteProgram(program);
      program = 0;
    }
  }
  // Deleting a shader that is still attached only marks it, and it goes away with its program. So
  // both stages can be released here whether or not the link worked.
  if (vertex)
    glDeleteShader(vertex);
  if (fragment)
    glDeleteShader(fragment);
  // Only a freshly linked program is stored; one loaded from the cache never comes through here.
  if (program && program_cache_)
    program_cache_->Store(program, source);
  return program;
}

engine::ProgramResult GlDevice::CreateProgram(const engine::ProgramSource& source) {
  engine::ProgramResult result;
  if (source.attributes.size() > static_cast<std::size_t>(engine::VertexLayout::kMaxAttributes)) {
    result.error =
        "more than " + std::to_string(engine::VertexLayout::kMaxAttributes) + " attributes";
    log_->Write("Render: program not built: " + result.error);
    return result;
  }
  GLuint program = 0;
  if (program_cache_) {
    // The cache loads into an existing program object, so one is made first. On a miss it is
    // thrown away, and the 0 sends control on to LinkProgram.
    program = glCreateProgram();
    if (!program_cache_->Load(program, source)) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (!program)
    program = LinkProgram(source, result.error);
  if (!result.error.empty()) {
    log_->Write("Render: program not built: " + result.error);
    return result;
  }

  Program built{program, {}};
  // Locations are kept in the order of source.uniforms, so the `uniform` argument of the setters
  // is an index into that list. A name the program does not use keeps its slot with -1, and the
  // indices after it do not shift.
  for (const std::string& name : source.uniforms) {
    GLint location = glGetUniformLocation(program, name.c_str());
    // A misspelt name would otherwise just set nothing, frame after frame.
    if (location < 0)
      log_->Write("Render: uniform \"" + name + "\" is not used by the program");
    built.uniform_locations.push_back(location);
  }
  result.program = {programs_.Add(std::move(built))};
  // Adding may move the table's storage under the cached pointer.
  current_program_ = programs_.Find(current_program_id_);
  return result;
}

void GlDevice::DestroyProgram(engine::ProgramHandle handle) {
  Program* program = programs_.Find(handle.id);
  if (!program)
    return;
  // Done before Remove, which would leave current_program_ pointing at a removed entry. Later
  // draws are refused until UseProgram picks another.
  if (current_program_id_ == handle.id) {
    glUseProgram(0);
    current_program_ = nullptr;
    current_program_id_ = 0;
  }
  glDeleteProgram(program->name);
  programs_.Remove(handle.id);
}

void GlDevice::UseProgram(engine::ProgramHandle handle) {
  // The pointer is tested as well, so an empty handle with no program current still reaches
  // glUseProgram(0).
  if (handle.id == current_program_id_ && current_program_)
    return;
  const Program* program = programs_.Find(handle.id);
  // An empty handle is a valid way to unbind; only a non-empty id that is not found is misuse. In
  // both cases program 0 is set, and DrawIndexed refuses to draw.
  if (!program && handle)
    Misuse("use of an unknown program");
  current_program_ = program;
  current_program_id_ = program ? handle.id : 0;
  glUseProgram(program ? program->name : 0);
}

// Turns an index into the program's uniform list into a GL location. A result of -1 means no
// current program, a bad index or a name the program does not use, and the setters then do
// nothing.
int GlDevice::UniformLocation(int uniform) {
  if (!current_program_)
    return -1;
  if (uniform < 0 ||
      static_cast<std::size_t>(uniform) >= current_program_->uniform_locations.size()) {
    Misuse("uniform index out of range");
    return -1;
  }
  return current_program_->uniform_locations[static_cast<std::size_t>(uniform)];
}

// The setters write to the program in use, so UseProgram comes first. GL keeps uniform values with
// each program, so they survive a switch to another and back.
void GlDevice::SetUniform(int uniform, float value) {
  int location = UniformLocation(uniform);
  if (location >= 0)
    glUniform1f(location, value);
}

void GlDevice::SetUniform(int uniform, engine::Vec2 value) {
  int location = UniformLocation(uniform);
  if (location >= 0)
    glUniform2f(location, value.x, value.y);
}

void GlDevice::SetUniform(int uniform, engine::Vec3 value) {
  int location = UniformLocation(uniform);
  if (location >= 0)
    glUniform3f(location, value.x, value.y, value.z);
}

void GlDevice::SetUniform(int uniform, engine::Color value) {
  int location = UniformLocation(uniform);
  if (location >= 0)
    glUniform4f(location, value.r, value.g, value.b, value.a);
}

void GlDevice::SetUniform(int uniform, const engine::Matrix4& value) {
  int location = UniformLocation(uniform);
  // OpenGL ES 2 requires transpose to be false; the matrix is already column-major.
  if (location >= 0)
    glUniformMatrix4fv(location, 1, GL_FALSE, value.m.data());
}

// A sampler holds a unit number, not a texture name. The texture it reads is whatever BindTexture
// last put on that unit.
void GlDevice::SetSampler(int uniform, int unit) {
  int location = UniformLocation(uniform);
  if (unit < 0 || unit >= kTextureUnits) {
    Misuse("texture unit out of range");
    return;
  }
  if (location >= 0)
    glUniform1i(location, unit);
}

// --- Textures ----------------------------------------------------------------------------------

void GlDevice::BindForUpload(std::uint32_t name) {
  glBindTexture(GL_TEXTURE_2D, name);
}

void GlDevice::RestoreActiveUnit() {
  // BindForUpload replaces the active unit's texture without recording it. Without this step
  // BindTexture could find the recorded name unchanged, skip its bind and leave the uploaded
  // texture in use.
  glBindTexture(GL_TEXTURE_2D, unit_textures_[static_cast<std::size_t>(active_unit_)]);
}

engine::TextureHandle GlDevice::CreateTexture(const engine::TextureDesc& desc,
                                              std::span<const std::uint8_t> rgba) {
  // At four bytes a pixel, 64 x 32 needs 8192. A negative size gives a meaningless number here,
  // but the test below refuses it whatever that number is.
  std::size_t bytes = static_cast<std::size_t>(desc.width) * static_cast<std::size_t>(desc.height) *
                      static_cast<std::size_t>(BytesPerPixel(desc.format));
  // Empty pixel data is allowed: the storage is then allocated with undefined contents, which is
  // how CreateRenderTarget gets its colour texture.
  if (desc.width <= 0 || desc.height <= 0 || (!rgba.empty() && rgba.size() < bytes)) {
    Misuse("texture with a bad size or too few pixels");
    return {};
  }
  engine::TextureWrap wrap = desc.wrap;
  // A repeating texture that breaks the size rule is incomplete in ES 2 and samples as black. So
  // 256 x 128 may repeat on any device, while 300 x 128 is clamped where the extension is absent.
  if (wrap == engine::TextureWrap::kRepeat && !npot_repeat_ &&
      !(IsPowerOfTwo(desc.width) && IsPowerOfTwo(desc.height))) {
    wrap = engine::TextureWrap::kClamp;
    if (!warned_npot_) {
      warned_npot_ = true;
      log_->Write("Render: this device repeats only power-of-two textures; clamping instead");
    }
  }
  Texture texture{0, desc.width, desc.height, false, desc.format};
  glGenTextures(1, &texture.name);
  BindForUpload(texture.name);
  GLint filter = desc.filter == engine::TextureFilter::kLinear ? GL_LINEAR : GL_NEAREST;
  GLint gl_wrap = wrap == engine::TextureWrap::kRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // No mipmaps are uploaded, so the minifying filter must be one that needs none; GL's default
  // would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, gl_wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, gl_wrap);
  const GLenum format = GlFormat(desc.format);
  // ES 2 requires the internal format and the pixel format to be the same, hence one value for
  // both.
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), desc.width, desc.height, 0, format,
               GL_UNSIGNED_BYTE, rgba.empty() ? nullptr : rgba.data());
  RestoreActiveUnit();
  return {textures_.Add(texture)};
}

void GlDevice::UpdateTexture(engine::TextureHandle handle, int x, int y, int width, int height,
                             std::span<const std::uint8_t> rgba) {
  Texture* texture = textures_.Find(handle.id);
  // With an unknown texture the 4 has no effect, as the check below refuses the call.
  const int pixel_bytes = texture ? BytesPerPixel(texture->format) : 4;
  std::size_t bytes = static_cast<std::size_t>(width > 0 ? width : 0) *
                      static_cast<std::size_t>(height > 0 ? height : 0) *
                      static_cast<std::size_t>(pixel_bytes);
  // The rectangle must lie wholly inside: on a texture 64 wide, x = 60 with width 4 just fits and
  // width 5 is refused.
  if (!texture || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture->width ||
      y + height > texture->height || rgba.size() < bytes) {
    Misuse("texture update outside the texture or with too few pixels");
    return;
  }
  BindForUpload(texture->name);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GlFormat(texture->format),
                  GL_UNSIGNED_BYTE, rgba.data());
  RestoreActiveUnit();
}

void GlDevice::DestroyTexture(engine::TextureHandle handle) {
  Texture* texture = textures_.Find(handle.id);
  if (!texture)
    return;
  // The target's framebuffer still draws into this texture. DestroyRenderTarget clears the flag
  // before it calls here.
  if (texture->owned_by_target) {
    Misuse("a render target's texture goes with its target");
    return;
  }
  // One texture can be bound on several units, so the loop does not stop at the first. GL drops
  // those bindings on the delete, and the name may be given to a new texture.
  for (std::uint32_t& bound : unit_textures_) {
    if (bound == texture->name)
      bound = 0;
  }
  glDeleteTextures(1, &texture->name);
  textures_.Remove(handle.id);
}

void GlDevice::BindTexture(int unit, engine::TextureHandle handle) {
  if (unit < 0 || unit >= kTextureUnits) {
    Misuse("texture unit out of range");
    return;
  }
  const Texture* texture = textures_.Find(handle.id);
  if (!texture && handle)
    Misuse("bind of an unknown texture");
  // An unknown handle unbinds the unit, so the previous texture does not stay in use by accident.
  std::uint32_t name = texture ? texture->name : 0;
  // glBindTexture acts on the active unit, so the switch has to come first.
  if (active_unit_ != unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    active_unit_ = unit;
  }
  if (unit_textures_[static_cast<std::size_t>(unit)] != name) {
    glBindTexture(GL_TEXTURE_2D, name);
    unit_textures_[static_cast<std::size_t>(unit)] = name;
  }
}

// --- Render targets ----------------------------------------------------------------------------

engine::RenderTargetHandle GlDevice::CreateRenderTarget(int width, int height,
                                                        engine::TextureFilter filter,
                                                        bool with_depth) {
  // With clamped wrap a target may have any size, also where only power-of-two textures repeat.
  engine::TextureHandle texture =
      CreateTexture({width, height, filter, engine::TextureWrap::kClamp}, {});
  if (!texture)
    return {};
  // This pointer is used down to the end, so nothing may be added to textures_ in between.
  Texture* colour = textures_.Find(texture.id);
  colour->owned_by_target = true;

  Target target{0, 0, texture, width, height};
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->name, 0);
  if (with_depth) {
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    // 16 bits is the depth format that ES 2 itself guarantees for renderbuffers.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
  }
  // The status is read while the new framebuffer is bound. The recorded one is bound again right
  // after, so making a target part-way through a frame does not redirect the drawing.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log_->Write("Render: offscreen target " + std::to_string(width) + "x" + std::to_string(height) +
                " is not usable (status " + std::to_string(status) + ")");
    glDeleteFramebuffers(1, &target.framebuffer);
    if (target.depth)
      glDeleteRenderbuffers(1, &target.depth);
    // With the flag still set, DestroyTexture would refuse and the texture would stay allocated.
    colour->owned_by_target = false;
    DestroyTexture(texture);
    return {};
  }
  return {targets_.Add(target)};
}

engine::TextureHandle GlDevice::RenderTargetTexture(engine::RenderTargetHandle handle) const {
  const Target* target = targets_.Find(handle.id);
  return target ? target->texture : engine::TextureHandle{};
}

void GlDevice::DestroyRenderTarget(engine::RenderTargetHandle handle) {
  Target* target = targets_.Find(handle.id);
  if (!target)
    return;
  // Drawing falls back to framebuffer 0, and the record follows, since GL may give the deleted
  // name to a later target.
  if (framebuffer_ == target->framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    framebuffer_ = 0;
  }
  glDeleteFramebuffers(1, &target->framebuffer);
  if (target->depth)
    glDeleteRenderbuffers(1, &target->depth);
  if (Texture* colour = textures_.Find(target->texture.id))
    colour->owned_by_target = false;
  DestroyTexture(target->texture);
  // Comes last because `target` points into this table and is read up to the line before.
  targets_.Remove(handle.id);
}

void GlDevice::BindRenderTarget(engine::RenderTargetHandle handle) {
  const Target* target = targets_.Find(handle.id);
  if (!target && handle)
    Misuse("bind of an unknown render target");
  // An empty or unknown handle selects framebuffer 0, the default one. The viewport is not
  // changed, so the caller sets it to suit the new target.
  std::uint32_t framebuffer = target ? target->framebuffer : 0;
  if (framebuffer != framebuffer_) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    framebuffer_ = framebuffer;
  }
}

// --- Drawing -----------------------------------------------------------------------------------

void GlDevice::SetViewport(int x, int y, int width, int height) {
  glViewport(x, y, width, height);
}

void GlDevice::Clear(engine::Color color, bool clear_depth) {
  glClearColor(color.r, color.g, color.b, color.a);
  // GL clears depth only while depth writes are on. The constructor turns them on and nothing here
  // turns them off.
  glClear(GL_COLOR_BUFFER_BIT | (clear_depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void GlDevice::SetBlendMode(engine::BlendMode mode) {
  if (mode == blend_)
    return;
  blend_ = mode;
  switch (mode) {
    case engine::BlendMode::kOpaque:
      glDisable(GL_BLEND);
      break;
    case engine::BlendMode::kAlpha:
      // Target alpha becomes a + d * (1 - a): two layers at 0.5 over an empty target give 0.5 and
      // then 0.75.
      glEnable(GL_BLEND);
      // The target's own alpha accumulates coverage rather than being scaled down by it.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case engine::BlendMode::kAdditive:
      // The last two factors keep the target's alpha as it was: a glow adds light but no coverage.
      glEnable(GL_BLEND);
      // Weighted by the source alpha, so additive glows fade out with it.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

// GL also writes no depth while the test is disabled, so false stops depth writes along with the
// comparison.
void GlDevice::SetDepthTest(bool enabled) {
  if (enabled == depth_test_)
    return;
  depth_test_ = enabled;
  if (enabled)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
}

// Draws triangles from 16-bit indices. The index values themselves are not read here, so keeping
// them inside the vertex buffer is up to the caller.
void GlDevice::DrawIndexed(engine::VertexBufferHandle vertices, const engine::VertexLayout& layout,
                           engine::IndexBufferHandle indices, int first_index, int index_count) {
  const Buffer* vertex_buffer = vertex_buffers_.Find(vertices.id);
  const Buffer* index_buffer = index_buffers_.Find(indices.id);
  if (!current_program_ || !vertex_buffer || !index_buffer) {
    Misuse("draw without a program or with an unknown buffer");
    return;
  }
  // first_index 6 with index_count 6 needs 12 * 2 = 24 bytes, the end of the range and not just
  // its length.
  std::size_t end_bytes =
      static_cast<std::size_t>(first_index + index_count) * sizeof(std::uint16_t);
  if (first_index < 0 || index_count <= 0 || end_bytes > index_buffer->size_bytes ||
      layout.attribute_count < 0 || layout.attribute_count > engine::VertexLayout::kMaxAttributes) {
    Misuse("draw outside the index buffer or with a bad layout");
    return;
  }
  // The vertex buffer must be bound before the attribute loop, because glVertexAttribPointer takes
  // the buffer bound at that moment.
  BindArrayBuffer(vertex_buffer->name);
  BindElementBuffer(index_buffer->name);
  std::uint32_t wanted = 0;
  // Layouts count in floats and GL in bytes: a stride of 8 becomes 32.
  GLsizei stride = static_cast<GLsizei>(layout.stride_floats * sizeof(float));
  for (int i = 0; i < layout.attribute_count; ++i) {
    const engine::VertexAttribute& a = layout.attributes[static_cast<std::size_t>(i)];
    if (a.location < 0 || a.location >= engine::VertexLayout::kMaxAttributes || a.components < 1 ||
        a.components > 4) {
      Misuse("vertex attribute with a bad location or size");
      // Leaving here is consistent: some pointers may have been set, but no array has been
      // switched yet, so enabled_attributes_ still matches GL.
      return;
    }
    wanted |= 1u << a.location;
    // With a buffer bound, the last argument is a byte offset into it and not an address: an
    // offset of 3 floats is passed as 12.
    glVertexAttribPointer(static_cast<GLuint>(a.location), a.components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(
                              static_cast<std::uintptr_t>(a.offset_floats) * sizeof(float)));
  }
  // Only differences go to GL: with locations 0 and 1 on and 0 and 2 wanted, it enables 2 and
  // disables 1. An array left on from an earlier layout would still be read through its old
  // pointer.
  for (int location = 0; location < engine::VertexLayout::kMaxAttributes; ++location) {
    std::uint32_t bit = 1u << location;
    if ((wanted & bit) && !(enabled_attributes_ & bit))
      glEnableVertexAttribArray(static_cast<GLuint>(location));
    else if (!(wanted & bit) && (enabled_attributes_ & bit))
      glDisableVertexAttribArray(static_cast<GLuint>(location));
  }
  enabled_attributes_ = wanted;
  // The last argument is again a byte offset, here into the bound index buffer.
  glDrawElements(GL_TRIANGLES, index_count, GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first_index) *
                                               sizeof(std::uint16_t)));
  ++draw_calls_;
}

// Reads the framebuffer bound at the time, four bytes a pixel. In GL y counts from the bottom, so
// the lowest row comes first.
void GlDevice::ReadPixels(int x, int y, int width, int height, std::span<std::uint8_t> rgba) {
  std::size_t bytes = static_cast<std::size_t>(width > 0 ? width : 0) *
                      static_cast<std::size_t>(height > 0 ? height : 0) * 4;
  if (width <= 0 || height <= 0 || rgba.size() < bytes) {
    Misuse("pixel read with a bad size or too small a buffer");
    return;
  }
  // Rows follow each other without padding. Four-byte pixels always fill whole words, so the size
  // computed above is exact.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

// A flush starts the queued work without waiting for it. On other renderers this does nothing.
void GlDevice::Submit() {
  if (flush_on_submit_)
    glFlush();
}

// Blocks until GL has completed the commands issued so far, unlike the flush in Submit.
void GlDevice::Finish() {
  glFinish();
}

std::string GlDevice::renderer() const {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "unknown";
}

}  // namespace platform::gles
