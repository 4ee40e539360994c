// The progress bar: the bar each value leaves, the slide and the pulse it
// runs, what stopping releases, and what hiding holds.
#include "shell/progress_bar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QImage>
#include <QPen>
#include <QPointer>

#include "apps/support/qt_printers.h"
#include "shell/style/palette.h"

namespace {

// The tests set a direction and a value on a 300x10 bar, then read back the item, slide or pulse
// that this leaves in the scene. The zone owns the bar, so nothing deletes it here. Without a
// frame the view's whole 300 pixels are drawable, which the expected widths rely on.
class ProgressBarTest : public testing::Test {
protected:
    ProgressBarTest() {
        zone.setObjectName("ZONE_frontOfAll");
        bar = new ProgressBar(&zone);
        bar->setFrameShape(QFrame::NoFrame);
        bar->resize(300, 10);
    }

    // Delivers the deletions queued by deleteLater, which otherwise wait for an event loop. A
    // QPointer to a released animation turns null only after this.
    static void releaseDeferred() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The ASSERT leaves this helper only, not the calling test, so a caller that goes on to use
    // the animation needs its own null check.
    static void expectRectAnimation(const QPropertyAnimation* animation, QObject* target,
                                    QRectF from, QRectF to, int durationMs) {
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->targetObject(), target);
        EXPECT_EQ(animation->propertyName(), "rect");
        EXPECT_EQ(animation->startValue().toRectF(), from);
        EXPECT_EQ(animation->endValue().toRectF(), to);
        EXPECT_EQ(animation->duration(), durationMs);
    }

    QWidget zone;
    ProgressBar* bar;
};

TEST_F(ProgressBarTest, AValueFillsFromTheLeftOrTheWholeBarForTheCentre) {
    EXPECT_EQ(bar->barItem(), nullptr) << "no bar before the first value";
    bar->fitToWidget(shell::colorBlue);
    EXPECT_EQ(bar->scene()->sceneRect(), QRectF(0, 0, 300, 10));
    EXPECT_EQ(bar->scene()->objectName(), "ProgressBar_ZONE_frontOfAll");

    struct Case {
        const char* direction;
        double pourc;
        QRectF expected;
    };
    // The width is the value times 300, cut to whole pixels: 0.333 gives 99.9 and so 99, and 1.5
    // gives 450, past the view's edge. An empty direction fills like Left, while Center takes the
    // full width whatever the value.
    const Case cases[] = {
        {"", 0.25, {0, 0, 75, 10}},     {"Left", 0.333, {0, 0, 99, 10}},
        {"Left", 1.5, {0, 0, 450, 10}},  // callers clamp
        {"Left", 0, {0, 0, 0, 10}},     {"Center", 0.25, {0, 0, 300, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " " << c.pourc);
        bar->setDirection(c.direction);
        bar->setPourcent(c.pourc);
        ASSERT_NE(bar->barItem(), nullptr);
        EXPECT_EQ(bar->barItem()->rect(), c.expected);
        EXPECT_EQ(bar->scene()->items().size(), 1) << "each value replaces the bar";
        // No second argument was passed, so the value is placed at once and no slide is built.
        EXPECT_EQ(bar->slideAnimation(), nullptr);
    }
    EXPECT_EQ(bar->barItem()->brush().color(), shell::colorBlue);
    EXPECT_EQ(bar->barItem()->pen().color(), QColor(0, 0, 0, 0));
    // Setting the fill does not touch value(), which still reads 0 after a last fill of 0.25.
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ProgressBarTest, TheBackgroundIsAStyleOfItsColour) {
    EXPECT_EQ(bar->styleSheet(), "QGraphicsView{background-color:rgb(245,249,252);}");
    bar->setBackgroundColor(shell::colorPaleBlue);
    EXPECT_EQ(bar->styleSheet(), "QGraphicsView{background-color:rgb(224,234,244);}");
}

TEST_F(ProgressBarTest, TheBarShowsInItsColourOverTheBackground) {
    bar->fitToWidget(shell::colorBlue);
    bar->setPourcent(0.25, false);
    const QImage image = bar->grab().toImage();
    // A quarter of 300 is 75, so x = 40 lies on the bar and x = 200 on the bare background.
    EXPECT_EQ(QColor(image.pixel(40, 5)), shell::colorBlue);
    EXPECT_EQ(QColor(image.pixel(200, 5)), shell::colorLight);
}

TEST_F(ProgressBarTest, ASmoothValueSlidesEachNewBarInFromNothing) {
    bar->fitToWidget(shell::colorBlue);
    bar->setPourcent(0.25, true);
    // A QPointer shows whether the replaced item was really deleted; a plain pointer would dangle.
    const QPointer<ProgressBarItem> first = bar->barItem();
    expectRectAnimation(bar->slideAnimation(), first, {0, 0, 0, 10}, {0, 0, 75, 10}, 200);
    EXPECT_EQ(bar->slideAnimation()->state(), QAbstractAnimation::Running);

    bar->setPourcent(0.5, true);
    // The old item goes within the call itself, with no deferred deletion to deliver. The new
    // slide starts from zero width again, not from the 75 pixels the first was heading for.
    EXPECT_TRUE(first.isNull());
    expectRectAnimation(bar->slideAnimation(), bar->barItem(), {0, 0, 0, 10}, {0, 0, 150, 10}, 200);
    EXPECT_EQ(bar->slideAnimation()->state(), QAbstractAnimation::Running);
}

TEST_F(ProgressBarTest, TheCentrePulsesOutFromTheMiddleAndBackEndlessly) {
    bar->fitToWidget(shell::colorBlue);
    bar->setDirection("Center");
    bar->setPourcent(0, true);
    QPointer<QSequentialAnimationGroup> pulse = bar->pulseAnimation();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->state(), QAbstractAnimation::Running);
    // In Qt a loop count of -1 repeats until stopped.
    EXPECT_EQ(pulse->loopCount(), -1);
    ASSERT_EQ(pulse->animationCount(), 2);
    // The pulse starts as a bar of no width at 300 / 2 = 150 and grows to both edges, then shrinks
    // back, 500 ms each way.
    const QRectF middle(150, 0, 0, 10);
    const QRectF full(0, 0, 300, 10);
    expectRectAnimation(qobject_cast<QPropertyAnimation*>(pulse->animationAt(0)), bar->barItem(),
                        middle, full, 500);
    expectRectAnimation(qobject_cast<QPropertyAnimation*>(pulse->animationAt(1)), bar->barItem(),
                        full, middle, 500);

    // A new pulse replaces the old one.
    bar->setPourcent(0, true);
    // The replaced group is released through deleteLater, so the pointer is checked only after the
    // queue is delivered.
    releaseDeferred();
    EXPECT_TRUE(pulse.isNull());
    ASSERT_NE(bar->pulseAnimation(), nullptr);
    EXPECT_EQ(bar->pulseAnimation()->state(), QAbstractAnimation::Running);
}

TEST_F(ProgressBarTest, StoppingReleasesTheAnimationsAndTheNextSmoothValueBuildsNewOnes) {
    bar->fitToWidget(shell::colorBlue);
    bar->setDirection("Center");
    bar->setPourcent(0, true);
    bar->setDirection("Left");
    bar->setPourcent(0.5, true);
    const QPointer<QSequentialAnimationGroup> pulse = bar->pulseAnimation();
    const QPointer<QPropertyAnimation> slide = bar->slideAnimation();

    bar->stopAnimations();
    // Both accessors must read null as soon as stopAnimations returns, before the deferred
    // deletions are delivered, so that no caller is handed an animation about to be deleted.
    EXPECT_EQ(bar->pulseAnimation(), nullptr);
    EXPECT_EQ(bar->slideAnimation(), nullptr);
    releaseDeferred();
    EXPECT_TRUE(pulse.isNull());
    EXPECT_TRUE(slide.isNull());

    bar->setPourcent(1, true);
    expectRectAnimation(bar->slideAnimation(), bar->barItem(), {0, 0, 0, 10}, {0, 0, 300, 10}, 200);
}

// The start-up panel's pulse used to go on stepping behind the closed panel
// for as long as the program ran.
TEST_F(ProgressBarTest, HiddenTheBarHoldsItsAnimationsAndANewValueEndsTheOldPulse) {
    zone.resize(300, 10);
    // The zone has to be visible first: hiding a parent sends a hide event only to children that
    // are showing, and that event is what pauses the bar.
    zone.show();
    bar->fitToWidget(shell::colorBlue);
    bar->setDirection("Center");
    bar->setPourcent(0, true);
    const QPointer<QSequentialAnimationGroup> pulse = bar->pulseAnimation();
    ASSERT_NE(pulse, nullptr);
    ASSERT_EQ(pulse->state(), QAbstractAnimation::Running);

    zone.hide();
    EXPECT_EQ(pulse->state(), QAbstractAnimation::Paused);
    zone.show();
    EXPECT_EQ(pulse->state(), QAbstractAnimation::Running);

    // The pulse drove the bar a new value replaces: it ends with it.
    bar->setDirection("Left");
    bar->setPourcent(0.5, true);
    releaseDeferred();
    EXPECT_TRUE(pulse.isNull());
    const QPointer<QPropertyAnimation> slide = bar->slideAnimation();
    ASSERT_EQ(slide->state(), QAbstractAnimation::Running);
    // Hiding the bar itself must pause it just as hiding its parent did above.
    bar->hide();
    EXPECT_EQ(slide->state(), QAbstractAnimation::Paused);
    bar->show();
    EXPECT_EQ(slide->state(), QAbstractAnimation::Running);

    // Only hiding holds: a value given while hidden slides as ever.
    bar->stopAnimations();
    // The zone is hidden before the value is set, so no hide event follows to pause the new slide.
    zone.hide();
    bar->setPourcent(0.5, true);
    EXPECT_EQ(bar->slideAnimation()->state(), QAbstractAnimation::Running);
}

}  // namespace
