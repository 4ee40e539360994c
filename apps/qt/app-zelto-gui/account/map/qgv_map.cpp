/*
 * Turns mouse, wheel and resize events into camera changes and draws the item tree through the
 * resulting camera. After construction camera_ changes only in setCamera, which limits the scale,
 * tells the items and asks for a repaint. Hit tests and painting walk the tree in the same order,
 * so among overlapping items the mouse finds the one drawn last. highlighted_ does not own its
 * item, so itemGone resets it when called for that item.
 */
#include "account/map/qgv_map.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

#include "account/map/qgv_widget.h"

namespace {

// One wheel notch (120 eighths of a degree) doubles or halves the scale.
constexpr double kWheelNotch = 120.0;

// Every visible item of the tree, parents before children, in drawing order.
void forEachVisible(QGVItem* item, const std::function<void(QGVItem*)>& action) {
    // A hidden item takes its whole subtree out of drawing and hit testing, whatever the
    // children's own setting.
    if (!item->isVisible()) {
        return;
    }
    action(item);
    for (int i = 0; i < item->countItems(); ++i) {
        forEachVisible(item->getItem(i), action);
    }
}

// Hidden items are told as well: setVisible only asks for a repaint, so they must already know the
// camera when they show again.
void notifyCamera(QGVItem* item, const QGVCameraState& camera) {
    item->onCamera(camera);
    for (int i = 0; i < item->countItems(); ++i) {
        notifyCamera(item->getItem(i), camera);
    }
}

}  // namespace

QGVMap::QGVMap(QWidget* parent)
    : QWidget(parent),
      root_(std::make_unique<QGVLayer>()),
      // The whole world in 256 pixels down to street level.
      minScale_(256.0 / QGV::kWorldSize),
      maxScale_(2.5) {
    root_->attach(this);
    camera_ = QGVCameraState({}, minScale_, size());
    // Without tracking, Qt reports moves only while a button is down, and hovering would neither
    // highlight items nor emit mapMouseMove.
    setMouseTracking(true);
}

QGVMap::~QGVMap() {
    highlighted_ = nullptr;
    // The items are destroyed here rather than with the members, because their destructors still
    // call itemGone and update() on this map.
    root_.reset();
}

void QGVMap::attachWidget(QGVWidget* widget) {
    // The parent comes first, since setMap places the widget in the parent's coordinates;
    // setParent also hides the widget, hence show().
    widget->setParent(this);
    widget->setMap(this);
    widget->show();
}

void QGVMap::cameraTo(const QGVCameraActions& actions) {
    setCamera(actions.projCenter(), actions.scale());
}

void QGVMap::setScaleLimits(double minimum, double maximum) {
    minScale_ = std::min(minimum, maximum);
    maxScale_ = std::max(minimum, maximum);
    setCamera(camera_.projCenter(), camera_.scale());
}

void QGVMap::setCamera(QPointF projCenter, double scale) {
    if (!std::isfinite(projCenter.x()) || !std::isfinite(projCenter.y())) {
        projCenter = camera_.projCenter();
    }
    // Infinite asks for the largest scale; not a number keeps the current one.
    if (std::isnan(scale)) {
        scale = camera_.scale();
    }
    scale = std::clamp(scale, minScale_, maxScale_);
    camera_ = QGVCameraState(projCenter, scale, size());
    notifyCamera(root_.get(), camera_);
    update();
}

void QGVMap::refreshMap() {
    notifyCamera(root_.get(), camera_);
    update();
}

void QGVMap::setMouseAction(QGV::MouseAction action, bool enabled) {
    actions_.setFlag(action, enabled);
    if (action == QGV::MouseActionMove && !enabled && panFrom_) {
        panFrom_.reset();
        setState(QGV::MapState::Idle);
    }
}

void QGVMap::setState(QGV::MapState state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    emit stateChanged(state);
}

void QGVMap::itemGone(QGVItem* item) {
    // The pointer is only compared, since the item may be in the middle of its destructor.
    if (highlighted_ == item) {
        highlighted_ = nullptr;
    }
}

QGVItem* QGVMap::itemAt(QPointF viewPos, QGV::ItemFlag flag) const {
    QGVItem* found = nullptr;
    forEachVisible(root_.get(), [&](QGVItem* item) {
        if (item->isFlag(flag) && item->containsViewPoint(viewPos, camera_)) {
            found = item;  // a later item is drawn above
        }
    });
    return found;
}

void QGVMap::highlightAt(std::optional<QPointF> viewPos) {
    QGVItem* now = viewPos ? itemAt(*viewPos, QGV::Highlightable) : nullptr;
    if (now == highlighted_) {
        return;
    }
    QGVItem* before = highlighted_;
    // Stored before the flags change, so that a projOnFlags override asking for the highlighted
    // item gets the new one.
    highlighted_ = now;
    if (before != nullptr) {
        before->setFlag(QGV::Highlighted, false);
    }
    if (now != nullptr) {
        now->setFlag(QGV::Highlighted, true);
    }
}

void QGVMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    forEachVisible(root_.get(), [&](QGVItem* item) {
        // Each item starts from plain view pixels again, whatever transform the one before it set.
        painter.save();
        painter.setOpacity(item->effectiveOpacity());
        item->paint(painter, camera_);
        painter.restore();
    });
}

void QGVMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setCamera(camera_.projCenter(), camera_.scale());
    for (QGVWidget* widget : findChildren<QGVWidget*>(Qt::FindDirectChildrenOnly)) {
        widget->anchor();
    }
}

void QGVMap::mousePressEvent(QMouseEvent* event) {
    const QPointF viewPos = event->position();
    if (event->button() == Qt::LeftButton) {
        if (QGVItem* item = itemAt(viewPos, QGV::Clickable)) {
            item->projOnMouseClick(mapToProj(viewPos));
            event->accept();
            return;
        }
        if (isMouseAction(QGV::MouseActionMove)) {
            panFrom_ = viewPos;
        }
    }
    // The parent sees every press that no item took (double presses).
    event->ignore();
}

void QGVMap::mouseMoveEvent(QMouseEvent* event) {
    const QPointF viewPos = event->position();
    emit mapMouseMove(mapToProj(viewPos));
    if (panFrom_ && (event->buttons() & Qt::LeftButton) && isMouseAction(QGV::MouseActionMove)) {
        setState(QGV::MapState::MovingMap);
        // Pixels become metres: a drag of 30 pixels to the right at scale 0.5 is 60 metres, and
        // the centre moves back by as much, so the map follows the cursor.
        const QPointF delta = (viewPos - *panFrom_) / camera_.scale();
        panFrom_ = viewPos;
        setCamera(camera_.projCenter() - delta, camera_.scale());
        event->accept();
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        highlightAt(viewPos);
    }
    event->ignore();
}

void QGVMap::mouseReleaseEvent(QMouseEvent* event) {
    // Read now, as setState below resets it.
    const bool panned = state_ == QGV::MapState::MovingMap;
    panFrom_.reset();
    setState(QGV::MapState::Idle);
    highlightAt(event->position());
    if (panned) {
        event->accept();
    } else {
        event->ignore();
    }
}

void QGVMap::wheelEvent(QWheelEvent* event) {
    if (!isMouseAction(QGV::MouseActionZoomWheel) || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    setState(QGV::MapState::Wheel);
    // The point under the cursor stays where it is.
    const QPointF viewPos = event->position();
    const QPointF before = mapToProj(viewPos);
    const double factor = std::exp2(event->angleDelta().y() / kWheelNotch);
    setCamera(camera_.projCenter(), camera_.scale() * factor);
    // With centre 0, scale 1 and the cursor 100 pixels to its right, one notch up leaves 50 metres
    // under the cursor instead of 100, so the centre moves by the missing 50. Measuring after the
    // first call uses the scale as limited, so at the limit nothing shifts.
    setCamera(camera_.projCenter() + before - mapToProj(viewPos), camera_.scale());
    setState(QGV::MapState::Idle);
    event->accept();
}

void QGVMap::leaveEvent(QEvent* event) {
    highlightAt(std::nullopt);
    QWidget::leaveEvent(event);
}
