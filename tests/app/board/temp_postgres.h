// A PostgreSQL server of a test's own: a new cluster in a temporary folder, listening on a free
// loopback port, stopped and removed with the object. Uses Debian's postgresql binaries; as root
// it runs them as the "postgres" user, since the server refuses to run as root.
#pragma once

#include <string>

namespace starbore::board::testing {

class TempPostgres {
 public:
  TempPostgres();
  ~TempPostgres();
  TempPostgres(const TempPostgres&) = delete;
  TempPostgres& operator=(const TempPostgres&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // A libpq connection string for the cluster's database.
  std::string connection_string() const;
  // Stops the server at once (as a crash would) and starts it again on the same port.
  bool Restart();

 private:
  bool Run(const std::string& command);
  bool Start();

  std::string bin_;
  std::string folder_;
  std::string prefix_;  // runs a command as the cluster's owner
  int port_ = 0;
  bool ok_ = false;
  std::string error_;
};

}  // namespace starbore::board::testing
