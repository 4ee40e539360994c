/*
 * Turns the figures of a browsing test into colours, texts and an arc share through functions
 * without state, leaving palette and padding to the shell helpers.
 */
#include "pages/page_browse_test_texts.h"

#include <algorithm>
#include <cmath>

#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace browse_page {

QColor gradeColor(double rate, bool disabled) {
    return disabled ? shell::colorGrey : shell::resultColor(rate);
}

QColor idleCardColor() {
    return shell::blendColors(shell::colorLight, shell::colorLightGrey, 0.2);
}

QString timeText(quint32 loadingTimeMs, bool disabled) {
    if (disabled && loadingTimeMs == 0) {
        return QStringLiteral("-");
    }
    return shell::formatFixedWidth(loadingTimeMs, 5, true, QStringLiteral("right"));
}

QString rateText(double rate, bool disabled) {
    if (disabled && rate == 0) {
        return QStringLiteral("-");
    }
    return shell::formatFixedWidth(rate, 5, true, QStringLiteral("right")) + QLatin1Char('%');
}

QString progressText(double percent) {
    // Rounded before formatting, so 99.6 is shown as 100.
    return shell::formatFixedWidth(std::round(percent), 3, false, QStringLiteral("right")) +
           QLatin1Char('%');
}

float progressFraction(double percent) {
    // Only the upper end is limited: 50 gives 0.5 and 120 gives 1.0, but a negative percent stays
    // negative.
    return static_cast<float>(std::min(percent / 100.0, 1.0));
}

}  // namespace browse_page
