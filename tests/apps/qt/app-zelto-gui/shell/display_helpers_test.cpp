// The number texts, names and pool lines the pages write with.
#include "shell/display_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/api/info/info_pool.h"

namespace {

struct NumberCase {
    double value;
    int digits;  // decimals for formatDecimals, width for formatFixedWidth
    bool keepZeros;
    const char* side;
    const char* expected;
};

TEST(DisplayHelpers, FormatFixedWidthFillsTheWidthWithDecimalsOrBlanks) {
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
    const std::pair<int, const char*> statuses[] = {
        {1000, "None"},   {1001, "Ok"},      {1002, "Canceled"}, {1003, "Error"},
        {1004, "Failed"}, {1005, "Timeout"}, {1006, "NetDown"},  {1007, "NetChanged"},
        {1008, "Skip"},   {1009, ""},        {1010, "Aborted"},  {1011, "FCPTimeout"},
        {1012, ""},       {0, ""},
    };
    for (const auto& [code, name] : statuses) {
        EXPECT_EQ(shell::statusName(code), QString::fromLatin1(name)) << code;
    }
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
    EXPECT_EQ(shell::poolDescription(pool),
              (QStringList{"os", "Lyon, Rhône", "999 Mb/s Host Co", "FR", "https://logo",
                           "https://host", "1"}));
    ASSERT_TRUE(pool.fromJson(R"({"globalBandwidth":1999,"hoster":"Host Co","ipV6":false})"));
    const QStringList lines = shell::poolDescription(pool);
    EXPECT_EQ(lines[2], "1 Gb/s Host Co");
    EXPECT_EQ(lines[6], "0");
}

TEST(DisplayHelpers, HtmlBecomesItsPlainText) {
    EXPECT_EQ(shell::htmlToPlainText(QStringLiteral("<p>Speed <b>test</b> &amp; more</p>")),
              "Speed test & more");
}

}  // namespace
