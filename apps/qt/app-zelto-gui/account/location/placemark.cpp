/*
 * Gives the pin its picture, its growth under the mouse and its two answers to a press. With an
 * owner, a press goes to the history cell; with none, it starts a drag that the attached page
 * carries on. The highlight flag drives the cursor and the growth, and its loss ends the drag.
 */
#include "account/location/placemark.h"

#include <QImage>

#include "account/location/page_coos_choice.h"
#include "account/map/qgv_map.h"
#include "history/cell_history.h"

namespace {

constexpr double kHighlightGrowth = 1.2;

}  // namespace

Placemark::Placemark(const QGV::GeoPos& pos, QWidget* owner) : owner_(owner) {
    setFlags(QGV::IgnoreScale | QGV::IgnoreAzimuth | QGV::Highlightable | QGV::Clickable);
    setGeometry(pos, QSize(25, 35), QPoint(12, 35));
    loadImage(QImage(QStringLiteral(":/src/placemark.png")));
}

Placemark::~Placemark() = default;

void Placemark::attachToPage(QGVMap* map, PageCoosChoice* page) {
    map_ = map;
    page_ = page;
}

QTransform Placemark::projTransform() const {
    if (!isFlag(QGV::Highlighted)) {
        return {};
    }
    const QPointF anchor = getAnchor();
    // Qt applies the leftmost factor first: the anchor goes to the origin, the scale acts, and the
    // anchor returns. A point 10 units above the tip ends 12 above it.
    return QTransform::fromTranslate(-anchor.x(), -anchor.y()) *
           QTransform::fromScale(kHighlightGrowth, kHighlightGrowth) *
           QTransform::fromTranslate(anchor.x(), anchor.y());
}

void Placemark::projOnFlags() {
    if (isFlag(QGV::Highlighted)) {
        setMapCursor(Qt::OpenHandCursor);
        return;
    }
    setMapCursor(Qt::ArrowCursor);
    if (dragging_) {
        dragging_ = false;
        if (map_) {
            map_->setMouseAction(QGV::MouseActionMove, true);
        }
    }
}

void Placemark::projOnMouseClick(const QPointF&) {
    if (owner_) {
        if (auto* cell = qobject_cast<CellHistory*>(owner_.data())) {
            cell->openFromMap();
        }
        return;
    }
    // The marker stays on the map, faded, while a stand-in follows the mouse.
    setOpacity(0.1);
    dragging_ = true;
    setMapCursor(Qt::ClosedHandCursor);
    if (map_) {
        // With panning off, moves go on to the map's parent instead of shifting the map under the
        // lifted marker; projOnFlags turns it on again.
        map_->setMouseAction(QGV::MouseActionMove, false);
    }
    if (page_) {
        page_->startMarkerDrag();
    }
}

void Placemark::setMapCursor(Qt::CursorShape shape) {
    if (map_) {
        map_->setCursor(shape);
    }
}
