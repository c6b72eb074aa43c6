// The ad network as the game uses it: interstitial and rewarded adverts shown full screen, and a
// banner view. The game creates one advert object per request and owns it; destroying the object
// releases the advert at the network.
//
// Events: every event handler given at creation runs on the main thread, in the posted-callback
// step of a later frame (the client hands it to World::Post), never inside the call that caused
// it. Once an advert object is destroyed none of its events runs, not even one already posted.
// An empty handler is skipped.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct InterstitialEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opened;
  std::function<void()> closed;
  // The player left the app through the advert.
  std::function<void()> left_application;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  // Starts loading with a default request (no targeting); the outcome comes as the loaded or
  // failed-to-load event.
  virtual void Load() = 0;
  // True only when the advert can be shown now.
  virtual bool IsLoaded() const = 0;
  // Puts a loaded advert on screen: the opened event follows, then closed when it is dismissed.
  virtual void Show() = 0;
};

struct RewardedEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opened;
  std::function<void(const std::string& message)> failed_to_show;
  std::function<void(const std::string& reward_type, double amount)> earned_reward;
  std::function<void()> closed;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  // Opened follows, or failed-to-show; earned-reward comes before closed when the player earned it.
  virtual void Show() = 0;
};

// kStandard is the fixed 320 by 50 point strip; kFullWidth spans the screen width with a height
// the client picks for the device.
enum class BannerSize { kStandard, kFullWidth };
enum class BannerPosition { kTop, kBottom };

struct BannerEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
};

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  // Loads with a default request; a loaded banner is on screen until hidden.
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class AdClient {
 public:
  virtual ~AdClient() = default;
  // Prepares the network; `done` runs once it is ready for requests.
  virtual void Initialize(std::function<void()> done) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit_id,
                                                             InterstitialEvents events) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unit_id,
                                                     RewardedEvents events) = 0;
  virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& unit_id, BannerSize size,
                                                 BannerPosition position, BannerEvents events) = 0;
};

}  // namespace engine
