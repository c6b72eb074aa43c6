// Runs frames against a preference store until it is killed: each frame sets one counter's worth
// of values, ends the frame and reports the committed counter, with the monotonic time in
// nanoseconds, as a line on stdout ("commit <counter> <ns>"). Log lines are reported as
// "log <line>". Usage: prefs_crash_child <folder>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/prefs/atomic_text_file.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/crash_frame.h"

namespace {

// One write per line keeps lines whole in the pipe whenever the process dies.
void Report(const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2)
    return 2;
  namespace frame = engine::crash_frame;
  engine::PreferenceStore store(
      std::make_unique<engine::AtomicTextFile>(std::filesystem::path(argv[1]) / "preferences.txt"),
      [](std::string_view line) { Report("log " + std::string(line)); });
  int counter = store.GetInt(frame::kCounterKey);
  Report("start " + std::to_string(counter));
  for (;;) {
    ++counter;
    store.SetInt(frame::kCounterKey, counter);
    store.SetFloat(frame::kHalfKey, frame::Half(counter));
    store.SetString(frame::kLabelKey, frame::Label(counter));
    store.SetString(frame::kLongKey, frame::Long(counter));
    store.EndFrame();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    Report("commit " + std::to_string(counter) + " " +
           std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::this_thread::sleep_for(std::chrono::microseconds(1500));
  }
}
