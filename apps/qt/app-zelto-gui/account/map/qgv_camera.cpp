/*
 * Converts between view pixels and projected metres around the view's centre, and gathers camera
 * moves for the map to apply. An action object copies the map's size, centre and scale when built,
 * so chained calls change only that copy, each working on the result of the one before.
 */
#include "account/map/qgv_camera.h"

#include <algorithm>
#include <limits>

#include "account/map/qgv_map.h"

QRectF QGVCameraState::projRect() const {
    // Dividing pixels by the scale gives metres, so the scale must not be zero: 500 pixels at 0.5
    // show 1000 metres.
    const double width = view_.width() / scale_;
    const double height = view_.height() / scale_;
    return {center_.x() - width / 2, center_.y() - height / 2, width, height};
}

QPointF QGVCameraState::projToView(QPointF proj) const {
    return (proj - center_) * scale_ + QPointF(view_.width() / 2.0, view_.height() / 2.0);
}

QPointF QGVCameraState::viewToProj(QPointF view) const {
    return (view - QPointF(view_.width() / 2.0, view_.height() / 2.0)) / scale_ + center_;
}

QGVCameraActions::QGVCameraActions(const QGVMap* map)
    : view_(map->size()),
      center_(map->getCamera().projCenter()),
      scale_(map->getCamera().scale()) {}

QGVCameraActions& QGVCameraActions::scaleTo(const QGV::GeoRect& rect) {
    const QRectF proj = QGV::geoToProj(rect);
    center_ = proj.center();
    const double byWidth =
        proj.width() > 0 ? view_.width() / proj.width() : std::numeric_limits<double>::infinity();
    const double byHeight = proj.height() > 0 ? view_.height() / proj.height()
                                              : std::numeric_limits<double>::infinity();
    // The smaller ratio keeps both sides in view: 1000 by 500 metres in a 500 by 500 view gives
    // 0.5 and 1, so 0.5 wins.
    scale_ = std::min(byWidth, byHeight);
    return *this;
}

QGVCameraActions& QGVCameraActions::scaleTo(double scale) {
    scale_ = scale;
    return *this;
}

QGVCameraActions& QGVCameraActions::scaleBy(double factor) {
    scale_ *= factor;
    return *this;
}

QGVCameraActions& QGVCameraActions::moveTo(const QGV::GeoPos& pos) {
    center_ = QGV::geoToProj(pos);
    return *this;
}
