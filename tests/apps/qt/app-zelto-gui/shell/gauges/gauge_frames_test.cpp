// The gauges mark dirty only what a change moves: the dial's end, the ticks
// that light or go out, the ring's growth. What the window shows after a run
// of such frames must be what a full repaint of the same state shows, so an
// area left out of a frame's update stays stale and fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <functional>

#include "shell/gauges/gradient_gauge.h"
#include "shell/gauges/unit_gauge.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/style/palette.h"

namespace {

// The gauge stack of the speed page: the tick scale, the dial over it and the
// waiting ring over both, on the page's colour.
class GaugeFrames : public testing::Test {
protected:
    GaugeFrames() {
        page.resize(461, 450);
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, shell::colorLight);
        page.setPalette(palette);
        unit.setGeometry(-20, 10, 440, 440);
        dial.setGeometry(30, 59, 342, 342);
        ring.setGeometry(107, 136, 188, 188);
        ring.setAutoFillBackground(false);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    // What the window shows now.
    QImage shown() {
        QApplication::processEvents();
        QPaintDevice* device = page.backingStore()->paintDevice();
        EXPECT_EQ(device->devType(), QInternal::Image);
        return *static_cast<QImage*>(device);
    }

    // After each step's frame, the window shows what a full repaint does.
    template <typename Step>
    void expectFramesComplete(const std::vector<Step>& steps,
                              const std::function<void(const Step&)>& apply) {
        shown();
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            apply(step);
            const QImage incremental = shown().copy();
            page.repaint();
            const QImage full = shown();
            ASSERT_EQ(incremental.size(), full.size());
            int stale = 0;
            for (int y = 0; y < full.height(); ++y) {
                for (int x = 0; x < full.width(); ++x) {
                    stale += incremental.pixel(x, y) != full.pixel(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(stale, 0);
        }
    }

    QWidget page;
    UnitGauge unit{&page};
    GradientGauge dial{&page};
    WaitingGauge ring{&page};
};

// Both ways, within a quarter of the circle and across the quarters' ends
// (seven o'clock start, nine, twelve, three), by small and large steps.
const std::vector<float> dialValues{0.01f, 0.02f, 0.1f,  0.15f, 0.16f, 0.45f, 0.5f, 0.51f,
                                    0.8f,  0.83f, 0.99f, 1.0f,  0.7f,  0.69f, 0.3f, 0.0f};

TEST_F(GaugeFrames, TheDialsValue) {
    expectFramesComplete<float>(dialValues, [&](const float& value) { dial.setVal(value); });
}

TEST_F(GaugeFrames, TheDialsShownValue) {
    expectFramesComplete<float>(dialValues, [&](const float& value) { dial.showValue(value); });
}

TEST_F(GaugeFrames, TheTicks) {
    // Ticks at 0, 20, 40, 50, 55 ... 100 percent: one at a time, several, all.
    expectFramesComplete<float>({0.19f, 0.2f, 0.42f, 0.55f, 0.56f, 1.0f, 0.6f, 0.0f, 0.95f},
                                [&](const float& value) { unit.setVal(value); });
}

// The tick picture is drawn again only where ticks light or go out: after
// any run of values it is the picture drawn at once for the last one, at
// either device scale.
TEST(TickPicture, AfterARunOfValuesIsThePictureOfTheLastOne) {
    const std::vector<float> values{0.19f, 0.2f, 0.42f, 0.55f, 0.56f,
                                    1.0f,  0.6f, 0.0f,  0.95f, 0.5f};
    const auto render = [](UnitGauge& gauge, double scale) {
        QImage image(gauge.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        gauge.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        UnitGauge stepped;
        stepped.resize(440, 440);
        render(stepped, scale);
        for (const float value : values) {
            SCOPED_TRACE(testing::Message() << "value " << value);
            stepped.setVal(value);
            const QImage after = render(stepped, scale);
            UnitGauge fresh;
            fresh.resize(440, 440);
            fresh.setVal(value);
            EXPECT_EQ(after, render(fresh, scale));
        }
    }
}

TEST_F(GaugeFrames, TheRingsGrowthAndShrinking) {
    // Fractions of a degree as a frame of the growth, across twelve, three,
    // six and nine o'clock, a whole turn, then back.
    expectFramesComplete<double>(
        {0.1, 0.3, 5, 24.9, 25.2, 26, 49.9, 50.1, 74, 76, 99.8, 100, 99.5, 60, 20, 1, 0},
        [&](const double& percent) { ring.setPercent(percent); });
}

}  // namespace
