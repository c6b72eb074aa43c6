// starbore-harness: the scripted test driver. JSON commands on stdin, one JSON reply a line on
// stdout, engine log lines on stderr (see docs/headless.md).
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <streambuf>

#include "app/starbore_game.h"
#include "platform/headless/json_driver.h"

namespace {

// Writes straight to a file descriptor, unbuffered: each reply leaves in one write.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return WriteAll(&ch, 1) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    return WriteAll(text, count) ? count : 0;
  }

 private:
  bool WriteAll(const char* text, std::streamsize count) {
    while (count > 0) {
      const ssize_t written = ::write(fd_, text, static_cast<std::size_t>(count));
      if (written < 0 && errno == EINTR)
        continue;
      if (written <= 0)
        return false;
      text += written;
      count -= written;
    }
    return true;
  }
  int fd_;
};

}  // namespace

int main() {
  // Replies keep the original stdout to themselves; anything else printed to stdout (a stray
  // print in game code) goes to stderr, so a script never reads a line that is not a reply.
  const int replies_fd = ::dup(STDOUT_FILENO);
  if (replies_fd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::cerr << "starbore-harness: cannot set up the reply stream\n";
    return 1;
  }
  DescriptorBuffer buffer(replies_fd);
  std::ostream replies(&buffer);
  return platform::headless::RunJsonDriver(StarboreGame(), std::cin, replies, std::cerr);
}
