// The renderer's GLSL ES 1.00 programs, with the attribute and uniform names in the order the
// draw code addresses them.
#pragma once

#include "engine/render/render_device.h"

namespace engine::shaders {

// Lit, unlit, transparent and additive meshes: lighting and fog per vertex, so the fragment work
// is one texture read and one mix (the screen is full of tube wall).
enum LitUniform {
  kLitViewProjection,
  kLitModel,
  kLitNormalScale,
  kLitCamera,
  kLitLightDirection,
  kLitLightColor,
  kLitAmbient,
  kLitRimColor,
  kLitColor,
  kLitEmission,
  kLitSpecular,
  kLitLighting,  // 1 lit, 0 unlit
  kLitFog,       // start and end distance
  kLitFogColor,
  kLitUvOffset,
  kLitTexture,
};
ProgramSource Lit();

// The backdrop: meshes drawn about the camera at the far plane, untouched by light and fog, their
// texture shifted by the material's "_MainTex" offset (a sky that slowly turns).
enum SkyUniform { kSkyViewProjection, kSkyModel, kSkyColor, kSkyDepth, kSkyTexture, kSkyUvOffset };
ProgramSource Sky();

// Sprites: textured, tinted quads already placed in the world.
enum SpriteUniform { kSpriteViewProjection, kSpriteTexture };
ProgramSource Sprite();

// Interface quads and glyphs, in pixels of the target.
enum UiUniform { kUiScreen, kUiTexture };
ProgramSource Ui();

// Plain interface fills (panels, buttons, handles): the vertex colour alone. Reading no texture
// is what a software rasterizer spends least on, and such a fill need not blend when opaque.
enum UiSolidUniform { kUiSolidScreen };
ProgramSource UiSolid();

}  // namespace engine::shaders
