// The browsing test's figures.
#include "engine/tests/browse/browse_figures.h"

#include <algorithm>

namespace test_manager::browse {

double pageProgress(std::size_t index, std::size_t count) {
    return static_cast<double>(index + 1) * 100.0 / static_cast<double>(count);
}

double performanceRate(std::uint32_t loadingTime, std::uint32_t urlTimeout) {
    // Without a time-out the quotient is no number (0 / 0) or minus infinity:
    // both count as 0.
    if (urlTimeout == 0) {
        return 0.0;
    }
    const double rate =
        100.0 - static_cast<double>(loadingTime) * 100.0 / static_cast<double>(urlTimeout);
    return std::max(0.0, rate);
}

double performanceRateAverage(double sum, std::size_t count) {
    // Without a tested page the average has no meaning; 0 keeps the result
    // document free of a NaN.
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

}  // namespace test_manager::browse
