// ConicalPen: arcs stroked with a conical gradient around the centre of their
// rectangle (0, 0, size), angle 0. The raster engine fills a gradient pen with
// an atan2 per pixel at every frame and hands its spans to worker threads;
// here the gradient is painted into an image once per size and device scale,
// and a new arc fills only its coverage (a plain fill) where it changed,
// takes the image's colours under it and blits the result.
#pragma once

#include <QConicalGradient>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <array>
#include <memory>
#include <vector>

class QPainter;

namespace shell {

// The outline of the arc of `rect` from `start` over `span` (sixteenths of a
// degree, counter-clockwise from three o'clock) as a flat-capped pen
// `penWidth` wide strokes it: both sides as polygons through the arc's ends
// and every whole degree between them. The painter's own arc flattens its
// last curve anew wherever the end stands, which moves edge pixels along a
// quarter of the circle; through fixed corners, only the pixels near the end
// change when it moves. Within a quarter of a pixel of the true stroke.
QPainterPath arcOutline(const QRectF& rect, int start, int span, qreal penWidth);

// Where an arc of `rect` stroked `penWidth` wide can change when its end moves
// from angle `from` to `to` (sixteenths of a degree, counter-clockwise from
// three o'clock): the ring between them, with a margin.
QRectF arcSectorBounds(const QRectF& rect, qreal penWidth, int from, int to);
// Where the outline of an arc starting at `start` can look different after
// its span changed from `spanBefore` to `spanAfter`.
QRectF arcRedrawBounds(const QRectF& rect, qreal penWidth, int start, int spanBefore,
                       int spanAfter);

class ConicalPen {
public:
    explicit ConicalPen(QGradientStops stops);
    ~ConicalPen();
    ConicalPen(const ConicalPen&) = delete;
    ConicalPen& operator=(const ConicalPen&) = delete;

    // The gradient itself, as `strokeArc` paints it.
    QConicalGradient gradient(QSizeF size) const;

    // Brings the stored picture to the arc `rect`, `start`, `span`
    // (sixteenths of a degree), its `arcOutline` filled antialiased, at
    // `size` and device `scale`; returns where its pixels changed (logical
    // coordinates, in tiles).
    QRegion setArc(QSizeF size, qreal scale, const QRectF& rect, int start, int span,
                   qreal penWidth);

    // Paints the arc `rect`, `start`, `span` (sixteenths of a degree) as
    // `setArc` does, on a `painter` whose device is not turned (the widget's
    // own), within `region` (the paint event's).
    void strokeArc(QPainter& painter, const QRegion& region, QSizeF size, const QRectF& rect,
                   int start, int span, qreal penWidth);

    // The side of the tiles `setArc` reports, in device pixels: a few
    // rectangles along the arc's edges rather than one over the ring.
    static constexpr int changeTile = 32;

private:
    // Paints the gradient image again when the size or the scale changed;
    // true then.
    bool prepare(QSizeF size, qreal scale);

    struct Arc {
        QRectF rect;
        int start = 0;
        int span = 0;
        qreal penWidth = 0;
        bool operator==(const Arc&) const = default;
    };

    // Drops what is kept for another arc rectangle or pen.
    void keepFor(const QRectF& rect, qreal penWidth);
    // The bounds of the arc's piece from `from` to `to`.
    QRectF pieceBounds(const QRectF& rect, qreal penWidth, int from, int to);
    // The outline's point `side` off the arc at `corner` (sixteenths of a
    // degree), kept for whole degrees.
    QPointF cornerPoint(const QRectF& rect, int corner, qreal side);
    // The part of the arc's outline that covers `area` (device-independent
    // pixels) as the whole outline does.
    QPainterPath outlineReaching(const QRectF& rect, int start, int span, qreal penWidth,
                                 const QRectF& area);

    QGradientStops stops_;
    QSizeF size_;
    qreal scale_ = 0;
    QImage colours_;
    QImage arc_;       // the arc last painted
    QImage coverage_;  // the outline's coverage of the patch being redrawn
    // Open on `coverage_` from one arc to the next: beginning a painter
    // costs about as much as filling a frame's patch.
    std::unique_ptr<QPainter> coveragePainter_;
    Arc arcShown_;
    std::vector<unsigned char> changedTiles_;  // of the patch being redrawn, kept for its room
    // The bounds of every whole ten degrees of the circle, for this arc
    // rectangle and pen; null until needed.
    std::array<QRectF, 36> pieces_{};
    QRectF piecesRect_;
    qreal piecesPenWidth_ = -1;
    // Both sides' points at each whole degree from -720 to 720, for the same
    // rectangle and pen.
    struct Corner {
        QPointF outer;
        QPointF inner;
        bool set = false;
    };
    static constexpr int cornerRange = 720;
    std::vector<Corner> corners_ = std::vector<Corner>(2 * cornerRange + 1);
};

}  // namespace shell
