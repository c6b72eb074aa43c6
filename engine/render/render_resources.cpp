/*
 * Turns mesh and image assets into device buffers and textures, and hands back the same ones while
 * the asset lives. Upload and Texture work alike: look up an entry, ask its weak pointer whether
 * the source is still there, and otherwise make the device objects anew in that entry. The cache
 * never keeps an asset alive, and entries of dead assets stay until they are refilled or the
 * destructor runs. The device must outlive this object, because the destructor releases everything
 * through it.
 */
#include "engine/render/render_resources.h"

#include <algorithm>
#include <cstdint>

namespace engine {

// Upload passes the vertex array on as plain floats, so a new or padded field would shift every
// vertex after the first. The layout below and the factors of 12 must change together with it.
static_assert(sizeof(MeshVertex) == 12 * sizeof(float), "MeshVertex is read as 12 floats");

RenderResources::RenderResources(RenderDevice& device) : device_(&device) {
  const std::uint8_t white[] = {255, 255, 255, 255};
  white_ = device.CreateTexture({1, 1, TextureFilter::kNearest, TextureWrap::kClamp}, white);
}

RenderResources::~RenderResources() {
  for (auto& [mesh, entry] : meshes_)
    Release(entry.gpu);
  for (auto& [name, entry] : textures_)
    device_->DestroyTexture(entry.texture);
  device_->DestroyTexture(white_);
}

const VertexLayout& RenderResources::MeshLayout() {
  // Stride 12 and four attributes, each as location, components, offset: 3 + 3 + 2 + 4 floats
  // start at 0, 3, 6 and 8 and fill the stride exactly.
  static const VertexLayout layout{12, 4, {{{0, 3, 0}, {1, 3, 3}, {2, 2, 6}, {3, 4, 8}}}};
  return layout;
}

void RenderResources::Release(GpuMesh& mesh) {
  device_->DestroyVertexBuffer(mesh.vertices);
  device_->DestroyIndexBuffer(mesh.indices);
  mesh = {};
}

const GpuMesh* RenderResources::Upload(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->indices.empty() || mesh->vertices.empty())
    return nullptr;
  auto found = meshes_.find(mesh.get());
  if (found != meshes_.end()) {
    // An expired source locks to null, which cannot equal the non-null `mesh`, so a new mesh at an
    // old address falls through to Release.
    if (found->second.source.lock() == mesh)
      return &found->second.gpu;
    Release(found->second.gpu);
  } else {
    found = meshes_.emplace(mesh.get(), MeshEntry{}).first;
  }
  MeshEntry& entry = found->second;
  entry.source = mesh;
  const auto* floats = reinterpret_cast<const float*>(mesh->vertices.data());
  entry.gpu.vertices = device_->CreateVertexBuffer(
      std::span<const float>(floats, mesh->vertices.size() * 12), BufferUsage::kStatic);
  entry.gpu.indices = device_->CreateIndexBuffer(mesh->indices, BufferUsage::kStatic);
  entry.gpu.index_count = static_cast<int>(mesh->indices.size());
  // About the middle of the box: close enough to the smallest sphere for the meshes drawn here.
  Vec3 low = mesh->vertices.front().position, high = low;
  for (const MeshVertex& v : mesh->vertices) {
    low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
           std::min(low.z, v.position.z)};
    high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
            std::max(high.z, v.position.z)};
  }
  // For corners (-1, -1, -1) and (1, 1, 1) the centre is the origin and the radius about 1.73.
  // Culling relies on no vertex lying outside this sphere.
  entry.gpu.centre = (low + high) * 0.5f;
  entry.gpu.radius = 0;
  for (const MeshVertex& v : mesh->vertices)
    entry.gpu.radius = std::max(entry.gpu.radius, (v.position - entry.gpu.centre).Length());
  return &entry.gpu;
}

TextureHandle RenderResources::Texture(std::string_view name, const Assets& assets) {
  if (name.empty())
    return white_;
  auto found = textures_.find(name);
  std::shared_ptr<const TextureImage> image;
  if (found != textures_.end()) {
    image = found->second.source.lock();
    // While the old image lives, its texture is returned without asking `assets`, so another image
    // under the same name is taken up only after the old one is gone.
    if (image && found->second.texture)
      return found->second.texture;
  }
  image = assets.Find<const TextureImage>(name);
  // Widening the width first keeps the product out of int arithmetic. A failed lookup is not
  // remembered, so an asset that arrives later is found by a later call.
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4)
    return white_;
  if (found == textures_.end())
    found = textures_.emplace(std::string(name), TextureEntry{}).first;
  TextureEntry& entry = found->second;
  device_->DestroyTexture(entry.texture);
  // 256 & 255 is 0, so 256 may repeat; 300 & 299 is 296, so a 300-pixel side makes the texture
  // clamp on both axes.
  const auto power_of_two = [](int n) { return (n & (n - 1)) == 0; };
  const bool repeat = power_of_two(image->width) && power_of_two(image->height);
  entry.texture = device_->CreateTexture({image->width, image->height, TextureFilter::kLinear,
                                          repeat ? TextureWrap::kRepeat : TextureWrap::kClamp},
                                         image->rgba);
  entry.source = image;
  return entry.texture;
}

}  // namespace engine
