// Where the map looks: the camera state (the projected point at the view's
// centre and the scale in pixels per projected metre) and the camera
// actions that a caller builds and hands to QGVMap::cameraTo.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>

#include "account/map/qgv.h"

class QGVMap;

class QGVCameraState {
public:
    QGVCameraState() = default;
    QGVCameraState(QPointF projCenter, double scale, QSize viewSize)
        : center_(projCenter), scale_(scale), view_(viewSize) {}

    QPointF projCenter() const { return center_; }
    double scale() const { return scale_; }
    QSize viewSize() const { return view_; }
    // The projected area the view shows.
    QRectF projRect() const;
    QPointF projToView(QPointF proj) const;
    QPointF viewToProj(QPointF view) const;
    bool operator==(const QGVCameraState&) const = default;

private:
    QPointF center_;
    double scale_ = 1.0;
    QSize view_;
};

// A camera move, starting from the map's current camera:
//
//     map->cameraTo(QGVCameraActions(map).scaleTo(rect));
//
// The map holds the result within its scale limits.
class QGVCameraActions {
public:
    explicit QGVCameraActions(const QGVMap* map);

    // Centres `rect` and scales it to fit the view; a rectangle without
    // width or height asks for the largest scale.
    QGVCameraActions& scaleTo(const QGV::GeoRect& rect);
    QGVCameraActions& scaleTo(double scale);
    QGVCameraActions& scaleBy(double factor);
    QGVCameraActions& moveTo(const QGV::GeoPos& pos);

    QPointF projCenter() const { return center_; }
    double scale() const { return scale_; }

private:
    QSize view_;
    QPointF center_;
    double scale_;
};
