// The game's icon, for the page's manifest and a phone's home screen: the tube seen down its
// length, fading into space, with the first ball rolling on its floor. Square, opaque and drawn
// to fill the whole square, so a platform's mask (a circle, a rounded square) crops only space.
#pragma once

#include "engine/render/texture_image.h"

namespace starbore::art {

engine::TextureImage MakeIcon(int size);

}  // namespace starbore::art
