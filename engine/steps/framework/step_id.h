// step_manager::StepId: the number of a step in a test run's chain. The
// steps' own ids are named in steps/chain/step_ids.h.
#pragma once

#include <cstdint>

namespace step_manager {

// 1 to 42 name the steps of the system; 0 names no step and ends a chain.
using StepId = std::uint16_t;

inline constexpr StepId kNoStep = 0;

}  // namespace step_manager
