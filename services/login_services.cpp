/*
 * Signs the player in and copies a few leaderboard entries into static arrays. Awake sizes the
 * arrays, prepares the provider client, starts the sign-in and registers its object in
 * gameServices. LoadResults is static: it finds the leaderboard id through that registration and
 * starts two independent chains of provider calls, one for the top rows and one for the player's
 * own, whose callbacks write the arrays as answers arrive. Readers therefore have to cope with
 * arrays that are empty or only partly filled.
 */
#include "services/login_services.h"

#include <utility>

#include "engine/core/main_thread_call.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "services/player_name.h"

namespace starbore {
namespace {

#ifdef NDEBUG
// The provider's verbose log is for the developer's own builds; a player's log stays short.
constexpr bool kVerboseProvider = false;
#else
constexpr bool kVerboseProvider = true;
#endif

// Both a query size and the bound on the rows written. It must not exceed kOwnRow, or a top entry
// would overwrite the player's row.
constexpr int kTopRows = 3;
constexpr std::size_t kOwnRow = 3;

// Answers come later; a board that has been replaced since has its own size, so a late answer
// never writes past it.
void Store(std::vector<std::string>& board, std::size_t row, std::string text) {
  if (row < board.size())
    board[row] = std::move(text);
}

// The leaderboard of the registered object, or none.
std::string RegisteredLeaderboard() {
  // Looked up anew at each call, since the registered object can change or go away; without one
  // the id is empty.
  engine::Object* holder = LoginServices::gameServices.get();
  LoginServices* services = holder ? holder->GetComponent<LoginServices>() : nullptr;
  return services ? services->leaderboardId : std::string();
}

// Scores are 64-bit: shown whole, however large.
std::string ScoreText(std::int64_t value) {
  return std::to_string(value);
}

}  // namespace

ENGINE_DEFINE_CLASS(LoginServices)
void LoginServices::Bind(engine::ClassBinder<LoginServices>& bind) {
  bind.Field("leaderboardId", &LoginServices::leaderboardId)
      .Field("startAuthenticate", &LoginServices::startAuthenticate)
      .StaticField("gameServices", &LoginServices::gameServices)
      .StaticField("saveName", &LoginServices::saveName)
      .StaticField("saveResults", &LoginServices::saveResults)
      .StaticField("saveName_0", &LoginServices::saveName_0)
      .StaticField("saveResults_0", &LoginServices::saveResults_0)
      .StaticField("nameCurrentPlayer", &LoginServices::nameCurrentPlayer)
      .StaticField("placeUser", &LoginServices::placeUser)
      .StaticField("placeUserNomber", &LoginServices::placeUserNomber)
      .StaticField("isLoading_0", &LoginServices::isLoading_0)
      .StaticField("isLoading_1", &LoginServices::isLoading_1)
      .Method("AuthenticateStart", &LoginServices::AuthenticateStart);
}

// Leaves the arrays empty rather than blank, so Store drops a late answer until the next Awake
// sizes them again.
void LoginServices::ResetStatics() {
  gameServices = nullptr;
  saveName.clear();
  saveResults.clear();
  saveName_0.clear();
  saveResults_0.clear();
  nameCurrentPlayer.clear();
  placeUser.clear();
  placeUserNomber.clear();
  isLoading_0 = false;
  isLoading_1 = false;
}

void LoginServices::Awake() {
  // Four rows are the three best plus kOwnRow. The sizes have to be set before any query, because
  // Store ignores a row outside the array. Each further Awake blanks the extract and takes over
  // the registration.
  saveName_0.assign(4, std::string());
  saveResults_0.assign(4, std::string());
  saveName.assign(4, std::string());
  saveResults.assign(4, std::string());
  placeUser.assign(2, std::string());
  placeUserNomber.assign(2, 0);
  nameCurrentPlayer.clear();

  engine::GameServicesClient& client = world().clients().games();
  client.SetDebugLogging(kVerboseProvider);
  client.Activate();
  // The name chosen in the settings, for this launch's sign-in and every score report.
  if (const std::string chosen = PlayerName::Stored(world().prefs()); !chosen.empty())
    client.SetDisplayName(chosen);
  AuthenticateStart();

  gameServices = &object();
  // Keeps the object through scene switches, so that gameServices still leads to a leaderboard id
  // in later scenes.
  world().KeepAcrossScenes(object());
}

// The outcome is dropped here; code that depends on it asks the client, as PlayerName does with
// IsAuthenticated.
void LoginServices::AuthenticateStart() {
  world().clients().games().Authenticate(engine::SignInPrompt::kOnce, [](bool) {});
}

void LoginServices::LoadResults(engine::World& world) {
  engine::GameServicesClient& client = world.clients().games();
  const std::string board = RegisteredLeaderboard();
  // The callbacks hold the world and no LoginServices object, since all they write is static.
  engine::World* game = &world;

  client.LoadScores(
      board, engine::ScoreStart::kTop, kTopRows, engine::ScoreCollection::kPublic,
      engine::ScoreTimeSpan::kAllTime,
      engine::OnMainThread<const engine::ScorePage&>(*game, [game](const engine::ScorePage& first) {
        game->clients().games().LoadMoreScores(
            first.next_page, kTopRows,
            engine::OnMainThread<const engine::ScorePage&>(
                *game, [game](const engine::ScorePage& page) {
                  // The ids keep the order of the score rows. They are copied into the next
                  // callback, because this vector is gone by the time a later answer comes.
                  std::vector<std::string> ids;
                  for (std::size_t row = 0; row < page.scores.size() && row < kTopRows; ++row) {
                    ids.push_back(page.scores[row].user_id);
                    Store(saveResults_0, row, ScoreText(page.scores[row].value));
                  }
                  game->clients().games().LoadUsers(
                      ids, engine::OnMainThread<const std::vector<engine::UserProfile>&>(
                               *game, [ids](const std::vector<engine::UserProfile>& users) {
                                 for (std::size_t row = 0; row < ids.size(); ++row) {
                                   // Names are matched by id, not by position, so the profiles may
                                   // come in another order or be incomplete. A row without a match
                                   // keeps the name it had.
                                   for (const engine::UserProfile& user : users) {
                                     if (user.id == ids[row])
                                       Store(saveName_0, row, user.name);
                                   }
                                 }
                               }));
                  // Raised without waiting for the names requested just above. The other query
                  // raises it too, so true does not mean that both have answered.
                  isLoading_0 = true;
                }));
      }));

  client.LoadScores(
      board, engine::ScoreStart::kCentredOnPlayer, 1, engine::ScoreCollection::kPublic,
      engine::ScoreTimeSpan::kAllTime,
      engine::OnMainThread<const engine::ScorePage&>(*game, [game](const engine::ScorePage& first) {
        game->clients().games().LoadMoreScores(
            first.next_page, 1,
            engine::OnMainThread<const engine::ScorePage&>(
                *game, [](const engine::ScorePage& page) {
                  if (page.scores.empty())
                    return;
                  const engine::LeaderboardScore& mine = page.scores.front();
                  // Written before the early return below, so places 1 to 3 are recorded as a
                  // number even though placeUser gets no text for them. The check covers an answer
                  // that comes after ResetStatics.
                  if (!placeUserNomber.empty())
                    placeUserNomber[0] = mine.rank;
                  // Places 1 to 3 are on the top rows already.
                  if (mine.rank < 4)
                    return;
                  // Pads to two digits: place 4 becomes "04", 10 stays "10" and 125 stays "125".
                  Store(placeUser, 0,
                        std::string(mine.rank <= 9 ? "0" : "") + std::to_string(mine.rank));
                  Store(saveResults_0, kOwnRow, ScoreText(mine.value));
                }));
        isLoading_0 = true;
      }));

  // Needs no score answer, so the player's row gets its name even if the queries bring nothing.
  Store(saveName_0, kOwnRow, client.DisplayName());
}

}  // namespace starbore
