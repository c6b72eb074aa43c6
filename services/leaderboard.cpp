/*
 * Shows the board data held in LoginServices' static members and polls until a fresh load has
 * arrived. Start writes what is stored into the labels and, for a signed-in player, asks for a new
 * load. Update counts down and calls CheckLoading, which copies the main board once
 * LoginServices::isLoading_0 is true. After that isLoading stops the polling until OnEnable resets
 * it.
 */
#include "services/leaderboard.h"

#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "services/login_services.h"

namespace starbore {
namespace {

// Returns a reference, so a missing row needs a string that outlives the call, hence the static
// one. With two entries on the board, row 3 reads as empty and its label is cleared.
const std::string& Entry(const std::vector<std::string>& board, std::size_t row) {
  static const std::string kEmpty;
  return row < board.size() ? board[row] : kEmpty;
}

// A row beyond the list or a label that is gone is skipped, so a scene may wire fewer labels than
// there are rows.
void Show(const std::vector<engine::Ref<engine::Label>>& labels, std::size_t row,
          const std::string& text) {
  if (row < labels.size()) {
    if (engine::Label* label = labels[row].get())
      label->SetText(text);
  }
}

// Names are the players' own: drawn as written, so a name like "<color=red>" is not markup.
void ShowName(const std::vector<engine::Ref<engine::Label>>& labels, std::size_t row,
              const std::string& text) {
  if (row < labels.size()) {
    if (engine::Label* label = labels[row].get()) {
      label->rich_text = false;
      label->SetText(text);
    }
  }
}

}  // namespace

ENGINE_DEFINE_CLASS(Leaderboard)
void Leaderboard::Bind(engine::ClassBinder<Leaderboard>& bind) {
  bind.Field("name", &Leaderboard::name)
      .Field("results", &Leaderboard::results)
      .Field("name_0", &Leaderboard::name_0)
      .Field("results_0", &Leaderboard::results_0)
      .Field("userName", &Leaderboard::userName)
      .Field("placeUser", &Leaderboard::placeUser)
      .Field("PlayerPlace", &Leaderboard::PlayerPlace)
      .Field("placeholders_0", &Leaderboard::placeholders_0)
      .Field("leaderboardId", &Leaderboard::leaderboardId)
      .Field("isLoading", &Leaderboard::isLoading)
      .Field("timeReloading", &Leaderboard::timeReloading)
      .Method("CheckLoading", &Leaderboard::CheckLoading)
      .Method("ShowRecords", &Leaderboard::ShowRecords);
}

// Also serves as the reload: OnEnable and Update call it again, so everything in it must bear
// repeating. Stored rows are written first, which keeps the last known board on screen while a
// request is under way.
void Leaderboard::Start() {
  for (std::size_t row = 0; row < 4; ++row) {
    ShowName(name, row, Entry(LoginServices::saveName, row));
    Show(results, row, Entry(LoginServices::saveResults, row));
    ShowName(name_0, row, Entry(LoginServices::saveName_0, row));
    Show(results_0, row, Entry(LoginServices::saveResults_0, row));
  }
  Show(placeUser, 0, Entry(LoginServices::placeUser, 0));
  Show(placeUser, 1, Entry(LoginServices::placeUser, 1));
  ShowPlaceholders();

  engine::GameServicesClient& client = world().clients().games();
  if (client.IsAuthenticated()) {
    LoginServices::LoadResults(world());
    // Takes the main board at once if the flag is already set; otherwise Update picks it up later.
    CheckLoading();
  }
  // A name already held by LoginServices wins; the client is asked only when there is none.
  if (LoginServices::nameCurrentPlayer.empty())
    LoginServices::nameCurrentPlayer = client.DisplayName();
  if (engine::Label* label = userName.get()) {
    label->rich_text = false;
    label->SetText(LoginServices::nameCurrentPlayer);
  }
}

void Leaderboard::OnEnable() {
  // Before the first Start there is nothing to restart, and that first call does the filling
  // itself.
  if (!started())
    return;
  isLoading = false;
  timeReloading = 3;
  Start();
}

void Leaderboard::Update() {
  if (isLoading)
    return;
  timeReloading -= world().time().delta_time();
  if (timeReloading > 0)
    return;
  CheckLoading();
  // Despite its name, true means that data has come. While it is false, each expiry runs Start
  // again, which repeats the request for a signed-in player.
  if (LoginServices::isLoading_0) {
    isLoading = true;
  } else {
    Start();
    timeReloading = 5;
  }
}

void Leaderboard::CheckLoading() {
  if (!LoginServices::isLoading_0)
    return;
  TakeBoard();
  // Place 3 hides the player's own row, since the top three rows already show that player; place 4
  // leaves it alone. Both lists are tested for being empty before element 0 is read.
  if (!LoginServices::placeUserNomber.empty() && LoginServices::placeUserNomber[0] <= 3 &&
      !PlayerPlace.empty()) {
    if (engine::Object* own = PlayerPlace[0].get())
      own->SetActive(false);
  }
}

// Refreshes the main board only. The second board's rows and label 1 of placeUser are written in
// Start.
void Leaderboard::TakeBoard() {
  for (std::size_t row = 0; row < 4; ++row) {
    ShowName(name_0, row, Entry(LoginServices::saveName_0, row));
    Show(results_0, row, Entry(LoginServices::saveResults_0, row));
  }
  Show(placeUser, 0, Entry(LoginServices::placeUser, 0));
  ShowPlaceholders();
}

void Leaderboard::ShowPlaceholders() {
  for (std::size_t row = 0; row < placeholders_0.size(); ++row) {
    if (engine::Object* placeholder = placeholders_0[row].get()) {
      // Name and result must both be empty for the placeholder to show, so a row with a result but
      // no name counts as filled.
      placeholder->SetActive(Entry(LoginServices::saveName_0, row).empty() &&
                             Entry(LoginServices::saveResults_0, row).empty());
    }
  }
}

void Leaderboard::ShowRecords(const std::string&) {
  engine::GameServicesClient& client = world().clients().games();
  if (client.IsAuthenticated())
    client.ShowLeaderboard(leaderboardId);
}

}  // namespace starbore
