// The engine's log: one plain line per message, handed to whoever listens (stderr on the desktop,
// the harness's ordered record in tests).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  using Listener = std::function<void(std::string_view line)>;

  // Listeners are called in the order they were added, on the calling thread.
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  // One line, whatever it holds: control characters (line breaks above all) reach the listeners
  // escaped, as \n, \r, \t or \xNN.
  void Write(std::string_view line) const;

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
