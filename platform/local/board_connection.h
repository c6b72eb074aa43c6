// One HTTP connection to the shared board's server (libcurl), kept open between requests. Calls
// block, so they belong on a thread of their own; each gives up after a few seconds, or at once
// when `cancelled` says so, and answers status 0 with the reason when the server did not answer.
// Only http and https addresses are taken, redirects are not followed, and an answer larger than
// a board page can be is cut off and counts as no answer.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform::local {

struct HttpAnswer {
  long status = 0;  // 0: no answer
  std::string body;
  std::string error;  // why there was no answer
};

class BoardConnection {
 public:
  using Cancelled = std::function<bool()>;
  // Empty when `address` is a usable board address ("http://host:port" or https), else the
  // reason it is not.
  static std::string CheckAddress(const std::string& address);

  BoardConnection(std::string address, Cancelled cancelled);
  ~BoardConnection();
  BoardConnection(const BoardConnection&) = delete;
  BoardConnection& operator=(const BoardConnection&) = delete;

  // `path` starts with "/"; `token` empty sends no Authorization header.
  HttpAnswer Get(const std::string& path, const std::string& token);
  HttpAnswer Post(const std::string& path, const std::string& json, const std::string& token);

 private:
  struct Handle;
  HttpAnswer Send(const std::string& path, const std::string* body, const std::string& token);

  std::string address_;
  Cancelled cancelled_;
  std::unique_ptr<Handle> handle_;
};

}  // namespace platform::local
