// The browsing test's figures, as pure functions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace test_manager::browse {

// Percent of the page list done once page `index` (from 0) of `count` is
// reached: (index + 1) x 100 / count.
double pageProgress(std::size_t index, std::size_t count);

// max(0, 100 - loadingTime x 100 / urlTimeout); 0 when urlTimeout is 0.
double performanceRate(std::uint32_t loadingTime, std::uint32_t urlTimeout);

// sum / count, and 0 when no page was tested.
double performanceRateAverage(double sum, std::size_t count);

}  // namespace test_manager::browse
