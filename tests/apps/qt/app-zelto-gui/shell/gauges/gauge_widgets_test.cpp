// The dial, the tick scale and the curved bar as widgets: their animations,
// the dial's hidden state until the window is restored, and what they paint.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "shell/gauges/curve_progress_bar.h"
#include "shell/gauges/gradient_gauge.h"
#include "shell/gauges/unit_gauge.h"
#include "shell/style/palette.h"

namespace {

using zelto_gui_test::WindowFixture;

void expectAnimation(const QPropertyAnimation& animation, float from, float to) {
    EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
    EXPECT_FLOAT_EQ(animation.startValue().toFloat(), from);
    EXPECT_FLOAT_EQ(animation.endValue().toFloat(), to);
    EXPECT_EQ(animation.duration(), 500);
}

// The dial listens to the main window, so it is built after one.
class GradientGaugeTest : public WindowFixture {
protected:
    GradientGaugeTest() {
        gauge.resize(342, 342);
        gauge.show();
    }
    GradientGauge gauge;
};

TEST_F(GradientGaugeTest, OnceHiddenItIgnoresAnimationsUntilTheWindowIsRestored) {
    gauge.setVal(0.3f);
    gauge.animateTo(0.9);  // under way when the page is left
    gauge.hide();
    EXPECT_EQ(gauge.animation().state(), QAbstractAnimation::Stopped);
    EXPECT_FLOAT_EQ(gauge.val(), 0);
    EXPECT_FLOAT_EQ(gauge.drawnValue(), 0);

    gauge.animateTo(0.8);
    EXPECT_NE(gauge.animation().state(), QAbstractAnimation::Running);
    EXPECT_FLOAT_EQ(gauge.val(), 0);
    // Values still show while hidden.
    gauge.setVal(0.1f);
    EXPECT_FLOAT_EQ(gauge.drawnValue(), 0.1f);
    gauge.setVal(0);

    Q_EMIT window->unminized();
    gauge.animateTo(0.8);
    expectAnimation(gauge.animation(), 0, 0.8f);
}

TEST_F(GradientGaugeTest, AShownValueLeavesTheAnimationsStartAlone) {
    gauge.setVal(0.6f);
    gauge.showValue(0);
    EXPECT_FLOAT_EQ(gauge.drawnValue(), 0);
    EXPECT_FLOAT_EQ(gauge.val(), 0.6f);
    gauge.animateTo(0.9);
    expectAnimation(gauge.animation(), 0.6f, 0.9f);
}

TEST_F(GradientGaugeTest, HalfTheDialRunsFromSevenOClockToTwelve) {
    gauge.setVal(0.5f);
    const QImage half = gauge.grab().toImage();
    // Centre (171, 171), the ring from radius 105 to 171.
    const QRgb background = half.pixel(171, 171);
    EXPECT_NE(half.pixel(33, 171), background) << "nine o'clock";
    EXPECT_NE(half.pixel(165, 50), background) << "just before twelve";
    EXPECT_EQ(half.pixel(177, 50), background) << "just after twelve";
    EXPECT_NE(half.pixel(70, 260), background) << "about seven";
    EXPECT_EQ(half.pixel(309, 171), background) << "three o'clock";
    EXPECT_EQ(half.pixel(171, 330), background) << "the gap at the bottom";

    gauge.showValue(0);
    const QImage empty = gauge.grab().toImage();
    EXPECT_EQ(empty.pixel(33, 171), background);
}

TEST(UnitGauge, AnimatesFromItsValueAndStopsOnRequest) {
    UnitGauge gauge;
    gauge.setVal(0.25f);
    gauge.animateTo(0.75);
    expectAnimation(gauge.animation(), 0.25f, 0.75f);
    gauge.stopAnimation();
    EXPECT_EQ(gauge.animation().state(), QAbstractAnimation::Stopped);
}

TEST(CurveProgressBar, ASecondAnimationKeepsTheRunningOnesTime) {
    CurveProgressBar bar;
    bar.setVal(0.1f);
    bar.animateTo(0.5);
    expectAnimation(bar.animation(), 0.1f, 0.5f);
    auto& animation = const_cast<QPropertyAnimation&>(bar.animation());
    animation.setCurrentTime(200);
    const float reached = bar.val();
    bar.animateTo(0.9);
    EXPECT_EQ(animation.currentTime(), 200);
    expectAnimation(animation, reached, 0.9f);
}

TEST(CurveProgressBar, TheArcFillsFromTheBottomUpToTheValue) {
    CurveProgressBar bar;
    bar.resize(500, 500);
    bar.setColor(shell::colorLime);
    // The arc crosses the middle line at x 487 (pen 20 wide).
    struct Case {
        float val;
        int y;
        bool lime;
    };
    const Case cases[] = {
        {1, 250, true},     {1, 140, true},    {1, 122, false},  // short of the upper end
        {0.5f, 250, false}, {0.5f, 270, true}, {0, 370, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.val << " at y " << c.y);
        bar.setVal(c.val);
        const QImage image = bar.grab().toImage();
        // On the arc at height y: x = centre + radius x cos(asin(dy / radius)).
        const double dy = 250 - c.y;
        const int x = static_cast<int>(262 + 225 * std::sqrt(1 - dy * dy / (225.0 * 225.0)));
        EXPECT_EQ(QColor(image.pixel(x - 1, c.y)) == shell::colorLime, c.lime) << x;
    }
}

}  // namespace
