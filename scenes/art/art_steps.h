// An art library's making as a list of steps, each a small share of the work (a mesh, a texture,
// a band of a large picture's rows), so the making can be spread over frames: a frame takes a
// step or a few and leaves the rest for the next.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "scenes/art/art_library.h"
#include "scenes/art/canvas.h"

namespace starbore::art {

class ArtSteps {
 public:
  using Step = std::function<void(ArtLibrary& art)>;

  void Add(Step step) { steps_.push_back(std::move(step)); }
  // Steps that paint `canvas` by `paint` as Canvas::Fill does, `rows` rows a step.
  template <class Paint>
  void Fill(std::shared_ptr<Canvas> canvas, int rows, Paint paint) {
    for (int first = 0; first < canvas->height(); first += rows) {
      Add([canvas, paint, first, rows](ArtLibrary&) {
        canvas->FillRows(paint, first, first + rows);
      });
    }
  }

  bool done() const { return next_ == steps_.size(); }
  // Takes the next step into `art`; false when none was left.
  bool TakeStep(ArtLibrary& art) {
    if (done())
      return false;
    // A step is run once: what it holds (a half-painted canvas) goes as soon as it is not needed.
    const Step step = std::exchange(steps_[next_++], nullptr);
    step(art);
    return true;
  }
  void TakeAll(ArtLibrary& art) {
    while (TakeStep(art)) {
    }
  }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

}  // namespace starbore::art
