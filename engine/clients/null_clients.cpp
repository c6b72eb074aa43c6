/*
 * Supplies the advert objects NullAdClient hands out: each Create call ignores its arguments and
 * returns a new object that does nothing. The game gets an object rather than null, so it can call
 * it without a check.
 */
#include "engine/clients/null_clients.h"

namespace engine {
namespace {

// IsLoaded stays false even after Load, so code that waits for it never reaches Show.
class NullInterstitialAd final : public InterstitialAd {
 public:
  void Load() override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NullRewardedAd final : public RewardedAd {
 public:
  void Load() override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NullBannerAd final : public BannerAd {
 public:
  void Load() override {}
  void Show() override {}
  void Hide() override {}
};

}  // namespace

// The handlers arrive by value and are destroyed with the call, along with whatever they captured.
std::unique_ptr<InterstitialAd> NullAdClient::CreateInterstitial(const std::string&,
                                                                 InterstitialEvents) {
  return std::make_unique<NullInterstitialAd>();
}

std::unique_ptr<RewardedAd> NullAdClient::CreateRewarded(const std::string&, RewardedEvents) {
  return std::make_unique<NullRewardedAd>();
}

std::unique_ptr<BannerAd> NullAdClient::CreateBanner(const std::string&, BannerSize, BannerPosition,
                                                     BannerEvents) {
  return std::make_unique<NullBannerAd>();
}

}  // namespace engine
