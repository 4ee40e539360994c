// The browsing page's arithmetic: grade colours at the thresholds, the card
// texts, the progress text and arc share.
#include <gtest/gtest.h>

#include "pages/page_browse_test_texts.h"

namespace {

// Each threshold belongs to the better grade: 50 is already orange and 75 already green. Disabled
// is stronger than the rate, so 75 and 10 both come out grey.
TEST(BrowseGrades, RatesAreGradedAt50And75AndGreyWhenDisabled) {
    struct Case {
        double rate;
        bool disabled;
        const char* colour;
    };
    for (const Case& c :
         {Case{49.99, false, "#e20722"}, Case{50, false, "#f39100"}, Case{74.99, false, "#f39100"},
          Case{75, false, "#2eb224"}, Case{0, false, "#e20722"}, Case{100, false, "#2eb224"},
          Case{75, true, "#ababab"}, Case{10, true, "#ababab"}}) {
        SCOPED_TRACE(std::to_string(c.rate) + (c.disabled ? " disabled" : ""));
        // QColor::name gives lower-case #rrggbb, so the expected colours must be written that way.
        EXPECT_EQ(browse_page::gradeColor(c.rate, c.disabled).name(), c.colour);
    }
    EXPECT_EQ(browse_page::idleCardColor().name(), "#f5f8fa");
}

TEST(BrowseTexts, TimesAndRatesReadInFiveCharactersOrADashWhenDisabled) {
    struct TimeCase {
        quint32 ms;
        bool disabled;
        const char* text;
    };
    // Decimals fill the space the digits leave: 42 reads "42.00" and 850 "850.0". With four digits
    // there is no room for a decimal, so 1234 is padded with a space in front.
    for (const TimeCase& c :
         {TimeCase{850, false, "850.0"}, TimeCase{1234, false, " 1234"},
          TimeCase{0, false, "0.000"}, TimeCase{42, false, "42.00"},
          TimeCase{12345, false, "12345"}, TimeCase{0, true, "-"}, TimeCase{850, true, "850.0"}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(browse_page::timeText(c.ms, c.disabled), c.text);
    }
    struct RateCase {
        double rate;
        bool disabled;
        const char* text;
    };
    // Disabled changes zero alone: 0 becomes "-", while 42 still reads "42.00%".
    for (const RateCase& c : {RateCase{100, false, "100.0%"}, RateCase{87.25, false, "87.25%"},
                              RateCase{9.5, false, "9.50%"}, RateCase{0, false, "0.000%"},
                              RateCase{0, true, "-"}, RateCase{42, true, "42.00%"}}) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(browse_page::rateText(c.rate, c.disabled), c.text);
    }
}

TEST(BrowseTexts, ProgressIsAWholePercentInThreeCharactersAndTheArcStopsFull) {
    struct Case {
        double percent;
        const char* text;
        float fraction;
    };
    // The text rounds but the arc doesn't: 59.6 reads " 60%" with an arc of 0.596. Above 100 the
    // text goes on to "120%" while the arc stops at 1.0.
    for (const Case& c : {Case{20, " 20%", 0.2f}, Case{100, "100%", 1.0f}, Case{120, "120%", 1.0f},
                          Case{0, "  0%", 0.0f}, Case{59.6, " 60%", 0.596f}}) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(browse_page::progressText(c.percent), c.text);
        EXPECT_FLOAT_EQ(browse_page::progressFraction(c.percent), c.fraction);
    }
}

}  // namespace
