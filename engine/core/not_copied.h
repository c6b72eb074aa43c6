// An owning pointer that copies of its holder do not share: a copy starts empty. For a
// behaviour's hold on something outside the world (an advert at the ad network) that belongs to
// the one object that asked for it, so the behaviour's copy constructor can stay the default.
#pragma once

#include <memory>

namespace engine {

template <class T>
class NotCopied {
 public:
  NotCopied() = default;
  NotCopied(std::unique_ptr<T> owned) : owned_(std::move(owned)) {}
  NotCopied(const NotCopied&) {}
  NotCopied(NotCopied&&) = default;
  NotCopied& operator=(const NotCopied&) = delete;
  NotCopied& operator=(NotCopied&&) = default;
  NotCopied& operator=(std::unique_ptr<T> owned) {
    owned_ = std::move(owned);
    return *this;
  }

  T* get() const { return owned_.get(); }
  T* operator->() const { return owned_.get(); }
  T& operator*() const { return *owned_; }
  explicit operator bool() const { return owned_ != nullptr; }

 private:
  std::unique_ptr<T> owned_;
};

}  // namespace engine
