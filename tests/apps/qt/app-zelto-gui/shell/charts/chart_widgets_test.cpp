// The three chart widgets as the pages feed them: what each call keeps, the
// hover read-out, the bar under the mouse, repaints of the latency chart and
// the colours that end up on screen.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "apps/support/qt_printers.h"
#include "shell/charts/bitrate_curves.h"
#include "shell/charts/chart_interact_flow.h"
#include "shell/charts/chart_latency.h"
#include "shell/charts/chart_rate_flow.h"
#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace {

zelto::TestBitrateSample chartSample(double bitrate, int duration, bool slowStart,
                                     double progress = 0) {
    zelto::TestBitrateSample sample;
    const std::string json =
        R"({"bitrate":)" + std::to_string(bitrate) + R"(,"duration":)" + std::to_string(duration) +
        R"(,"slowStartPeriod":)" + (slowStart ? "true" : "false") +
        R"(,"timeProgressExcludingSlowStart":)" + std::to_string(progress) + "}";
    EXPECT_TRUE(sample.fromJson(json)) << json;
    return sample;
}

// Counts the paints a widget receives, with the region of the last one.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            region = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

TEST(ChartRateFlow, APointIsAddedOnlyAfterTheFirstCallPastSlowStart) {
    ChartRateFlow chart;
    chart.configure(shell::colorBlue, shell::colorLime, 10000);
    std::vector<zelto::TestBitrateSample> samples{chartSample(5, 100, true)};

    chart.setSamples(samples);
    EXPECT_EQ(chart.startIndex(), 0);
    EXPECT_TRUE(chart.points().empty());

    samples.push_back(chartSample(40, 100, false, 1));
    samples.push_back(chartSample(60, 100, false, 2));
    chart.setSamples(samples);
    EXPECT_EQ(chart.startIndex(), 2);
    EXPECT_TRUE(chart.points().empty());

    samples.push_back(chartSample(100, 200, false, 3.5));
    chart.setSamples(samples);
    ASSERT_EQ(chart.points().size(), 1u);
    EXPECT_DOUBLE_EQ(chart.points()[0].value, 1000.0 * 205 / 500);
    EXPECT_DOUBLE_EQ(chart.points()[0].progress, 3.5);

    // Samples that took no time give no value to show.
    samples.push_back(chartSample(10, 0, false, 4));
    chart.setSamples({samples.back()});
    EXPECT_EQ(chart.points().size(), 1u);

    // A new phase: the start is recorded again, the points go on reset.
    chart.configure(shell::colorBlue, shell::colorLime, 10000);
    EXPECT_EQ(chart.startIndex(), 0);
    chart.reset();
    EXPECT_TRUE(chart.points().empty());
}

TEST(ChartRateFlow, TheAreaAboveTheLatestLevelKeepsTheAreaColour) {
    ChartRateFlow chart;
    chart.resize(100, 100);
    chart.configure(shell::colorBlue, shell::colorLime, 10000);
    // The values are averages of all samples so far: 25000 at progress 50,
    // then 20200 at 100, so the level lies a fifth down from the peak.
    std::vector<zelto::TestBitrateSample> samples;
    const double bitrates[] = {1, 1, 1, 97, 1};
    const double progress[] = {0, 0, 0, 50, 100};
    for (int i = 0; i < 5; ++i) {
        samples.push_back(chartSample(bitrates[i], 1, false, progress[i]));
        chart.setSamples(samples);
    }
    ASSERT_EQ(chart.startIndex(), 1);
    ASSERT_EQ(chart.points().size(), 3u);

    const QImage image = chart.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(50, 10)), shell::colorLime) << "the peak above the level";
    EXPECT_EQ(QColor(image.pixel(50, 60)), shell::colorBlue) << "below the level";
    EXPECT_EQ(QColor(image.pixel(95, 60)), shell::colorBlue);
}

// A live area of the speed page's size fed one value a call: the first call
// past slow start carries two samples, so the start index is 1 and point 0,
// which the constructor adds, is never drawn.
class RateFlowFeed {
public:
    RateFlowFeed() {
        chart.resize(490, 201);
        chart.configure(shell::colorBlue, shell::colorLime, 10000);
        chart.setSamples({chartSample(1, 1, false), chartSample(1, 1, false)});
        add(1000, 0);
    }

    // One sample of its own gives the value as it is.
    void add(double value, double progress) {
        chart.setSamples({chartSample(value / 1000, 1, false, progress)});
    }

    shell::RateFlowShape shape() const {
        return shell::rateFlowShape(chart.points(), chart.startIndex(), chart.width(),
                                    chart.height());
    }

    // The whole picture as paintEvent draws it, over a white panel.
    QImage picture() {
        QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    ChartRateFlow chart;
};

std::int64_t regionArea(const QRegion& region) {
    std::int64_t area = 0;
    for (const QRect& rect : region)
        area += static_cast<std::int64_t>(rect.width()) * rect.height();
    return area;
}

struct RateFlowRun {
    const char* name;
    int count;
    // Value and progress of point k.
    std::function<double(int)> value;
    std::function<double(int)> progress;
    bool plateau;  // past its first point, no new maximum
};

// A repeatable noise in [-1, 1].
double rateFlowNoise(int k) {
    return std::sin(k * 12.9898) * 0.5 + std::sin(k * 4.1414 + 1) * 0.5;
}

const RateFlowRun rateFlowRuns[] = {
    {"a rising ramp, a new maximum each time", 40, [](int k) { return 2000.0 * (k + 1); },
     [](int k) { return 0.7 * (k + 1); }, false},
    {"a plateau with noise under its first peak", 90,
     [](int k) { return k == 0 ? 100000 : 70000 + 1500 * rateFlowNoise(k); },
     [](int k) { return 0.7 * (k + 1); }, true},
    {"a plateau with wider noise", 90,
     [](int k) { return k == 0 ? 100000 : 70000 + 9000 * rateFlowNoise(k); },
     [](int k) { return 0.7 * (k + 1); }, false},
    {"a drop that stays low", 40,
     [](int k) { return k < 10 ? 100000 : 20000 + 500 * rateFlowNoise(k); },
     [](int k) { return 8 + 0.9 * k; }, false},
    {"a curve crossing the level up and down", 60,
     [](int k) { return k == 0 ? 100000 : 65000 + 25000 * std::sin(k * 0.9); },
     [](int k) { return 0.7 * (k + 1); }, false},
    {"points closer than a pixel", 60,
     [](int k) { return k == 0 ? 100000 : 60000 + 1500 * rateFlowNoise(k); },
     [](int k) { return k == 0 ? 1 : 20 + 0.05 * k; }, true},
};

TEST(ChartRateFlow, EveryPixelANewPointChangesLiesInTheRegionItRepaints) {
    for (const RateFlowRun& run : rateFlowRuns) {
        SCOPED_TRACE(run.name);
        RateFlowFeed feed;
        QImage before = feed.picture();
        for (int k = 0; k < run.count; ++k) {
            const shell::RateFlowShape shapeBefore = feed.shape();
            feed.add(run.value(k), run.progress(k));
            const QRegion region = shell::rateFlowChange(shapeBefore, feed.shape(), 490, 201);
            const QImage after = feed.picture();

            int outside = 0;
            QPoint first;
            for (int y = 0; y < after.height(); ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
                for (int x = 0; x < after.width(); ++x) {
                    if (a[x] != b[x] && !region.contains(QPoint(x, y)) && outside++ == 0)
                        first = QPoint(x, y);
                }
            }
            EXPECT_EQ(outside, 0) << "point " << k << ", first at " << first.x() << ","
                                  << first.y();
            // Past the step down from the peak, a tenth of the widget at most.
            if (run.plateau && k > 1) {
                EXPECT_LT(regionArea(region), 490 * 201 / 10) << "point " << k;
            }
            before = after;
        }
    }
}

TEST(ChartRateFlow, OnScreenAPointRepaintsItsChangeAndANewPhaseTheWholeChart) {
    RateFlowFeed feed;
    feed.chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&feed.chart));
    feed.add(100000, 0.7);
    feed.add(70000, 1.4);
    QCoreApplication::processEvents();
    PaintCounter counter(&feed.chart);
    const QRegion whole(feed.chart.rect());

    const shell::RateFlowShape before = feed.shape();
    feed.add(71000, 2.1);
    const QRegion change = shell::rateFlowChange(before, feed.shape(), 490, 201);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.region, change);
    EXPECT_LT(regionArea(change), regionArea(whole) / 10);

    // New colours and a new start without a reset: the points kept change
    // colour, then leave the picture.
    counter.region = QRegion();
    feed.chart.configure(shell::colorLime, shell::colorBlue, 10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.region, whole) << "new colours";
    counter.region = QRegion();
    feed.chart.setSamples({chartSample(1, 1, false), chartSample(1, 1, false)});
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.region, whole) << "a new start";
    EXPECT_EQ(counter.paints, 3);
}

TEST(ChartLatency, LostSamplesAreRedCrossesAndTheHighlightIsDarker) {
    ChartLatency chart;
    chart.resize(200, 100);  // 4 bars of 46, 50 apart
    chart.configure(shell::colorBlue, 4, 100);
    chart.setSamples(QList<double>{50, 100, 25, 0}, 2);

    const QImage image = chart.grab().toImage();
    const QColor red(255, 0, 0);
    EXPECT_EQ(QColor(image.pixel(23, 90)), shell::colorBlue);
    EXPECT_EQ(QColor(image.pixel(23, 60)), shell::colorBlue) << "the tallest bar";
    EXPECT_EQ(QColor(image.pixel(73, 77)), red) << "at the time-out";
    EXPECT_EQ(QColor(image.pixel(123, 90)), shell::blendColors(shell::colorBlue, Qt::black, 0.3));
    EXPECT_EQ(QColor(image.pixel(173, 77)), red) << "lost";
    // The sample at the time-out stays lost in the chart's own list.
    EXPECT_EQ(chart.samples(), (QList<double>{50, 0, 25, 0}));
    EXPECT_EQ(chart.hitTest(60), "0@75@1");
    EXPECT_EQ(chart.hitTest(10), "50@25@0");
}

TEST(ChartLatency, BeforeConfigureEverySampleIsLost) {
    ChartLatency chart;
    chart.resize(50, 100);  // one bar of 46
    chart.setSamples(QList<double>{30}, -1);
    const QImage image = chart.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(23, 77)), QColor(255, 0, 0));
    EXPECT_EQ(chart.samples(), QList<double>{0});
}

TEST(ChartLatency, AHighlightRepaintsOnlyWhenItDiffersFromTheRememberedOne) {
    ChartLatency chart;
    chart.resize(200, 100);
    chart.configure(shell::colorBlue, 4, 100);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QCoreApplication::processEvents();
    PaintCounter counter(&chart);

    struct Step {
        bool withList;
        int highlight;
        bool repaints;
    };
    // A list never changes the remembered highlight (-2 at first).
    const Step steps[] = {
        {true, -1, true}, {true, -1, true}, {false, 3, true},  {false, 3, false},
        {true, 3, false}, {true, 1, true},  {false, -1, true}, {false, -1, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.withList << " " << step.highlight);
        counter.paints = 0;
        if (step.withList) {
            chart.setSamples(QList<double>{10, 20}, step.highlight);
        } else {
            chart.setSamples(std::nullopt, step.highlight);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints > 0, step.repaints);
        EXPECT_EQ(chart.highlightIndex(), step.highlight);
    }
}

class ChartInteractFlowTest : public testing::Test {
protected:
    ChartInteractFlowTest() {
        chart.resize(100, 50);
        chart.configure(shell::colorBlue, shell::colorLime, 20, 40);
    }

    // Smoothed: download 0 (slow start), 10000, 20000; upload 15000. The
    // maximum is 22000; the longer phase (40) spans the width.
    void feed(int uploadDuration = 20) {
        chart.setSamples({chartSample(0, 10, true), chartSample(200000, 10, false),
                          chartSample(400000, 10, false)},
                         {chartSample(uploadDuration == 0 ? 1 : 300000, uploadDuration, false)});
    }

    ChartInteractFlow chart;
};

TEST_F(ChartInteractFlowTest, HoverMarksTheNearestPointOfEachCurve) {
    feed();
    EXPECT_EQ(chart.hoverAt(30), "1.00@27.2727@25:1.50@15.9091@50");
    EXPECT_TRUE(chart.hoverShown());
    EXPECT_EQ(chart.hoverAt(0), "0.00@50@0:0.00@50@0");
    chart.clearHover();
    EXPECT_FALSE(chart.hoverShown());
}

TEST_F(ChartInteractFlowTest, WithoutPointsHoverAnswersNothingAndMarksNothing) {
    EXPECT_EQ(chart.hoverAt(30), "");
    EXPECT_FALSE(chart.hoverShown());
    // An upload sample that took no time leaves the upload curve out.
    feed(0);
    EXPECT_EQ(chart.curves().download.x.size(), 3);
    EXPECT_TRUE(chart.curves().upload.x.isEmpty());
    EXPECT_EQ(chart.hoverAt(30), "");
    EXPECT_FALSE(chart.hoverShown());
}

TEST_F(ChartInteractFlowTest, AnEmptyListKeepsTheCurves) {
    feed();
    chart.setSamples({}, {chartSample(1, 1, false)});
    chart.setSamples({chartSample(1, 1, false)}, {});
    EXPECT_EQ(chart.curves().download.x, (QList<double>{0, 25, 50}));
}

TEST_F(ChartInteractFlowTest, CurvesAndMarksAreDrawnInTheirColours) {
    chart.resize(100, 100);
    chart.configure(shell::colorBlue, shell::colorLime, 100, 100);
    // Flat curves: download at 20000 (y 100/11), upload at 10000.
    chart.setSamples({chartSample(200000, 10, false), chartSample(200000, 10, false)},
                     {chartSample(100000, 10, false), chartSample(100000, 10, false)});
    chart.hoverAt(10);
    const QImage image = chart.grab().toImage();
    const int downloadY = static_cast<int>((1 - 20000 / 22000.0) * 100);
    const int uploadY = static_cast<int>((1 - 10000 / 22000.0) * 100);
    EXPECT_EQ(QColor(image.pixel(15, downloadY)), shell::colorBlue);
    EXPECT_EQ(QColor(image.pixel(15, uploadY)), shell::colorLime);
    // The mark at (10, y) is a ring filled with the page colour.
    EXPECT_EQ(QColor(image.pixel(10, uploadY)), shell::colorLight);
    // The level lines run from the marks to the right (one pixel, blended
    // over two rows).
    EXPECT_NE(image.pixel(80, uploadY), image.pixel(80, 75));
    EXPECT_NE(image.pixel(80, downloadY), image.pixel(80, 75));
}

}  // namespace
