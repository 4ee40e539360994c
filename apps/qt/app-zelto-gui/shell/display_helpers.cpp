#include "shell/display_helpers.h"

#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/api/info/info_pool.h"

namespace shell {
namespace {

constexpr double kTwoTo64 = 18446744073709551616.0;
constexpr int kMaxDecimals = 19;  // ten to the 19th is the last power in 64 bits

// The value's magnitude truncated to 64 bits; none when it is not finite or
// does not fit.
std::optional<std::uint64_t> wholePart(double magnitude) {
    if (!std::isfinite(magnitude) || magnitude >= kTwoTo64) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(magnitude);
}

std::uint64_t powerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

const QString kDash = QStringLiteral("-");

}  // namespace

QString formatDecimals(double value, qint8 decimals, bool keepZeros, const QString& side) {
    const int count = std::clamp<int>(decimals, 0, kMaxDecimals);
    const QString sign = value < 0 ? kDash : QString();
    const double magnitude = std::fabs(value);
    std::optional<std::uint64_t> whole = wholePart(magnitude);
    if (!whole) {
        return kDash;
    }
    const std::uint64_t scale = powerOfTen(count);
    auto fraction = static_cast<std::uint64_t>(
        std::round(static_cast<double>(scale) * (magnitude - static_cast<double>(*whole))));
    if (fraction >= scale) {
        fraction = 0;
        if (*whole == UINT64_MAX) {
            return kDash;
        }
        ++*whole;
    }
    QString text = QString::number(*whole);
    if (count == 0) {
        return sign + text;
    }
    text += QLatin1Char('.') + QString::number(fraction).rightJustified(count, QLatin1Char('0'));
    if (keepZeros) {
        return sign + text;
    }
    QString filler;
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
        filler += QLatin1Char(' ');
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
        filler += QLatin1Char(' ');
    }
    if (side == QLatin1String("right")) {
        return filler + sign + text;
    }
    if (side == QLatin1String("left")) {
        return sign + text + filler;
    }
    return sign + text;
}

QString formatFixedWidth(double value, quint8 width, bool keepZeros, const QString& side) {
    QString sign;
    int room = width;
    if (value < 0) {
        sign = kDash;
        value = -value;
        if (room > 0) {
            --room;
        }
    }
    const std::optional<std::uint64_t> rounded = wholePart(std::round(value));
    if (!rounded) {
        return kDash;
    }
    const int digitRoom = room > 0 ? room - 1 : 0;
    const QString integer = QString::number(*rounded);
    const int length = static_cast<int>(integer.size());
    if (length < digitRoom) {
        return sign +
               formatDecimals(value, static_cast<qint8>(digitRoom - length), keepZeros, side);
    }
    const int target = room > 0 ? room : 1;
    const QString padding(std::max(0, target - length), QLatin1Char(' '));
    if (side == QLatin1String("right")) {
        return padding + sign + integer;
    }
    if (side == QLatin1String("left")) {
        return sign + integer + padding;
    }
    return sign + integer;
}

QString statusName(int status) {
    switch (status) {
        case 1000:
            return QStringLiteral("None");
        case 1001:
            return QStringLiteral("Ok");
        case 1002:
            return QStringLiteral("Canceled");
        case 1003:
            return QStringLiteral("Error");
        case 1004:
            return QStringLiteral("Failed");
        case 1005:
            return QStringLiteral("Timeout");
        case 1006:
            return QStringLiteral("NetDown");
        case 1007:
            return QStringLiteral("NetChanged");
        case 1008:
            return QStringLiteral("Skip");
        case 1010:
            return QStringLiteral("Aborted");
        case 1011:
            return QStringLiteral("FCPTimeout");
        default:
            return {};
    }
}

QStringList poolDescription(const zelto::InfoPool& pool) {
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    const std::uint32_t bandwidth = pool.globalBandwidth();
    const QString capacity = bandwidth < 1000
                                 ? QString::number(bandwidth) + QStringLiteral(" Mb/s ")
                                 : QString::number(bandwidth / 1000) + QStringLiteral(" Gb/s ");
    return {
        text(pool.type()),
        text(pool.locationCity()) + QStringLiteral(", ") + text(pool.locationAal1()),
        capacity + text(pool.hoster()),
        text(pool.locationCountry()),
        text(pool.hosterLogoUrl()),
        text(pool.hosterUrl()),
        pool.ipV6() ? QStringLiteral("1") : QStringLiteral("0"),
    };
}

int protocolFromScheme(const QString& scheme) {
    const QString lower = scheme.toLower();
    if (lower == QLatin1String("http")) {
        return 4003;
    }
    if (lower == QLatin1String("https")) {
        return 4004;
    }
    if (lower == QLatin1String("wss")) {
        return 4002;
    }
    if (lower == QLatin1String("ws")) {
        return 4001;
    }
    return 4000;
}

QString htmlToPlainText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

}  // namespace shell
