// A board server of a test's own: the real server over a store, on a loopback port, serving on a
// thread of its own until the object goes, with its log kept for the test to read.
#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/board/board_server.h"
#include "app/board/board_store.h"

namespace starbore::board::testing {

class RunningServer {
 public:
  // `port` 0: a free one.
  RunningServer(BoardStore& store, ServerSettings settings, int port = 0)
      : server_(store, settings, [this](const std::string& line) {
          const std::lock_guard lock(mutex_);
          log_ += line + "\n";
        }) {
    port_ = server_.Bind("127.0.0.1", port);
    thread_ = std::thread([this] { server_.Listen(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_read_timeout(10, 0);
    // Listening starts on the thread; wait for the first answer.
    for (int i = 0; i < 200 && !client_->Get("/"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~RunningServer() {
    server_.Stop();
    thread_.join();
  }
  int port() const { return port_; }
  httplib::Client& client() { return *client_; }
  std::string log() {
    const std::lock_guard lock(mutex_);
    return log_;
  }

 private:
  std::mutex mutex_;
  std::string log_;
  BoardServer server_;
  int port_ = 0;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
};

// No rate limits, a few threads.
inline ServerSettings Unlimited() {
  ServerSettings s;
  s.posts_per_second = s.reads_per_second = s.registrations_per_second = 1e6;
  s.post_burst = s.read_burst = s.registration_burst = 1e6;
  s.threads = 4;
  return s;
}

}  // namespace starbore::board::testing
