/*
 * Moves alpha, scale, position and fill of an object and its descendants along key frames, one
 * state at a time. Play picks the state, notes the values it is about to overwrite and writes the
 * first frame at once; Update then adds the frame's time and writes again through Apply, which
 * samples the state's tracks. SetBool reaches Play through the transitions. The values noted
 * before a property was first moved stay in rest_values_, and OnDisable writes them back.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

ENGINE_DEFINE_CLASS(Animator)
void Animator::Bind(ClassBinder<Animator>& bind) {
  bind.Field("unscaled_time", &Animator::unscaled_time)
      .Method("Play", static_cast<void (Animator::*)(std::string_view)>(&Animator::Play))
      .Method("SetBool", &Animator::SetBool)
      .Method("GetBool", &Animator::GetBool);
}

// Rest values are kept at most once per track over all states, while starts_ serves one state at a
// time. States with 2 and 3 tracks therefore reserve 5 and 3 places.
void Animator::Awake() {
  std::size_t tracks = 0, longest = 0;
  for (const AnimationState& state : states) {
    tracks += state.tracks.size();
    longest = std::max(longest, state.tracks.size());
  }
  rest_values_.reserve(tracks);
  starts_.reserve(longest);
}

void Animator::Play(std::string_view state) {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == state) {
      // Must come before Apply, which overwrites the values to be kept.
      KeepRestValues(states[i]);
      starts_.clear();
      for (const AnimationTrack& track : states[i].tracks) {
        Object* target = track.from_current ? FindTarget(track.target) : nullptr;
        // Tracks without a start value still get an empty entry, so that index i in starts_
        // matches track i in Apply.
        starts_.push_back(target ? Read(*target, track.property) : std::nullopt);
      }
      current_ = static_cast<int>(i);
      moving_ = true;
      elapsed_ = 0;
      ++plays_;
      // Shows the state's first frame now instead of at the next Update.
      Apply();
      return;
    }
  }
  world().log().Write("Animator on " + object().name() + ": no state named \"" +
                      std::string(state) + "\"");
}

void Animator::SetBool(std::string_view parameter, bool value) {
  bool was = false;
  bool found = false;
  for (auto& [name, v] : parameters_) {
    if (name == parameter) {
      was = v;
      v = value;
      found = true;
      break;
    }
  }
  if (!found)
    parameters_.emplace_back(std::string(parameter), value);
  // A parameter not seen before counts as false. Setting it to false the first time only records
  // it, while setting it to true plays its transitions.
  if (was == value)
    return;
  // Several transitions may match; they play in list order, so the last one with a known state
  // stays current.
  for (const AnimationTransition& transition : transitions) {
    if (transition.parameter == parameter && transition.value == value)
      Play(transition.state);
  }
}

bool Animator::GetBool(std::string_view parameter) const {
  for (const auto& [name, v] : parameters_) {
    if (name == parameter)
      return v;
  }
  return false;
}

// Points into states, so the result holds only until that vector is changed.
const AnimationState* Animator::current_state() const {
  return current_ >= 0 ? &states[current_] : nullptr;
}

float Animator::normalized_time() const {
  const AnimationState* state = current_state();
  if (!state)
    return 0;
  if (state->seconds <= 0)
    return 1;
  const float t = elapsed_ / state->seconds;
  // Dropping the whole part leaves the place within the current pass: 1.25 s into a 0.5 s state is
  // 2.5 passes, giving 0.5 when looping and 1 otherwise.
  return state->loop ? t - static_cast<float>(static_cast<int>(t)) : std::min(t, 1.0f);
}

// Reaching the end does not clear moving_, so a finished state keeps writing its last values every
// frame, over what other code sets, until another state plays or the animator is disabled.
void Animator::Update() {
  if (!moving_)
    return;
  const Time& time = world().time();
  elapsed_ += unscaled_time ? time.unscaled_delta_time() : time.delta_time();
  Apply();
}

// Holds the first value before the first key and the last value after the last key, and is linear
// between. Keys 0 at 0 s and 1 at 0.5 s give 0.5 at 0.25 s; with `first` 0.6 they give 0.6 + 0.4 *
// 0.5 = 0.8.
float Animator::Sample(const std::vector<AnimationKey>& keys, float seconds,
                       std::optional<float> first) {
  if (keys.empty())
    return 0;
  const auto value = [&](std::size_t i) { return i == 0 && first ? *first : keys[i].value; };
  if (seconds <= keys.front().seconds)
    return value(0);
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // The first key not yet passed ends the segment, so two keys at the same time make a step: the
    // earlier one's value holds at that very moment, the later one's applies right after.
    if (seconds <= keys[i].seconds) {
      const float span = keys[i].seconds - keys[i - 1].seconds;
      const float f = span > 0 ? (seconds - keys[i - 1].seconds) / span : 1;
      return value(i - 1) + (value(i) - value(i - 1)) * f;
    }
  }
  return value(keys.size() - 1);
}

void Animator::OnDisable() {
  moving_ = false;
  // The list is not cleared: the values from before the first play serve again the next time.
  for (const RestValue& rest : rest_values_) {
    if (Object* target = FindTarget(rest.target))
      Write(*target, rest.property, rest.value);
  }
}

// A target and property pair is read only once, since a later read would find what an earlier
// state left. If one state fades alpha from 1 to 0 and another then plays, the kept value remains
// 1.
void Animator::KeepRestValues(const AnimationState& state) {
  for (const AnimationTrack& track : state.tracks) {
    const bool kept =
        std::any_of(rest_values_.begin(), rest_values_.end(), [&](const RestValue& r) {
          return r.target == track.target && r.property == track.property;
        });
    if (kept)
      continue;
    Object* target = FindTarget(track.target);
    // A target or component that is absent now is not recorded, so the next Play tries it again.
    if (!target)
      continue;
    if (const std::optional<float> value = Read(*target, track.property))
      rest_values_.push_back({track.target, track.property, *value});
  }
}

// Looked up by path at each use, not cached, so callers must expect null and skip the track.
Object* Animator::FindTarget(const std::string& target) {
  return target.empty() ? &object() : object().FindDescendant(target);
}

std::optional<float> Animator::Read(Object& target, AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::kAlpha:
      if (const auto* graphic = target.GetComponent<Graphic>())
        return graphic->color.a;
      return std::nullopt;
    case AnimatedProperty::kScale:
      // x stands for the whole scale, as Write sets all three axes alike.
      return target.node().local_scale().x;
    case AnimatedProperty::kPositionX:
      return target.node().local_position().x;
    case AnimatedProperty::kPositionY:
      return target.node().local_position().y;
    case AnimatedProperty::kFill:
      if (const auto* image = target.GetComponent<Image>())
        return image->fill_amount;
      return std::nullopt;
  }
  return std::nullopt;
}

void Animator::Write(Object& target, AnimatedProperty property, float value) {
  Node& node = target.node();
  switch (property) {
    case AnimatedProperty::kAlpha:
      if (auto* graphic = target.GetComponent<Graphic>())
        graphic->color.a = value;
      break;
    case AnimatedProperty::kScale:
      node.SetLocalScale({value, value, value});
      break;
    case AnimatedProperty::kPositionX: {
      // Only one axis changes, so an X track and a Y track can move the same target together.
      Vec3 p = node.local_position();
      p.x = value;
      node.SetLocalPosition(p);
      break;
    }
    case AnimatedProperty::kPositionY: {
      Vec3 p = node.local_position();
      p.y = value;
      node.SetLocalPosition(p);
      break;
    }
    case AnimatedProperty::kFill:
      if (auto* image = target.GetComponent<Image>())
        image->fill_amount = value;
      break;
  }
}

// Needs a valid current_: Play sets it before calling, and Update gets here only while moving_ is
// set.
void Animator::Apply() {
  const AnimationState& state = states[current_];
  float t = elapsed_;
  if (state.loop && state.seconds > 0) {
    // Takes off the completed passes: 1.25 s in a 0.5 s loop becomes 1.25 - 0.5 * 2 = 0.25.
    // Without a loop, t runs past the end and Sample holds the last key.
    t -= state.seconds * static_cast<float>(static_cast<int>(t / state.seconds));
  }
  for (std::size_t i = 0; i < state.tracks.size(); ++i) {
    const AnimationTrack& track = state.tracks[i];
    if (Object* target = FindTarget(track.target))
      Write(*target, track.property,
            Sample(track.keys, t, i < starts_.size() ? starts_[i] : std::nullopt));
  }
}

}  // namespace engine
