// The globe on a real GL context: a frame draws the sphere, and the widget's
// highlight, turn, wheel and drag act on the clusters and angles.
#include <gtest/gtest.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "account/globe/globe.h"
#include "account/globe_window.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"

namespace {

using zelto_gui_test::RecordedEngine;
using zelto_gui_test::WindowFixture;

zelto::InfoPool pool(std::uint32_t id, double latitude, double longitude) {
    return RecordedEngine::fromJson<zelto::InfoPool>(
        R"({"poolId":)" + std::to_string(id) + R"(,"locationLatitude":)" +
        std::to_string(latitude) + R"(,"locationLongitude":)" + std::to_string(longitude) + "}");
}

class GlobeGl : public WindowFixture {
protected:
    GlobeGl() {
        // The cursor away from the globe: its picking leaves the selection.
        QCursor::setPos(1000, 760);
        engine->locationRecord =
            RecordedEngine::fromJson<zelto::Location>(R"({"latitude":48.85,"longitude":2.35})");
        anchor = new QWidget(window.get());
        anchor->setGeometry(0, 0, 571, 551);
        QWidget* zone = window->openGlobeWindow(window.get(), anchor);
        globeWindow = objects().globeWindow;
        globe = new GLsphere(window.get(), pools, zone, nullptr);
        globe->angleX = globe->targetX = globe::angleXFor(48.85F);
        globe->angleY = globe->targetY = globe::angleYFor(2.35F);
    }
    ~GlobeGl() override { delete globeWindow.data(); }

    // The first frame initialises GL and builds the geometry.
    void waitForFirstFrame() {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(globeWindow));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !globe->clusters().isEmpty(); }));
    }

    std::vector<zelto::InfoPool> pools{pool(1, 48.85, 2.35), pool(2, 40.4, -3.7),
                                       pool(3, 48.0, 2.0)};
    QWidget* anchor = nullptr;
    QPointer<NoBorder3D> globeWindow;
    GLsphere* globe = nullptr;
};

TEST_F(GlobeGl, AFrameDrawsTheSphereOverTheClearColour) {
    waitForFirstFrame();
    const QImage frame = globe->grabFramebuffer();
    ASSERT_FALSE(frame.isNull());
    const QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    EXPECT_NE(centre.rgb(), QColor(245, 249, 252).rgb());
    EXPECT_EQ(frame.pixelColor(2, 2).rgb(), QColor(245, 249, 252).rgb());
    // Paris and the pool half a degree away share a cluster; Madrid has its own.
    ASSERT_EQ(globe->clusters().size(), 2);
    EXPECT_EQ(globe->clusters()[0].size(), 2);
}

TEST_F(GlobeGl, HighlightTurnWheelAndDrag) {
    waitForFirstFrame();
    globe->highlightPool(1);
    EXPECT_EQ(globe->selected, 1);
    globe->highlightPool(2);
    EXPECT_EQ(globe->selected, 0);
    // A row beyond the pools (or none) selects nothing.
    globe->highlightPool(3);
    EXPECT_EQ(globe->selected, globe::kNoSelection);
    globe->highlightPool(-1);
    EXPECT_EQ(globe->selected, globe::kNoSelection);

    globe->rotateTo(40.4F, -3.7F);
    EXPECT_NEAR(globe->targetX, globe::angleXFor(40.4F), 1e-3F);
    EXPECT_NEAR(globe->targetY, globe::angleYFor(-3.7F), 1e-3F);

    // Zooming in re-clusters and drops the selection and the arc.
    globe->highlightPool(1);
    for (int step = 0; step < 12; ++step) {
        QWheelEvent wheel(QPointF(275, 275), globe->mapToGlobal(QPointF(275, 275)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(globe, &wheel);
    }
    EXPECT_EQ(globe->selected, globe::kNoArc);
    EXPECT_NEAR(globe->radius(), globe::kInitialRadius * std::pow(1.1F, 12), 1e-4F);
    EXPECT_EQ(globe->clusters().size(), 3);

    // Dragging one pixel up at radius r turns by trunc(4 / r) / 2 sixteenths.
    const float before = globe->angleX;
    const int expected = static_cast<int>(4.0F / globe->radius()) / 2;
    QTest::mousePress(globe, Qt::LeftButton, Qt::NoModifier, QPoint(275, 300));
    QMouseEvent move(QEvent::MouseMove, QPointF(275, 299), globe->mapToGlobal(QPointF(275, 299)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(globe, &move);
    EXPECT_EQ(globe->angleX, before + static_cast<float>(expected));
    QTest::mouseRelease(globe, Qt::LeftButton, Qt::NoModifier, QPoint(275, 299));
    globe::sharedVelocity() = {};
}

}  // namespace
