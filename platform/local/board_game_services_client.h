// The desktop's game services with the shared board: everything the local services do (sign-in,
// names, this computer's SQLite board), and besides, each finished run goes to the board's server
// to be checked and ranked among everybody's, and the boards the game reads are the server's.
//
// A run is first written to the queue on disk (run_queue.h) and kept on this computer's board,
// then sent from a thread of its own whenever the server answers: a run is never lost to a
// network fault, and one that waited is sent at the next launch. While the server does not answer
// (or answers with an error), every query answers from this computer's board, as without a
// server. The player registers with the server on the first launch that reaches it, under the
// name then chosen, and a name chosen later is sent on as well; the server's token is kept in the
// data folder (readable by this account only) and never logged.
//
// Answers arrive on the main thread: Poll, once a frame, hands the finished ones to World::Post.
// Players' identifiers on the server's board are "board:" and the server's number for them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/clients/game_services_client.h"
#include "platform/local/leaderboards.h"
#include "platform/local/local_game_services_client.h"
#include "platform/local/run_queue.h"

namespace platform::local {

class BoardConnection;

struct BoardSettings {
  std::string address;  // "http://host:port"
  std::filesystem::path data_folder;
  std::size_t queue_capacity = 100;
  // Between two tries to reach a server that did not answer: doubles from the first to the last.
  double first_retry_seconds = 1;
  double last_retry_seconds = 60;
};

class BoardGameServicesClient final : public engine::GameServicesClient {
 public:
  static constexpr const char* kCredentialsFileName = "board.json";
  // Puts the server's board on screen: entries in rank order, and the player's own position in
  // them (-1: not among them).
  using RowsView = std::function<void(const std::string& leaderboard_id,
                                      std::vector<BoardEntry> entries, std::int64_t own_position)>;

  // `world` and `local` must outlive the client; `local` answers whatever the server does not.
  BoardGameServicesClient(engine::World& world, LocalGameServicesClient& local,
                          BoardSettings settings);
  ~BoardGameServicesClient() override;

  void SetRowsView(RowsView view) { rows_view_ = std::move(view); }
  // Hands the answers that came back to World::Post; call once a frame on the main thread.
  void Poll();
  // Runs still waiting for the server.
  std::size_t QueuedRuns() { return queue_.size(); }

  void SetDebugLogging(bool verbose) override;
  void Activate() override { local_->Activate(); }
  void Authenticate(engine::SignInPrompt prompt, std::function<void(bool signed_in)> done) override;
  bool IsAuthenticated() const override { return local_->IsAuthenticated(); }
  std::string DisplayName() const override { return local_->DisplayName(); }
  void SetDisplayName(const std::string& name) override;
  void LoadScores(const std::string& leaderboard_id, engine::ScoreStart start, int rows,
                  engine::ScoreCollection collection, engine::ScoreTimeSpan time_span,
                  ScoresCallback done) override;
  void LoadMoreScores(const std::string& next_page, int rows, ScoresCallback done) override;
  void LoadUsers(const std::vector<std::string>& user_ids, UsersCallback done) override;
  // A score without its record cannot be checked: it stays on this computer's board.
  void ReportScore(const std::string& leaderboard_id, std::int64_t score,
                   std::function<void(bool ok)> done) override;
  void ReportRun(const std::string& leaderboard_id, const engine::RunRecord& run,
                 std::function<void(bool ok)> done) override;
  void ShowLeaderboard(const std::string& leaderboard_id) override;

 private:
  struct Credentials {
    std::int64_t player = 0;
    std::string token;
  };
  // A read of the server's board, done on the worker: the entries, or nothing when the server
  // did not answer with them.
  using Read = std::function<void(BoardConnection& connection)>;

  void Loop();
  void SendQueued(BoardConnection& connection);
  void SendRename(BoardConnection& connection);
  bool Register(BoardConnection& connection);
  std::optional<std::vector<BoardEntry>> Entries(BoardConnection& connection,
                                                 const std::string& path);
  std::optional<std::vector<BoardEntry>> Page(BoardConnection& connection, const std::string& token,
                                              int rows);
  void Ask(Read read);
  void Answer(std::function<void()> on_main);
  void LoadCredentials();
  void SaveCredentials();
  void Note(const std::string& line);

  engine::World* world_;
  LocalGameServicesClient* local_;
  BoardSettings settings_;
  RunQueue queue_;
  RowsView rows_view_;

  // Lines for the world's log, written at the next Poll; taken under no other lock.
  std::mutex log_mutex_;
  std::vector<std::string> logged_;

  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  bool stopping_ = false;
  bool verbose_ = false;
  // Set at sign-in: the worker registers only then, under this name.
  std::string name_;
  // The player chose another name after registering; the server is still to hear of it.
  bool rename_pending_ = false;
  std::optional<Credentials> credentials_;
  std::deque<Read> reads_;
  std::vector<std::function<void()>> answered_;
  std::map<std::string, std::string> names_;  // "board:N" -> the name the server shows
  bool send_now_ = true;
  std::thread worker_;
};

}  // namespace platform::local
