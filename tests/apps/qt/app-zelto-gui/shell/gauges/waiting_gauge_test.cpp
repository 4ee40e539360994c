// The waiting gauge: which arc each operation leaves in the scene, the
// animations it runs, and the gate of the main window's focus and the
// gauge's own hidden state.
#include "shell/gauges/waiting_gauge.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPointer>

#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "shell/gauges/waiting_arcs.h"
#include "shell/style/palette.h"

namespace {

using zelto_gui_test::WindowFixture;

// The base fixture is constructed before the gauge, so the window already exists when the
// constructor hands it over. Without that call the gauge refuses to animate, as the next test
// shows.
class WaitingGaugeTest : public WindowFixture {
protected:
    WaitingGaugeTest() {
        gauge.resize(100, 100);
        gauge.show();
        gauge.setMainWindow(window.get());
    }

    int itemsInScene() const { return static_cast<int>(gauge.scene()->items().size()); }

    // Compares the target with the current ring, so an animation left pointing at a replaced ring
    // would fail. Call it right after the start: no events are processed in between, so even a 100
    // ms animation is still running.
    void expectPercentAnimation(double from, double to, int durationMs) {
        const QPropertyAnimation& animation = gauge.percentAnimation();
        EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
        EXPECT_EQ(animation.targetObject(), gauge.growingArc());
        EXPECT_DOUBLE_EQ(animation.startValue().toDouble(), from);
        EXPECT_DOUBLE_EQ(animation.endValue().toDouble(), to);
        EXPECT_EQ(animation.duration(), durationMs);
        EXPECT_EQ(gauge.currentAnimation(), &animation);
    }

    WaitingGauge gauge;
};

// The four animated operations leave no item and no current animation. The direct percent still
// makes a ring at 30 / 100 = 0.3, yet leaves the remembered fraction at 0, from which a growth
// would start.
TEST(WaitingGauge, WithoutAMainWindowOnlyTheDirectPercentShows) {
    WaitingGauge gauge;
    gauge.resize(100, 100);
    gauge.playGradientArc();
    gauge.playSolidArc();
    gauge.growTo(50, 100);
    gauge.playPercentArc(500);
    EXPECT_EQ(gauge.scene()->items().size(), 0);
    EXPECT_EQ(gauge.currentAnimation(), nullptr);

    gauge.setPercent(30);
    ASSERT_NE(gauge.growingArc(), nullptr);
    EXPECT_DOUBLE_EQ(gauge.growingArc()->percent(), 0.3);
    EXPECT_FLOAT_EQ(gauge.currentFraction(), 0);
}

TEST_F(WaitingGaugeTest, SpinningRunsOneTurnASecondEndlessly) {
    gauge.playSolidArc();
    ASSERT_NE(gauge.solidArc(), nullptr);
    EXPECT_EQ(itemsInScene(), 1);
    const QPropertyAnimation& rotation = gauge.solidRotation();
    EXPECT_EQ(rotation.state(), QAbstractAnimation::Running);
    EXPECT_EQ(rotation.targetObject(), gauge.solidArc());
    EXPECT_EQ(rotation.propertyName(), "rotation");
    EXPECT_EQ(rotation.duration(), 1000);
    EXPECT_DOUBLE_EQ(rotation.startValue().toDouble(), 0);
    EXPECT_DOUBLE_EQ(rotation.endValue().toDouble(), 360);
    EXPECT_EQ(rotation.loopCount(), -1);
    EXPECT_EQ(gauge.currentAnimation(), &rotation);

    // The next operation replaces the arc.
    gauge.playGradientArc();
    EXPECT_EQ(gauge.solidArc(), nullptr);
    EXPECT_NE(gauge.gradientArc(), nullptr);
    EXPECT_EQ(itemsInScene(), 1);
    EXPECT_EQ(rotation.state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(gauge.gradientArc()->rect(), QRectF(0, 0, 98, 98));
}

TEST_F(WaitingGaugeTest, GrowthGoesOnFromTheLastFractionOnTheSameRing) {
    gauge.growTo(50, 100);
    const QPointer<GrowthingSolidArcItem> ring = gauge.growingArc();
    ASSERT_NE(ring, nullptr);
    expectPercentAnimation(0, 0.5, 100);

    // This growth starts at 0.5 although no time has passed for the first one: the target is
    // remembered when a growth is asked for, not when it is reached.
    gauge.growTo(80, 100);
    EXPECT_EQ(gauge.growingArc(), ring.data());
    // The fraction passes through a float: 0.8f widened to double is about 0.800000012, which the
    // double comparison tells from 0.8. Values such as 0.5 and 1 are exact and need no cast.
    expectPercentAnimation(0.5, static_cast<double>(0.8f), 100);

    gauge.growTo(150, 100);
    expectPercentAnimation(static_cast<double>(0.8f), 1, 100);
    EXPECT_FLOAT_EQ(gauge.currentFraction(), 1);
    EXPECT_EQ(itemsInScene(), 1);
}

TEST_F(WaitingGaugeTest, ShrinkingEndsTheRingAndTheNextGrowthStartsAfresh) {
    gauge.growTo(80, 100);
    const QPointer<GrowthingSolidArcItem> grown = gauge.growingArc();
    gauge.playPercentArc(500);
    // The pointer is null without any events having been processed, so the old ring is deleted at
    // once and does not linger beside its successor.
    EXPECT_TRUE(grown.isNull()) << "a new ring shrinks";
    expectPercentAnimation(static_cast<double>(0.8f), 0, 500);
    EXPECT_FLOAT_EQ(gauge.currentFraction(), 0);

    const QPointer<GrowthingSolidArcItem> shrunk = gauge.growingArc();
    gauge.growTo(30, 100);
    EXPECT_TRUE(shrunk.isNull());
    expectPercentAnimation(0, static_cast<double>(0.3f), 100);
    EXPECT_EQ(itemsInScene(), 1);
}

TEST_F(WaitingGaugeTest, AHiddenGaugeStaysStillUntilTheWindowIsRestored) {
    // Before any animation a restore leaves the hidden state alone.
    gauge.hide();
    gauge.show();
    Q_EMIT window->unminized();
    gauge.growTo(50, 100);
    EXPECT_EQ(itemsInScene(), 0);
    EXPECT_EQ(gauge.currentAnimation(), nullptr);

    // The growth below is refused but still clears the ring that this call puts into the scene.
    // Calling unminized directly lifts the hidden state no more than the signal did.
    gauge.setPercent(20);  // not gated
    gauge.unminized();     // as the results page does once set up
    gauge.growTo(50, 100);
    EXPECT_EQ(itemsInScene(), 0);
}

TEST_F(WaitingGaugeTest, TheRestoreReplaysTheSpinningArc) {
    gauge.playGradientArc();
    gauge.hide();
    EXPECT_EQ(itemsInScene(), 0);
    gauge.show();
    gauge.growTo(50, 100);
    EXPECT_EQ(itemsInScene(), 0) << "hidden: growth stops everything";

    // The refused growth has not made the gauge forget the spin from before it was hidden, so the
    // restore brings that arc back and lets growth through again.
    Q_EMIT window->unminized();
    ASSERT_NE(gauge.gradientArc(), nullptr);
    EXPECT_EQ(gauge.gradientRotation().state(), QAbstractAnimation::Running);
    EXPECT_EQ(gauge.scene()->sceneRect(), QRectF(0, 0, 100, 100));
    gauge.growTo(50, 100);
    EXPECT_NE(gauge.growingArc(), nullptr);
}

TEST_F(WaitingGaugeTest, ASpinSetUpOutOfSightWaitsUntilTheGaugeIsShown) {
    // As the results page sets up its gauge long before it first shows.
    QWidget page;
    // The page is declared first, so the gauge is destroyed first and leaves its parent. The other
    // way round the page would delete an object on the stack.
    WaitingGauge unseen(&page);
    unseen.resize(100, 100);
    unseen.setMainWindow(window.get());
    unseen.playGradientArc();
    unseen.unminized();
    ASSERT_NE(unseen.gradientArc(), nullptr);
    EXPECT_EQ(unseen.currentAnimation(), &unseen.gradientRotation());
    EXPECT_EQ(unseen.gradientRotation().state(), QAbstractAnimation::Paused);

    page.show();
    EXPECT_EQ(unseen.gradientRotation().state(), QAbstractAnimation::Running);
    page.hide();
    EXPECT_EQ(unseen.gradientRotation().state(), QAbstractAnimation::Stopped);
}

TEST_F(WaitingGaugeTest, ARestoreDoesNotReplayAGrowingRing) {
    gauge.growTo(60, 100);
    gauge.hide();
    gauge.show();
    Q_EMIT window->unminized();
    EXPECT_EQ(itemsInScene(), 0);
    EXPECT_FLOAT_EQ(gauge.currentFraction(), 0);
    // The restore has opened the gauge although it replayed nothing, unlike a restore before any
    // animation. The earlier 0.6 is gone, so this growth begins at 0.
    gauge.growTo(40, 100);
    expectPercentAnimation(0, static_cast<double>(0.4f), 100);
}

TEST_F(WaitingGaugeTest, ADirectPercentLeavesTheSpinningArcAlone) {
    gauge.playGradientArc();
    gauge.setPercent(30);
    EXPECT_EQ(gauge.growingArc(), nullptr);
    EXPECT_NE(gauge.gradientArc(), nullptr);
    EXPECT_EQ(gauge.gradientRotation().state(), QAbstractAnimation::Running);
}

TEST_F(WaitingGaugeTest, WithoutTheWindowsFocusEveryAnimationClearsTheGauge) {
    gauge.playGradientArc();
    window->windowActive = false;
    gauge.playSolidArc();
    EXPECT_EQ(itemsInScene(), 0);
    EXPECT_EQ(gauge.solidArc(), nullptr);

    // A ring is placed before each refusal to tell the two apart: the refused growth removes it,
    // the refused shrink leaves it at 10 / 100.
    gauge.setPercent(10);
    gauge.growTo(50, 100);
    EXPECT_EQ(itemsInScene(), 0);
    gauge.setPercent(10);
    gauge.playPercentArc(500);
    EXPECT_EQ(gauge.growingArc()->percent(), 0.1) << "the shrink does nothing at all";
}

TEST_F(WaitingGaugeTest, TheRingGrowsClockwiseFromTwelveOClock) {
    gauge.resize(300, 300);
    gauge.unminized();  // the scene at the view's corner
    gauge.setPercent(25);
    // Pixel (250, 48) lies 101 right of and 101 above the centre, so at radius 142.8 and half past
    // one, while 25 percent ends at three. The sampled points sit near the middle of the stroke,
    // where edge smoothing does not disturb the exact colour comparison.
    const QImage image = gauge.grab().toImage();
    // Centre (149, 149), the stroke 12 wide at radius 137 to 149.
    EXPECT_EQ(QColor(image.pixel(250, 48)), shell::colorLime) << "half past one";
    EXPECT_EQ(QColor(image.pixel(154, 6)), shell::colorLime) << "just after twelve";
    EXPECT_NE(QColor(image.pixel(48, 48)), shell::colorLime) << "half past ten";
    EXPECT_NE(QColor(image.pixel(250, 250)), shell::colorLime) << "half past four";
}

}  // namespace
