// The game's own adverts drawn as interface trees: the full-screen card that interstitial and
// rewarded adverts show, and the banner strip. Each is a root canvas kept across scene switches,
// as an advert network's views float above the app whatever it does underneath.
#pragma once

#include <functional>
#include <string>

#include "engine/clients/ad_client.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace platform::local {

// Above every canvas of the game, its fade overlay (1000) among them; the card above the banner.
inline constexpr int kAdvertCardSortOrder = 2000;
inline constexpr int kAdvertBannerSortOrder = 1500;
// Canvas units a point: the 1080-unit reference canvas is 360 points wide, as a common phone is.
inline constexpr float kCanvasUnitsPerPoint = 3;

struct AdvertCardLook {
  float wait_seconds = 0;      // real seconds before the close control shows
  std::string countdown_lead;  // before the seconds left: "Close in "
  std::string note;            // the line under the pitch
};

// Builds a card filling the screen that takes every press; the close control shows once the wait
// is over, and pressing it runs `on_close` (which removes nothing: the caller does).
engine::Object& ShowAdvertCard(engine::World& world, const AdvertCardLook& look,
                               std::function<void()> on_close);
// Builds a strip along the top or bottom edge: kStandard is 320 x 50 points, kFullWidth spans the
// width at the same height.
engine::Object& ShowAdvertBanner(engine::World& world, engine::BannerSize size,
                                 engine::BannerPosition position);

}  // namespace platform::local
