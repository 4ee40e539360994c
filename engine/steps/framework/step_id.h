// step_manager::StepId: the number of a step in a test run's chain, and the
// ids the framework itself relies on.
#pragma once

#include <cstdint>

namespace step_manager {

// 1 to 42 name the steps of the system; 0 names no step and ends a chain.
using StepId = std::uint16_t;

inline constexpr StepId kNoStep = 0;
// Where every interrupted step sends the run: the closing steps follow it.
inline constexpr StepId kTestEndStep = 36;

}  // namespace step_manager
