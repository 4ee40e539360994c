// The map's value types and process-wide settings: geographic positions and
// rectangles, tile positions, item flags, map states and mouse actions, the
// network manager through which tiles and pictures are fetched, and the Web
// Mercator projection between degrees and projected metres.
#pragma once

#include <QFlags>
#include <QMetaType>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtGlobal>

class QNetworkAccessManager;

namespace QGV {
Q_NAMESPACE

// A point on the earth in degrees.
class GeoPos {
public:
    GeoPos() = default;
    GeoPos(double latitude, double longitude) : lat_(latitude), lon_(longitude) {}

    double latitude() const { return lat_; }
    double longitude() const { return lon_; }
    bool operator==(const GeoPos&) const = default;

private:
    double lat_ = 0.0;
    double lon_ = 0.0;
};

// The rectangle between two positions given in any order.
class GeoRect {
public:
    GeoRect() = default;
    GeoRect(const GeoPos& first, const GeoPos& second);

    double latTop() const { return top_; }
    double latBottom() const { return bottom_; }
    double lonLeft() const { return left_; }
    double lonRight() const { return right_; }
    GeoPos topLeft() const { return {top_, left_}; }
    GeoPos bottomRight() const { return {bottom_, right_}; }
    GeoPos center() const { return {(top_ + bottom_) / 2, (left_ + right_) / 2}; }

private:
    double top_ = 0.0;
    double bottom_ = 0.0;
    double left_ = 0.0;
    double right_ = 0.0;
};

// A tile of the square world picture at `zoom` (2^zoom tiles a side), x
// growing east and y growing south from the north-west corner.
class GeoTilePos {
public:
    GeoTilePos() = default;
    GeoTilePos(int zoom, QPoint pos) : zoom_(zoom), pos_(pos) {}

    int zoom() const { return zoom_; }
    QPoint pos() const { return pos_; }
    bool operator==(const GeoTilePos&) const = default;
    QString toString() const;

private:
    int zoom_ = 0;
    QPoint pos_;
};

size_t qHash(const GeoTilePos& tile, size_t seed = 0);

// How an item is drawn and how it answers the mouse.
enum ItemFlag {
    IgnoreScale = 1,    // drawn at its pixel size at every scale
    IgnoreAzimuth = 2,  // never turned with the map
    Highlightable = 4,  // highlighted while the mouse is over it
    Highlighted = 8,    // set by the map while the mouse is over it
    Clickable = 128,    // receives left-button presses
};
Q_DECLARE_FLAGS(ItemFlags, ItemFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ItemFlags)

enum class MapState {
    Idle,
    Wheel,      // zooming with the wheel
    MovingMap,  // panning with the mouse
};
Q_ENUM_NS(MapState)

enum MouseAction {
    MouseActionMove = 1,       // pan with the left button
    MouseActionZoomWheel = 2,  // zoom with the wheel
};
Q_DECLARE_FLAGS(MouseActions, MouseAction)
Q_DECLARE_OPERATORS_FOR_FLAGS(MouseActions)

// The manager through which tile layers and pictures send their requests;
// none until a page installs one. Held as a guarded pointer: when the page
// that owns it goes, requests stop instead of reaching a dead manager.
QNetworkAccessManager* getNetworkManager();
void setNetworkManager(QNetworkAccessManager* manager);

// Debug lines for every request (off by default).
bool isPrintDebug();
void setPrintDebug(bool enabled);

// Web Mercator. Projected coordinates are metres on the sphere of radius
// kEarthRadius, x growing east from longitude 0 and y growing south from the
// equator, so they follow the screen's axes. Latitudes are held within
// +/- kMaxLatitude (the square world's edge) and a coordinate that is not a
// number reads as 0, so no projection is infinite or NaN.
constexpr double kEarthRadius = 6378137.0;
constexpr double kMaxLatitude = 85.0511287798;
constexpr double kWorldSize = 2 * 3.14159265358979323846 * kEarthRadius;

QPointF geoToProj(const GeoPos& pos);
GeoPos projToGeo(const QPointF& proj);
QRectF geoToProj(const GeoRect& rect);
// The projected square of a tile.
QRectF tileToProj(const GeoTilePos& tile);

}  // namespace QGV

Q_DECLARE_METATYPE(QGV::GeoPos)
Q_DECLARE_METATYPE(QGV::GeoTilePos)
