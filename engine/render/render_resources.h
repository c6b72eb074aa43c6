// Device copies of the assets the renderer draws: each mesh uploaded once and kept while its
// asset lives, textures by asset name, and a white texture for untextured surfaces.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/assets.h"
#include "engine/render/mesh.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_image.h"

namespace engine {

struct GpuMesh {
  VertexBufferHandle vertices;
  IndexBufferHandle indices;
  int index_count = 0;
  // A sphere about the vertices, in the mesh's own space.
  Vec3 centre;
  float radius = 0;
};

class RenderResources {
 public:
  explicit RenderResources(RenderDevice& device);
  ~RenderResources();
  RenderResources(const RenderResources&) = delete;
  RenderResources& operator=(const RenderResources&) = delete;

  // The vertex layout of MeshVertex: position, normal, uv, colour.
  static const VertexLayout& MeshLayout();

  // Null for an empty mesh. A mesh whose asset has gone is uploaded afresh if its address is
  // reused by another.
  const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
  // The texture asset of that name, uploaded on first use; white when there is none.
  TextureHandle Texture(std::string_view name, const Assets& assets);
  TextureHandle white() const { return white_; }
  int mesh_count() const { return static_cast<int>(meshes_.size()); }

 private:
  struct MeshEntry {
    std::weak_ptr<const Mesh> source;
    GpuMesh gpu;
  };
  struct TextureEntry {
    std::weak_ptr<const TextureImage> source;
    TextureHandle texture;
  };
  void Release(GpuMesh& mesh);

  RenderDevice* device_;
  TextureHandle white_;
  std::unordered_map<const Mesh*, MeshEntry> meshes_;
  std::map<std::string, TextureEntry, std::less<>> textures_;
};

}  // namespace engine
