/*
 * Plays sign-in, leaderboards and user lookups for a game without a real service. A request that
 * expects an answer is recorded, then gets a failure value posted if `fail` is set, or else waits
 * with its requester until a delivered callback takes it. Scores and users are written as lists of
 * lists; ListOf checks their shape, and ToPage and ToUsers unpack them without checks, so they
 * depend on that shape.
 */
#include "platform/headless/fake_game_services_client.h"

#include "engine/core/world.h"

namespace platform::headless {
namespace {

const char* PromptName(engine::SignInPrompt prompt) {
  // Without a default label, compilers can warn when an enumerator has no case here; the return
  // after the switch covers a value that matches none.
  switch (prompt) {
    case engine::SignInPrompt::kNever:
      return "never";
    case engine::SignInPrompt::kOnce:
      return "once";
    case engine::SignInPrompt::kAlways:
      return "always";
  }
  return "never";
}

// Anything other than kTop is recorded as "player_centred".
const char* StartName(engine::ScoreStart start) {
  return start == engine::ScoreStart::kTop ? "top" : "player_centred";
}

const char* CollectionName(engine::ScoreCollection collection) {
  return collection == engine::ScoreCollection::kPublic ? "public" : "friends";
}

const char* TimeSpanName(engine::ScoreTimeSpan span) {
  switch (span) {
    case engine::ScoreTimeSpan::kAllTime:
      return "all_time";
    case engine::ScoreTimeSpan::kWeek:
      return "week";
    case engine::ScoreTimeSpan::kToday:
      return "today";
  }
  // Reached when no case matches; such a span is recorded as the widest one.
  return "all_time";
}

// A list whose entries are each a list of values of the kinds in `shape`.
bool ListOf(const engine::Value& value, const engine::ValueList& shape) {
  // As gives null when the value holds another kind, which counts as a mismatch here and for each
  // entry below.
  const engine::ValueList* list = value.As<engine::ValueList>();
  if (!list)
    return false;
  // An empty list passes, since there is no entry to reject; the initial `scores` and `users` are
  // such lists.
  for (const engine::Value& entry : *list) {
    const engine::ValueList* fields = entry.As<engine::ValueList>();
    // The sizes must agree before the walk below, because `sample` advances with the fields and
    // has no end test of its own.
    if (!fields || fields->size() != shape.size())
      return false;
    auto sample = shape.begin();
    for (const engine::Value& field : *fields) {
      // Kinds are compared, not contents: [50, "u1", 1] fits the score shape [0, "", 0], while
      // ["50", "u1", 1] fails at its first field.
      if (field.data.index() != (sample++)->data.index())
        return false;
    }
  }
  return true;
}

const engine::ValueList& ScoreShape() {
  // The zeros and empty strings merely stand for their kinds. Their order, value, user id and
  // rank, has to stay in step with ToPage and with the text in CheckState.
  static const engine::ValueList kShape = {std::int64_t{0}, "", std::int64_t{0}};
  return kShape;
}

const engine::ValueList& UserShape() {
  static const engine::ValueList kShape = {"", ""};
  return kShape;
}

// Each entry must already fit ScoreShape, as the pointers from As are dereferenced unchecked. The
// list [[50, "u1", 1]] gives a page with one score of 50 by "u1" at rank 1.
engine::ScorePage ToPage(const engine::ValueList& scores, const std::string& next_page) {
  engine::ScorePage page;
  page.next_page = next_page;
  for (const engine::Value& entry : scores) {
    const engine::ValueList& f = *entry.As<engine::ValueList>();
    page.scores.push_back(
        {*f[0].As<std::int64_t>(), *f[1].As<std::string>(), *f[2].As<std::int64_t>()});
  }
  return page;
}

// Each entry must already fit UserShape: the id first, then the name.
std::vector<engine::UserProfile> ToUsers(const engine::ValueList& users) {
  std::vector<engine::UserProfile> profiles;
  for (const engine::Value& entry : users) {
    const engine::ValueList& f = *entry.As<engine::ValueList>();
    profiles.push_back({*f[0].As<std::string>(), *f[1].As<std::string>()});
  }
  return profiles;
}

}  // namespace

FakeGameServicesClient::FakeGameServicesClient(engine::World& world)
    : FakeService(world, "games",
                  {{"signed_in", false},
                   {"display_name", "Player"},
                   {"fail", false},
                   {"scores", engine::ValueList{}},
                   {"next_page", ""},
                   {"users", engine::ValueList{}},
                   {"worker_thread", false}}) {
  RegisterCallbacks();
}

void FakeGameServicesClient::SetDebugLogging(bool verbose) {
  Record("set_debug_logging", {verbose});
}

void FakeGameServicesClient::Activate() {
  Record("activate");
}

void FakeGameServicesClient::Authenticate(engine::SignInPrompt prompt,
                                          std::function<void(bool signed_in)> done) {
  Record("authenticate", {PromptName(prompt)});
  if (Flag("fail")) {
    // A failed sign-in also ends an earlier one. The flag is cleared before the answer is posted,
    // so IsAuthenticated agrees with the false that `done` receives.
    Put("signed_in", false);
    PostCall(std::move(done), false);
    return;
  }
  sign_ins_.Add(Requester(), std::move(done));
}

bool FakeGameServicesClient::IsAuthenticated() const {
  Record("is_authenticated");
  return Flag("signed_in");
}

std::string FakeGameServicesClient::DisplayName() const {
  Record("display_name");
  // A signed-out player has no name, even though the state holds one: a new fake stores "Player"
  // but returns an empty string.
  return Flag("signed_in") ? Text("display_name") : std::string();
}

void FakeGameServicesClient::SetDisplayName(const std::string& name) {
  Record("set_display_name", {name});
  // An empty name is recorded but does not replace the stored one: after "Ann" and then an empty
  // name, a signed-in player is still "Ann".
  if (!name.empty())
    Put("display_name", name);
}

void FakeGameServicesClient::LoadScores(const std::string& leaderboard_id, engine::ScoreStart start,
                                        int rows, engine::ScoreCollection collection,
                                        engine::ScoreTimeSpan time_span, ScoresCallback done) {
  Record("load_scores", {leaderboard_id, StartName(start), rows, CollectionName(collection),
                         TimeSpanName(time_span)});
  if (Flag("fail")) {
    // Failure has no separate signal; the caller gets a default page.
    PostCall(std::move(done), engine::ScorePage{});
    return;
  }
  score_queries_.Add(Requester(), std::move(done));
}

void FakeGameServicesClient::LoadMoreScores(const std::string& next_page, int rows,
                                            ScoresCallback done) {
  Record("load_more_scores", {next_page, rows});
  if (Flag("fail")) {
    PostCall(std::move(done), engine::ScorePage{});
    return;
  }
  // Waits in the same list as LoadScores, so scores_loaded answers either call. The page token is
  // recorded but does not affect which scores come back.
  score_queries_.Add(Requester(), std::move(done));
}

void FakeGameServicesClient::LoadUsers(const std::vector<std::string>& user_ids,
                                       UsersCallback done) {
  // Wrapped: a braced single list would be taken as the argument list itself.
  engine::Value ids(engine::ValueList(user_ids.begin(), user_ids.end()));
  // The ids form a single argument: loading "a" and "b" records one list of two, not two
  // arguments.
  Record("load_users", {std::move(ids)});
  if (Flag("fail")) {
    PostCall(std::move(done), std::vector<engine::UserProfile>{});
    return;
  }
  user_queries_.Add(Requester(), std::move(done));
}

// The reported score goes to the journal and is not added to the `scores` state, so later queries
// do not show it by themselves.
void FakeGameServicesClient::ReportScore(const std::string& leaderboard_id, std::int64_t score,
                                         std::function<void(bool ok)> done) {
  Record("report_score", {leaderboard_id, score});
  if (Flag("fail")) {
    PostCall(std::move(done), false);
    return;
  }
  reports_.Add(Requester(), std::move(done));
}

void FakeGameServicesClient::ShowLeaderboard(const std::string& leaderboard_id) {
  Record("show_leaderboard", {leaderboard_id});
}

// An empty result accepts the value. Only the two nested lists are examined here, since their
// unpacking relies on the shape; other names pass.
std::string FakeGameServicesClient::CheckState(std::string_view name,
                                               const engine::Value& value) const {
  if (name == "scores" && !ListOf(value, ScoreShape()))
    return "each score is a list [value: int, user id: string, rank: int]";
  if (name == "users" && !ListOf(value, UserShape()))
    return "each user is a list [id: string, name: string]";
  return {};
}

void FakeGameServicesClient::RegisterCallbacks() {
  AddCallback("sign_in_result", {{"signed_in", true}},
              [this](const engine::ValueList& args, std::string_view object) {
                // Take yields one callback, so two waiting sign-ins need two deliveries.
                auto done = sign_ins_.Take(object);
                if (!done)
                  return NoneWaiting("sign-in", object);
                const bool signed_in = *args[0].As<bool>();
                // Follows the check for a waiting call, so a refused delivery leaves the state
                // alone, and precedes the post, so `done` can already see the new state.
                Put("signed_in", signed_in);
                PostCall(std::move(*done), signed_in);
                return std::string();
              });
  AddCallback("scores_loaded",
              {{"scores", engine::Value(), "scores"}, {"next_page", engine::Value(), "next_page"}},
              [this](const engine::ValueList& args, std::string_view object) {
                auto done = score_queries_.Take(object);
                if (!done)
                  return NoneWaiting("score query", object);
                // Unpacked here, so the posted call carries a finished page and does not refer to
                // `args`.
                PostCall(std::move(*done),
                         ToPage(*args[0].As<engine::ValueList>(), *args[1].As<std::string>()));
                return std::string();
              });
  AddCallback("users_loaded", {{"users", engine::Value(), "users"}},
              [this](const engine::ValueList& args, std::string_view object) {
                auto done = user_queries_.Take(object);
                if (!done)
                  return NoneWaiting("user query", object);
                PostCall(std::move(*done), ToUsers(*args[0].As<engine::ValueList>()));
                return std::string();
              });
  AddCallback("score_reported", {{"ok", true}},
              [this](const engine::ValueList& args, std::string_view object) {
                auto done = reports_.Take(object);
                if (!done)
                  return NoneWaiting("score report", object);
                // Delivering false refuses this one report, without setting `fail` for the calls
                // that follow.
                PostCall(std::move(*done), *args[0].As<bool>());
                return std::string();
              });
}

}  // namespace platform::headless
