/*
 * Turns numbers, codes, colours and engine objects into the texts the interface shows, and holds a
 * few helpers that act on labels and layouts. Numbers go through wholePart first, which rejects
 * what 64 bits cannot hold; formatFixedWidth then works out how many decimals fit and leaves the
 * digits to formatDecimals. Codes and names without an entry give an empty text or a default
 * instead of an error. No state is kept between calls, so the order of calls does not matter.
 */
#include "shell/display_helpers.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLayoutItem>
#include <QTextDocumentFragment>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/api/info/info_pool.h"
#include "engine/api/network/network.h"
#include "engine/api/test/test_speed.h"

namespace shell {
namespace {

constexpr double kTwoTo64 = 18446744073709551616.0;
constexpr int kMaxDecimals = 19;  // ten to the 19th is the last power in 64 bits

// The value's magnitude truncated to 64 bits; none when it is not finite or
// does not fit.
std::optional<std::uint64_t> wholePart(double magnitude) {
    // The test must come before the cast, since converting a double outside the target's range is
    // undefined behaviour. The bound is exclusive because two to the 64th itself no longer fits.
    if (!std::isfinite(magnitude) || magnitude >= kTwoTo64) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(magnitude);
}

// Multiplies in whole numbers, so the result is exact; an exponent above 19 would wrap around,
// which is why formatDecimals clamps its count first.
std::uint64_t powerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

const QString kDash = QStringLiteral("-");

// A two-character hexadecimal pair; 0 when it is not one.
int hexPairValue(QStringView pair) {
    bool ok = false;
    const int value = pair.toInt(&ok, 16);
    return ok && pair.size() == 2 ? value : 0;
}

// One blended channel, truncated and held within 0-255.
int blendedChannel(float first, float second, double factor) {
    const double value = 255.0 * (static_cast<double>(second) * factor +
                                  static_cast<double>(first) * (1.0 - factor));
    // Written as "not above" so that a value that is not a number also ends as 0 and never reaches
    // the cast. A channel halfway between 0 and 1 is 127.5 and becomes 127.
    if (!(value > 0)) {
        return 0;
    }
    return value >= 255.0 ? 255 : static_cast<int>(value);
}

}  // namespace

QString colorToRgbText(const QColor& color) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

QString colorToRgbaText(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,0.85)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

QString colorToHexText(const QColor& color) {
    return color.name();
}

QColor colorFromHexText(const QString& text) {
    const QStringView digits = QStringView(text).right(6);
    return QColor(hexPairValue(digits.left(2)), hexPairValue(digits.right(4).left(2)),
                  hexPairValue(digits.right(2).left(2)));
}

QColor blendColors(const QColor& first, const QColor& second, double factor) {
    return QColor(blendedChannel(first.redF(), second.redF(), factor),
                  blendedChannel(first.greenF(), second.greenF(), factor),
                  blendedChannel(first.blueF(), second.blueF(), factor));
}

// Splits the magnitude into a whole part and a fraction scaled to an integer, then joins them as
// text. For 3.07 with two decimals the scale is 100 and the fraction 7, which is padded to "07".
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
    // Rounding can fill the fraction up to a whole unit: 1.999 with two decimals gives 100 of 100,
    // so the fraction returns to 0 and the whole part becomes 2. With no decimals the scale is 1,
    // and this same carry does the rounding: 2.5 becomes 3.
    if (fraction >= scale) {
        fraction = 0;
        // One more would wrap the whole part around to 0.
        if (*whole == UINT64_MAX) {
            return kDash;
        }
        ++*whole;
    }
    QString text = QString::number(*whole);
    // Must return before the zeros are stripped: without a point to stop the loop, "100" would
    // shrink to "1".
    if (count == 0) {
        return sign + text;
    }
    text += QLatin1Char('.') + QString::number(fraction).rightJustified(count, QLatin1Char('0'));
    if (keepZeros) {
        return sign + text;
    }
    QString filler;
    // The point ends this loop, so zeros of the integer part stay. "2.00" loses two zeros here and
    // the point below, which makes three blanks of filler and keeps the text's overall width.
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

// The sign and the decimal point each take one character of the width. In width 5, 3.14159 becomes
// "3.142" and -3.14159 becomes "-3.14"; 1234.5 has no room for a decimal and becomes "1235" with
// one blank.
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
    // The length is measured on the rounded value because rounding can add a digit. In width 4,
    // 9.999 counts as two digits and gets one decimal, "10.0"; counted as one digit it would come
    // out as "10.00", a character too long.
    const std::optional<std::uint64_t> rounded = wholePart(std::round(value));
    if (!rounded) {
        return kDash;
    }
    const int digitRoom = room > 0 ? room - 1 : 0;
    const QString integer = QString::number(*rounded);
    const int length = static_cast<int>(integer.size());
    if (length < digitRoom) {
        // The value is already a magnitude here, so formatDecimals adds no second sign.
        return sign +
               formatDecimals(value, static_cast<qint8>(digitRoom - length), keepZeros, side);
    }
    const int target = room > 0 ? room : 1;
    // An integer longer than the room makes the difference negative; it is held at 0 and the
    // number is shown whole.
    const QString padding(std::max(0, target - length), QLatin1Char(' '));
    if (side == QLatin1String("right")) {
        return padding + sign + integer;
    }
    if (side == QLatin1String("left")) {
        return sign + integer + padding;
    }
    return sign + integer;
}

QString networkTypeName(int type) {
    switch (type) {
        case 2000:
            return QStringLiteral("No Connection");
        case 2001:
            return QStringLiteral("Wifi");
        case 2002:
            return QStringLiteral("Mobile");
        case 2003:
            return QStringLiteral("Ethernet");
        default:
            return {};
    }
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
    // The division drops the remainder: 2500 shows as "2 Gb/s ".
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

bool testShowsIpv6Sign(const zelto::TestSpeed& speed, const zelto::Network& network) {
    if (!speed.pool().ipV6()) {
        return false;
    }
    // Three states: empty while no server with a known IP version has carried bytes, false when
    // only IPv4 has, true once IPv6 has. An IPv4-only transfer therefore hides the sign even when
    // the machine has an IPv6 address.
    std::optional<bool> overIpv6;
    const auto note = [&](const std::vector<zelto::TestServerBitrateStats>& entries) {
        for (const zelto::TestServerBitrateStats& entry : entries) {
            const std::uint8_t version = entry.server().ipVersion();
            if (entry.bytesTransferred() > 0 && (version == 4 || version == 6)) {
                // Once true it stays true, so neither the order of the servers nor that of the two
                // phases matters.
                overIpv6 = overIpv6.value_or(false) || version == 6;
            }
        }
    };
    if (const auto download = speed.download()) {
        note(download->serversStats());
    }
    if (const auto upload = speed.upload()) {
        note(upload->serversStats());
    }
    if (overIpv6) {
        return *overIpv6;
    }
    // Reached only while no transfer has settled the question.
    const std::optional<zelto::NetworkIp> v6 = network.ipV6();
    return v6 && !v6->address().empty();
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

namespace {

// The release names of macOS 10.3 to 10.15, by minor version.
QString macOsTenName(const QString& minor, const QString& version) {
    // Index 0 is minor version 3, hence the "number - 3" below; the range check there must match
    // the length of this table.
    static const char* const kNames[] = {
        "Panther",  "Tiger",      "Leopard", "Snow Leopard", "Lion",   "Mountain Lion", "Mavericks",
        "Yosemite", "El Capitan", "Sierra",  "High Sierra",  "Mojave", "Catalina",
    };
    bool ok = false;
    const int number = minor.toInt(&ok);
    // Only the plain decimal texts "3" to "15" name a release.
    if (!ok || number < 3 || number > 15 || minor != QString::number(number)) {
        return {};
    }
    // The system's own name changed along the way: minor 9 gives "OS X 10.9.5 (Mavericks)" for
    // version "10.9.5".
    const QString prefix = number <= 7    ? QStringLiteral("Mac OS X ")
                           : number <= 11 ? QStringLiteral("OS X ")
                                          : QStringLiteral("macOS ");
    return prefix + version + QStringLiteral(" (") + QLatin1String(kNames[number - 3]) +
           QStringLiteral(")");
}

}  // namespace

QString osDisplayName(const QString& name, const QString& version) {
    const QString trimmed = version.trimmed();
    if (name != QLatin1String("Osx") && name != QLatin1String("Macos")) {
        return name + QLatin1Char(' ') + trimmed;
    }
    // Splitting an empty text still gives one empty part, so first() is valid and an empty version
    // falls through to the last return.
    const QStringList parts = trimmed.split(QLatin1Char('.'));
    const QString& major = parts.first();
    if (major == QLatin1String("10")) {
        // "10" with no second part names no release.
        return parts.size() > 1 ? macOsTenName(parts[1], trimmed) : QString();
    }
    if (major == QLatin1String("11")) {
        return QStringLiteral("macOS ") + trimmed + QStringLiteral(" (Big Sur)");
    }
    if (major == QLatin1String("12")) {
        return QStringLiteral("macOS ") + trimmed + QStringLiteral(" (Monterey)");
    }
    return QStringLiteral("Mac unknown ") + trimmed;
}

void setElidedLabelText(QLabel* label, const QString& text, float widthFactor, int side) {
    // Measured with the label's present width and font, so both must be set before the call; a
    // later resize does not elide the text again.
    const auto width = static_cast<int>(static_cast<float>(label->width()) * widthFactor);
    const Qt::TextElideMode mode = side == 1 ? Qt::ElideRight : Qt::ElideLeft;
    label->setText(QFontMetrics(label->font()).elidedText(text, mode, width));
}

QString stripUrlScheme(const QString& url) {
    const qsizetype schemeEnd = url.lastIndexOf(QStringLiteral("://"));
    QString rest = schemeEnd < 0 ? url : url.mid(schemeEnd + 3);
    if (rest.endsWith(QLatin1Char('/'))) {
        rest.chop(1);
    }
    return rest;
}

void clearLayout(QLayout* layout) {
    // takeAt hands over ownership of the item, so each one must be deleted here; it returns null
    // once the layout is empty, which ends the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* nested = item->layout()) {
            clearLayout(nested);
        } else if (QWidget* widget = item->widget()) {
            // A layout item does not own its widget, so the widget needs its own delete. It dies
            // at once, and pointers to it must not be used after the call.
            delete widget;
        }
        // For a nested layout the item is the layout itself, emptied just above; spacers need
        // nothing but this.
        delete item;
    }
}

}  // namespace shell
