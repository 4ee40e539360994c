// Sliding content: a slide's start, end, duration and its one end report; two
// slides of one widget; the page slides and the results uncover on the main
// window; the frameless window's form, its shield and its re-placing when it
// loses the focus.
#include "shell/motion.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/qt_printers.h"
#include "pages/page_browse_test.h"
#include "shell/loader.h"

namespace {

using zelto_gui_test::WindowFixture;

TEST(TweenAnimation, MovesOnlyThePositionToWholePixelsOverWholeMilliseconds) {
    struct Case {
        float x, y, durationMs;
        QPoint end;
        int duration;
    };
    // Fractions are cut off towards zero, not rounded: -330.7 ends at -330 and 399.9 ms lasts 399,
    // where rounding would give -331 and 400. The first row holds whole numbers, which must pass
    // through unchanged.
    for (const Case& c :
         {Case{1000, 80, 400, {1000, 80}, 400}, Case{-330.7f, 80.2f, 399.9f, {-330, 80}, 399}}) {
        SCOPED_TRACE(c.durationMs);
        QWidget widget;
        widget.setGeometry(640, 80, 1350, 550);
        auto* slide = new tweenAnimation(&widget, c.x, c.y, c.durationMs);
        EXPECT_EQ(slide->state(), QAbstractAnimation::Running) << "starts at once";
        EXPECT_EQ(slide->targetObject(), &widget);
        EXPECT_EQ(slide->propertyName(), "geometry");
        // Without a parent, nothing but the slide itself frees it, which is why the next test
        // checks that it deletes itself.
        EXPECT_EQ(slide->parent(), nullptr);
        EXPECT_EQ(slide->startValue().toRect(), QRect(640, 80, 1350, 550));
        EXPECT_EQ(slide->endValue().toRect(), QRect(c.end, QSize(1350, 550)));
        EXPECT_EQ(slide->duration(), c.duration);
        EXPECT_EQ(slide->easingCurve().type(), QEasingCurve::Linear);
        slide->stop();
    }
}

TEST(TweenAnimation, ReportsItsEndOnceAndDeletesItself) {
    for (const bool stoppedEarly : {true, false}) {
        SCOPED_TRACE(stoppedEarly ? "stopped early" : "natural end");
        QWidget widget;
        widget.setGeometry(0, 0, 20, 10);
        QPointer<tweenAnimation> slide = new tweenAnimation(&widget, 50, 30, 40);
        QSignalSpy ends(slide.data(), &tweenAnimation::displacementFinished);
        if (stoppedEarly) {
            slide->stop();
        } else {
            ASSERT_TRUE(ends.wait(10000));
            EXPECT_EQ(widget.geometry(), QRect(50, 30, 20, 10));
        }
        // The deletion is a deferred one and an early stop runs no event loop here, so it is
        // delivered by hand. The count is read afterwards, so that a second report made while the
        // slide is destroyed would show too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(slide.isNull());
        EXPECT_EQ(ends.count(), 1);
    }
}

TEST(TweenAnimation, ASecondSlideOfTheSameWidgetLeavesTheFirstRunning) {
    QWidget widget;
    widget.setGeometry(0, 0, 20, 10);
    auto* first = new tweenAnimation(&widget, 100, 0, 40);
    QSignalSpy firstEnd(first, &tweenAnimation::displacementFinished);
    auto* second = new tweenAnimation(&widget, 300, 0, 120);
    QSignalSpy secondEnd(second, &tweenAnimation::displacementFinished);
    EXPECT_EQ(first->state(), QAbstractAnimation::Running);
    EXPECT_EQ(firstEnd.count(), 0);

    // Both slides write the same geometry while they overlap; the first ends after 40 ms and
    // leaves the remaining 80 ms to the second. The raw pointers are not used past this wait,
    // because the slides delete themselves when they end.
    ASSERT_TRUE(secondEnd.wait(10000));
    EXPECT_EQ(firstEnd.count(), 1);
    EXPECT_EQ(widget.pos(), QPoint(300, 0)) << "the slide that ends last places the widget";
}

TEST(PageSlide, ForwardAndBackwardWithTheSnapshotOfThePageShown) {
    struct Case {
        int offset;
        app::PageCode pageCode;
        QPoint pageStart, stripEnd;
        bool fromResults;
        int height;
    };
    // The offset picks the direction: with a width of 1000 the page starts at 1000 - offset and
    // the strip ends at offset - 1000, so 0 brings the page in from the right and 2000 from the
    // left. The snapshot's height follows the page code: 416 for the results, 550 for the other
    // two.
    const Case cases[] = {
        {0, app::PageCode::Speed, {1000, 80}, {-1000, 80}, false, 550},
        {2000, app::PageCode::History, {-1000, 80}, {1000, 80}, false, 550},
        {0, app::PageCode::Results, {1000, 80}, {-1000, 80}, true, 416},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " on page " << c.pageCode);
        const shell::PageSlide slide = shell::pageSlide(c.offset, 1000, 80, c.pageCode);
        EXPECT_EQ(slide.pageStart, c.pageStart);
        EXPECT_EQ(slide.pageEnd, QPoint(0, 80));
        EXPECT_EQ(slide.stripStart, QPoint(0, 80));
        EXPECT_EQ(slide.stripEnd, c.stripEnd);
        EXPECT_EQ(slide.fromResults, c.fromResults);
        EXPECT_EQ(slide.snapshotHeight, c.height);
    }
}

class MotionOnWindow : public WindowFixture {
protected:
    MotionOnWindow() {
        // Each zone paints a colour of its own, so that a snapshot shows
        // where it came from.
        form().encapsuler->setStyleSheet("background-color: rgb(0, 0, 255);");
        form().results->setStyleSheet("background-color: rgb(255, 0, 0);");
        // Qt then treats the window as shown without putting it on the screen.
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
    }
    const app::MainWindow::Form& form() const { return window->form(); }
    MotionController& motion() const { return *window->motionController(); }
    // Waits for a slide of `widget` to bring it to `end`.
    static bool slidesTo(const QWidget* widget, QPoint end) {
        // Runs the event loop, which the slides need to advance. A widget already standing at the
        // end passes at once, so the callers check its start position first.
        return QTest::qWaitFor([&] { return widget->pos() == end; }, 10000);
    }
};

TEST_F(MotionOnWindow, APageChangeSlidesTheNewPageInAndTheOldPagesSnapshotOut) {
    struct Case {
        int offset;
        app::PageCode pageCode;
        QPoint pageStart, stripEnd;
        int height;
        QColor source;
    };
    const Case cases[] = {
        {2000, app::PageCode::Results, {-1000, 80}, {1000, 80}, 416, Qt::red},
        {0, app::PageCode::Speed, {1000, 80}, {-1000, 80}, 550, Qt::blue},
    };
    EXPECT_EQ(motion().topBarHeight(), 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageCode);
        // The page code names the page being left, and with it the zone the snapshot is taken
        // from: red for the results, blue for Speed.
        window->setCurrentPageCode(c.pageCode);
        // Started here so that the transition has a running loader to put away.
        form().loader->start(Qt::black);
        motion().startTransition(c.offset);

        EXPECT_FALSE(form().loader->isStarted()) << "the results loader is put away";
        EXPECT_EQ(form().encapsuler->pos(), c.pageStart);
        EXPECT_EQ(form().prevPage->geometry(), QRect(0, 80, 1350, c.height));
        EXPECT_FALSE(form().prevPage->isHidden());
        EXPECT_FALSE(form().saved->isHidden());
        EXPECT_EQ(form().saved->geometry(), QRect(0, 0, 1000, c.height));
        EXPECT_EQ(form().saved->pixmap().size(), QSize(1000, c.height));
        EXPECT_EQ(motion().snapshot().toImage().pixelColor(500, c.height / 2), c.source);

        // Both slides must be over before the next row: one still running would go on moving these
        // widgets after their new start positions are set.
        EXPECT_TRUE(slidesTo(form().encapsuler, {0, 80}));
        EXPECT_TRUE(slidesTo(form().prevPage, c.stripEnd));
    }
}

TEST_F(MotionOnWindow, OnTheDefaultPageOrBeforeSetUpThereIsNoSlide) {
    window->setCurrentPageCode(app::PageCode::LastTestType);
    // The page is put out of place and the strip hidden beforehand, so that the checks can tell a
    // page set straight to (0, 80) and a strip left untouched.
    form().encapsuler->move(300, 80);
    form().prevPage->hide();
    motion().startTransition(0);
    EXPECT_EQ(form().encapsuler->pos(), QPoint(0, 80));
    EXPECT_TRUE(form().prevPage->isHidden());
    EXPECT_TRUE(motion().snapshot().isNull());

    // Before its set-up the controller has no window to slide.
    MotionController alone;
    alone.startTransition(0);
    alone.prepareTransition();
    EXPECT_TRUE(alone.snapshot().isNull());
}

TEST_F(MotionOnWindow, PreparingResultsFreezesThePageAndUncoversTheLoader) {
    window->setCurrentPageCode(app::PageCode::Speed);
    motion().prepareTransition();
    EXPECT_EQ(form().saved->geometry(), QRect(0, 0, 1000, 420));
    EXPECT_EQ(form().saved->pixmap().toImage().pixelColor(500, 210), QColor(Qt::blue));
    EXPECT_EQ(form().prevPage->geometry(), QRect(0, 80, 1350, 420));
    EXPECT_FALSE(form().prevPage->isHidden());
    EXPECT_TRUE(form().loader->isStarted());
    EXPECT_FALSE(form().miseryRightOut->isHidden());
    // The strip moves by 330, not by a whole width: its 1000 wide picture then ends at x 670, and
    // what lies to the right of that is uncovered.
    EXPECT_TRUE(slidesTo(form().prevPage, {-330, 80}));
}

// One row of the frameless window's form.
struct WindowPart {
    const char* name;
    const char* className;
    QRect geometry;
    bool enabled;
};

TEST(NoBorderWindow, FormFlagsAndStacking) {
    QWidget owner;
    NoBorderWindow window(&owner);
    EXPECT_EQ(window.objectName(), "NoBorderWindow");
    EXPECT_EQ(window.parentWidget(), &owner);
    EXPECT_EQ(window.size(), QSize(800, 600));
    EXPECT_EQ(window.font().family(), "Webdings");
    EXPECT_EQ(window.windowTitle(), "MainWindow");
    const Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    EXPECT_EQ(window.windowFlags() & flags, flags);
    EXPECT_TRUE(window.testAttribute(Qt::WA_NativeWindow));
    EXPECT_TRUE(window.isHidden()) << "not shown until placed";

    const WindowPart parts[] = {
        {"ZONE_noInteract", "QFrame", {10, 10, 641, 531}, false},
        {"ZONE_browser", "QWidget", {690, 300, 120, 80}, true},
    };
    // Qt keeps child widgets in stacking order, the lowest first, so the browser zone starts out
    // above the shield. Comparing the whole list also catches an extra child.
    QStringList stack;
    for (const QObject* child : window.children()) {
        stack.append(child->objectName());
    }
    EXPECT_EQ(stack, (QStringList{"ZONE_noInteract", "ZONE_browser"}));
    for (const WindowPart& part : parts) {
        SCOPED_TRACE(part.name);
        const auto* widget = window.findChild<QWidget*>(part.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), part.className);
        EXPECT_EQ(widget->parentWidget(), &window);
        EXPECT_EQ(widget->geometry(), part.geometry);
        EXPECT_EQ(widget->isEnabled(), part.enabled);
    }
    EXPECT_EQ(window.shield()->frameShape(), QFrame::Box);
    EXPECT_EQ(window.browserZone()->objectName(), "ZONE_browser");
}

TEST(NoBorderWindow, TheShieldShowsTheContentButSwallowsItsClicks) {
    struct Case {
        std::vector<bool> placements;  // the noInteraction flag of each showAt
        bool usable;
    };
    // With the flag true the content can be used and the shield is hidden. The last row places the
    // same window twice, so the shield has to come back after it was hidden.
    const Case cases[] = {
        {{false}, false},
        {{true}, true},
        {{true, false}, false},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const bool noInteraction : c.placements) {
            trace += noInteraction ? "usable " : "shielded ";
        }
        SCOPED_TRACE(trace);
        QWidget owner;
        NoBorderWindow window(&owner);
        auto* content = new QPushButton(window.browserZone());
        QSignalSpy clicks(content, &QPushButton::clicked);
        for (const bool noInteraction : c.placements) {
            window.showAt(20, 30, 300, 200, noInteraction);
            // The button fills the zone, so the click at (150, 100), the centre of 300 by 200,
            // hits it unless the shield lies above.
            content->setGeometry(window.browserZone()->rect());
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.geometry(), QRect(20, 30, 300, 200));
        EXPECT_EQ(window.browserZone()->geometry(), QRect(0, 0, 300, 200));
        EXPECT_EQ(window.shield()->geometry(), QRect(0, 0, 300, 200));
        EXPECT_EQ(window.shield()->isHidden(), c.usable);

        // The click goes to the window and not to the button, so that Qt itself picks the topmost
        // widget at that point. Sent straight to the button it would bypass the shield, and the
        // shielded rows could not show that it works.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(150, 100));
        EXPECT_EQ(clicks.count(), c.usable ? 1 : 0);
    }
}

TEST_F(MotionOnWindow, LosingTheFocusPutsTheWindowBackOverItsPage) {
    auto* page = new PageBrowseTest(window->form().encapsuler, window.get(), &controller());
    objects().browsePage = page;
    // The owner differs but the expected place does not: it comes from the page's zone, whichever
    // widget owns the frameless window.
    for (QWidget* owner : {static_cast<QWidget*>(window.get()), window->form().encapsuler}) {
        SCOPED_TRACE(owner->objectName().toStdString());
        auto* frameless = new NoBorderWindow(owner);
        objects().webViewWindow = frameless;
        // Moved elsewhere first, so that the position checked below has to come from handling the
        // lost focus.
        frameless->move(3, 4);
        QFocusEvent focusOut(QEvent::FocusOut);
        QCoreApplication::sendEvent(frameless, &focusOut);
        // Over the page's view zone.
        const QWidget* zone = page->findChild<QWidget*>("ZONE_hide_scrolls");
        ASSERT_NE(zone, nullptr);
        // A top-level window's position is in screen coordinates, so the zone's corner has to be
        // mapped to them before the two can be compared.
        EXPECT_EQ(frameless->pos(), zone->mapToGlobal(QPoint(0, 0)));
        delete frameless;
    }
}

}  // namespace
