/*
 * Builds the menu's leaderboard window and the control that opens it. One row builder makes both
 * the three podium rows and the player's own row, and the label pointers it yields are put into
 * the lists of the `Leaderboard` component on the window. Captions take their text from the
 * localization table, while names and results start empty. The window is left inactive, and two
 * click listeners then swap it with the menu page, so one is hidden whenever the other is shown.
 */
#include "scenes/leaderboard_screen.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/back_control.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "language_sound/localization.h"
#include "scenes/scene_data.h"
#include "scenes/ui_builder.h"
#include "services/leaderboard.h"

namespace starbore {
namespace {

using engine::Color;
using engine::Label;
using engine::Object;
using engine::Vec2;
using engine::World;

// Components run red, green, blue, alpha; an alpha below 1 lets what lies behind show through.
const Color kWindow{0.03f, 0.03f, 0.1f, 0.72f};
const Color kBoard{0.07f, 0.085f, 0.2f, 0.92f};
const Color kOwnRow{0.16f, 0.3f, 0.55f, 1};
const Color kAccent{0.15f, 0.55f, 0.95f, 1};
const Color kQuiet{0.2f, 0.24f, 0.4f, 1};
const Color kTitle{0.85f, 0.9f, 1, 1};
const Color kMuted{0.65f, 0.7f, 0.85f, 1};
// Gold, silver and bronze for the places on the podium.
const Color kPodium[] = {{1, 0.8f, 0.3f, 1}, {0.8f, 0.84f, 0.9f, 1}, {0.85f, 0.55f, 0.3f, 1}};

constexpr float kRowWidth = 900;
constexpr float kRowHeight = 130;

// A box of `size` whose centre sits at `anchor` moved by `offset`.
engine::AnchoredRect Centred(Vec2 anchor, Vec2 offset, Vec2 size) {
  engine::AnchoredRect r = ui::Box(anchor, offset, size);
  r.pivot = {0.5f, 0.5f};
  return r;
}

// The label shows the interface text `entry` in the stored language, now and after a change.
Label& Named(Label& label, const char* entry) {
  // The component keeps the entry name for later language changes; the text is also set at once,
  // so the label is right from the start.
  label.object().AddComponent<LocalizationForText>().Name = entry;
  label.SetText(Localization::DataAcquisition(entry, label.world().prefs().GetString("Language")));
  return label;
}

// Relies on the button's first child holding its caption label. Neither the child nor the label is
// checked, so nothing may be inserted ahead of the caption.
Label& CaptionOf(engine::Button& button) {
  return *button.object().children().front()->GetComponent<Label>();
}

// References into the built row, so the caller can fill it or hand its labels on without searching
// by name.
struct RowLabels {
  Object& row;
  Label& place;
  Label& name;
  Label& result;
};

// One row of the board: the place on the left, the name after it, the result on the right.
RowLabels Row(World& world, Object& parent, const std::string& name, Vec2 anchor, Vec2 offset,
              Color face, Color place_color) {
  Object& row =
      ui::Panel(world, parent, name, Centred(anchor, offset, {kRowWidth, kRowHeight}), face)
          .object();
  Label& place = ui::Text(world, row, "Place", ui::Box({0, 0.5f}, {20, 0}, {130, kRowHeight}), "",
                          60, place_color);
  // With the pivot on the left edge, offsets measure from the row's left side: the place spans 20
  // to 150 and the name 170 to 650. The result, pinned to the right, spans 650 to 870 of the 900
  // width, so widening either of those two makes them overlap.
  place.object().GetComponent<engine::RectTransform>()->layout.pivot = {0, 0.5f};
  Label& player = ui::Text(world, row, "Name", ui::Box({0, 0.5f}, {170, 0}, {480, kRowHeight}), "",
                           52, {1, 1, 1, 1});
  player.object().GetComponent<engine::RectTransform>()->layout.pivot = {0, 0.5f};
  player.align = Label::Align::kLeft;
  Label& result = ui::Text(world, row, "Result", ui::Box({1, 0.5f}, {-30, 0}, {220, kRowHeight}),
                           "", 56, place_color);
  result.object().GetComponent<engine::RectTransform>()->layout.pivot = {1, 0.5f};
  result.align = Label::Align::kRight;
  return {row, place, player, result};
}

}  // namespace

Object& BuildLeaderboardScreen(World& world, Object& canvas, Object& main) {
  Object& window = ui::Panel(world, canvas, "Leaderboard", ui::Stretch(), kWindow).object();
  auto& board = window.AddComponent<Leaderboard>();

  // The full board first: it is the window's main action, where Enter goes.
  engine::Button& full = ui::Button(world, window, "FullBoard",
                                    Centred({0.5f, 0.2f}, {0, 0}, {640, 150}), "", kAccent);
  Named(CaptionOf(full), "LeaderboardAll");
  full.on_click.bindings.push_back({&window, "Leaderboard", "ShowRecords", engine::Value("")});
  engine::Button& back =
      ui::Button(world, window, "Back", Centred({0.5f, 0.1f}, {0, 0}, {480, 140}), "", kQuiet);
  Named(CaptionOf(back), "Back");
  back.object().AddComponent<engine::BackControl>();

  Named(
      ui::Text(world, window, "Title", Centred({0.5f, 0.87f}, {0, 0}, {1000, 160}), "", 96, kTitle),
      "Leaderboard");
  Label& user = ui::Text(world, window, "UserName", Centred({0.5f, 0.8f}, {0, 0}, {1000, 90}), "",
                         52, kMuted);
  board.userName = &user;

  Object& podium = ui::Panel(world, window, "Board",
                             Centred({0.5f, 0.59f}, {0, 0}, {960, 3 * kRowHeight + 80}), kBoard)
                       .object();
  // Rows hang from the board's top edge, with centres at -105, -235 and -365. That leaves 40 units
  // above the first and below the last in a board 470 high. The count must match `kPodium` and the
  // 3 in the board's height.
  for (int i = 0; i < 3; ++i) {
    RowLabels row = Row(world, podium, "Row" + std::to_string(i), {0.5f, 1},
                        {0, -(40 + kRowHeight / 2 + i * kRowHeight)}, {0, 0, 0, 0}, kPodium[i]);
    row.place.SetText(std::to_string(i + 1));
    // The pointers are to the labels themselves, not to the local `row`, so they outlast this loop
    // pass.
    board.name_0.push_back(&row.name);
    board.results_0.push_back(&row.result);
    // An empty row says so rather than showing blank space.
    Label& dash = ui::Text(world, row.row, "Empty", ui::Stretch({170, 0}), "—", 52, kMuted);
    dash.align = Label::Align::kLeft;
    board.placeholders_0.push_back(&dash.object());
  }

  // Added after the podium rows, so the player's name and result take index 3 in the shared lists.
  // The place label stays empty here, as it is not known from the row's position.
  RowLabels own = Row(world, window, "Own", {0.5f, 0.39f}, {0, 0}, kOwnRow, kTitle);
  board.name_0.push_back(&own.name);
  board.results_0.push_back(&own.result);
  board.placeUser.push_back(&own.place);
  board.PlayerPlace.push_back(&own.row);
  window.SetActive(false);

  // The entry on the menu's main page, under the shop.
  engine::Button& open = ui::Button(world, main, "LeaderboardOpen",
                                    Centred({0.5f, 0.19f}, {0, 0}, {600, 130}), "", kQuiet);
  Named(CaptionOf(open), "Leaderboard");
  // The listeners copy these refs and test them on every click, so an object that has gone is
  // skipped.
  const engine::Ref<Object> shown = &window, menu_page = &main;
  open.on_click.AddListener([shown, menu_page](const engine::Value&) {
    if (Object* page = menu_page.get())
      page->SetActive(false);
    if (Object* w = shown.get())
      w->SetActive(true);
  });
  back.on_click.AddListener([shown, menu_page](const engine::Value&) {
    if (Object* w = shown.get())
      w->SetActive(false);
    if (Object* page = menu_page.get())
      page->SetActive(true);
  });
  return window;
}

}  // namespace starbore
