// A page's background zone painted as an opaque widget: the window shows the
// same pixels as with Qt's own style sheet pass, after a whole paint and
// after a small change over the zone, and the widgets under the zone are no
// longer repainted for that change.
#include "shell/opaque_background.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWidget>

#include "apps/support/paint_counting.h"

namespace {

using CountingWidget = zelto_gui_test::PaintCounting<QWidget>;

// A window (its own palette's colour) under a page background zone (a style
// sheet's other colour, so a fill from the wrong layer shows), a spot that
// changes over the zone and a half-transparent strip across both.
struct Page {
    explicit Page(bool opaque) {
        window.setFixedSize(120, 80);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(10, 20, 30));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        zone.setGeometry(0, 0, 120, 80);
        zone.setStyleSheet("background-color:rgb(245,249,252);");
        if (opaque) {
            shell::paintOpaqueBackground(zone);
        }
        spot.setGeometry(30, 20, 20, 20);
        spot.setStyleSheet("background-color:rgb(200,0,0);");
        strip.setGeometry(0, 50, 120, 10);
        strip.setStyleSheet("background-color:rgba(0,128,0,0.5);");
        window.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&window));
    }

    // What the window's backing store holds.
    QImage shown() const {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    CountingWidget window;
    CountingWidget zone{&window};
    QWidget spot{&zone};
    QWidget strip{&window};
};

TEST(OpaqueBackground, ShowsWhatTheStyleSheetShowsAndHidesTheWindowUnderIt) {
    Page plain(false);
    Page opaque(true);
    ASSERT_EQ(opaque.shown(), plain.shown());
    EXPECT_EQ(opaque.shown().pixelColor(5, 5), QColor(245, 249, 252));

    for (Page* page : {&plain, &opaque}) {
        page->window.paints = 0;
        page->zone.paints = 0;
        page->spot.setStyleSheet("background-color:rgb(0,0,200);");
        page->spot.move(60, 45);  // under the strip too
        ASSERT_TRUE(QTest::qWaitFor([page] { return page->zone.paints > 0; }));
    }
    EXPECT_EQ(opaque.shown(), plain.shown());
    EXPECT_GT(plain.window.paints, 0);
    EXPECT_EQ(opaque.window.paints, 0) << "the window was filled under the zone";
}

}  // namespace
