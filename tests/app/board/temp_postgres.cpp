/*
 * Sets up and tears down a throwaway database cluster by running initdb and pg_ctl through the
 * shell. The constructor goes in order: binaries, folder, owner, port, initdb, start. A step that
 * fails leaves its reason in error_ and returns with ok_ still false. The folder holds the data,
 * the logs and the Unix socket, so removing it clears them together.
 */
#include "tests/app/board/temp_postgres.h"

#include <arpa/inet.h>
#include <glob.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace starbore::board::testing {
namespace {

// Port 0 has the kernel pick a free port, which getsockname reads back. The socket is closed so
// that the server can bind that number; 0 comes back if either call fails.
int FreeLoopbackPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(s);
  return port;
}

std::string PostgresBin() {
  glob_t found{};
  std::string bin;
  // glob sorts its matches by name, so with folders 15 and 16 the last one, 16, is taken.
  if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
    bin = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path();
  globfree(&found);
  return bin;
}

}  // namespace

TempPostgres::TempPostgres() {
  bin_ = PostgresBin();
  if (bin_.empty()) {
    error_ = "no PostgreSQL binaries under /usr/lib/postgresql (tools/setup installs them)";
    return;
  }
  char pattern[] = "/tmp/starbore-pg-XXXXXX";
  if (!mkdtemp(pattern)) {
    error_ = "no temporary folder";
    return;
  }
  folder_ = pattern;
  if (geteuid() == 0) {
    const passwd* owner = getpwnam("postgres");
    // mkdtemp opens the folder to its owner alone, so it must change hands before initdb runs as
    // that user.
    if (!owner || chown(folder_.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
      error_ = "running as root, and there is no \"postgres\" user to run the server as";
      return;
    }
    prefix_ = "runuser -u postgres -- ";
  }
  port_ = FreeLoopbackPort();
  if (!Run(bin_ + "/initdb -D " + folder_ + "/data -U board -A trust -E UTF8 --locale=C " +
           "--no-sync >" + folder_ + "/initdb.log 2>&1")) {
    error_ = "initdb failed (" + folder_ + "/initdb.log)";
    return;
  }
  ok_ = Start();
}

TempPostgres::~TempPostgres() {
  if (folder_.empty())
    return;
  Run(bin_ + "/pg_ctl -D " + folder_ + "/data -m immediate stop >/dev/null 2>&1");
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string TempPostgres::connection_string() const {
  return "host=127.0.0.1 port=" + std::to_string(port_) + " user=board dbname=postgres";
}

bool TempPostgres::Run(const std::string& command) {
  return std::system((prefix_ + command).c_str()) == 0;
}

bool TempPostgres::Start() {
  // Durability as a real server has it (a crash loses no committed row), small buffers for a
  // 2-core machine.
  const std::string options = "-p " + std::to_string(port_) + " -k " + folder_ +
                              " -c listen_addresses=127.0.0.1 -c shared_buffers=64MB" +
                              " -c max_connections=300";
  // -w holds pg_ctl until the server is up, so true means that tests can connect.
  if (!Run(bin_ + "/pg_ctl -D " + folder_ + "/data -o '" + options + "' -l " + folder_ +
           "/server.log -w start >/dev/null 2>&1")) {
    error_ = "the server did not start (" + folder_ + "/server.log)";
    return false;
  }
  return true;
}

bool TempPostgres::Restart() {
  // An immediate stop skips the shutdown checkpoint; the next start recovers from the log, and
  // Start waits for that.
  Run(bin_ + "/pg_ctl -D " + folder_ + "/data -m immediate stop >/dev/null 2>&1");
  return Start();
}

}  // namespace starbore::board::testing
