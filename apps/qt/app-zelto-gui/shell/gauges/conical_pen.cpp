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
        const double radians = sixteenths / 16 * M_PI / 180;
        const qreal a = rect.width() / 2;
        const qreal b = rect.height() / 2;
        // The pen's sides lie along the normal of the path, not the radius.
        const qreal nx = b * std::cos(radians);
        const qreal ny = -a * std::sin(radians);
        const qreal length = std::max(std::hypot(nx, ny), 1e-9);
        for (const qreal side : {-half, half}) {
            const qreal x = centre.x() + a * std::cos(radians) + side * nx / length;
            const qreal y = centre.y() - b * std::sin(radians) + side * ny / length;
            left = first ? x : std::min(left, x);
            right = first ? x : std::max(right, x);
            top = first ? y : std::min(top, y);
            bottom = first ? y : std::max(bottom, y);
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
    // The painter builds an arc of curves split at every quarter of the
    // circle (three, twelve, nine and six o'clock): the curves both arcs hold
    // whole are the same; from the one where the shorter arc ends, pixels can
    // move a little.
    constexpr int quarter = 90 * 16;
    int from = start;
    if (spanBefore < 0 && spanAfter < 0) {
        const int shorterEnd = start + std::max(spanBefore, spanAfter);
        const int boundary = static_cast<int>(std::ceil(shorterEnd / double(quarter))) * quarter;
        from = boundary < start ? boundary : start;
    } else if (spanBefore > 0 && spanAfter > 0) {
        const int shorterEnd = start + std::min(spanBefore, spanAfter);
        const int boundary = static_cast<int>(std::floor(shorterEnd / double(quarter))) * quarter;
        from = boundary > start ? boundary : start;
    }
    const QRectF after = arcSectorBounds(rect, penWidth, from, start + spanAfter);
    // Where the sign flips the arc swings over its start.
    return after.united(arcSectorBounds(rect, penWidth, from, start + spanBefore));
}

ConicalPen::ConicalPen(QGradientStops stops) : stops_(std::move(stops)) {}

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
    return true;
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
    // The coverage, an opaque solid pen's alpha, on a patch of the dirty
    // pixels: moved by whole pixels, each pixel gets the coverage it gets on
    // the whole picture.
    QImage patch(dirty.size(), QImage::Format_ARGB32_Premultiplied);
    patch.fill(Qt::transparent);
    {
        QPainter coverage(&patch);
        coverage.translate(-dirty.x(), -dirty.y());
        coverage.scale(scale, scale);
        coverage.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::black, penWidth);
        pen.setCapStyle(Qt::FlatCap);
        coverage.setPen(pen);
        coverage.drawArc(rect, start, span);
    }
    // Where the end moved, most of the patch keeps its pixels, but the curve
    // from the last quarter of the circle on flattens anew and its edge
    // pixels shift a step here and there: the tiles that changed, not the
    // patch, are what the widget repaints.
    const int tilesAcross = (patch.width() + changeTile - 1) / changeTile;
    std::vector<bool> changedTiles(
        static_cast<size_t>(tilesAcross * ((patch.height() + changeTile - 1) / changeTile)));
    for (int y = 0; y < patch.height(); ++y) {
        const auto* alpha = reinterpret_cast<const QRgb*>(patch.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(arc_.scanLine(dirty.y() + y)) + dirty.x();
        const auto* colour =
            reinterpret_cast<const QRgb*>(colours_.constScanLine(dirty.y() + y)) + dirty.x();
        const size_t row = static_cast<size_t>(y / changeTile * tilesAcross);
        for (int x = 0; x < patch.width(); ++x) {
            const uint a = qAlpha(alpha[x]);
            const QRgb pixel = a != 0 ? byteMul(colour[x], a) : 0;
            if (resized || out[x] != pixel) {
                changedTiles[row + static_cast<size_t>(x / changeTile)] = true;
                out[x] = pixel;
            }
        }
    }
    QRegion changed;
    for (size_t tile = 0; tile < changedTiles.size(); ++tile) {
        if (changedTiles[tile]) {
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
