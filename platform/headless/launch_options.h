// How one launch of the game is set up: the data folder, the device it pretends to run on, the
// clocks, and values put into scenes as they load.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/date_time.h"
#include "engine/core/screen.h"
#include "engine/core/value.h"
#include "platform/headless/json_value.h"

namespace platform::headless {

// {scene: {key: value}}. A key is "PATH|Class.field" for one object or "Class.field" for every
// object of that class in the scene. Values are JSON because they are decoded against the field's
// type, and may name objects of the scene, only when the scene loads.
using SceneValues = std::map<std::string, std::map<std::string, Json>>;

// {service: {state name: value}}: the service fakes' state at launch (docs/service_fakes.md).
using ServiceStates = std::map<std::string, std::map<std::string, engine::Value>>;

inline constexpr engine::DateTime kDefaultNow{2025, 3, 10, 12, 0, 0};
// A clock step of up to a leap year: a step per read is for dates that must move on between
// the game's questions, not for centuries.
inline constexpr double kMaxClockStepSeconds = 366.0 * 24 * 3600;

// The longest test clip a launch makes, in seconds: ten minutes of samples is about 110 MB.
inline constexpr double kMaxClipSeconds = 600;

// The shortest frame time and physics step taken, in seconds. Time summed in steps much shorter
// stops moving (1/60 + 1e-30 is 1/60), so a frame would never use up its physics time and a
// second would take more frames than can be counted.
inline constexpr double kMinFrameSeconds = 1e-4;
inline constexpr float kMinFixedSeconds = 1e-4f;

struct LaunchOptions {
  // Created if absent; empty: a new temporary folder, removed with the harness.
  std::string data_dir;
  std::uint64_t seed = 1;
  // The device's language by English name; empty reports none.
  std::string system_language = "English";
  engine::Resolution screen{1080, 1920};
  std::vector<engine::Resolution> resolutions{{1080, 1920}};
  // Local time at launch, advancing with unscaled engine time. Unset: kDefaultNow at a launch,
  // and the clock going on from where it was at a relaunch.
  std::optional<engine::DateTime> now;
  // Set: the clock no longer follows engine time; each read gives the time and then moves it on
  // by this many seconds (0 to kMaxClockStepSeconds; 0 stops it). Unset: it follows engine time.
  std::optional<double> clock_step;
  engine::RuntimePlatform platform = engine::RuntimePlatform::kAndroid;
  // At least kMinFrameSeconds. A frame longer than the world takes counts as the world counts it
  // (engine::Time::kMaximumFrameSeconds), for the clock and the audio alike.
  double frame_seconds = 1.0 / 60.0;
  // The physics step, at least kMinFixedSeconds; unset: the game's own.
  std::optional<float> fixed_seconds;
  SceneValues scene_values;
  // Text resources by path, replacing what the resources folder holds.
  std::map<std::string, std::string> resources;
  // Test clips by name and length in seconds (up to kMaxClipSeconds): quiet 440 Hz tones, added
  // after the game's own assets so that they win, and usable wherever a field takes a clip.
  std::map<std::string, double> clips;
  ServiceStates services;
  // Keep the event record (log lines, scene switches, service calls, preference writes). Long
  // simulations turn it off: the record grows with every event and costs a copy of each.
  bool record_events = true;
  // Mix the audio after every frame as a device would. Off, clips still advance and end as they
  // would play, but no samples are made and AudioRms is refused: for simulations nobody hears.
  bool mix_audio = true;
};

}  // namespace platform::headless
