#include "scenes/art/art_library.h"

#include <memory>
#include <mutex>
#include <vector>

#include <algorithm>

#include "scenes/art/art_pieces.h"

namespace starbore::art {
namespace {

template <class List>
auto FindNamed(const List& list, std::string_view name) -> decltype(&*list.front()) {
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const auto& item) { return item->name() == name; });
  return found == list.end() ? nullptr : &**found;
}

}  // namespace

const engine::Mesh* ArtLibrary::FindMesh(std::string_view name) const {
  return FindNamed(meshes, name);
}

const engine::TextureImage* ArtLibrary::FindTexture(std::string_view name) const {
  return FindNamed(textures, name);
}

const MaterialDesc* ArtLibrary::FindMaterial(std::string_view name) const {
  const auto found = std::find_if(materials.begin(), materials.end(),
                                  [&](const MaterialDesc& m) { return m.name == name; });
  return found == materials.end() ? nullptr : &*found;
}

void AddMesh(ArtLibrary& art, const MeshBuilder& mesh, std::string name) {
  art.meshes.push_back(mesh.Build(std::move(name)));
}

void AddTexture(ArtLibrary& art, const Canvas& canvas, std::string name) {
  art.textures.push_back(
      std::make_shared<const engine::TextureImage>(canvas.ToImage(std::move(name))));
}

ArtLibrary MakeArt(bool low_detail, const TrackShape& shape) {
  const ArtDetail detail{low_detail, shape};
  ArtLibrary art;
  AddTubeArt(art, detail);
  AddObstacleArt(art, detail);
  AddBarrierArt(art, detail);
  AddCheckpointArt(art, detail);
  AddCapsuleArt(art, detail);
  AddDiamondArt(art, detail);
  AddBallArt(art, detail);
  AddSpaceArt(art, detail);
  return art;
}

const ArtLibrary& SharedArt(bool low_detail, const TrackShape& shape) {
  struct Made {
    bool low;
    TrackShape shape;
    std::unique_ptr<const ArtLibrary> art;
  };
  // A process sees one shape or two (tests); a library once made lives to the end, so the
  // references handed out stay good.
  static std::mutex lock;
  static std::vector<Made> made;
  const std::lock_guard<std::mutex> hold(lock);
  for (const Made& m : made) {
    if (m.low == low_detail && m.shape == shape)
      return *m.art;
  }
  made.push_back(
      {low_detail, shape, std::make_unique<const ArtLibrary>(MakeArt(low_detail, shape))});
  return *made.back().art;
}

const ArtLibrary& SharedBallArt(bool low_detail) {
  const auto make = [](bool low) {
    ArtLibrary art;
    AddBallArt(art, ArtDetail{low});
    return art;
  };
  if (low_detail) {
    static const ArtLibrary kLow = make(true);
    return kLow;
  }
  static const ArtLibrary kHigh = make(false);
  return kHigh;
}

std::shared_ptr<engine::Material> MakeMaterial(const MaterialDesc& desc) {
  auto material = std::make_shared<engine::Material>(desc.name, desc.shader);
  material->texture = desc.texture;
  material->SetColor("color", desc.color);
  material->SetColor("emission", desc.emission);
  material->SetFloat("metallic", desc.metallic);
  material->SetFloat("smoothness", desc.smoothness);
  if (!desc.flicker_texture.empty())
    material->SetTexture("_FlickerTex", desc.flicker_texture);
  return material;
}

void AddArtAssets(engine::Assets& assets, const ArtLibrary& art) {
  for (const auto& mesh : art.meshes)
    assets.Add(mesh);
  for (const auto& texture : art.textures)
    assets.Add(texture);
  for (const auto& sprite : art.sprites)
    assets.Add(sprite);
  for (const MaterialDesc& desc : art.materials)
    assets.Add(MakeMaterial(desc));
}

}  // namespace starbore::art
