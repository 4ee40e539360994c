// The number texts, colours, names and pool lines the pages write with.
#include "shell/display_helpers.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <string>

#include "apps/support/qt_printers.h"
#include "engine/api/info/info_pool.h"
#include "engine/api/network/network.h"
#include "engine/api/test/test.h"

namespace {

// One row for both number tests, which read digits differently: as the whole width of the text or
// as the number of decimals. It is an int so that a row can also hold -1, which makes sense only
// as a count of decimals.
struct NumberCase {
    double value;
    int digits;  // decimals for formatDecimals, width for formatFixedWidth
    bool keepZeros;
    const char* side;
    const char* expected;
};

TEST(DisplayHelpers, FormatFixedWidthFillsTheWidthWithDecimalsOrBlanks) {
    // The width counts the sign and the point: -1.5 in 5 becomes "-1.50". With four digits before
    // the point, 1234.5 has no room for a point and a decimal, so it is rounded and one blank
    // fills the rest. 9.96 in 3 ends as 10 plus a blank, because "10.0" would need four
    // characters. A number longer than the width is written in full, as 100000 in 5. The halves
    // 1234.5 and -1234.5 go away from zero; rounding halves to even would give 1234.
    const NumberCase cases[] = {
        {12.345, 5, true, "right", "12.35"}, {1234.5, 5, true, "right", " 1235"},
        {-1.5, 5, true, "right", "-1.50"},   {0, 5, true, "right", "0.000"},
        {9.96, 3, true, "right", " 10"},     {100000.4, 5, true, "right", "100000"},
        {5, 0, true, "right", "5"},          {-1234.5, 5, true, "right", "-1235"},
        {9.96, 3, true, "left", "10 "},      {9.96, 3, true, "center", "10"},
        {2.5, 5, false, "right", "  2.5"},   {95.5, 4, false, "left", "95.5"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " width " << c.digits << " " << c.side);
        EXPECT_EQ(shell::formatFixedWidth(c.value, static_cast<quint8>(c.digits), c.keepZeros,
                                          QString::fromLatin1(c.side)),
                  QString::fromLatin1(c.expected));
    }
}

TEST(DisplayHelpers, FormatDecimalsRoundsAndStripsZerosByTheirSide) {
    // Without keepZeros, stripped characters turn into blanks on the given side, so a column stays
    // aligned: 2.0 with two decimals loses ".00" and gets three blanks in front. With "center"
    // nothing is filled in. Only trailing zeros go: 1.005 with five decimals is 1.00500 and keeps
    // the two zeros after its point. A negative count of decimals acts like none, so 7.25 gives 7.
    const NumberCase cases[] = {
        {0.999, 2, true, "right", "1.00"},    {-3.1, 2, true, "right", "-3.10"},
        {0.05, 3, true, "right", "0.050"},    {2.5, 2, false, "right", " 2.5"},
        {2.5, 2, false, "left", "2.5 "},      {2.0, 2, false, "right", "   2"},
        {2.0, 2, false, "center", "2"},       {7.25, -1, true, "right", "7"},
        {1.005, 5, false, "center", "1.005"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " decimals " << c.digits << " " << c.side);
        EXPECT_EQ(shell::formatDecimals(c.value, static_cast<qint8>(c.digits), c.keepZeros,
                                        QString::fromLatin1(c.side)),
                  QString::fromLatin1(c.expected));
    }
}

// The dash stands alone, without blanks up to the width of 5. The bound is that of an unsigned
// 64-bit number, about 1.8e19: 1e19 is already above the signed maximum of about 9.2e18 and must
// still be written out, while 1e20 and the magnitude of -3e19 are too large.
TEST(DisplayHelpers, AValueNotFiniteOrBeyondSixtyFourBitsIsADash) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e20, -3e19};
    for (const double value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(shell::formatDecimals(value, 2, true, QStringLiteral("right")), "-");
        EXPECT_EQ(shell::formatFixedWidth(value, 5, true, QStringLiteral("right")), "-");
    }
    // The largest values that fit are still written.
    EXPECT_EQ(shell::formatFixedWidth(1e19, 5, true, QStringLiteral("right")),
              "10000000000000000000");
}

TEST(DisplayHelpers, NamesStatusesAndProtocols) {
    // The codes are written as plain numbers, so the test also pins the numbering. 1009 is a gap
    // inside the range and must give an empty name without shifting 1010 and 1011; 1012 and 0 lie
    // outside it.
    const std::pair<int, const char*> statuses[] = {
        {1000, "None"},   {1001, "Ok"},      {1002, "Canceled"}, {1003, "Error"},
        {1004, "Failed"}, {1005, "Timeout"}, {1006, "NetDown"},  {1007, "NetChanged"},
        {1008, "Skip"},   {1009, ""},        {1010, "Aborted"},  {1011, "FCPTimeout"},
        {1012, ""},       {0, ""},
    };
    for (const auto& [code, name] : statuses) {
        EXPECT_EQ(shell::statusName(code), QString::fromLatin1(name)) << code;
    }
    // Upper and lower case make no difference to the scheme. An unknown scheme and an empty one
    // share the fallback 4000.
    const std::pair<const char*, int> schemes[] = {
        {"http", 4003}, {"HTTPS", 4004}, {"wss", 4002}, {"Ws", 4001}, {"ftp", 4000}, {"", 4000},
    };
    for (const auto& [scheme, protocol] : schemes) {
        EXPECT_EQ(shell::protocolFromScheme(QString::fromLatin1(scheme)), protocol) << scheme;
    }
}

TEST(DisplayHelpers, PoolDescriptionWritesSevenLinesWithTheBandwidthUnit) {
    zelto::InfoPool pool;
    ASSERT_TRUE(pool.fromJson(R"({"type":"os","locationCity":"Lyon","locationAal1":"Rhône",)"
                              R"("globalBandwidth":999,"hoster":"Host Co","locationCountry":"FR",)"
                              R"("hosterLogoUrl":"https://logo","hosterUrl":"https://host",)"
                              R"("ipV6":true})"));
    // The order of the lines is part of the result, since a reader can only tell them apart by
    // index. City and region share one line, as do bandwidth and hoster, and the IPv6 flag is
    // written as 1 or 0.
    EXPECT_EQ(shell::poolDescription(pool),
              (QStringList{"os", "Lyon, Rhône", "999 Mb/s Host Co", "FR", "https://logo",
                           "https://host", "1"}));
    // From 1000 on the unit changes and the rest is cut off, not rounded: 1999 gives 1 Gb/s, not
    // 2. The pool object is filled a second time, so only lines whose fields are in this JSON are
    // compared.
    ASSERT_TRUE(pool.fromJson(R"({"globalBandwidth":1999,"hoster":"Host Co","ipV6":false})"));
    const QStringList lines = shell::poolDescription(pool);
    EXPECT_EQ(lines[2], "1 Gb/s Host Co");
    EXPECT_EQ(lines[6], "0");
}

// The IPv6 sign of a test's pool: the pool serves IPv6, and the servers that
// carried the test's bytes, or before any did the network detection, say the
// machine reaches it over IPv6.
TEST(DisplayHelpers, TheIpv6SignNeedsAPoolAndATestThatCanUseIpv6) {
    // This is a member without its surrounding braces, so that a case can append download or
    // upload parts after a comma before the loop wraps the whole in a speed object.
    const std::string v6Pool = R"("pool":{"ipV6":true})";
    const auto server = [](int version, int bytes) {
        return R"({"server":{"ipVersion":)" + std::to_string(version) + R"(},"bytesTransferred":)" +
               std::to_string(bytes) + "}";
    };
    const std::string withIpv6 = R"({"ipV4":{"address":"127.0.0.1","available":true},)"
                                 R"("ipV6":{"address":"::1","available":true}})";
    // Here the ipV6 member is missing altogether. The case without a public address covers the
    // other form, where the member is present with a local address but is not available.
    const std::string withoutIpv6 = R"({"ipV4":{"address":"127.0.0.1","available":true}})";
    struct Case {
        const char* name;
        std::string speed;
        std::string network;
        bool shown;
    };
    // Transferred bytes outrank the detection in both directions. With 5000 bytes over IPv4 and 0
    // over IPv6 the sign stays off although the network offers IPv6; with 10 upload bytes over
    // IPv6 it is on although the network reports none, and the 5000 download bytes over IPv4 do
    // not prevent that. Only when all counts are 0, or no servers are listed, does the network
    // decide.
    const Case cases[] = {
        {"IPv4 pool", R"("pool":{"ipV6":false})", withIpv6, false},
        {"IPv6 off on the machine", v6Pool, withoutIpv6, false},
        {"IPv6 without a public address", v6Pool,
         R"({"ipV6":{"addressLocal":"fe80::1","available":false}})", false},
        {"IPv6 available", v6Pool, withIpv6, true},
        {"the IPv6 server refused, IPv4 carried the bytes",
         v6Pool + R"(,"download":{"serversStats":[)" + server(4, 5000) + "," + server(6, 0) + "]}",
         withIpv6, false},
        {"an IPv6 server carried upload bytes",
         v6Pool + R"(,"download":{"serversStats":[)" + server(4, 5000) +
             R"(]},"upload":{"serversStats":[)" + server(6, 10) + "]}",
         withoutIpv6, true},
        {"no server carried bytes yet",
         v6Pool + R"(,"download":{"serversStats":[)" + server(4, 0) + "]}", withIpv6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Test and network are built anew for each case, so no server list or address from the
        // case before can influence the answer.
        zelto::Test test;
        ASSERT_TRUE(test.fromJson(R"({"speed":{)" + c.speed + "}}"));
        zelto::Network network;
        ASSERT_TRUE(network.fromJson(c.network));
        EXPECT_EQ(shell::testShowsIpv6Sign(*test.speed(), network), c.shown);
    }
}

TEST(DisplayHelpers, ColoursBecomeStyleTextsAndBack) {
    // The alpha of 0 shows that neither text takes it over: the rgb form leaves it out, and the
    // rgba form writes 0.85 for this colour just as for an opaque one.
    const QColor transparent(246, 246, 246, 0);
    EXPECT_EQ(shell::colorToRgbText(QColor(35, 35, 35)), "rgb(35,35,35)");
    EXPECT_EQ(shell::colorToRgbText(transparent), "rgb(246,246,246)");
    EXPECT_EQ(shell::colorToRgbaText(QColor(246, 246, 246)), "rgba(246,246,246,0.85)");
    EXPECT_EQ(shell::colorToRgbaText(transparent), "rgba(246,246,246,0.85)");
    EXPECT_EQ(shell::colorToHexText(QColor(12, 102, 172)), "#0c66ac");

    const std::pair<const char*, QColor> hexTexts[] = {
        {"#0C66AC", QColor(12, 102, 172)},
        {"0c66ac", QColor(12, 102, 172)},
        {"color #94c11c", QColor(148, 193, 28)},  // the last six characters count
        {"#0CZZAC", QColor(12, 0, 172)},          // a pair that is not hexadecimal
        {"AC", QColor(172, 172, 172)},            // shorter: each pair read from what there is
        {"", QColor(0, 0, 0)},
    };
    for (const auto& [text, colour] : hexTexts) {
        const QColor read = shell::colorFromHexText(QString::fromLatin1(text));
        // Comparing rgba() includes the alpha, so a colour read from text must also come out
        // opaque, even from an empty text.
        EXPECT_EQ(read.rgba(), colour.rgba()) << text << " read as " << read.name().toStdString();
    }
}

TEST(DisplayHelpers, BlendColorsTruncatesEachChannelAndHoldsItInRange) {
    struct BlendCase {
        QColor first;
        QColor second;
        double factor;
        QColor expected;
    };
    const QColor blue(12, 102, 172);
    const QColor light(245, 249, 252);
    // Each channel is first + (second - first) * factor, cut to a whole number and held in 0 to
    // 255. Halfway from 0 to 255 is 127.5 and gives 127. The tiny negative factor turns 12 into
    // 11.99994, hence 11, but 245 into 245.00006, hence 245. A factor of -2 takes 100 to -100,
    // which is held at 0, and 1.5 takes 255 to 382.5, held at 255. A factor that is not a number
    // gives 0 in every channel.
    const BlendCase cases[] = {
        {blue, light, 0.0, blue},
        {blue, light, 1.0, light},
        // The waiting gauge's gradient stops: a factor a hair below 0 is
        // truncated one below each channel on one side, not on the other.
        {blue, light, -2.3841857904605135e-07, QColor(11, 101, 171)},
        {light, blue, -2.3841857904605135e-07, QColor(245, 249, 252)},
        {QColor(0, 0, 0), QColor(255, 255, 255), 0.5, QColor(127, 127, 127)},
        {QColor(0, 0, 0), QColor(255, 0, 0), 1.5, QColor(255, 0, 0)},
        {QColor(100, 100, 100), QColor(200, 200, 200), -2.0, QColor(0, 0, 0)},
        {QColor(100, 100, 100), QColor(200, 200, 200), std::nan(""), QColor(0, 0, 0)},
    };
    for (const BlendCase& c : cases) {
        const QColor blended = shell::blendColors(c.first, c.second, c.factor);
        // An invalid QColor also reports opaque black from rgba(), so without this check the rows
        // that expect black would pass even if the channels had been handed to QColor out of
        // range.
        EXPECT_TRUE(blended.isValid());
        EXPECT_EQ(blended.rgba(), c.expected.rgba())
            << c.factor << " gave " << shell::colorToRgbText(blended).toStdString();
    }
}

TEST(DisplayHelpers, NamesNetworkTypes) {
    // A code without a name gives an empty text, not a placeholder.
    const std::pair<int, const char*> types[] = {
        {2000, "No Connection"}, {2001, "Wifi"}, {2002, "Mobile"},
        {2003, "Ethernet"},      {2010, ""},     {0, ""},
    };
    for (const auto& [code, name] : types) {
        EXPECT_EQ(shell::networkTypeName(code), QString::fromLatin1(name)) << code;
    }
}

TEST(DisplayHelpers, OsDisplayNameNamesMacReleasesAndPassesOthersThrough) {
    // The version chooses both the prefix and the release name: Mac OS X in the rows up to 10.7,
    // OS X for 10.8 and 10.11, macOS from 10.12. An unlisted major version such as 13 is still
    // shown as unknown, but an unlisted or malformed minor version under 10 gives an empty text;
    // 10.07 must not be taken for 10.7. The system name is matched with its case, so "macos"
    // passes through like any other system, with the version trimmed.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Macos", " 10.15.7 ", "macOS 10.15.7 (Catalina)"},
        {"Osx", "10.5.8", "Mac OS X 10.5.8 (Leopard)"},
        {"Macos", "10.3", "Mac OS X 10.3 (Panther)"},
        {"Macos", "10.7.5", "Mac OS X 10.7.5 (Lion)"},
        {"Macos", "10.8", "OS X 10.8 (Mountain Lion)"},
        {"Macos", "10.11.6", "OS X 10.11.6 (El Capitan)"},
        {"Macos", "10.12", "macOS 10.12 (Sierra)"},
        {"Macos", "11.2", "macOS 11.2 (Big Sur)"},
        {"Macos", "12.0.1", "macOS 12.0.1 (Monterey)"},
        {"Macos", "13.1", "Mac unknown 13.1"},
        {"Macos", "10.2", ""},
        {"Macos", "10.16", ""},
        {"Macos", "10.07", ""},
        {"Macos", "10", ""},
        {"Macos", "10.", ""},
        {"macos", "1", "macos 1"},
        {"Windows", "10", "Windows 10"},
        {"Debian GNU/Linux", " 12 ", "Debian GNU/Linux 12"},
    };
    for (const auto& [name, version, expected] : cases) {
        EXPECT_EQ(shell::osDisplayName(QString::fromLatin1(name), QString::fromLatin1(version)),
                  QString::fromLatin1(expected))
            << name << " '" << version << "'";
    }
}

TEST(DisplayHelpers, StripUrlSchemeKeepsWhatFollowsTheLastSchemeMark) {
    // Only one closing slash is removed, and a double slash without a colon is no scheme mark:
    // "host//" therefore keeps its first slash.
    const std::pair<const char*, const char*> cases[] = {
        {"https://host.example/path/", "host.example/path"},
        {"https://host.example", "host.example"},
        {"ws://a://b/", "b"},
        {"host//", "host/"},
        {"", ""},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(shell::stripUrlScheme(QString::fromLatin1(url)), QString::fromLatin1(expected))
            << url;
    }
}

TEST(DisplayHelpers, SetElidedLabelTextElidesToTheScaledWidthOnItsSide) {
    QLabel label;
    label.resize(60, 20);
    const QString text = QStringLiteral("Operator Network Services Limited");
    const QFontMetrics metrics(label.font());
    // The text must be more than twice as wide as the label; otherwise it could fit, and the two
    // calls at factor 1 would check no eliding at all.
    ASSERT_GT(metrics.horizontalAdvance(text), 60 * 2);

    shell::setElidedLabelText(&label, text, 1.0f, 1);
    // The expected text is computed with the label's own font metrics, so the result does not
    // depend on which fonts the machine has.
    EXPECT_EQ(label.text(), metrics.elidedText(text, Qt::ElideRight, 60));
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("Op")));

    // With 0 as the last argument the start of the text is cut and its end stays readable; with 1
    // it is the other way round.
    shell::setElidedLabelText(&label, text, 1.0f, 0);
    EXPECT_EQ(label.text(), metrics.elidedText(text, Qt::ElideLeft, 60));
    EXPECT_TRUE(label.text().endsWith(QStringLiteral("ted")));

    // The factor widens the room beyond the label (60 x 2.5 = 150 pixels).
    shell::setElidedLabelText(&label, text, 2.5f, 1);
    EXPECT_EQ(label.text(), metrics.elidedText(text, Qt::ElideRight, 150));
    shell::setElidedLabelText(&label, QStringLiteral("Short"), 1.0f, 1);
    EXPECT_EQ(label.text(), "Short");
}

TEST(DisplayHelpers, ClearLayoutDeletesWidgetsAndNestedLayouts) {
    QWidget owner;
    auto* layout = new QVBoxLayout(&owner);
    // The guarded pointers become null when their object is destroyed. No events are processed
    // before they are checked, so the objects must be deleted during the call itself, not handed
    // to deleteLater.
    QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    layout->addWidget(first);
    auto* nested = new QHBoxLayout();
    QPointer<QLayout> nestedGuard = nested;
    QPointer<QLabel> inner = new QLabel(QStringLiteral("inner"));
    nested->addWidget(inner);
    // The stretch, and the spacing below, are layout items with neither a widget nor a layout
    // behind them. They have to be removed too, or the count would not reach 0.
    nested->addStretch();
    layout->addLayout(nested);
    layout->addSpacing(10);

    shell::clearLayout(layout);

    // The outer layout itself must survive the call, as it stays installed on its owner and is
    // used again here.
    EXPECT_EQ(layout->count(), 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(inner.isNull());
    EXPECT_TRUE(nestedGuard.isNull());
    shell::clearLayout(layout);  // an empty layout stays empty
    EXPECT_EQ(layout->count(), 0);
}

TEST(DisplayHelpers, HtmlBecomesItsPlainText) {
    // Tags vanish without leaving blanks of their own, and the entity is decoded to its character.
    EXPECT_EQ(shell::htmlToPlainText(QStringLiteral("<p>Speed <b>test</b> &amp; more</p>")),
              "Speed test & more");
}

}  // namespace
