/*
 * Turns a test result into display values: a colour, a position, texts for figures and addresses,
 * and a copy of the result with an address added. The functions keep no state, and the numbers in
 * coordinates, rates and speeds go through the shell formatters. withAddress asks addressText
 * whether a result already has an address, so a change to one affects the other.
 */
#include "history/cell_history_texts.h"

#include <QStringList>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace history {

// Both limits count as orange: 50 and 75 give orange, 49.9 gives red and 75.1 green.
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
    // A user latitude of exactly 0 counts as no position, and the start location is returned
    // instead.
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
            // Stays 0 when the speed part or its download is absent, so a figure is still shown;
            // browsing and streaming return an empty text instead.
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

QString addressText(const zelto::TestResult& result) {
    const std::optional<zelto::LocationGeocoding> geocoding = result.locationGeocoding();
    if (!geocoding) {
        return {};
    }
    if (!geocoding->fullAddress().empty()) {
        return QString::fromStdString(geocoding->fullAddress());
    }
    QStringList parts;
    // Empty parts are skipped, so "Lyon", "", "", "France" gives "Lyon, France" without stray
    // commas.
    for (const std::string* part :
         {&geocoding->locality(), &geocoding->aal2(), &geocoding->aal1(), &geocoding->country()}) {
        if (!part->empty()) {
            parts.append(QString::fromStdString(*part));
        }
    }
    return parts.join(QStringLiteral(", "));
}

zelto::TestResult withAddress(const zelto::TestResult& result, const QString& address) {
    if (address.isEmpty() || !addressText(result).isEmpty()) {
        return result;
    }
    // With exceptions off, unreadable text gives a discarded value, which is not an object, and
    // the result comes back unchanged.
    nlohmann::json document = nlohmann::json::parse(result.toJson(), nullptr, false);
    if (!document.is_object()) {
        return result;
    }
    // operator[] inserts null if the key is absent; any non-object is replaced, while an existing
    // object keeps its other fields.
    nlohmann::json& geocoding = document["locationGeocoding"];
    if (!geocoding.is_object()) {
        geocoding = nlohmann::json::object();
    }
    geocoding["fullAddress"] = address.toStdString();
    zelto::TestResult addressed;
    return addressed.fromJson(document.dump()) ? addressed : result;
}

}  // namespace history
