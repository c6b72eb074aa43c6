#include "scenes/menu_scene.h"

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/back_control.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_model.h"
#include "language_sound/langs.h"
#include "language_sound/localization.h"
#include "language_sound/translation.h"
#include "profile/ball_shop_scroll.h"
#include "profile/daily_bonus.h"
#include "profile/menu.h"
#include "profile/rate_game.h"
#include "scenes/art/art_library.h"
#include "scenes/leaderboard_screen.h"
#include "scenes/scene_data.h"
#include "scenes/settings_scene.h"
#include "scenes/space_backdrop.h"
#include "scenes/track_geometry.h"
#include "scenes/ui_builder.h"

namespace starbore {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::World;

const Color kPanel{0.05f, 0.06f, 0.16f, 1};
const Color kTile{0.1f, 0.12f, 0.26f, 1};
const Color kAccent{0.15f, 0.55f, 0.95f, 1};
const Color kQuiet{0.2f, 0.24f, 0.4f, 1};
const Color kGold{1, 0.78f, 0.25f, 1};
const Color kGreen{0.2f, 0.75f, 0.45f, 1};
const Color kDiamond{0.55f, 0.95f, 1, 1};
const Color kTitle{0.85f, 0.9f, 1, 1};

// A box whose centre sits at `anchor`.
engine::AnchoredRect Centred(Vec2 anchor, Vec2 size) {
  engine::AnchoredRect r = ui::Box(anchor, {0, 0}, size);
  r.pivot = {0.5f, 0.5f};
  return r;
}

// A box at `anchor` moved by `offset`: one anchored on an edge of its parent lies against that
// edge, any other is centred on its anchor.
engine::AnchoredRect At(Vec2 anchor, Vec2 offset, Vec2 size) {
  engine::AnchoredRect r = ui::Box(anchor, offset, size);
  const auto along = [](float a) { return a == 0 || a == 1 ? a : 0.5f; };
  r.pivot = {along(anchor.x), along(anchor.y)};
  return r;
}

// Windows are the canvas's children: a key press works the first control of the frontmost one,
// so each window makes its main control first.
Object& Window(World& world, Object& canvas, const char* name, const engine::AnchoredRect& layout,
               Color color) {
  return ui::Panel(world, canvas, name, layout, color).object();
}

// A window that waits for an answer: it dims the menu and takes every press outside its panel,
// which holds its texts and controls.
struct Popup {
  Object& window;
  Object& panel;
};
Popup Modal(World& world, Object& canvas, const char* name, Vec2 size) {
  Object& window = Window(world, canvas, name, ui::Stretch(), {0, 0, 0.02f, 0.6f});
  engine::Image& panel = ui::Panel(world, window, "Panel", Centred({0.5f, 0.5f}, size), kPanel);
  return {window, panel.object()};
}

engine::Label& Text(World& world, Object& parent, const char* name, Vec2 anchor, Vec2 offset,
                    Vec2 size, std::string text, float font, Color color = {1, 1, 1, 1}) {
  return ui::Text(world, parent, name, At(anchor, offset, size), std::move(text), font, color);
}

// The label shows the localization entry `entry` in the stored language, now and after a
// language change.
engine::Label& Named(engine::Label& label, const char* entry) {
  label.object().AddComponent<LocalizationForText>().Name = entry;
  label.SetText(Localization::DataAcquisition(entry, label.world().prefs().GetString("Language")));
  return label;
}

// The label shows row `row` of a fixed text table (0 general, 2 ball captions).
engine::Label& Row(engine::Label& label, int table, int row) {
  auto& translation = label.object().AddComponent<Translation>();
  translation.typeText = table;
  translation.str = row;
  const engine::PreferenceStore& prefs = label.world().prefs();
  label.SetText(table == 2 ? Langs::LangInfoBall(prefs, row) : Langs::Lang(prefs, row));
  return label;
}

engine::Label& CaptionOf(engine::Button& button) {
  return *button.object().children().front()->GetComponent<engine::Label>();
}

engine::Button& Control(World& world, Object& parent, const char* name, Vec2 anchor, Vec2 offset,
                        Vec2 size, std::string caption, Color color, float font = 64) {
  engine::Button& button =
      ui::Button(world, parent, name, At(anchor, offset, size), std::move(caption), color);
  CaptionOf(button).font_size = font;
  return button;
}

void Calls(engine::Button& button, Object& target, const char* component, const char* method,
           engine::Value argument = {}) {
  button.on_click.bindings.push_back({&target, component, method, std::move(argument)});
}

// The button hides `window` after its other actions: the prompts' controls close their panels.
void Closes(engine::Button& button, Object& window) {
  const engine::Ref<Object> target = &window;
  button.on_click.AddListener([target](const engine::Value&) {
    if (Object* o = target.get())
      o->SetActive(false);
  });
}

// A figure of diamonds.
engine::Label& Diamonds(World& world, Object& parent, const char* name, Vec2 anchor, Vec2 size,
                        const std::string& figure, float font) {
  return Text(world, parent, name, anchor, {0, 0}, size, "◆ " + figure, font, kDiamond);
}

engine::UiModel& BallModel(World& world, Object& parent, const char* name, Vec2 anchor, float side,
                           int ball) {
  Object& o = world.CreateObject(name, &parent);
  o.AddComponent<engine::RectTransform>().layout = Centred(anchor, {side, side});
  auto& model = o.AddComponent<engine::UiModel>();
  model.mesh = world.assets().Find<engine::Mesh>(track::kBallMesh);
  model.material = world.assets().Find<engine::Material>(track::BallMaterial(ball));
  return model;
}

// A switch between two windows: `from` hides and `to` shows after the control's other actions.
void Swaps(engine::Button& button, Object& from, Object& to) {
  const engine::Ref<Object> hide = &from, show = &to;
  button.on_click.AddListener([hide, show](const engine::Value&) {
    if (Object* o = hide.get())
      o->SetActive(false);
    if (Object* o = show.get())
      o->SetActive(true);
  });
}

Object& BuildMain(World& world, Object& canvas, Object& menu_object, Menu& menu) {
  Object& main = world.CreateObject("Main", &canvas);
  main.AddComponent<engine::RectTransform>().layout = ui::Stretch();
  engine::Button& play =
      Control(world, main, "Play", {0.5f, 0.42f}, {0, 0}, {600, 200}, "PLAY", kAccent, 80);
  Named(CaptionOf(play), "Play");
  Calls(play, menu_object, "Menu", "PlaySound");
  Calls(play, menu_object, "Menu", "OpenGameLevel");
  engine::Button& shop =
      Control(world, main, "Shop", {0.5f, 0.3f}, {0, 0}, {600, 150}, "SHOP", kQuiet);
  Named(CaptionOf(shop), "Shop");
  Calls(shop, menu_object, "Menu", "PlaySound");

  Named(Text(world, main, "Title", {0.5f, 0.8f}, {0, 0}, {1000, 220}, "Starbore", 150, kTitle),
        "Title");

  // Mode selector: the bar under a mode and its line of text show the chosen one.
  const char* modes[] = {"ModeMain", "ModeBarriers"};
  const int mode_rows[] = {14, 1};
  for (int mode = 0; mode < 2; ++mode) {
    const std::string name = "Mode" + std::to_string(mode);
    engine::Button& button = Control(world, main, name.c_str(), {mode == 0 ? 0.27f : 0.73f, 0.63f},
                                     {0, 0}, {440, 130}, "", kQuiet, 52);
    Named(CaptionOf(button), modes[mode]);
    Calls(button, menu_object, "Menu", "SetLvl", mode);
    engine::Image& bar =
        ui::Panel(world, button.object(), "Selected", At({0.5f, 0}, {0, 0}, {440, 14}), kGold);
    bar.raycast_target = false;
    menu.Lvl.push_back(&bar.object());
    engine::Label& info = Text(world, main, ("ModeInfo" + std::to_string(mode)).c_str(),
                               {0.5f, 0.56f}, {0, 0}, {960, 120}, "", 46, {0.75f, 0.8f, 0.95f, 1});
    Row(info, 0, mode_rows[mode]);
    menu.Scores.push_back(&info.object());
  }

  // Quality toggle: its high and low faces are the menu's High and Low sets.
  engine::Button& graphics = Control(world, main, "Graphics", {1, 1}, {-40, -40}, {320, 130}, "",
                                     {0.08f, 0.1f, 0.22f, 0.9f});
  Calls(graphics, menu_object, "Menu", "PlaySound");
  Calls(graphics, menu_object, "Menu", "ChangeGraphigs");
  Named(CaptionOf(graphics), "Graphics").font_size = 30;
  CaptionOf(graphics).object().GetComponent<engine::RectTransform>()->layout =
      At({0.5f, 0.76f}, {0, 0}, {320, 40});
  engine::Label& high =
      Named(Text(world, graphics.object(), "High", {0.5f, 0.36f}, {0, 0}, {320, 70}, "", 48, kGold),
            "QualityHigh");
  engine::Label& low = Named(Text(world, graphics.object(), "Low", {0.5f, 0.36f}, {0, 0}, {320, 70},
                                  "", 48, {0.7f, 0.75f, 0.85f, 1}),
                             "QualityLow");
  high.object().SetActive(false);
  low.object().SetActive(false);
  menu.High = &high.object();
  menu.Low = &low.object();
  return main;
}

BallShopScroll& BuildShop(World& world, Object& canvas, Object& menu_object, Object& main) {
  Object& shop = Window(world, canvas, "BallShop", ui::Stretch(), {0.03f, 0.03f, 0.1f, 0.6f});
  auto& scroll = shop.AddComponent<BallShopScroll>();
  scroll.Menu = &menu_object;
  Object& cards = world.CreateObject("Cards", &shop);
  cards.AddComponent<engine::RectTransform>().layout = ui::Stretch();
  for (int i = 0; i < BallShopScroll::kBalls; ++i) {
    Object& card = ui::Panel(world, cards, "Ball" + std::to_string(i), Centred({0, 0}, {560, 860}),
                             {0.12f, 0.15f, 0.32f, 0.75f})
                       .object();
    // Buying is the card's main action, then selecting.
    engine::Button& buy =
        Control(world, card, "Buy", {0.5f, 0.1f}, {0, 0}, {440, 140}, "", kGreen, 60);
    Named(CaptionOf(buy), "Buy");
    Calls(buy, shop, "BallShopScroll", "BuyBall", i);
    engine::Button& select =
        Control(world, card, "Select", {0.5f, 0.1f}, {0, 0}, {440, 140}, "", kAccent, 60);
    Named(CaptionOf(select), "Select");
    Calls(select, shop, "BallShopScroll", "SelBall", i);
    engine::Label& in_use =
        Named(Text(world, card, "InUse", {0.5f, 0.1f}, {0, 0}, {440, 140}, "", 56, kGold), "InUse");
    BallModel(world, card, "Model", {0.5f, 0.66f}, 400, i);
    Row(Text(world, card, "Caption", {0.5f, 0.365f}, {0, 0}, {520, 80}, "", 46), 2, i);
    Diamonds(world, card, "Price", {0.5f, 0.275f}, {520, 70}, std::to_string(scroll.priceball[i]),
             44);
    scroll.Ball.push_back(&card);
    scroll.BuyBalls.push_back(&buy.object());
    scroll.SetBalls.push_back(&select.object());
    scroll.BoughtCheckMark.push_back(&in_use.object());
  }
  engine::Button& left =
      Control(world, shop, "Left", {0, 0.5f}, {20, 0}, {140, 220}, "‹", kQuiet, 110);
  Calls(left, shop, "BallShopScroll", "ButLeft");
  engine::Button& right =
      Control(world, shop, "Right", {1, 0.5f}, {-20, 0}, {140, 220}, "›", kQuiet, 110);
  Calls(right, shop, "BallShopScroll", "ButRigth");
  scroll.ButArrow = {&left.object(), &right.object()};
  Named(Text(world, shop, "Title", {0.5f, 0.86f}, {0, 0}, {900, 160}, "", 100, kTitle), "Shop");
  // Above the strip a banner advert takes at the bottom of the screen.
  engine::Button& back =
      Control(world, shop, "Back", {0.5f, 0.15f}, {0, 0}, {480, 140}, "", kQuiet);
  Named(CaptionOf(back), "Back");
  Calls(back, menu_object, "Menu", "PlaySound");
  // The menu behind would show through the see-through shop: it steps aside.
  Swaps(back, shop, main);
  shop.SetActive(false);
  return scroll;
}

Object& BuildNoDiamonds(World& world, Object& canvas, Object& menu_object) {
  auto [window, panel] = Modal(world, canvas, "Nodiamonds", {900, 620});
  engine::Button& ok = Control(world, panel, "Ok", {0.5f, 0.18f}, {0, 0}, {420, 140}, "", kAccent);
  Named(CaptionOf(ok), "Ok");
  Calls(ok, menu_object, "Menu", "PlaySound");
  Closes(ok, window);
  Row(Text(world, panel, "Message", {0.5f, 0.66f}, {0, 0}, {800, 300}, "", 56), 0, 3);
  window.SetActive(false);
  return window;
}

// The bonus starts as the menu opens, so it lives on an object of its own: its panel waits
// hidden until a day is offered.
Object& BuildDailyBonus(World& world, Object& canvas, Object& menu_object) {
  Object& bonus_object = world.CreateObject("DailyBonus");
  auto& bonus = bonus_object.AddComponent<DailyBonus>();
  auto [window, panel] = Modal(world, canvas, "DailyBonusPanel", {980, 1360});
  bonus.Menu = &menu_object;
  bonus.dailyBonus = &window;
  engine::Button& claim =
      Control(world, panel, "Claim", {0.5f, 0.08f}, {0, 0}, {520, 150}, "", kGreen, 72);
  Named(CaptionOf(claim), "Claim");
  Calls(claim, bonus_object, "DailyBonus", "Claim");
  Calls(claim, menu_object, "Menu", "PlaySound");
  Closes(claim, window);
  Named(Text(world, panel, "Title", {0.5f, 0.93f}, {0, 0}, {920, 140}, "", 68, kTitle),
        "DailyBonus");

  // Two rows of three days; a tile's highlight lies under its texts, its mark in its corner.
  for (int d = 0; d < DailyBonus::kDays; ++d) {
    const float x = 0.2f + 0.3f * static_cast<float>(d % 3);
    const float y = d < 3 ? 0.64f : 0.33f;
    const std::string day_name = "Day" + std::to_string(d + 1);
    Object& tile = ui::Panel(world, panel, day_name, Centred({x, y}, {270, 400}), kTile).object();
    const auto highlight = [&](const char* name) -> Object& {
      engine::Image& glow = ui::Panel(world, tile, name, ui::Stretch(), {1, 0.78f, 0.25f, 0.3f});
      glow.raycast_target = false;
      glow.object().SetActive(false);
      return glow.object();
    };
    const auto mark = [&](const char* name) -> Object* {
      engine::Label& check =
          Text(world, tile, name, {1, 0}, {0, 0}, {100, 100}, "✓", 80, {0.3f, 1, 0.55f, 1});
      check.object().SetActive(false);
      return &check.object();
    };
    Named(Text(world, tile, "Caption", {0.5f, 0.86f}, {0, 0}, {260, 70}, "", 44, kTitle),
          day_name.c_str());
    if (d < DailyBonus::kDays - 1) {
      bonus.currentBonus.push_back(&highlight("Current"));
      Diamonds(world, tile, "Reward", {0.5f, 0.45f}, {260, 120},
               std::to_string(bonus.diamondsQuantity[static_cast<std::size_t>(d)]), 54);
      bonus.yesBonus.push_back(mark("Yes"));
      continue;
    }
    // Day 6: the ball while it is not owned, else its diamonds; marks for each.
    Object& current_ball = highlight("CurrentBall");
    Object& current_diamonds = highlight("CurrentDiamonds");
    Object& reward_ball = world.CreateObject("BallReward", &tile);
    reward_ball.AddComponent<engine::RectTransform>().layout = ui::Stretch();
    BallModel(world, reward_ball, "Model", {0.5f, 0.45f}, 200, 4);
    Object& reward_diamonds =
        Diamonds(world, tile, "DiamondReward", {0.5f, 0.45f}, {260, 120},
                 std::to_string(bonus.diamondsQuantity[DailyBonus::kDays - 1]), 54)
            .object();
    reward_ball.SetActive(false);
    reward_diamonds.SetActive(false);
    bonus.day6 = {&reward_ball, &reward_diamonds};
    bonus.day6current = {&current_ball, &current_diamonds};
    bonus.day6yes = {mark("YesBall"), mark("YesDiamonds")};
    // Start puts the variant's in these places.
    bonus.currentBonus.push_back(&current_ball);
    bonus.yesBonus.push_back(bonus.day6yes[0]);
  }
  window.SetActive(false);
  return window;
}

Object& BuildRate(World& world, Object& canvas, Object& menu_object) {
  auto [window, panel] = Modal(world, canvas, "RateGame", {960, 1000});
  window.AddComponent<RateGame>();
  struct Choice {
    const char* name;
    const char* method;
    Color color;
    float y;
  };
  const Choice choices[] = {{"Rate", "Rate", kGold, 0.42f},
                            {"Later", "CloseRate", kQuiet, 0.26f},
                            {"Never", "NeverRate", kQuiet, 0.1f}};
  for (const Choice& choice : choices) {
    engine::Button& button =
        Control(world, panel, choice.name, {0.5f, choice.y}, {0, 0}, {560, 140}, "", choice.color);
    if (choice.name == std::string("Rate"))
      Row(CaptionOf(button), 0, 13);
    else
      Named(CaptionOf(button), choice.name);
    Calls(button, menu_object, "Menu", "PlaySound");
    Calls(button, window, "RateGame", choice.method);
    Closes(button, window);
  }
  Row(Text(world, panel, "Message", {0.5f, 0.74f}, {0, 0}, {860, 380}, "", 54), 0, 12);
  window.SetActive(false);
  return window;
}

Object& BuildQuit(World& world, Object& canvas, Object& menu_object) {
  auto [window, panel] = Modal(world, canvas, "QuitGame", {900, 600});
  // Staying is the main action: a stray Enter must not close the game.
  engine::Button& stay =
      Control(world, panel, "Stay", {0.27f, 0.2f}, {0, 0}, {380, 140}, "", kAccent, 56);
  Named(CaptionOf(stay), "Stay");
  Calls(stay, menu_object, "Menu", "PlaySound");
  Closes(stay, window);
  engine::Button& quit =
      Control(world, panel, "Quit", {0.73f, 0.2f}, {0, 0}, {380, 140}, "", kQuiet, 56);
  Named(CaptionOf(quit), "Quit");
  Calls(quit, menu_object, "Menu", "Quit");
  Named(Text(world, panel, "Question", {0.5f, 0.68f}, {0, 0}, {820, 240}, "", 72), "QuitGame");
  window.SetActive(false);
  return window;
}

Object* ChildNamed(Object& parent, const char* name) {
  for (const auto& child : parent.children()) {
    if (child->name() == name)
      return child.get();
  }
  return nullptr;
}

}  // namespace

void BuildMenuScene(World& world) {
  if (!world.assets().Find<engine::Material>(track::BallMaterial(0)))
    art::AddArtAssets(world.assets(), art::SharedBallArt(world.prefs().GetInt("Graphics") == 0));
  // The texts of the scene's labels; the tables stay loaded for the scenes that follow.
  world.CreateObject("Localization").AddComponent<Localization>();
  Object& menu_object = world.CreateObject("Menu");
  auto& menu = menu_object.AddComponent<Menu>();

  Object& canvas = ui::Canvas(world, "Canvas", 0);
  BuildSpaceBackdrop(world, canvas);
  Object& main = BuildMain(world, canvas, menu_object, menu);
  BallShopScroll& shop = BuildShop(world, canvas, menu_object, main);
  Swaps(*ChildNamed(main, "Shop")->GetComponent<engine::Button>(), main, shop.object());
  Object& no_diamonds = BuildNoDiamonds(world, canvas, menu_object);
  shop.Nodiamonds = &no_diamonds;
  Object& bonus = BuildDailyBonus(world, canvas, menu_object);
  Object& rate = BuildRate(world, canvas, menu_object);
  menu.RateObj = &rate;
  Object& quit = BuildQuit(world, canvas, menu_object);
  menu.QuitObj = &quit;
  BuildLeaderboardScreen(world, canvas, main);
  // Esc or a pad's B presses each window's closing control; in the main menu it asks whether to
  // quit. The bonus is taken, not lost, and the rate prompt asks again later.
  const auto in_panel = [](Object& window, const char* name) {
    return ChildNamed(*ChildNamed(window, "Panel"), name);
  };
  for (Object* back : {in_panel(quit, "Stay"), in_panel(no_diamonds, "Ok"), in_panel(rate, "Later"),
                       in_panel(bonus, "Claim"), ChildNamed(shop.object(), "Back")})
    back->AddComponent<engine::BackControl>();
  // Under the quality toggle: the column of main controls ends above the banner.
  BuildSettingsScreens(world, canvas, main, ui::Box({1, 1}, {-40, -185}, {320, 100}));

  // The balance stays in view over every window, and lets presses through.
  Object& hud = ui::Canvas(world, "Hud", 10);
  engine::Image& balance =
      ui::Panel(world, hud, "Balance", At({0, 1}, {40, -40}, {400, 120}), {0, 0, 0, 0.35f});
  balance.raycast_target = false;
  Text(world, balance.object(), "Icon", {0, 0.5f}, {20, 0}, {80, 120}, "◆", 64, kDiamond);
  menu.diamonds = &Text(world, balance.object(), "Diamonds", {1, 0.5f}, {-20, 0}, {280, 120}, "0",
                        64, kDiamond);

  // Above the fade, which darkens the menu behind it while the run loads.
  Object& loading_canvas = ui::Canvas(world, "LoadCanvas", 1001);
  engine::Image& loading =
      ui::Panel(world, loading_canvas, "LoadObject", ui::Stretch(), {0.015f, 0.018f, 0.06f, 0.85f});
  engine::Label& text = ui::Text(world, loading.object(), "TextLoad",
                                 Centred({0.5f, 0.5f}, {900, 300}), "LOADING\n0%", 72);
  loading.object().SetActive(false);
  menu.LoadObject = &loading.object();
  menu.TextLoad = &text;
  ui::FadeOverlay(world);

  ApplySceneData(world, LoadSceneData(world, "scenes/menu"));
}

}  // namespace starbore
