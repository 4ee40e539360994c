// One line per measured speed phase or loaded page of a result, in the units
// people read (Mbit/s, ms), for the end of the console's output: the result
// JSON above it holds every sample and is too long to read at a glance.
#pragma once

#include <string>

#include "engine/api/test_result/test_result.h"

namespace console {

// Empty when the result has no speed part.
std::string speed_summary(const zelto::TestResult& result);

// One line per page of the browse part (status, loading time, first
// contentful paint, bytes, performance rate, address), then the average rate
// and the bytes of all pages. Empty when the result has no browse part.
std::string browse_summary(const zelto::TestResult& result);

}  // namespace console
