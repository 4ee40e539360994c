#include "pages/speed_gauge.h"

#include <algorithm>
#include <cmath>

namespace pages {

float gaugeFraction(double bitsPerSecond) {
    // The segment weights are single-precision constants, the arithmetic
    // double: the dial lands on the same pixels as the results views.
    constexpr float first = 0.2f;
    constexpr float second = 0.3f;
    constexpr float third = 0.4f;
    constexpr float fourth = 0.05f;
    if (!(bitsPerSecond > 0)) {
        return 0;
    }
    const double c = std::min(bitsPerSecond / 1000000.0, 10000.0);
    double fraction = 0;
    if (c < 5) {
        fraction = first * c / 5;
    } else if (c < 20) {
        fraction = first + second * (c - 5) / 15;
    } else if (c < 100) {
        fraction = first + second + third * (c - 20) / 80;
    } else if (c < 1000) {
        fraction = first + second + third + fourth * (c - 100) / 900;
    } else {
        fraction = 0.95 + fourth * (c - 1000) / 9000;
    }
    return static_cast<float>(fraction);
}

double shownProgress(double percent) {
    if (!(percent > 0)) {
        return 0;
    }
    return std::min(std::round(percent), 100.0);
}

}  // namespace pages
