/*
 * Makes the meshes, textures, sprites and materials of the game in code and keeps shared libraries
 * of them for the whole process. Each library is planned as a list of steps under a key; the steps
 * are taken either all at once, when a library is asked for, or one by one ahead of time. The
 * Shared functions and MakeSharedArtAhead hold one lock while they find or advance a library.
 * AddArtAssets then turns a library into engine assets.
 */
#include "scenes/art/art_library.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scenes/art/art_pieces.h"
#include "scenes/art/backdrop_art.h"

namespace starbore::art {
namespace {

// Works on lists of pointer-like items and returns the address of the object an item points to, or
// null when no name matches. With duplicate names the first in the list wins.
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
  // Materials are held by value, so this points into the list itself and may dangle once more
  // materials are added.
  return found == materials.end() ? nullptr : &*found;
}

void AddMesh(ArtLibrary& art, const MeshBuilder& mesh, std::string name) {
  art.meshes.push_back(mesh.Build(std::move(name)));
}

void AddTexture(ArtLibrary& art, const Canvas& canvas, std::string name) {
  art.textures.push_back(
      std::make_shared<const engine::TextureImage>(canvas.ToImage(std::move(name))));
}

namespace {

// The run's art; its balls are the shop's library's own when `shared_balls`.
void AddTrackArt(ArtSteps& steps, const ArtDetail& detail, bool shared_balls) {
  AddTubeArt(steps, detail);
  // The detail is captured by value because the step runs after this function has returned.
  steps.Add([detail](ArtLibrary& art) {
    AddObstacleArt(art, detail);
    AddBarrierArt(art, detail);
    AddCheckpointArt(art, detail);
    AddCapsuleArt(art, detail);
    AddDiamondArt(art, detail);
  });
  if (shared_balls) {
    steps.Add([low = detail.low](ArtLibrary& art) {
      // This finishes the ball library first if some of its steps are still open, so the copies
      // below are complete.
      const ArtLibrary& balls = SharedBallArt(low);
      art.meshes.insert(art.meshes.end(), balls.meshes.begin(), balls.meshes.end());
      art.textures.insert(art.textures.end(), balls.textures.begin(), balls.textures.end());
      art.sprites.insert(art.sprites.end(), balls.sprites.begin(), balls.sprites.end());
      art.materials.insert(art.materials.end(), balls.materials.begin(), balls.materials.end());
    });
  } else {
    AddBallArt(steps, detail);
  }
  AddSpaceArt(steps, detail);
}

// A shared library and the steps of its making not taken yet. A library once begun lives to the
// end of the process, so the references handed out stay good.
struct Making {
  std::string key;
  ArtSteps steps;
  ArtLibrary art;
};

// Recursive: the run's library takes the shop's balls in one of its steps.
std::recursive_mutex making_lock;

// Held by unique_ptr so that a Making keeps its address when the vector grows. That can happen
// while a reference is in use: a step of the track library may add the ball library here.
std::vector<std::unique_ptr<Making>>& Makings() {
  static std::vector<std::unique_ptr<Making>> makings;
  return makings;
}

// The library under `key`, planned by plan(steps) when it is first asked for.
template <class Plan>
Making& Find(const std::string& key, Plan plan) {
  for (const auto& making : Makings()) {
    if (making->key == key)
      return *making;
  }
  auto making = std::make_unique<Making>();
  making->key = key;
  // Planning only lists the steps; the art is made when they are taken.
  plan(making->steps);
  Makings().push_back(std::move(making));
  return *Makings().back();
}

Making& Balls(bool low_detail) {
  return Find(low_detail ? "balls/low" : "balls/high",
              [&](ArtSteps& steps) { AddBallArt(steps, ArtDetail{low_detail}); });
}

Making& Backdrop(bool low_detail) {
  return Find(low_detail ? "backdrop/low" : "backdrop/high",
              [&](ArtSteps& steps) { AddBackdropArt(steps, low_detail); });
}

Making& Track(bool low_detail, const TrackShape& shape) {
  // Every measure that shapes the track is part of the key, so a different shape gets its own
  // library. Low detail with measures 2, 10 and 1 gives "track/low/2.000000/10.000000/1.000000";
  // differences beyond the sixth decimal are lost.
  const std::string key =
      std::string(low_detail ? "track/low/" : "track/high/") + std::to_string(shape.tube_radius) +
      "/" + std::to_string(shape.segment_length) + "/" + std::to_string(shape.clear_core_radius);
  return Find(key, [&](ArtSteps& steps) {
    AddTrackArt(steps, ArtDetail{low_detail, shape}, true);
  });
}

const ArtLibrary& Finished(Making& making) {
  // Only the steps still open are taken, so a library begun by MakeSharedArtAhead is completed
  // here and not made twice.
  making.steps.TakeAll(making.art);
  return making.art;
}

}  // namespace

// The caller owns this library. It makes its own balls and does not touch the shared list, so it
// needs no lock.
ArtLibrary MakeArt(bool low_detail, const TrackShape& shape) {
  ArtSteps steps;
  AddTrackArt(steps, ArtDetail{low_detail, shape}, false);
  ArtLibrary art;
  steps.TakeAll(art);
  return art;
}

const ArtLibrary& SharedArt(bool low_detail, const TrackShape& shape) {
  const std::lock_guard<std::recursive_mutex> hold(making_lock);
  return Finished(Track(low_detail, shape));
}

const ArtLibrary& SharedBallArt(bool low_detail) {
  const std::lock_guard<std::recursive_mutex> hold(making_lock);
  return Finished(Balls(low_detail));
}

const ArtLibrary& SharedBackdropArt(bool low_detail) {
  const std::lock_guard<std::recursive_mutex> hold(making_lock);
  return Finished(Backdrop(low_detail));
}

// Takes one step at a time and asks more() after each, so the caller can stop between steps. Steps
// already taken are kept, and the next call goes on from there. A false answer after the very last
// step still returns false; the following call then finds nothing left and returns true. The lock
// is held throughout, more() included, so more() must not wait for another thread that asks for
// shared art.
bool MakeSharedArtAhead(bool low_detail, const TrackShape& shape,
                        const std::function<bool()>& more) {
  const std::lock_guard<std::recursive_mutex> hold(making_lock);
  // Balls come before the track, so the track's ball step finds them finished and stays short.
  for (Making* making : {&Balls(low_detail), &Backdrop(low_detail), &Track(low_detail, shape)}) {
    while (making->steps.TakeStep(making->art)) {
      if (!more())
        return false;
    }
  }
  return true;
}

std::shared_ptr<engine::Material> MakeMaterial(const MaterialDesc& desc) {
  auto material = std::make_shared<engine::Material>(desc.name, desc.shader);
  material->texture = desc.texture;
  material->SetColor("color", desc.color);
  material->SetColor("emission", desc.emission);
  material->SetFloat("metallic", desc.metallic);
  material->SetFloat("smoothness", desc.smoothness);
  // The flicker texture is set only for materials that name one.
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
  // Materials are built anew on every call, so changing one does not alter the library or the
  // materials given to another set of assets.
  for (const MaterialDesc& desc : art.materials)
    assets.Add(MakeMaterial(desc));
}

}  // namespace starbore::art
