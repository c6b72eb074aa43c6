// Sign-in at the game-services provider when the app comes up, which also makes the provider the
// one every finished run's score goes to, and a small extract of the leaderboard kept in static
// arrays for the leaderboard screen: the three best entries and the player's own, as text ready
// to show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/class_binder.h"

namespace starbore {

class LoginServices final : public engine::Behaviour {
  ENGINE_CLASS(LoginServices, engine::Behaviour)
 public:
  // The provider's leaderboard the queries read; a setting of the scene.
  std::string leaderboardId;

  static inline engine::Ref<engine::Object> gameServices;
  // The second board: nothing fills it.
  static inline std::vector<std::string> saveName;
  static inline std::vector<std::string> saveResults;
  // The main board: rows 0 to 2 the three best, row 3 the signed-in player.
  static inline std::vector<std::string> saveName_0;
  static inline std::vector<std::string> saveResults_0;
  static inline std::string nameCurrentPlayer;
  // Entry 0: the player's place as text of at least two digits, written from place 4 on.
  static inline std::vector<std::string> placeUser;
  // Entry 0: the player's place as the provider ranks it; 0 until known.
  static inline std::vector<std::int64_t> placeUserNomber;
  // Set once the first answers have arrived; never cleared.
  static inline bool isLoading_0 = false;
  static inline bool isLoading_1 = false;

  // Asks the provider to sign the player in, prompting at most once.
  void AuthenticateStart();
  // Issues the two score queries under the registered object's leaderboard.
  static void LoadResults(engine::World& world);

  void Awake() override;
  static void ResetStatics();

 private:
  bool startAuthenticate = false;
};

}  // namespace starbore
