// Plays named animation states on an object (show, hide, highlight, pulse...) and keeps boolean
// parameters that game code sets. A state animates properties of the object or of its
// descendants along key frames; what states exist and what they move is scene data.
#pragma once

#include <optional>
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
  // The first key's value is the property's value when the state starts, so a highlight that is
  // left half-way eases back from where it got to instead of jumping.
  bool from_current = false;
};

// A boolean parameter set to `value` (from the other value) plays `state`: a button's
// "Selection" drives its highlight this way.
struct AnimationTransition {
  std::string parameter;
  bool value = true;
  std::string state;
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
  std::vector<AnimationTransition> transitions;
  // Interface animations that must run while the game's time stands still use real time.
  bool unscaled_time = false;

  Animator() = default;
  Animator(const Animator& other) = default;
  Animator& operator=(const Animator& other) = default;

  // Plays the state from its start, also when it is already playing. An unknown state writes
  // one log line and leaves the current one running. Deactivating the object puts back what the
  // states moved, as it was before the first play, and stops the state: a window shown again
  // looks as it was made, not as the state that hid it left it.
  void Play(std::string_view state);
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;

  // The last state played, or null before any.
  const AnimationState* current_state() const;
  int plays() const { return plays_; }
  float normalized_time() const;
  const std::vector<std::pair<std::string, bool>>& parameters() const { return parameters_; }

  // Makes room for what playing its states keeps, so a play allocates nothing.
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct RestValue {
    std::string target;
    AnimatedProperty property;
    float value;
  };

  void KeepRestValues(const AnimationState& state);
  void Apply();
  // With `first`, that value stands in for the first key's.
  static float Sample(const std::vector<AnimationKey>& keys, float seconds,
                      std::optional<float> first = std::nullopt);
  // Unset for a property the target has no component for.
  static std::optional<float> Read(Object& target, AnimatedProperty property);
  static void Write(Object& target, AnimatedProperty property, float value);
  Object* FindTarget(const std::string& target);

  int current_ = -1;  // the last state played, reported also once it no longer moves anything
  bool moving_ = false;
  float elapsed_ = 0;
  int plays_ = 0;
  std::vector<RestValue> rest_values_;
  std::vector<std::optional<float>> starts_;  // per track of the current state, for from_current
  std::vector<std::pair<std::string, bool>> parameters_;
};

}  // namespace engine
