#include "shell/gauges/conical_pen.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <utility>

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

void ConicalPen::strokeArc(QPainter& painter, QSizeF size, const QRectF& rect, int start, int span,
                           qreal penWidth) {
    const bool resized = prepare(size, painter.deviceTransform().m11());
    if (arc_.isNull()) {
        return;
    }
    // The widget repaints with whatever overlaps it changing: the same arc
    // is the same picture.
    const Arc arc{rect, start, span, penWidth};
    if (!resized && arc == arcShown_) {
        painter.drawImage(QPointF(), arc_);
        return;
    }
    arcShown_ = arc;
    arc_.fill(Qt::transparent);
    {
        // The coverage: an opaque solid pen leaves it as the alpha.
        QPainter coverage(&arc_);
        coverage.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::black, penWidth);
        pen.setCapStyle(Qt::FlatCap);
        coverage.setPen(pen);
        coverage.drawArc(rect, start, span);
    }
    const int width = arc_.width();
    const int height = arc_.height();
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(arc_.scanLine(y));
        const auto* colour = reinterpret_cast<const QRgb*>(colours_.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (const uint a = qAlpha(out[x]))
                out[x] = byteMul(colour[x], a);
        }
    }
    painter.drawImage(QPointF(), arc_);
}

}  // namespace shell
