/*
 * Builds the leaderboard window anew on each call: a canvas, a cover that fills it, and a card
 * with the list, close button, title and header. Just ten row objects are made, however long the
 * board is; they go to LeaderboardBoard with the caller's row source, and no entry text is written
 * here. Named fills the fixed captions from the localisation table, and ColumnLabels lays out
 * header and rows alike. After that the close handler is the one piece of this code still to run,
 * and it destroys the canvas root.
 */
#include "scenes/full_leaderboard.h"

#include <string>
#include <utility>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/back_control.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "language_sound/localization.h"
#include "scenes/ui_builder.h"

namespace starbore {
namespace {

using engine::Color;
using engine::Label;
using engine::Object;
using engine::Vec2;
using engine::World;

constexpr const char* kRootName = "FullLeaderboard";
constexpr int kVisibleRows = 10;
constexpr float kRowHeight = 110;
constexpr float kListWidth = 940;

const Color kCover{0.01f, 0.012f, 0.04f, 0.85f};
const Color kCard{0.06f, 0.07f, 0.17f, 1};
const Color kList{0.045f, 0.055f, 0.14f, 1};
const Color kRow{0.09f, 0.11f, 0.24f, 1};
const Color kOwnRow{0.18f, 0.34f, 0.62f, 1};
const Color kTitle{0.85f, 0.9f, 1, 1};
const Color kMuted{0.62f, 0.68f, 0.85f, 1};
const Color kGold{1, 0.8f, 0.3f, 1};
const Color kQuiet{0.2f, 0.24f, 0.4f, 1};

engine::AnchoredRect Centred(Vec2 anchor, Vec2 offset, Vec2 size) {
  // ui::Box puts the pivot at the anchor; moving it to the middle makes `offset` place the box's
  // centre. The close button, 140 high at offset 130, covers 60 to 200 units above the card's
  // bottom edge.
  engine::AnchoredRect r = ui::Box(anchor, offset, size);
  r.pivot = {0.5f, 0.5f};
  return r;
}

// A box hanging from the parent's top edge at `top` units down.
engine::AnchoredRect Hanging(float top, Vec2 size) {
  engine::AnchoredRect r = ui::Box({0.5f, 1}, {0, -top}, size);
  r.pivot = {0.5f, 1};
  return r;
}

// Sets the text at once in the chosen language, and leaves the entry's name on the object in a
// LocalizationForText.
Label& Named(Label& label, const char* entry) {
  label.object().AddComponent<LocalizationForText>().Name = entry;
  label.SetText(Localization::DataAcquisition(entry, label.world().prefs().GetString("Language")));
  return label;
}

// Place, name and checkpoints across a row, as the header and every entry lay them out.
struct Columns {
  Label& place;
  Label& name;
  Label& score;
};
Columns ColumnLabels(World& world, Object& row, float font, Color color) {
  // The left-hand pivot makes x the label's left edge. The columns span 20 to 170, 190 to 670 and
  // 680 to 910, which fits both the 940-unit header and the 924-unit rows.
  const auto column = [&](const char* name, float x, float width, Label::Align align) -> Label& {
    Label& label = ui::Text(world, row, name, ui::Box({0, 0.5f}, {x, 0}, {width, kRowHeight}), "",
                            font, color);
    label.object().GetComponent<engine::RectTransform>()->layout.pivot = {0, 0.5f};
    label.align = align;
    return label;
  };
  return {column("Place", 20, 150, Label::Align::kCenter),
          column("Name", 190, 480, Label::Align::kLeft),
          column("Score", 680, 230, Label::Align::kRight)};
}

}  // namespace

Object& ShowFullLeaderboard(World& world, FullBoard board) {
  if (Object* shown = world.FindByPath(kRootName))
    world.Destroy(*shown);
  Object& root = ui::Canvas(world, kRootName, kFullLeaderboardSortOrder);
  world.KeepAcrossScenes(root);
  // The window takes every press: nothing under the board is worked while it is up.
  Object& window = ui::Panel(world, root, "Window", ui::Stretch(), kCover).object();
  Object& card = ui::Panel(world, window, "Card", ui::Stretch({40, 90}), kCard).object();

  // The list first: it takes the keyboard's focus, so Up and Down scroll it.
  const float list_height = kVisibleRows * kRowHeight;
  engine::Image& list_face =
      ui::Panel(world, card, "List", Hanging(330, {kListWidth, list_height}), kList);
  auto& list = list_face.object().AddComponent<LeaderboardBoard>();
  list.source = std::move(board.rows);
  list.entry_count = board.entry_count;
  list.own_position = board.own_position;
  list.row_height = kRowHeight;
  list.row_color = kRow;
  list.own_row_color = kOwnRow;
  // Each row sits 4 units into its 110-unit slot and is 102 high: row 1 covers 114 to 216 down the
  // list, 8 units below row 0.
  for (int i = 0; i < kVisibleRows; ++i) {
    engine::Image& face =
        ui::Panel(world, list_face.object(), "Row" + std::to_string(i),
                  Hanging(i * kRowHeight + 4, {kListWidth - 16, kRowHeight - 8}), kRow);
    // Presses on a row are the list's: a drag may start anywhere on it.
    face.raycast_target = false;
    Columns labels = ColumnLabels(world, face.object(), 50, {1, 1, 1, 1});
    labels.place.color = kGold;
    list.rows.push_back({&face.object(), &face, &labels.place, &labels.name, &labels.score});
  }
  Label& empty =
      Named(ui::Text(world, list_face.object(), "Empty", ui::Stretch({40, 0}), "", 56, kMuted),
            "LeaderboardEmpty");
  list.empty_note = &empty.object();

  engine::Button& close =
      ui::Button(world, card, "Close", Centred({0.5f, 0}, {0, 130}, {480, 140}), "", kQuiet);
  // Relies on ui::Button putting its caption label first among the children.
  Named(*close.object().children().front()->GetComponent<Label>(), "Back");
  close.object().AddComponent<engine::BackControl>();
  // Held as a Ref and looked up at the press, so the handler does nothing if the board is already
  // gone.
  const engine::Ref<Object> up = &root;
  close.on_click.AddListener([up, &world](const engine::Value&) {
    if (Object* shown = up.get())
      world.Destroy(*shown);
  });

  Named(ui::Text(world, card, "Title", Hanging(50, {900, 140}), "", 90, kTitle), "Leaderboard");
  // Invisible and as wide as the list; it ends at 210 + 110 = 320, ten units above the list's top.
  Object& header =
      ui::Panel(world, card, "Header", Hanging(210, {kListWidth, kRowHeight}), {0, 0, 0, 0})
          .object();
  Columns heads = ColumnLabels(world, header, 40, kMuted);
  Named(heads.place, "LeaderboardPlace");
  Named(heads.name, "LeaderboardPlayer");
  Named(heads.score, "LeaderboardScore");
  return root;
}

}  // namespace starbore
