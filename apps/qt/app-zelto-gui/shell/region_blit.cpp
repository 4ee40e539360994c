/*
 * Painting is split along a region's rectangles, with one template serving images and pixmaps
 * through the draw overloads. visibleArea works on the picture instead: it reduces the alpha
 * channel to a coarse grid of tiles and returns the covered part as a region.
 */
#include "shell/region_blit.h"

#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <vector>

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
        // Saved and restored per rectangle: with IntersectClip, the disjoint rectangles would
        // otherwise cut each other down to an empty clip.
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

// `tile` must be above 0, as it is a divisor. A null image gives an empty region.
QRegion visibleArea(const QImage& image, int tile) {
    // The scan below reads each row as 32-bit QRgb values, so other formats are converted first.
    const QImage pixels = image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double ratio = image.devicePixelRatio();
    // Rounded up to count a partial last tile: 100 pixels in tiles of 16 make 7 columns, the last
    // 4 wide.
    const int columns = (pixels.width() + tile - 1) / tile;
    QRegion area;
    std::vector<bool> shows(static_cast<std::size_t>(columns));
    for (int top = 0; top < pixels.height(); top += tile) {
        const int bottom = std::min(top + tile, pixels.height());
        std::fill(shows.begin(), shows.end(), false);
        for (int y = top; y < bottom; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                if (qAlpha(row[x]) != 0) {
                    shows[static_cast<std::size_t>(x / tile)] = true;
                }
            }
        }
        // Neighbouring tiles are joined: with tiles 0, 1 and 3 set, the band adds two rectangles.
        for (int first = 0; first < columns;) {
            if (!shows[static_cast<std::size_t>(first)]) {
                ++first;
                continue;
            }
            int end = first;
            while (end < columns && shows[static_cast<std::size_t>(end)]) {
                ++end;
            }
            const QRectF device(first * tile, top,
                                std::min(end * tile, pixels.width()) - first * tile, bottom - top);
            const QRectF logical(device.topLeft() / ratio, device.size() / ratio);
            // Rounds outward so no visible pixel is lost: at a ratio of 1.5, device 16 to 32 is
            // 10.67 to 21.33 and becomes 10 to 22.
            area += logical.toAlignedRect();
            first = end;
        }
    }
    return area;
}

}  // namespace shell
