// Wall time between frames for World::Step, with a restart after a pause so the first frame
// back does not count the whole pause as one long frame.
#pragma once

namespace engine {

class FrameClock {
 public:
  // Seconds since the previous tick; zero for the first tick and the first after Restart().
  double Tick(double now_seconds) {
    double elapsed = has_last_ ? now_seconds - last_ : 0;
    has_last_ = true;
    last_ = now_seconds;
    return elapsed > 0 ? elapsed : 0;
  }
  void Restart() { has_last_ = false; }

 private:
  bool has_last_ = false;
  double last_ = 0;
};

}  // namespace engine
