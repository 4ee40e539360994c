#include "history/cell_history_texts.h"

#include <cmath>

#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace history {

QColor ratingColor(double percent) {
    if (percent < 50) {
        return shell::colorRed;
    }
    if (percent > 75) {
        return shell::colorGreen;
    }
    return shell::colorOrange;
}

std::optional<zelto::Location> resultLocation(const zelto::TestResult& result) {
    if (std::optional<zelto::Location> user = result.locationUser();
        user && !(user->latitude() == 0)) {
        return user;
    }
    return result.locationStart();
}

QString coordinatesText(double latitude, double longitude) {
    const QString right = QStringLiteral("right");
    return shell::formatDecimals(latitude, 5, false, right) + QStringLiteral("/") +
           shell::formatDecimals(longitude, 5, false, right);
}

QString megabitsText(double bitsPerSecond, const QString& unit) {
    return shell::formatFixedWidth(bitsPerSecond / 1000000, 5, true, QStringLiteral("right")) +
           QStringLiteral(" ") + unit;
}

QString markerValue(const zelto::TestResult& result, const QString& unit) {
    const auto rate = [](double average) {
        return shell::formatFixedWidth(average, 5, true, QStringLiteral("right")) +
               QStringLiteral("%");
    };
    switch (result.config().type()) {
        case zelto::TestType::Full:
            return result.score() == 0
                       ? QStringLiteral("0 ")
                       : QString::number(result.score()) + QStringLiteral(" zeltoPoints");
        case zelto::TestType::Speed: {
            double average = 0;
            if (const auto speed = result.speed()) {
                if (const auto download = speed->download()) {
                    average = download->averageExcludingSlowStart();
                }
            }
            return megabitsText(average, unit);
        }
        case zelto::TestType::Browse:
            if (const auto browse = result.browse()) {
                return rate(browse->performanceRateAverage());
            }
            return {};
        case zelto::TestType::Streaming:
            if (const auto stream = result.stream()) {
                return rate(stream->performanceRateAverage());
            }
            return {};
        default:
            return {};
    }
}

}  // namespace history
