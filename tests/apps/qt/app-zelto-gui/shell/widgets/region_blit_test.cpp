// A picture drawn a rectangle of the repaint region at a time gives the
// pixels of one draw clipped to the whole region: every rectangle's part of
// the picture lands where it belongs, at any device scale, under a moved
// painter and inside a clip of the painter's own.
#include "shell/region_blit.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// A picture whose every pixel differs from its neighbours, so a part drawn
// from the wrong place shows.
QImage picture(QSize size, double scale) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixelColor(x, y,
                                QColor(x % 256, y % 256, (x * 7 + y * 13) % 256, 40 + x % 200));
        }
    }
    image.setDevicePixelRatio(scale);
    return image;
}

TEST(RegionBlit, EachRectangleGetsItsPartOfThePicture) {
    struct Case {
        const char* name;
        double scale;
        QPoint origin;  // the painter's translation
        QRect ownClip;  // the painter's clip before the draw (none if empty)
    };
    const Case cases[] = {
        {"plain", 1, {0, 0}, {}},
        {"moved painter", 1, {13, 7}, {}},
        {"device scale 2", 2, {5, 3}, {}},
        {"own clip", 1, {0, 0}, {40, 0, 60, 200}},
    };
    // Overlapping in rows and columns, as a widget's region of others'
    // changes is.
    const QRegion region =
        QRegion(10, 10, 90, 60) + QRegion(60, 40, 80, 70) + QRegion(20, 120, 30, 30);
    const QPointF at(4, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = picture({150, 160}, c.scale);
        enum class Way { Clipped, ImageByRects, PixmapByRects };
        const auto paint = [&](Way way) {
            QImage target(QSize(200, 200) * c.scale, QImage::Format_ARGB32_Premultiplied);
            target.setDevicePixelRatio(c.scale);
            target.fill(QColor(30, 60, 90));
            QPainter painter(&target);
            painter.translate(c.origin);
            if (!c.ownClip.isEmpty()) {
                painter.setClipRect(c.ownClip);
            }
            if (way == Way::Clipped) {
                painter.setClipRegion(region, Qt::IntersectClip);
                painter.drawImage(at, source);
                return target;
            }
            if (way == Way::ImageByRects) {
                shell::blitByRects(painter, region, at, source);
            } else {
                shell::blitByRects(painter, region, at, QPixmap::fromImage(source));
            }
            EXPECT_EQ(painter.hasClipping(), !c.ownClip.isEmpty());
            return target;
        };
        const QImage expected = paint(Way::Clipped);
        EXPECT_EQ(paint(Way::ImageByRects), expected);
        EXPECT_EQ(paint(Way::PixmapByRects), expected);
    }
}

}  // namespace
