// Small pictures for interface controls, drawn by code: the mute button's speaker with its
// sound waves ("SoundOn") and crossed out ("SoundOff"). White on transparent, so an image's
// colour tints them.
#pragma once

#include <vector>

#include "engine/render/texture_image.h"

namespace starbore::art {

inline constexpr const char* kSoundOnIcon = "SoundOn";
inline constexpr const char* kSoundOffIcon = "SoundOff";

std::vector<engine::TextureImage> InterfaceIcons();

}  // namespace starbore::art
