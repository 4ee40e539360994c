// One line per measured speed phase of a result, in the units people read
// (Mbit/s, ms), for the end of the console's output: the result JSON above it
// holds every sample and is too long to read at a glance.
#pragma once

#include <string>

#include "engine/api/test_result/test_result.h"

namespace console {

// Empty when the result has no speed part.
std::string speed_summary(const zelto::TestResult& result);

}  // namespace console
