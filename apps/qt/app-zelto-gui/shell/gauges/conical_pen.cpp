#include "shell/gauges/conical_pen.h"

#include <QPainter>
#include <QPen>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "shell/region_blit.h"

namespace shell {

namespace {

// x * a / 255 on each channel, rounded as the raster engine rounds when it
// lays a colour with coverage `a`: the same pixels as the gradient pen.
QRgb byteMul(QRgb x, uint a) {
    const auto channel = [a](uint c) {
        const uint t = c * a;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    return qRgba(channel(qRed(x)), channel(qGreen(x)), channel(qBlue(x)), channel(qAlpha(x)));
}

constexpr int cornerStep = 16;  // the outline's corners: every whole degree

// The point `side` off the arc of `rect` at `sixteenths`, along its normal
// (the pen's sides lie along the normal of the path, not the radius).
QPointF sidePoint(const QRectF& rect, double sixteenths, qreal side) {
    const double radians = sixteenths / 16 * M_PI / 180;
    const qreal a = rect.width() / 2;
    const qreal b = rect.height() / 2;
    const qreal nx = b * std::cos(radians);
    const qreal ny = -a * std::sin(radians);
    const qreal length = std::max(std::hypot(nx, ny), 1e-9);
    return {rect.center().x() + a * std::cos(radians) + side * nx / length,
            rect.center().y() - b * std::sin(radians) + side * ny / length};
}

int floorToStep(int angle, int step) {
    return static_cast<int>(std::floor(angle / double(step))) * step;
}
int ceilToStep(int angle, int step) {
    return static_cast<int>(std::ceil(angle / double(step))) * step;
}

// `from`, the multiples of `step` strictly between, and `to`, in that order.
std::vector<int> stepsBetween(int from, int to, int step) {
    std::vector<int> angles{from};
    if (to > from) {
        for (int angle = floorToStep(from, step) + step; angle < to; angle += step) {
            angles.push_back(angle);
        }
    } else {
        for (int angle = ceilToStep(from, step) - step; angle > to; angle -= step) {
            angles.push_back(angle);
        }
    }
    angles.push_back(to);
    return angles;
}

constexpr int pieceStep = 10 * 16;  // what outlineReaching leaves out

}  // namespace

QRectF arcSectorBounds(const QRectF& rect, qreal penWidth, int from, int to) {
    if (std::abs(to - from) >= 360 * 16) {
        return rect.adjusted(-penWidth, -penWidth, penWidth, penWidth);
    }
    // The stroke's sides between the two angles, every two degrees and at
    // both ends; then a margin for the edge pixels and the chords' sag.
    const QPointF centre = rect.center();
    const qreal half = penWidth / 2;
    qreal left = centre.x();
    qreal right = centre.x();
    qreal top = centre.y();
    qreal bottom = centre.y();
    bool first = true;
    const auto add = [&](double sixteenths) {
        for (const qreal side : {-half, half}) {
            const QPointF point = sidePoint(rect, sixteenths, side);
            left = first ? point.x() : std::min(left, point.x());
            right = first ? point.x() : std::max(right, point.x());
            top = first ? point.y() : std::min(top, point.y());
            bottom = first ? point.y() : std::max(bottom, point.y());
            first = false;
        }
    };
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    for (int angle = low; angle < high; angle += 2 * 16) {
        add(angle);
    }
    add(high);
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-2, -2, 2, 2);
}

QRectF arcRedrawBounds(const QRectF& rect, qreal penWidth, int start, int spanBefore,
                       int spanAfter) {
    // Both outlines share their corners up to the last whole degree before
    // the shorter arc's end; from there on, the edges differ.
    int from = start;
    if (spanBefore < 0 && spanAfter < 0) {
        const int shorterEnd = start + std::max(spanBefore, spanAfter);
        from = std::min(ceilToStep(shorterEnd, cornerStep), start);
    } else if (spanBefore > 0 && spanAfter > 0) {
        const int shorterEnd = start + std::min(spanBefore, spanAfter);
        from = std::max(floorToStep(shorterEnd, cornerStep), start);
    }
    const QRectF after = arcSectorBounds(rect, penWidth, from, start + spanAfter);
    // Where the sign flips the arc swings over its start.
    return after.united(arcSectorBounds(rect, penWidth, from, start + spanBefore));
}

namespace {

// The outline through `corners`, each side's point from `side(corner, offset)`.
template <typename Side>
QPainterPath outlineThrough(const std::vector<int>& corners, qreal penWidth, Side side) {
    const qreal half = penWidth / 2;
    // One side out, the other back: added at once, a point at a time costs
    // more than the points.
    QPolygonF sides;
    sides.reserve(2 * static_cast<qsizetype>(corners.size()));
    for (const int corner : corners) {
        sides << side(corner, half);
    }
    for (auto corner = corners.rbegin(); corner != corners.rend(); ++corner) {
        sides << side(*corner, -half);
    }
    QPainterPath outline;
    outline.addPolygon(sides);
    outline.closeSubpath();
    return outline;
}

}  // namespace

QPainterPath arcOutline(const QRectF& rect, int start, int span, qreal penWidth) {
    span = std::clamp(span, -360 * 16, 360 * 16);
    if (span == 0 || rect.isEmpty()) {
        return {};
    }
    return outlineThrough(
        stepsBetween(start, start + span, cornerStep), penWidth,
        [&rect](int corner, qreal side) { return sidePoint(rect, corner, side); });
}

ConicalPen::ConicalPen(QGradientStops stops) : stops_(std::move(stops)) {}

ConicalPen::~ConicalPen() = default;

QConicalGradient ConicalPen::gradient(QSizeF size) const {
    QConicalGradient wheel(size.width() * 0.5, size.height() * 0.5, 0);
    wheel.setStops(stops_);
    return wheel;
}

bool ConicalPen::prepare(QSizeF size, qreal scale) {
    if (size == size_ && scale == scale_) {
        return false;
    }
    size_ = size;
    scale_ = scale;
    colours_ = QImage(static_cast<int>(std::ceil(size.width() * scale)),
                      static_cast<int>(std::ceil(size.height() * scale)),
                      QImage::Format_ARGB32_Premultiplied);
    colours_.fill(Qt::transparent);
    // Filled at device pixels: each takes the colour the gradient pen would
    // give it.
    QPainter fill(&colours_);
    fill.scale(scale, scale);
    fill.fillRect(QRectF(QPointF(), size), gradient(size));
    fill.end();
    arc_ = QImage(colours_.size(), QImage::Format_ARGB32_Premultiplied);
    arc_.setDevicePixelRatio(scale);
    coveragePainter_.reset();
    coverage_ = QImage(colours_.size(), QImage::Format_ARGB32_Premultiplied);
    return true;
}

void ConicalPen::keepFor(const QRectF& rect, qreal penWidth) {
    if (rect != piecesRect_ || penWidth != piecesPenWidth_) {
        piecesRect_ = rect;
        piecesPenWidth_ = penWidth;
        pieces_.fill(QRectF());
        corners_.assign(corners_.size(), Corner{});
    }
}

QRectF ConicalPen::pieceBounds(const QRectF& rect, qreal penWidth, int from, int to) {
    // Whole pieces come round at every turn: their bounds are kept per arc
    // rectangle and pen.
    if (from % pieceStep != 0 || std::abs(to - from) != pieceStep) {
        return arcSectorBounds(rect, penWidth, from, to);
    }
    keepFor(rect, penWidth);
    const int low = std::min(from, to);
    const int turn = 360 * 16;
    QRectF& bounds = pieces_[static_cast<size_t>(((low % turn) + turn) % turn / pieceStep)];
    if (bounds.isNull()) {
        bounds = arcSectorBounds(rect, penWidth, low, low + pieceStep);
    }
    return bounds;
}

QPointF ConicalPen::cornerPoint(const QRectF& rect, int corner, qreal side) {
    // Kept by the degree itself, not its place on the circle: a turn later
    // the sine and cosine round apart.
    const int degree = corner / cornerStep + cornerRange;
    if (corner % cornerStep != 0 || degree < 0 || degree >= static_cast<int>(corners_.size())) {
        return sidePoint(rect, corner, side);
    }
    Corner& kept = corners_[static_cast<size_t>(degree)];
    if (!kept.set) {
        kept = {sidePoint(rect, corner, std::abs(side)), sidePoint(rect, corner, -std::abs(side)),
                true};
    }
    return side >= 0 ? kept.outer : kept.inner;
}

QPainterPath ConicalPen::outlineReaching(const QRectF& rect, int start, int span, qreal penWidth,
                                         const QRectF& area) {
    // From the first whole ten degrees whose piece reaches `area` on to the
    // end: within `area` it covers each pixel as the whole outline does (the
    // corners are the same, and the part left out lies clear of `area`), at a
    // fraction of the fill's cost for the few pixels a frame changes.
    span = std::clamp(span, -360 * 16, 360 * 16);
    if (span == 0 || rect.isEmpty()) {
        return {};
    }
    const std::vector<int> pieces = stepsBetween(start, start + span, pieceStep);
    for (size_t piece = 0; piece + 1 < pieces.size(); ++piece) {
        if (pieceBounds(rect, penWidth, pieces[piece], pieces[piece + 1]).intersects(area)) {
            keepFor(rect, penWidth);
            return outlineThrough(
                stepsBetween(pieces[piece], start + span, cornerStep), penWidth,
                [&](int corner, qreal side) { return cornerPoint(rect, corner, side); });
        }
    }
    return {};
}

QRegion ConicalPen::setArc(QSizeF size, qreal scale, const QRectF& rect, int start, int span,
                           qreal penWidth) {
    const bool resized = prepare(size, scale);
    const Arc arc{rect, start, span, penWidth};
    if (arc_.isNull() || (!resized && arc == arcShown_)) {
        return {};
    }
    // When only the span changed, only the pixels near the end do.
    QRect dirty = arc_.rect();
    if (!resized && arc.rect == arcShown_.rect && arc.start == arcShown_.start &&
        arc.penWidth == arcShown_.penWidth) {
        const QRectF between = arcRedrawBounds(rect, penWidth, start, arcShown_.span, span);
        dirty = QRectF(between.topLeft() * scale, between.bottomRight() * scale).toAlignedRect() &
                arc_.rect();
    }
    arcShown_ = arc;
    if (dirty.isEmpty()) {
        return {};
    }
    // The coverage, the outline's alpha, on a patch of the dirty pixels:
    // moved by whole pixels, each pixel gets the coverage it gets on the
    // whole picture.
    // The patch is the top left corner of an image kept for it.
    const int width = dirty.width();
    const int height = dirty.height();
    for (int y = 0; y < height; ++y) {
        std::fill_n(reinterpret_cast<QRgb*>(coverage_.scanLine(y)), width, QRgb(0));
    }
    const QRectF patchArea(QPointF(dirty.topLeft()) / scale, QSizeF(dirty.size()) / scale);
    const QPainterPath outline = outlineReaching(rect, start, span, penWidth, patchArea);
    if (!outline.isEmpty()) {
        if (!coveragePainter_) {
            coveragePainter_ = std::make_unique<QPainter>(&coverage_);
            coveragePainter_->setRenderHint(QPainter::Antialiasing);
        }
        QPainter& coverage = *coveragePainter_;
        coverage.resetTransform();
        coverage.setClipRect(QRect(0, 0, width, height));
        coverage.translate(-dirty.x(), -dirty.y());
        coverage.scale(scale, scale);
        coverage.fillPath(outline, Qt::black);
    }
    // A large step's patch is the bounding box of a band of the ring: the
    // tiles that changed, not the patch, are what the widget repaints.
    const int tilesAcross = (width + changeTile - 1) / changeTile;
    changedTiles_.assign(
        static_cast<size_t>(tilesAcross * ((height + changeTile - 1) / changeTile)), 0);
    const qsizetype alphaStride = coverage_.bytesPerLine() / 4;
    const qsizetype outStride = arc_.bytesPerLine() / 4;
    const qsizetype colourStride = colours_.bytesPerLine() / 4;
    const auto* alphaRow = reinterpret_cast<const QRgb*>(coverage_.constBits());
    auto* outRow = reinterpret_cast<QRgb*>(arc_.bits()) + dirty.y() * outStride + dirty.x();
    const auto* colourRow =
        reinterpret_cast<const QRgb*>(colours_.constBits()) + dirty.y() * colourStride + dirty.x();
    for (int y = 0; y < height; ++y) {
        unsigned char* rowTiles = changedTiles_.data() + y / changeTile * tilesAcross;
        for (int tile = 0; tile < tilesAcross; ++tile) {
            bool changed = resized;
            for (int x = tile * changeTile; x < std::min(width, (tile + 1) * changeTile); ++x) {
                // Clear and whole coverage are most of a patch.
                const uint a = qAlpha(alphaRow[x]);
                const QRgb pixel = a == 0 ? 0 : a == 255 ? colourRow[x] : byteMul(colourRow[x], a);
                changed = changed || outRow[x] != pixel;
                outRow[x] = pixel;
            }
            rowTiles[tile] |= changed ? 1 : 0;
        }
        alphaRow += alphaStride;
        outRow += outStride;
        colourRow += colourStride;
    }
    QRegion changed;
    for (size_t tile = 0; tile < changedTiles_.size(); ++tile) {
        if (changedTiles_[tile] != 0) {
            const QRect pixels =
                QRect(dirty.x() + static_cast<int>(tile % tilesAcross) * changeTile,
                      dirty.y() + static_cast<int>(tile / tilesAcross) * changeTile, changeTile,
                      changeTile) &
                dirty;
            changed += QRectF(QPointF(pixels.topLeft()) / scale, QSizeF(pixels.size()) / scale)
                           .toAlignedRect();
        }
    }
    return changed;
}

void ConicalPen::strokeArc(QPainter& painter, const QRegion& region, QSizeF size,
                           const QRectF& rect, int start, int span, qreal penWidth) {
    setArc(size, painter.deviceTransform().m11(), rect, start, span, penWidth);
    if (!arc_.isNull()) {
        blitByRects(painter, region, QPointF(), arc_);
    }
}

}  // namespace shell
