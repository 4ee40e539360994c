// The map widget: the camera within its scale limits, the zoom buttons at
// their anchor, panning, and items that the mouse highlights and clicks.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

#include "account/map/map.h"
#include "apps/qt/app-zelto-gui/account/map/map_fixture.h"

namespace {

using zelto_gui_test::CountingParent;
using zelto_gui_test::ParentedMap;
using zelto_gui_test::sendMapMouse;

// Moves a map by camera actions and synthetic mouse events, then compares the resulting scale,
// projected positions, signals and item callbacks. The camera and zoom tests use a bare map, while
// panning and items use one that fills a counting parent, which shows the events the map lets
// through. That second map runs at a scale of 0.001, so one view pixel is 1000 projected units.
TEST(MapCamera, ScaleToFitsTheRectangleWithinTheLimits) {
    QGVMap map;
    map.resize(500, 400);
    map.setScaleLimits(1.0 / 30000, 2.5);

    const QGV::GeoRect rect(QGV::GeoPos(-10.0, -20.0), QGV::GeoPos(10.0, 20.0));
    map.cameraTo(QGVCameraActions(&map).scaleTo(rect));
    const QRectF proj = QGV::geoToProj(rect);
    EXPECT_NEAR(map.getCamera().projCenter().x(), 0.0, 1e-6);
    EXPECT_NEAR(map.getCamera().projCenter().y(), 0.0, 1e-6);
    // The smaller ratio wins so that both sides fit. A rectangle 4000 wide and 2000 high would
    // give 0.125 and 0.2, hence 0.125.
    EXPECT_DOUBLE_EQ(map.getCamera().scale(), std::min(500 / proj.width(), 400 / proj.height()));

    // A point rectangle asks for the closest view; the whole world for the farthest.
    const QGV::GeoPos paris(48.8566, 2.3522);
    map.cameraTo(QGVCameraActions(&map).scaleTo(QGV::GeoRect(paris, paris)));
    EXPECT_DOUBLE_EQ(map.getCamera().scale(), 2.5);
    EXPECT_NEAR(QGV::projToGeo(map.getCamera().projCenter()).latitude(), paris.latitude(), 1e-9);
    // The world is about 40 million metres wide, which would need a scale near 0.0000125 in 500
    // pixels; the lower limit of about 0.0000333 holds instead.
    map.cameraTo(QGVCameraActions(&map).scaleTo(
        QGV::GeoRect(QGV::GeoPos(-85.0, -180.0), QGV::GeoPos(85.0, 180.0))));
    EXPECT_DOUBLE_EQ(map.getCamera().scale(), 1.0 / 30000);

    // A point off the centre, so that an error in offset or scale shows up in the round trip.
    const QPointF view(123.0, 45.0);
    EXPECT_NEAR(map.mapFromProj(map.mapToProj(view)).x(), view.x(), 1e-6);
    EXPECT_NEAR(map.mapFromProj(map.mapToProj(view)).y(), view.y(), 1e-6);
}

TEST(MapZoomWidget, StaysTenPixelsFromTheTopRightAndZoomsOneStep) {
    QGVMap map;
    map.resize(300, 200);
    // Qt holds back resize events of a hidden widget, and the buttons have to follow the resize
    // below.
    map.show();
    auto* zoom = map.addWidget(std::make_unique<QGVWidgetZoom>(nullptr));
    // The left edge is the map's width less 10 of margin and 25 of button: 300 - 35 = 265, and 531
    // - 35 = 496 after the resize.
    EXPECT_EQ(zoom->geometry(), QRect(265, 10, 25, 50));
    map.resize(531, 569);
    EXPECT_EQ(zoom->geometry(), QRect(496, 10, 25, 50));

    // "+" above "-", one block.
    EXPECT_EQ(zoom->plusButton()->text(), "+");
    EXPECT_EQ(zoom->minusButton()->text(), "-");
    EXPECT_LT(zoom->plusButton()->geometry().top(), zoom->minusButton()->geometry().top());

    map.cameraTo(QGVCameraActions(&map).scaleTo(0.001));
    zoom->plusButton()->click();
    // One step doubles or halves the scale, so the two clicks on minus go from 0.002 through 0.001
    // to 0.0005.
    EXPECT_DOUBLE_EQ(map.getCamera().scale(), 0.002);
    zoom->minusButton()->click();
    zoom->minusButton()->click();
    EXPECT_DOUBLE_EQ(map.getCamera().scale(), 0.0005);
}

TEST(MapPanning, LeftDragMovesTheCameraUnlessMovingIsOff) {
    ParentedMap view;
    QGVMap* map = view.map;
    const CountingParent& parent = view.parent;
    QSignalSpy states(map, &QGVMap::stateChanged);
    QSignalSpy moves(map, &QGVMap::mapMouseMove);

    sendMapMouse(map, QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    sendMapMouse(map, QEvent::MouseMove, {250, 200}, Qt::NoButton, Qt::LeftButton);
    sendMapMouse(map, QEvent::MouseButtonRelease, {250, 200}, Qt::LeftButton);
    // The map follows the mouse, so dragging 50 pixels to the right takes the centre 50,000 units
    // to the left.
    EXPECT_NEAR(map->getCamera().projCenter().x(), -50 / ParentedMap::kScale, 1e-6);
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states[0][0].value<QGV::MapState>(), QGV::MapState::MovingMap);
    EXPECT_EQ(states[1][0].value<QGV::MapState>(), QGV::MapState::Idle);
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(parent.moves, 0);
    // The press went on to the parent all the same (double presses).
    EXPECT_EQ(parent.presses, 1);

    // With moving off, the same drag leaves the camera alone and the move goes on to the parent,
    // but mapMouseMove is still emitted.
    map->setMouseAction(QGV::MouseActionMove, false);
    const QPointF centre = map->getCamera().projCenter();
    sendMapMouse(map, QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    sendMapMouse(map, QEvent::MouseMove, {260, 230}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(map->getCamera().projCenter(), centre);
    EXPECT_EQ(parent.moves, 1);
    EXPECT_EQ(moves.size(), 2);
}

// An image that records what the map tells it.
class ProbeImage : public QGVImage {
public:
    // Records the highlight state at every change of flags, not only when the highlight itself
    // changes.
    void projOnFlags() override { highlights.append(isFlag(QGV::Highlighted)); }
    void projOnMouseClick(const QPointF& projPos) override { clicks.append(projPos); }

    QList<bool> highlights;
    QList<QPointF> clicks;
};

TEST(MapItems, TheTopmostItemUnderTheMouseIsHighlightedAndClicked) {
    ParentedMap view;
    QGVMap* map = view.map;
    const CountingParent& parent = view.parent;

    // Two pins on the same point, 25 x 35 with the tip on (0, 0): the view's
    // centre (200, 200); the later one is on top.
    QList<ProbeImage*> pins;
    for (int i = 0; i < 2; ++i) {
        auto* pin = map->addItem(std::make_unique<ProbeImage>());
        // IgnoreScale keeps the pin at its pixel size whatever the camera's scale.
        pin->setFlags(QGV::IgnoreScale | QGV::Highlightable | QGV::Clickable);
        // The anchor (12, 35) lies on the view's centre, so the pin covers x from 188 to 213 and y
        // from 165 to 200.
        pin->setGeometry(QGV::GeoPos(0, 0), QSize(25, 35), QPoint(12, 35));
        pin->loadImage(QImage(25, 35, QImage::Format_ARGB32));
        // Drops what the setup recorded, so that only the mouse's effects are counted.
        pin->highlights.clear();
        pins.append(pin);
    }

    // Fifteen pixels above the tip, inside both pins; only the upper one may react.
    sendMapMouse(map, QEvent::MouseMove, {200, 185});
    EXPECT_EQ(map->highlightedItem(), pins[1]);
    EXPECT_EQ(pins[1]->highlights, QList<bool>{true});
    EXPECT_TRUE(pins[0]->highlights.isEmpty());
    sendMapMouse(map, QEvent::MouseMove, {50, 50});
    EXPECT_EQ(pins[1]->highlights, (QList<bool>{true, false}));
    EXPECT_EQ(map->highlightedItem(), nullptr);

    sendMapMouse(map, QEvent::MouseButtonPress, {200, 185}, Qt::LeftButton, Qt::LeftButton);
    sendMapMouse(map, QEvent::MouseButtonRelease, {200, 185}, Qt::LeftButton);
    ASSERT_EQ(pins[1]->clicks.size(), 1);
    // Up is negative in projected coordinates: 15 pixels above the centre is -15,000.
    EXPECT_NEAR(pins[1]->clicks[0].y(), -15 / ParentedMap::kScale, 1e-6);
    EXPECT_TRUE(pins[0]->clicks.isEmpty());
    // Unlike a press on the bare map, one on a clickable item does not go on to the parent.
    EXPECT_EQ(parent.presses, 0);

    // Removing the highlighted item leaves nothing dangling.
    sendMapMouse(map, QEvent::MouseMove, {200, 185});
    // The map owns the items, so the pointers in pins are dead from here on and must not be used.
    map->rootItem()->deleteItems();
    EXPECT_EQ(map->highlightedItem(), nullptr);
    sendMapMouse(map, QEvent::MouseMove, {50, 50});
    // Where the pins stood there is only map now, so this press reaches the parent.
    sendMapMouse(map, QEvent::MouseButtonPress, {200, 185}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(parent.presses, 1);
}

}  // namespace
