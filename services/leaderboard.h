// The leaderboard screen in the menu: copies the board extract that LoginServices keeps into its
// rows, asks for fresh data while it is open (3 seconds after it starts, then every 5 until some
// has come), and opens the provider's own full leaderboard on request.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_binder.h"

namespace engine {
class Label;
}  // namespace engine

namespace starbore {

class Leaderboard final : public engine::Behaviour {
  ENGINE_CLASS(Leaderboard, engine::Behaviour)
 public:
  // The second board's four rows.
  std::vector<engine::Ref<engine::Label>> name;
  std::vector<engine::Ref<engine::Label>> results;
  // The main board's four rows: the three best, then the player's own.
  std::vector<engine::Ref<engine::Label>> name_0;
  std::vector<engine::Ref<engine::Label>> results_0;
  engine::Ref<engine::Label> userName;
  // Label 0: the player's place on the main board; label 1: on the second board.
  std::vector<engine::Ref<engine::Label>> placeUser;
  // Object 0: the player's own row of the main board, hidden while the place is 3 or better.
  std::vector<engine::Ref<engine::Object>> PlayerPlace;
  // One for each of the main board's top rows, shown while that row is empty, so an empty or
  // unanswered board reads as such rather than as blank space.
  std::vector<engine::Ref<engine::Object>> placeholders_0;
  // The provider's leaderboard that the full screen shows; a setting of the scene.
  std::string leaderboardId;

  // Takes loaded data into the main board; nothing before the first answers have come.
  void CheckLoading();
  // Opens the provider's full leaderboard for a signed-in player; the argument is not read.
  void ShowRecords(const std::string& leaderboardId);

  void Start() override;
  // Opened again, the screen starts again as a new screen object would.
  void OnEnable() override;
  void Update() override;

 private:
  void TakeBoard();
  void ShowPlaceholders();

  bool isLoading = false;
  float timeReloading = 3;
};

}  // namespace starbore
