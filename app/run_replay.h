// Plays a recorded run again headless with the game's own code (run/run_recorder.h) and says
// whether it comes out as recorded: the same checkpoints passed in the same frames, and the
// results banked with the same score in the record's last frame. What a board that checks
// posted scores runs before it ranks one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/clients/run_record.h"

namespace starbore {

struct ReplayOutcome {
  std::vector<std::uint32_t> checkpoint_frames;
  bool banked = false;          // the run reached its results
  std::int64_t score = 0;       // banked score
  std::uint32_t banked_at = 0;  // the frame in which it was banked
  // Why the record could not be played (an event that names no such control); empty otherwise.
  std::string error;
};

ReplayOutcome ReplayRun(const engine::RunRecord& record);

// True when the replay matches the record; otherwise false with the first difference in `reason`.
bool CheckRun(const engine::RunRecord& record, std::string& reason);

}  // namespace starbore
