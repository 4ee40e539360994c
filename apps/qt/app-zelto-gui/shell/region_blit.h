// Drawing a stored picture into a widget's repaint region one rectangle at a
// time. Qt's raster engine blits an untransformed image straight only under a
// rectangular clip; under a region of several rectangles (what a widget gets
// when other widgets' changes overlap it) it fills the image span by span and
// hands every large fill to its worker threads, which costs about ten times
// the blit for the few pixels a frame changes. Each rectangle of the region,
// set as the painter's clip, is a rectangular clip again.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRegion>

class QPainter;

namespace shell {

// Draws `image` with its top left corner at `at` (logical coordinates, as
// QPainter::drawImage), clipped to `region`, with the painter's clip
// restored afterwards. The pixels are those of one drawImage clipped to the
// region; the painter's own clip, if any, still applies.
void blitByRects(QPainter& painter, const QRegion& region, QPointF at, const QImage& image);
void blitByRects(QPainter& painter, const QRegion& region, QPointF at, const QPixmap& pixmap);

// The part of `image` (in its logical coordinates) outside which every pixel
// is transparent, as bands of `tile` device pixels' height holding runs of
// tiles with a pixel that is not.
QRegion visibleArea(const QImage& image, int tile);

}  // namespace shell
