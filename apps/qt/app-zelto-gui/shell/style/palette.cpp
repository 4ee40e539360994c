/*
 * Grades an optional score by the two thresholds, testing the worst band first.
 */
#include "shell/style/palette.h"

#include <cmath>

namespace shell {

QColor resultColor(std::optional<double> value) {
    // NaN fails both comparisons below, so without this check it would come out green.
    if (!value || std::isnan(*value)) {
        return colorGrey;
    }
    if (*value < static_cast<double>(thresholdMedium)) {
        return colorRed;
    }
    if (*value < static_cast<double>(thresholdGood)) {
        return colorOrange;
    }
    return colorGreen;
}

}  // namespace shell
