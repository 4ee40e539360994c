#include "shell/region_blit.h"

#include <QPainter>

namespace shell {
namespace {

void draw(QPainter& painter, QPointF at, const QImage& image) {
    painter.drawImage(at, image);
}
void draw(QPainter& painter, QPointF at, const QPixmap& pixmap) {
    painter.drawPixmap(at, pixmap);
}

template <typename Picture>
void blit(QPainter& painter, const QRegion& region, QPointF at, const Picture& picture) {
    for (const QRect& rect : region) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        draw(painter, at, picture);
        painter.restore();
    }
}

}  // namespace

void blitByRects(QPainter& painter, const QRegion& region, QPointF at, const QImage& image) {
    blit(painter, region, at, image);
}

void blitByRects(QPainter& painter, const QRegion& region, QPointF at, const QPixmap& pixmap) {
    blit(painter, region, at, pixmap);
}

}  // namespace shell
