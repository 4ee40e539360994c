/*
 * Stateless helpers that turn the streaming test's numbers into display strings and colours.
 * Padding and the choice of colour are left to the shell helpers; the functions here add units,
 * placeholders and the no-measure case.
 */
#include "pages/streaming_test_texts.h"

#include <cmath>
#include <optional>

#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace stream_page {

std::array<QString, 3> resolutionLabels(const QList<std::uint16_t>& resolutions) {
    std::array<QString, 3> labels;
    // Bounded by both sizes: 360 and 720 alone give "360p", "720p" and an empty third label.
    for (qsizetype i = 0; i < resolutions.size() && i < qsizetype(labels.size()); ++i) {
        labels[static_cast<std::size_t>(i)] = QString::number(resolutions[i]) + QLatin1Char('p');
    }
    return labels;
}

QString globalProgressText(double percent) {
    return shell::formatFixedWidth(std::round(percent), 3, false, QStringLiteral("right")) +
           QLatin1Char('%');
}

QString rateText(double rate, const QString& statusText) {
    if (rate == 0) {
        return statusText;
    }
    return shell::formatFixedWidth(rate, 5, true, QStringLiteral("right")) + QLatin1Char('%');
}

QString timeText(std::uint32_t milliseconds, const QString& unit) {
    return QStringLiteral("<font size='5'>") + QString::number(milliseconds) +
           QStringLiteral(" </font>") + unit;
}

QColor videoColor(bool disabled, double rate) {
    // An empty optional stands for no measure, so the rate of a disabled test never influences the
    // colour.
    return shell::resultColor(disabled ? std::nullopt : std::optional<double>(rate));
}

}  // namespace stream_page
