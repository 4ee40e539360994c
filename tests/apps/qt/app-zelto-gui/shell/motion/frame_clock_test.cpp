// The frame clock: a lone change painted at once, the changes after it held
// to the next tick, animations that keep their durations with no more than a
// frame per tick, and a held repaint handed back to Qt when the pacing ends
// or the clock goes.
#include "shell/frame_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QVariantAnimation>
#include <memory>

namespace {

// Generous bounds for what must come, on a loaded machine too.
constexpr int kPatienceMs = 30000;

class CountingWindow : public QWidget {
public:
    CountingWindow() {
        resize(120, 80);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
        QTest::qWait(2 * shell::FrameClock::frameIntervalMs);
        deliverRepaints();
        paints = 0;
    }
    // What Qt's event loop does with the window's repaint as soon as it gets
    // to it, and nothing else: no timer runs, so no tick of a clock comes in
    // between, however long the machine takes.
    void deliverRepaints() { QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest); }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(FrameClock, ALoneChangeIsPaintedAtOnceAndTheNextWaitsForATick) {
    CountingWindow window;
    shell::FrameClock clock(window);
    window.update();
    window.deliverRepaints();
    EXPECT_EQ(window.paints, 1) << "unpaced, as Qt paints";

    clock.setPaced(true);
    window.update();
    window.deliverRepaints();
    EXPECT_EQ(window.paints, 2) << "nothing painted within the interval: no delay";
    window.update(0, 0, 10, 10);
    window.update(20, 20, 10, 10);
    window.deliverRepaints();
    EXPECT_EQ(window.paints, 2) << "held";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.paints == 3; }, kPatienceMs))
        << "both changes in the next tick's one pass";
    // Ticks would come within this wait; none paints without a change.
    QTest::qWait(5 * shell::FrameClock::frameIntervalMs);
    EXPECT_EQ(window.paints, 3);
}

TEST(FrameClock, AnimationsKeepTheirDurationsWithAFrameAtMostPerTick) {
    CountingWindow window;
    shell::FrameClock clock(window);
    clock.setPaced(true);
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setDuration(400);
    int values = 0;
    QObject::connect(&animation, &QVariantAnimation::valueChanged, &window, [&] {
        ++values;
        window.update();
    });
    QElapsedTimer wall;
    wall.start();
    animation.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation.state() == QAbstractAnimation::Stopped; },
                                kPatienceMs));
    window.deliverRepaints();
    const qint64 ticks = wall.elapsed() / shell::FrameClock::frameIntervalMs;
    EXPECT_GE(wall.elapsed(), 400) << "the clock's time is the wall's";
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 1.0);
    EXPECT_LE(values, ticks + 2);
    EXPECT_LE(window.paints, ticks + 2);
    EXPECT_GE(window.paints, 1);
}

TEST(FrameClock, AHeldRepaintGoesBackToQtWhenThePacingEndsOrTheClockGoes) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "clock destroyed" : "pacing ended");
        CountingWindow window;
        auto clock = std::make_unique<shell::FrameClock>(window);
        clock->setPaced(true);
        window.update();
        window.deliverRepaints();
        window.update();
        window.deliverRepaints();
        ASSERT_EQ(window.paints, 1);
        if (destroy) {
            clock.reset();
        } else {
            clock->setPaced(false);
        }
        window.deliverRepaints();
        EXPECT_EQ(window.paints, 2) << "painted as soon as the loop gets to it";
        // The window is Qt's again: its next change is painted at once too,
        // and animations run on Qt's clock.
        window.update();
        window.deliverRepaints();
        EXPECT_EQ(window.paints, 3);
        QVariantAnimation animation;
        animation.setDuration(50);
        animation.setStartValue(0);
        animation.setEndValue(1);
        animation.start();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return animation.state() == QAbstractAnimation::Stopped; }, kPatienceMs));
    }
}

}  // namespace
