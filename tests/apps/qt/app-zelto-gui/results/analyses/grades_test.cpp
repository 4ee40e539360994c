// The analyses' arithmetic: the grade of a rate and of an average, the rate
// texts, the legend, and the speed read-out's texts and label places.
#include <gtest/gtest.h>

#include <limits>

#include "results/anal_grades.h"
#include "results/anal_speed_readout.h"

namespace {

using results::Grade;

// A NaN is neither below, above nor equal to any limit, so it gets a case of its own instead of
// following from the neighbouring rates.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A limit belongs to the range above it: 49.99 is still Poor while 50 is Average, and 74.99 is
// Average while 75 is Great.
TEST(AnalysisGrades, RatesAndAveragesFallInTheirRange) {
    struct Case {
        double rate;
        bool disabled;
        Grade rateGrade;
        Grade averageGrade;
    };
    // The two grades part in two rows. A disabled 0 is Poor as a rate but None as an average, and
    // NaN is Average as a rate but None as an average. A disabled 0.0004 keeps its Poor average
    // grade, although its text reads as not available in the next test.
    const Case cases[] = {
        {49.99, false, Grade::Poor, Grade::Poor},
        {50, false, Grade::Average, Grade::Average},
        {74.99, false, Grade::Average, Grade::Average},
        {75, false, Grade::Great, Grade::Great},
        {100, false, Grade::Great, Grade::Great},
        {0, false, Grade::Poor, Grade::Poor},
        // Nothing measured: only the average goes grey.
        {0, true, Grade::Poor, Grade::None},
        {0.0004, true, Grade::Poor, Grade::Poor},
        {kNaN, false, Grade::Average, Grade::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.disabled);
        EXPECT_EQ(results::rateGrade(c.rate), c.rateGrade);
        EXPECT_EQ(results::averageGrade(c.rate, c.disabled), c.averageGrade);
    }
    // These are label style sheets. Poor and Average use the legend's colours (226,7,34 is
    // e20722), but Great is a darker green than the legend's 94c11c.
    EXPECT_EQ(results::gradeTextStyle(Grade::None), "color:rgb(171,171,171);");
    EXPECT_EQ(results::gradeTextStyle(Grade::Poor), "color:rgb(226,7,34);");
    EXPECT_EQ(results::gradeTextStyle(Grade::Average), "color:rgb(243,145,0);");
    EXPECT_EQ(results::gradeTextStyle(Grade::Great), "color:rgb(46,178,36);");
}

TEST(AnalysisGrades, RatesReadInFiveCharactersOrNa) {
    struct Case {
        double rate;
        bool disabled;
        QString rateText;
        QString averageText;
    };
    // Decimals give way to whole digits so the figure keeps five characters: 0.000, 87.35, 100.0.
    // The disabled flag alone does not bring "na": a disabled 12 is still written, and only a rate
    // that would round to 0.000 is replaced.
    const Case cases[] = {
        {87.3456, false, "87.35%", "87.35%"}, {100, false, "100.0%", "100.0%"},
        {0, false, "0.000%", "0.000%"},       {0, true, "na", "na"},
        {0.0004, true, "na", "na"},           {12, true, "12.00%", "12.00%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.disabled);
        EXPECT_EQ(results::rateText(c.rate, c.disabled, "na"), c.rateText);
        EXPECT_EQ(results::averageText(c.rate, c.disabled, "na"), c.averageText);
    }
    // An average of 0/0 (nothing tested) is never written as a number.
    EXPECT_EQ(results::averageText(kNaN, false, "na"), "na");
}

TEST(AnalysisGrades, TheLegendNamesEachRangeInItsColourAsPlainText) {
    // Tags in the template and in the names must vanish and entities must be decoded, so the only
    // markup left in the legend is its own font and line break.
    const QString legend =
        results::gradeLegend("<i>from</i> %1 to %2", {"<b>slow</b>", "fine &amp; steady", "fast"});
    EXPECT_EQ(legend,
              "<font color='#e20722'>from 0% to 50%</font> : slow<br/>"
              "<font color='#f39100'>from 50% to 75%</font> : fine & steady<br/>"
              "<font color='#94c11c'>from 75% to 100%</font> : fast<br/>");
}

TEST(SpeedReadout, HoverTextsAreReadBack) {
    // A colon parts download from upload, and inside each part the value text and its height are
    // joined by @. The value stays text, so 41.20 keeps its last zero.
    const std::optional<results::CurveReadout> curves =
        results::readCurves("95.27@100@25:41.20@50.5@25");
    ASSERT_TRUE(curves.has_value());
    EXPECT_EQ(curves->downloadValue, "95.27");
    EXPECT_EQ(curves->downloadY, 100.0f);
    EXPECT_EQ(curves->uploadValue, "41.20");
    EXPECT_EQ(curves->uploadY, 50.5f);
    EXPECT_FALSE(results::readCurves("").has_value()) << "no curves";

    const results::BarReadout bar = results::readBar("12.3@75@1");
    EXPECT_EQ(bar.latency, 12.3);
    EXPECT_EQ(bar.centre, 75);
    EXPECT_EQ(bar.index, 1);
    // An index of -1 is passed on as it stands and not clamped to 0.
    EXPECT_EQ(results::readBar("0@0@-1").index, -1);
}

TEST(SpeedReadout, TheLowerPointsLabelHangsUnderItAndTheOtherStandsOverIts) {
    struct Case {
        float downloadY;
        float uploadY;
        int downloadTop;
        int uploadTop;
    };
    // A chart at y 40 and labels 20 high: under is y + 2, over y - 22.
    const Case cases[] = {
        {100, 50, 142, 68},
        {50, 100, 68, 142},
        {80, 80, 98, 122},  // a tie: download over, upload under
        {10.7f, 0.5f, 52, 18},
    };
    // Heights grow downwards, so the larger y is the lower point. Sums are cut to whole pixels: 40
    // + 10.7 + 2 = 52.7 gives 52, and 40 + 0.5 - 22 = 18.5 gives 18.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.downloadY << " " << c.uploadY);
        const results::LabelTops tops = results::curveLabelTops(40, c.downloadY, c.uploadY, 20);
        EXPECT_EQ(tops.download, c.downloadTop);
        EXPECT_EQ(tops.upload, c.uploadTop);
    }
}

}  // namespace
