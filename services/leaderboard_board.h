// The list of the full leaderboard screen, which the desktop draws as the provider's own: a
// window of rows over every entry of a board, fetched as the player scrolls (the mouse wheel, a
// drag, or Up and Down while the list has the focus), with the player's own row marked. It opens
// with the player's row in view.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/class_binder.h"
#include "engine/core/color.h"
#include "engine/ui/navigation_handler.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace starbore {

struct BoardRow {
  std::int64_t rank = 0;
  std::string name;
  std::int64_t score = 0;
  bool own = false;  // the signed-in player's
};

class LeaderboardBoard final : public engine::Behaviour,
                               public engine::PointerHandler,
                               public engine::NavigationHandler {
  ENGINE_CLASS(LeaderboardBoard, engine::Behaviour)
 public:
  // Up to `count` rows from position `first` (0 is the best) of the board.
  using RowSource = std::function<std::vector<BoardRow>(std::int64_t first, int count)>;

  struct RowView {
    engine::Ref<engine::Object> row;
    engine::Ref<engine::Image> face;
    engine::Ref<engine::Label> rank, name, score;
  };

  RowSource source;
  std::int64_t entry_count = 0;
  std::int64_t own_position = -1;          // the player's position, or -1 without a run
  std::vector<RowView> rows;               // top to bottom
  engine::Ref<engine::Object> empty_note;  // shown while the board has no entries
  float row_height = 1;                    // canvas units, for the drag
  engine::Color row_color;
  engine::Color own_row_color;

  LeaderboardBoard() = default;
  // A copy shows the same board from the same place; it holds no drag of its own.
  LeaderboardBoard(const LeaderboardBoard& other);
  LeaderboardBoard& operator=(const LeaderboardBoard&) = delete;

  std::int64_t first() const { return first_; }
  // Shows the rows from `first`, kept within the board.
  void ScrollTo(std::int64_t first);
  void ScrollBy(std::int64_t rows) { ScrollTo(first_ + rows); }

  void Start() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
  bool OnNavigate(engine::NavigationKey key) override;

 private:
  void Refill();
  // Screen pixels a row takes now.
  float RowPixels() const;

  std::int64_t first_ = 0;
  bool dragging_ = false;
  float drag_from_y_ = 0;  // screen pixels where the drag's last whole row was taken
};

}  // namespace starbore
