// The makers of each piece of the art library, one source file each; MakeArt calls them all.
#pragma once

#include "scenes/art/art_library.h"
#include "scenes/art/art_steps.h"
#include "scenes/art/canvas.h"
#include "scenes/art/mesh_builder.h"

namespace starbore::art {

struct ArtDetail {
  bool low = false;
  TrackShape shape;

  int Pick(int high, int low_value) const { return low ? low_value : high; }
};

// Helpers to add to the library.
void AddMesh(ArtLibrary& art, const MeshBuilder& mesh, std::string name);
void AddTexture(ArtLibrary& art, const Canvas& canvas, std::string name);

// The larger pieces add steps, the rest add themselves at once.
void AddTubeArt(ArtSteps& steps, const ArtDetail& detail);
void AddObstacleArt(ArtLibrary& art, const ArtDetail& detail);  // the block and the bar
void AddBarrierArt(ArtLibrary& art, const ArtDetail& detail);
void AddCheckpointArt(ArtLibrary& art, const ArtDetail& detail);
void AddCapsuleArt(ArtLibrary& art, const ArtDetail& detail);
void AddDiamondArt(ArtLibrary& art, const ArtDetail& detail);
void AddBallArt(ArtSteps& steps, const ArtDetail& detail);
void AddSpaceArt(ArtSteps& steps, const ArtDetail& detail);  // the sky and the star field

}  // namespace starbore::art
