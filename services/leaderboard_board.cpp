/*
 * Shows a window of rows over a longer board and moves it by wheel, drag or the Up and Down keys.
 * Each of these inputs ends in ScrollTo, which clamps the first position into first_ and has
 * Refill fetch that window from source and write it into the row views. Start makes the first
 * fill, so source, entry_count and rows need their values before it; a later change to them shows
 * at the next scroll.
 */
#include "services/leaderboard_board.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace starbore {

ENGINE_DEFINE_CLASS(LeaderboardBoard)
void LeaderboardBoard::Bind(engine::ClassBinder<LeaderboardBoard>& bind) {
  bind.Field("entry_count", &LeaderboardBoard::entry_count)
      .Field("own_position", &LeaderboardBoard::own_position)
      .Field("row_height", &LeaderboardBoard::row_height)
      .Method("ScrollBy", &LeaderboardBoard::ScrollBy)
      .Method("ScrollTo", &LeaderboardBoard::ScrollTo);
}

// The fields are listed by hand, so a new one has to be added here or a copy gets its default, as
// the two drag fields do on purpose.
LeaderboardBoard::LeaderboardBoard(const LeaderboardBoard& other)
    : Behaviour(other),
      source(other.source),
      entry_count(other.entry_count),
      own_position(other.own_position),
      rows(other.rows),
      empty_note(other.empty_note),
      row_height(other.row_height),
      row_color(other.row_color),
      own_row_color(other.own_row_color),
      first_(other.first_) {}

void LeaderboardBoard::Start() {
  // With 10 rows and own_position 40 the window starts at 35; own_position 2 gives -3, which
  // ScrollTo raises to 0.
  const auto visible = static_cast<std::int64_t>(rows.size());
  // The player's row in the middle of the list, or the top of the board.
  ScrollTo(own_position >= 0 ? own_position - visible / 2 : 0);
}

void LeaderboardBoard::ScrollTo(std::int64_t first) {
  const auto visible = static_cast<std::int64_t>(rows.size());
  // The inner max keeps the upper bound from falling below 0, as std::clamp requires: 100 entries
  // in 10 rows stop at 90, 5 entries at 0.
  first_ = std::clamp<std::int64_t>(first, 0, std::max<std::int64_t>(0, entry_count - visible));
  Refill();
}

void LeaderboardBoard::Refill() {
  std::vector<BoardRow> shown;
  if (source && entry_count > 0)
    shown = source(first_, static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    engine::Object* row = rows[i].row.get();
    if (!row)
      continue;
    // The source may return fewer rows than asked for; the views left over are hidden, so no text
    // of an earlier window stays on screen.
    row->SetActive(i < shown.size());
    if (i >= shown.size())
      continue;
    const BoardRow& entry = shown[i];
    if (engine::Label* rank = rows[i].rank.get())
      rank->SetText(std::to_string(entry.rank));
    if (engine::Label* name = rows[i].name.get()) {
      // The players' own names: drawn as written, never read as markup.
      name->rich_text = false;
      name->SetText(entry.name);
    }
    if (engine::Label* score = rows[i].score.get())
      score->SetText(std::to_string(entry.score));
    if (engine::Image* face = rows[i].face.get())
      face->color = entry.own ? own_row_color : row_color;
  }
  if (engine::Object* note = empty_note.get())
    note->SetActive(entry_count <= 0);
}

// Takes the first row's height on screen, else this object's height shared among the rows, else
// row_height. Measured heights count as at least 1 pixel, because Update divides by the result.
float LeaderboardBoard::RowPixels() const {
  const auto* rect = object().GetComponent<engine::RectTransform>();
  const engine::RectTransform* first_row =
      !rows.empty() && rows.front().row ? rows.front().row->GetComponent<engine::RectTransform>()
                                        : nullptr;
  if (first_row)
    return std::max(1.0f, first_row->ScreenRect().height);
  return rect ? std::max(1.0f, rect->ScreenRect().height / std::max<std::size_t>(1, rows.size()))
              : row_height;
}

void LeaderboardBoard::Update() {
  engine::Input& input = world().input();
  // A notch of the wheel moves three rows; away from the player shows better places.
  if (const float notches = input.scroll().y; notches != 0)
    ScrollBy(static_cast<std::int64_t>(std::lround(-notches * 3)));
  if (!dragging_)
    return;
  // Ends the drag even when OnPointerUp was not called on this object.
  if (!input.pointer_held()) {
    dragging_ = false;
    return;
  }
  // Dragging the list up (y grows upwards) brings later rows in, a row a row's height.
  const float pixels = RowPixels();
  const float moved = input.pointer_position().y - drag_from_y_;
  // The cast drops the part of a row, which stays in the distance for later frames: 95 pixels at
  // 40 a row scroll 2 rows and leave 15. The origin moves even where ScrollTo stops at an end, so
  // dragging back responds at once.
  const auto whole = static_cast<std::int64_t>(moved / pixels);
  if (whole != 0) {
    drag_from_y_ += static_cast<float>(whole) * pixels;
    ScrollBy(whole);
  }
}

void LeaderboardBoard::OnPointerDown(const engine::PointerEvent& event) {
  dragging_ = true;
  drag_from_y_ = event.position.y;
}

void LeaderboardBoard::OnPointerUp(const engine::PointerEvent&) {
  dragging_ = false;
}

bool LeaderboardBoard::OnNavigate(engine::NavigationKey key) {
  if (key == engine::NavigationKey::kUp) {
    ScrollBy(-1);
    return true;
  }
  if (key == engine::NavigationKey::kDown) {
    ScrollBy(1);
    return true;
  }
  return false;
}

}  // namespace starbore
