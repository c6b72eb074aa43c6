#include "platform/local/local_ad_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine_classes.h"
#include "engine/render/ui_pass.h"
#include "engine/text/font_face.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"
#include "tests/engine/test_world.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60.0;

// Loads answered at the next frame and interstitials filled: the card's own life under test.
platform::local::LocalAdClient::Settings Instant() {
  platform::local::LocalAdClient::Settings settings;
  settings.load_seconds = 0;
  settings.fill_interstitials = true;
  return settings;
}

int FramesFor(double seconds) {
  return static_cast<int>(seconds / kFrame + 0.5);
}

enum class Kind { kInterstitial, kRewarded };

struct FullScreenCase {
  const char* name;
  Kind kind;
  float wait_seconds;
  // What a press on the close control posts.
  std::vector<std::string> closing;

  friend void PrintTo(const FullScreenCase& c, std::ostream* out) { *out << c.name; }
};

const FullScreenCase kFullScreenCases[] = {
    {"Interstitial",
     Kind::kInterstitial,
     platform::local::LocalAdClient::kInterstitialWaitSeconds,
     {"closed"}},
    {"Rewarded",
     Kind::kRewarded,
     platform::local::LocalAdClient::kRewardedWaitSeconds,
     {"earned_reward reward 1", "closed"}},
};

// One advert object of either full-screen kind whose events are written down by name, with a
// game canvas under it at the fade overlay's order whose full-screen button counts its presses.
class LocalAdClientTest : public ::testing::Test {
 protected:
  LocalAdClientTest() {
    RegisterEngineClasses();
    Object& canvas = world_->CreateObject("GameCanvas");
    canvas.AddComponent<RectTransform>().layout = FullScreen();
    canvas.AddComponent<Canvas>().sort_order = 1000;
    canvas.AddComponent<CanvasScaler>().match = 0.5f;
    Object& below = world_->CreateObject("GameButton", &canvas);
    below.AddComponent<RectTransform>().layout = FullScreen();
    below.AddComponent<Image>();
    below.AddComponent<Button>().on_click.AddListener([this](const Value&) { ++game_presses_; });
  }

  static AnchoredRect FullScreen() {
    AnchoredRect r;
    r.anchor_min = {0, 0};
    r.anchor_max = {1, 1};
    return r;
  }

  void Create(Kind kind) {
    kind_ = kind;
    if (kind == Kind::kInterstitial) {
      InterstitialEvents e;
      e.loaded = Note("loaded");
      e.failed_to_load = [this](const std::string& m) { events_.push_back("failed_to_load " + m); };
      e.opened = Note("opened");
      e.closed = Note("closed");
      e.left_application = Note("left_application");
      interstitial_ = ads_.CreateInterstitial("unit", std::move(e));
    } else {
      RewardedEvents e;
      e.loaded = Note("loaded");
      e.failed_to_load = [this](const std::string& m) { events_.push_back("failed_to_load " + m); };
      e.opened = Note("opened");
      e.failed_to_show = [this](const std::string& m) { events_.push_back("failed_to_show " + m); };
      e.earned_reward = [this](const std::string& type, double amount) {
        events_.push_back("earned_reward " + type + " " + std::to_string(static_cast<int>(amount)));
      };
      e.closed = Note("closed");
      rewarded_ = ads_.CreateRewarded("unit", std::move(e));
    }
  }
  std::function<void()> Note(std::string name) {
    return [this, name] { events_.push_back(name); };
  }
  void Load() { kind_ == Kind::kInterstitial ? interstitial_->Load() : rewarded_->Load(); }
  void Show() { kind_ == Kind::kInterstitial ? interstitial_->Show() : rewarded_->Show(); }
  bool IsLoaded() const {
    return kind_ == Kind::kInterstitial ? interstitial_->IsLoaded() : rewarded_->IsLoaded();
  }
  void DestroyAdvert() {
    interstitial_.reset();
    rewarded_.reset();
  }
  void LoadAndShow() {
    Load();
    world_.Frames(1);
    Show();
    world_.Frames(1);
  }

  // Steps whole frames until `seconds` of real time have passed since `from`.
  void RunUntil(double from, double seconds) {
    while (world_->time().unscaled_time() < from + seconds)
      world_.Frames(1);
  }

  Object* Card() { return world_.world().FindByPath("AdvertCard"); }
  Object* Close() { return Card() ? Card()->FindDescendant("Card/Close") : nullptr; }
  void Click(Vec2 screen) {
    world_->input().PointerDown(screen);
    world_.Frames(1);
    world_->input().PointerUp(screen);
    world_.Frames(1);
  }
  Vec2 CentreOf(const Object& element) const {
    const Rect r = element.GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  testing::TestWorld world_;
  platform::local::LocalAdClient ads_{world_.world(), Instant()};
  Kind kind_ = Kind::kInterstitial;
  std::unique_ptr<InterstitialAd> interstitial_;
  std::unique_ptr<RewardedAd> rewarded_;
  std::vector<std::string> events_;
  int game_presses_ = 0;
};

class FullScreenAdvertTest : public LocalAdClientTest,
                             public ::testing::WithParamInterface<FullScreenCase> {};

// The whole life of one advert, with the game's clock stopped as it is while an advert is up.
TEST_P(FullScreenAdvertTest, LoadsShowsWaitsInRealTimeAndClosesOnlyThroughItsControl) {
  const FullScreenCase& c = GetParam();
  Create(c.kind);
  world_->time().SetTimeScale(0);

  Load();
  EXPECT_THAT(events_, IsEmpty()) << "never inside the call";
  EXPECT_FALSE(IsLoaded());
  world_.Frames(1);
  EXPECT_THAT(events_, ElementsAre("loaded"));
  EXPECT_TRUE(IsLoaded());

  const double shown_at = world_->time().unscaled_time();
  Show();
  EXPECT_FALSE(IsLoaded()) << "one show a load";
  EXPECT_THAT(events_, ElementsAre("loaded"));
  world_.Frames(1);
  EXPECT_THAT(events_, ElementsAre("loaded", "opened"));
  ASSERT_NE(Card(), nullptr);
  EXPECT_GT(Card()->GetComponent<Canvas>()->sort_order, 1000);
  ASSERT_NE(Close(), nullptr);
  EXPECT_FALSE(Close()->active_self());

  // Before the wait is over nothing closes the card, and nothing under it is pressed: Enter with
  // the pointer away, Enter with a mouse resting on the card's margin, a click where the close
  // control will be, and a press on the control itself.
  const Vec2 close_at = CentreOf(*Close());
  EXPECT_TRUE(world_->ui_events().PressFocused());
  world_->input().SetHoverCapable(true);
  world_->input().PointerMove({10, 10});
  world_.Frames(1);
  world_->ui_events().PressFocused();
  Click(close_at);
  Close()->GetComponent<Button>()->Press();
  world_->input().PointerMove({10, 10});
  RunUntil(shown_at, c.wait_seconds - 0.25);
  EXPECT_FALSE(Close()->active_self());
  EXPECT_EQ(Card()->FindDescendant("Card/Countdown")->GetComponent<Label>()->text.back(), '1');
  EXPECT_THAT(events_, ElementsAre("loaded", "opened"));
  EXPECT_EQ(game_presses_, 0);

  RunUntil(shown_at, c.wait_seconds + 0.25);
  EXPECT_TRUE(Close()->active_self());
  EXPECT_FALSE(Card()->FindDescendant("Card/Countdown")->active_self());
  // The mouse still rests on the margin: Enter now works the close control.
  EXPECT_EQ(world_->ui_events().FocusedControl(), Close());
  world_->ui_events().PressFocused();
  EXPECT_THAT(events_, ElementsAre("loaded", "opened")) << "never inside the press";
  world_.Frames(1);
  std::vector<std::string> expected{"loaded", "opened"};
  expected.insert(expected.end(), c.closing.begin(), c.closing.end());
  EXPECT_THAT(events_, ElementsAreArray(expected));
  EXPECT_EQ(Card(), nullptr);
  EXPECT_EQ(game_presses_, 0);

  // Shown once: a second show without a load puts nothing up.
  Show();
  world_.Frames(1);
  EXPECT_EQ(Card(), nullptr);
  if (c.kind == Kind::kRewarded) {
    expected.push_back("failed_to_show the advert is not loaded");
    EXPECT_TRUE(world_.log().empty());
  } else {
    EXPECT_EQ(world_.log().size(), 1u) << "no event says so, the log does";
  }
  EXPECT_THAT(events_, ElementsAreArray(expected));

  // With the card gone, Enter reaches the game again.
  world_->ui_events().PressFocused();
  EXPECT_EQ(game_presses_, 1);
}

// An advert object destroyed with its card up, at any point of the card's life: the card goes
// at the end of that frame and no event runs afterwards, not even the ones already posted.
TEST_P(FullScreenAdvertTest, DestroyingTheAdvertTakesItsCardDownAndSilencesIt) {
  const FullScreenCase& c = GetParam();
  enum class When { kBeforeOpened, kDuringTheWait, kAfterTheClosePress };
  for (When when : {When::kBeforeOpened, When::kDuringTheWait, When::kAfterTheClosePress}) {
    SCOPED_TRACE(static_cast<int>(when));
    events_.clear();
    Create(c.kind);
    Load();
    world_.Frames(1);
    Show();
    if (when != When::kBeforeOpened)
      world_.Frames(1);
    if (when == When::kAfterTheClosePress) {
      world_.Frames(FramesFor(c.wait_seconds + 0.5));
      Close()->GetComponent<Button>()->Press();
    }
    const std::vector<std::string> before = events_;
    DestroyAdvert();
    world_.Frames(1);
    EXPECT_EQ(Card(), nullptr);
    world_.Frames(FramesFor(c.wait_seconds + 1));
    EXPECT_EQ(events_, before);
  }
  EXPECT_TRUE(world_.log().empty());
}

// The game asks for a new advert from an event handler, which destroys the one whose event is
// running: closed, posted together with the reward, must not follow it.
TEST_F(LocalAdClientTest, AHandlerThatDestroysItsAdvertStopsTheEventsPostedAfterIt) {
  int ran = 0;
  RewardedEvents e;
  e.earned_reward = [&](const std::string&, double) {
    ++ran;
    rewarded_ = ads_.CreateRewarded("unit", {});
  };
  e.closed = [&] { ++ran; };
  rewarded_ = ads_.CreateRewarded("unit", std::move(e));
  rewarded_->Load();
  world_.Frames(1);
  rewarded_->Show();
  world_.Frames(FramesFor(platform::local::LocalAdClient::kRewardedWaitSeconds + 0.5));
  Close()->GetComponent<Button>()->Press();
  world_.Frames(3);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Card(), nullptr);
}

// The game's adverts belong to its kept objects, so they go while the world itself is torn down,
// with their card up, before or after the card's own canvas.
TEST(LocalAdClientTeardown, AdvertsReleasedWithTheWorldTakeTheirCardsQuietly) {
  for (bool holder_first : {true, false}) {
    SCOPED_TRACE(holder_first);
    auto world = std::make_unique<testing::TestWorld>();
    platform::local::LocalAdClient ads((*world).world(), Instant());
    int events = 0;
    RewardedEvents e;
    e.closed = [&] { ++events; };
    auto advert = std::shared_ptr<RewardedAd>(ads.CreateRewarded("unit", std::move(e)));
    advert->Load();
    world->Frames(1);
    const auto hold = [&] {
      Object& holder = (*world)->CreateObject("Holder");
      (*world)->KeepAcrossScenes(holder);
      holder.AddComponent<Button>().on_click.AddListener([advert](const Value&) {});
    };
    if (holder_first)
      hold();
    advert->Show();
    if (!holder_first)
      hold();
    advert.reset();
    world->Frames(1);
    world.reset();
    EXPECT_EQ(events, 0);
  }
}

// The game may switch scenes in the very frame it shows an advert.
TEST_P(FullScreenAdvertTest, TheCardOutlivesASceneSwitch) {
  const FullScreenCase& c = GetParam();
  world_->RegisterScene("Menu", [](World&) {});
  world_->RegisterScene("Game", [](World& w) { w.CreateObject("Track"); });
  world_->OpenScene("Menu");
  Create(c.kind);
  Load();
  world_.Frames(1);
  Show();
  world_->LoadScene("Game");
  world_.Frames(1);
  ASSERT_EQ(world_->active_scene_name(), "Game");
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->scene(), nullptr) << "kept across scenes";
  world_.Frames(FramesFor(c.wait_seconds + 0.5));
  world_->ui_events().PressFocused();
  world_.Frames(1);
  EXPECT_EQ(Card(), nullptr);
  EXPECT_EQ(events_.back(), "closed");
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullScreenAdvertTest, ::testing::ValuesIn(kFullScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Format { kInterstitial, kRewarded, kBanner };

struct LoadCase {
  const char* name;
  Format format;
  platform::local::LocalAdClient::Settings settings;
  const char* answer;  // the event after the load time
};

void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}

class AdvertLoadTest : public ::testing::TestWithParam<LoadCase> {};

// Nothing answers before the load time, in real time whatever the game's clock does; then the
// advert loads or fails as the settings say, and is shown or not accordingly.
TEST_P(AdvertLoadTest, TheAnswerComesAfterTheLoadTimeAsTheSettingsSay) {
  const LoadCase& c = GetParam();
  testing::TestWorld world;
  world->time().SetTimeScale(0);
  platform::local::LocalAdClient ads(world.world(), c.settings);
  std::vector<std::string> events;
  const auto loaded = [&] { events.push_back("loaded"); };
  const auto failed = [&](const std::string& m) { events.push_back("failed_to_load " + m); };
  std::unique_ptr<InterstitialAd> interstitial;
  std::unique_ptr<RewardedAd> rewarded;
  std::unique_ptr<BannerAd> banner;
  if (c.format == Format::kInterstitial) {
    interstitial = ads.CreateInterstitial("unit", {loaded, failed});
    interstitial->Load();
  } else if (c.format == Format::kRewarded) {
    rewarded = ads.CreateRewarded("unit", {loaded, failed});
    rewarded->Load();
  } else {
    banner =
        ads.CreateBanner("unit", BannerSize::kFullWidth, BannerPosition::kBottom, {loaded, failed});
    banner->Load();
  }
  world.Frames(FramesFor(c.settings.load_seconds) - 1);
  EXPECT_THAT(events, IsEmpty());
  world.Frames(3);  // the due frame, maybe one more for sums of frame times, and the post
  EXPECT_THAT(events, ElementsAre(c.answer));
  const bool expect_loaded = std::string(c.answer) == "loaded";
  const bool is_loaded = interstitial ? interstitial->IsLoaded()
                         : rewarded   ? rewarded->IsLoaded()
                                      : world->FindByPath("AdvertBanner") != nullptr;
  EXPECT_EQ(is_loaded, expect_loaded);
  world.Frames(FramesFor(3));
  EXPECT_EQ(events.size(), 1u) << "one answer a load";
  EXPECT_EQ(world.log().size(), c.settings.verbose ? 1u : 0u);
}

platform::local::LocalAdClient::Settings Desktop() {
  return {};
}
platform::local::LocalAdClient::Settings Filling() {
  platform::local::LocalAdClient::Settings s;
  s.fill_interstitials = true;
  s.load_seconds = 2.5;
  return s;
}
platform::local::LocalAdClient::Settings Failing() {
  platform::local::LocalAdClient::Settings s;
  s.fail = true;
  s.fill_interstitials = true;
  s.verbose = true;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, AdvertLoadTest,
    ::testing::Values(
        LoadCase{"DesktopInterstitialHasNoFill", Format::kInterstitial, Desktop(),
                 "failed_to_load no fill: house interstitials are off in the ad settings"},
        LoadCase{"DesktopRewardedLoads", Format::kRewarded, Desktop(), "loaded"},
        LoadCase{"DesktopBannerLoads", Format::kBanner, Desktop(), "loaded"},
        LoadCase{"FilledInterstitialLoads", Format::kInterstitial, Filling(), "loaded"},
        LoadCase{"FailingInterstitial", Format::kInterstitial, Failing(),
                 "failed_to_load no fill: the ad settings make every load fail"},
        LoadCase{"FailingRewarded", Format::kRewarded, Failing(),
                 "failed_to_load no fill: the ad settings make every load fail"},
        LoadCase{"FailingBanner", Format::kBanner, Failing(),
                 "failed_to_load no fill: the ad settings make every load fail"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalAdClientTest, InitializeIsDoneInTheNextFrame) {
  int done = 0;
  ads_.Initialize([&] { ++done; });
  EXPECT_EQ(done, 0);
  world_.Frames(1);
  EXPECT_EQ(done, 1);
}

struct BannerCase {
  const char* name;
  BannerSize size;
  BannerPosition position;
  Rect strip;  // canvas units on the 1080 x 1920 reference screen

  friend void PrintTo(const BannerCase& c, std::ostream* out) { *out << c.name; }
};

class BannerTest : public LocalAdClientTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, ALoadedBannerIsAStripAlongItsEdgeUntilHidden) {
  const BannerCase& c = GetParam();
  int loaded = 0;
  std::unique_ptr<BannerAd> banner =
      ads_.CreateBanner("unit", c.size, c.position, {[&] { ++loaded; }, nullptr});
  const auto strip = [&]() -> Object* {
    Object* root = world_.world().FindByPath("AdvertBanner");
    return root ? root->FindChild("Strip") : nullptr;
  };
  banner->Show();
  EXPECT_EQ(strip(), nullptr) << "nothing to show before it has loaded";
  banner->Load();
  EXPECT_EQ(loaded, 0);
  world_.Frames(1);
  EXPECT_EQ(loaded, 1);
  ASSERT_NE(strip(), nullptr);
  const Rect r = strip()->GetComponent<RectTransform>()->CanvasRect();
  EXPECT_FLOAT_EQ(r.x, c.strip.x);
  EXPECT_FLOAT_EQ(r.y, c.strip.y);
  EXPECT_FLOAT_EQ(r.width, c.strip.width);
  EXPECT_FLOAT_EQ(r.height, c.strip.height);

  banner->Hide();
  world_.Frames(1);
  EXPECT_EQ(strip(), nullptr);
  banner->Show();
  ASSERT_NE(strip(), nullptr);
  EXPECT_EQ(strip()->parent()->scene(), nullptr) << "kept across scenes";
  banner.reset();
  world_.Frames(1);
  EXPECT_EQ(strip(), nullptr);
  // A strip never holds the keyboard's focus.
  world_->ui_events().PressFocused();
  EXPECT_EQ(game_presses_, 1);
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndEdges, BannerTest,
    ::testing::Values(
        BannerCase{
            "StandardBottom", BannerSize::kStandard, BannerPosition::kBottom, {60, 0, 960, 150}},
        BannerCase{
            "StandardTop", BannerSize::kStandard, BannerPosition::kTop, {60, 1770, 960, 150}},
        BannerCase{
            "FullWidthBottom", BannerSize::kFullWidth, BannerPosition::kBottom, {0, 0, 1080, 150}},
        BannerCase{
            "FullWidthTop", BannerSize::kFullWidth, BannerPosition::kTop, {0, 1770, 1080, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every text of the card and the strip, set in the faces the game ships as the renderer sets
// it (bold from the heading size up), fits inside its element on the reference screen, and
// the card's texts do not run into each other.
TEST_F(LocalAdClientTest, TheCardFillsTheScreenAndItsTextsFit) {
  std::string error;
  const auto regular = FontFace::FromFile(STARBORE_FONTS_DIR "/DejaVuSans.ttf", error);
  const auto bold = FontFace::FromFile(STARBORE_FONTS_DIR "/DejaVuSans-Bold.ttf", error);
  ASSERT_TRUE(regular && bold) << error;
  TextLayout layout;
  TextBlock block;
  const auto expect_fits = [&](const Label& label) {
    SCOPED_TRACE(label.object().name() + ": " + label.text);
    const Rect r = label.GetComponent<RectTransform>()->CanvasRect();
    const bool heading = label.font_size >= UiPass::kBoldFromSize;
    const TextRun runs[] = {{label.text, label.font_size, label.color}};
    TextSettings settings;
    settings.wrap_width = r.width;
    layout.Layout(runs, {heading ? bold.get() : regular.get(), 0, nullptr, 0}, settings, block);
    EXPECT_GT(block.lines, 0);
    EXPECT_LE(block.width, r.width);
    EXPECT_LE(block.height, r.height);
  };

  for (const FullScreenCase& c : kFullScreenCases) {
    SCOPED_TRACE(c.name);
    Create(c.kind);
    LoadAndShow();
    ASSERT_NE(Card(), nullptr);
    const Rect cover = Card()->FindChild("Cover")->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_EQ(cover.x, 0);
    EXPECT_EQ(cover.y, 0);
    EXPECT_EQ(cover.width, 1080);
    EXPECT_EQ(cover.height, 1920);
    EXPECT_EQ(Card()->FindChild("Cover")->GetComponent<Image>()->color.a, 1) << "opaque";

    // Top to bottom, each below the last; the close control takes the countdown's place.
    const Rect card = Card()->FindChild("Card")->GetComponent<RectTransform>()->CanvasRect();
    float above = card.y + card.height;
    for (const char* name : {"Heading", "Title", "Pitch", "Note", "Countdown"}) {
      const Label& label =
          *Card()->FindDescendant(std::string("Card/") + name)->GetComponent<Label>();
      expect_fits(label);
      const Rect r = label.GetComponent<RectTransform>()->CanvasRect();
      EXPECT_GE(r.x, card.x) << name;
      EXPECT_LE(r.x + r.width, card.x + card.width) << name;
      EXPECT_LE(r.y + r.height, above) << name;
      above = r.y;
    }
    EXPECT_GE(above, card.y);
    world_.Frames(FramesFor(c.wait_seconds + 0.5));
    const Rect close = Close()->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_GE(close.y, card.y);
    EXPECT_LT(close.y + close.height, card.y + card.height / 4);
    expect_fits(*Close()->FindChild("Caption")->GetComponent<Label>());
    DestroyAdvert();
    world_.Frames(1);
  }

  for (BannerSize size : {BannerSize::kStandard, BannerSize::kFullWidth}) {
    auto banner = ads_.CreateBanner("unit", size, BannerPosition::kBottom, {});
    banner->Load();
    world_.Frames(1);
    Object* strip = world_.world().FindByPath("AdvertBanner/Strip");
    ASSERT_NE(strip, nullptr);
    for (const char* name : {"Tag", "Text"})
      expect_fits(*strip->FindChild(name)->GetComponent<Label>());
    banner.reset();
    world_.Frames(1);
  }
}

}  // namespace
}  // namespace engine
