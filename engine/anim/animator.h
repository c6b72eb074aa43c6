// Plays named animation states on an object (show, hide, highlight, pulse...) and keeps boolean
// parameters that game code sets. A state animates properties of the object or of its
// descendants along key frames; what states exist and what they move is scene data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_binder.h"

namespace engine {

enum class AnimatedProperty {
  kAlpha,      // the colour alpha of a label or image
  kScale,      // uniform local scale
  kPositionX,  // local position
  kPositionY,
  kFill,  // an image's fill amount
};

struct AnimationKey {
  float seconds = 0;
  float value = 0;
};

struct AnimationTrack {
  std::string target;  // "A/B" below the animator's object; empty for the object itself
  AnimatedProperty property = AnimatedProperty::kAlpha;
  std::vector<AnimationKey> keys;  // sorted by time
};

struct AnimationState {
  std::string name;
  float seconds = 0.5f;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

class Animator : public Behaviour {
  ENGINE_CLASS(Animator, Behaviour)
 public:
  std::vector<AnimationState> states;
  // Interface animations that must run while the game's time stands still use real time.
  bool unscaled_time = false;

  Animator() = default;
  Animator(const Animator& other) = default;

  // Plays the state from its start, also when it is already playing. An unknown state writes
  // one log line and leaves the current one running.
  void Play(std::string_view state);
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;

  // The last state played, or null before any.
  const AnimationState* current_state() const;
  int plays() const { return plays_; }
  float normalized_time() const;
  const std::vector<std::pair<std::string, bool>>& parameters() const { return parameters_; }

  void Update() override;

 private:
  void Apply();
  static float Sample(const std::vector<AnimationKey>& keys, float seconds);

  int current_ = -1;
  float elapsed_ = 0;
  int plays_ = 0;
  std::vector<std::pair<std::string, bool>> parameters_;
};

}  // namespace engine
