// The local ad network's loading time: loads wait a few real seconds before they answer, as a
// network's fetch does, so the game's not-loaded paths are seen too. One kept object holds the
// waiting loads and answers each in the first frame past its time.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/class_binder.h"

namespace platform::local {

class AdvertLoadTimer final : public engine::Behaviour {
  ENGINE_CLASS(AdvertLoadTimer, Behaviour)
 public:
  AdvertLoadTimer() = default;
  // A copy waits for nothing: the loads belong to the network's own object.
  AdvertLoadTimer(const AdvertLoadTimer&) : AdvertLoadTimer() {}
  AdvertLoadTimer& operator=(const AdvertLoadTimer&) = delete;

  // Posts `answer` in the first frame at least `seconds` of real time from now, so it runs with
  // the next frame's client callbacks.
  void After(double seconds, std::function<void()> answer);
  void Update() override;

 private:
  struct Waiting {
    double due = 0;  // real time since start
    std::function<void()> answer;
  };
  std::vector<Waiting> waiting_;
};

}  // namespace platform::local
