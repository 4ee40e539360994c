// The latency bars' layout, the bar under the mouse and the lost-sample cross.
#include "shell/charts/latency_bars.h"

#include <gtest/gtest.h>

#include <cmath>

#include "apps/support/qt_printers.h"

namespace {

TEST(LatencyBars, BarsShareTheWidthAndAreCentred) {
    struct Case {
        int width;
        int bars;
        int barWidth;
        int leftOffset;
    };
    const Case cases[] = {
        {490, 10, 45, 0},
        {495, 10, 45, 2},  // 5 pixels left over, 2 on the left
        {100, 3, 29, 0},
        {5, 10, -4, 2},  // narrower than its bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " / " << c.bars);
        const shell::LatencyLayout layout = shell::latencyLayout(c.width, c.bars);
        EXPECT_EQ(layout.barWidth, c.barWidth);
        EXPECT_EQ(layout.leftOffset, c.leftOffset);
    }
}

TEST(LatencyBars, TheBarUnderTheMouseGivesItsSampleCentreAndIndex) {
    QList<double> samples;
    for (int i = 0; i < 10; ++i)
        samples.append(10 + i + 0.123456789);
    const shell::LatencyLayout tenOn490 = shell::latencyLayout(490, 10);
    struct Case {
        int x;
        const QList<double>* samples;
        int bars;
        shell::LatencyLayout layout;
        const char* expected;
    };
    const QList<double> three = samples.mid(0, 3);
    const Case cases[] = {
        {100, &samples, 10, tenOn490, "12.1235@122@2"},
        {1, &samples, 10, tenOn490, "10.1235@24@0"},
        {490, &samples, 10, tenOn490, "19.1235@465@9"},            // the last pixel of the last bar
        {0, &samples, 10, tenOn490, "0@0@-1"},                     // not past the left offset
        {491, &samples, 10, tenOn490, "0@0@-1"},                   // beyond the bars
        {200, &three, 10, tenOn490, "0@0@-1"},                     // a bar without a sample
        {3, &samples, 10, shell::latencyLayout(5, 10), "0@0@-1"},  // no room for a bar
        {60, &samples, 0, tenOn490, "0@0@-1"},                     // no bars
        // Before the first paint the layout is (-1, -1).
        {2, &samples, 1, shell::LatencyLayout{}, "10.1235@0@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(shell::latencyHit(c.x, *c.samples, c.bars, c.layout),
                  QString::fromLatin1(c.expected));
    }
}

TEST(LatencyBars, SamplesAtOrAboveTheTimeOutAreLost) {
    // Not a number is lost too: it has no bar height to draw.
    QList<double> samples{10, 99.9, 100, 250, 0, std::nan("")};
    shell::zeroTimedOut(samples, 100);
    EXPECT_EQ(samples, (QList<double>{10, 99.9, 0, 0, 0, 0}));
    // Before the chart is configured the time-out is 0: every sample is lost.
    QList<double> unconfigured{10, 20};
    shell::zeroTimedOut(unconfigured, 0);
    EXPECT_EQ(unconfigured, (QList<double>{0, 0}));
}

TEST(LatencyBars, BarsGrowUpwardsFromTheBottomEdgeOnTheLargestSample) {
    const shell::LatencyLayout layout = shell::latencyLayout(490, 10);
    EXPECT_EQ(shell::latencyBar(2, 50, 100, layout, 80), QRect(98, 80, 45, -40));
    EXPECT_EQ(shell::latencyBar(0, 100, 100, layout, 80), QRect(0, 80, 45, -80));
}

TEST(LatencyBars, TheCrossSitsInTheBarsSquareAndIsSymmetric) {
    const shell::LatencyLayout layout = shell::latencyLayout(490, 10);  // bars 45 wide
    const int height = 100;
    const QPolygon cross = shell::latencyCross(3, layout, height);
    ASSERT_EQ(cross.size(), 13);
    EXPECT_EQ(cross.first(), cross.last());
    // A square of 80 % of the bar (36), centred in it, as far from the
    // bottom edge as from the bar's sides (4).
    const int barLeft = 3 * 49;
    EXPECT_EQ(cross.boundingRect(), QRect(barLeft + 4, 60, 37, 37));
    // Mirrored about the square's vertical and horizontal middle lines.
    const int mx = 2 * (barLeft + 4) + 36;
    const int my = 2 * 60 + 36;
    for (const QPoint& corner : cross) {
        EXPECT_TRUE(cross.contains(QPoint(mx - corner.x(), corner.y()))) << corner.x();
        EXPECT_TRUE(cross.contains(QPoint(corner.x(), my - corner.y()))) << corner.y();
    }
    // The arms are about a fifth of the bar wide: corners 6 in from the
    // square's corners (the root of 9 x 9 / 2).
    EXPECT_TRUE(cross.contains(QPoint(barLeft + 4, 66)));
    EXPECT_TRUE(cross.contains(QPoint(barLeft + 10, 60)));
}

}  // namespace
