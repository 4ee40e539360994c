// QGVImage: a picture on the map at a geographic position, drawn at its
// pixel size (with QGV::IgnoreScale) with its anchor pixel on the position.
// The picture comes from a QImage or from an address fetched through the
// shared network manager; until it arrives nothing is drawn.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include "account/map/qgv.h"
#include "account/map/qgv_item.h"

class QNetworkReply;

class QGVImage : public QGVItem {
    Q_OBJECT

public:
    QGVImage();
    ~QGVImage() override;

    // `size` pixels with the pixel `anchor` (from the top-left corner) on `pos`.
    void setGeometry(const QGV::GeoPos& pos, QSize size, QPoint anchor);
    QGV::GeoPos getPos() const { return pos_; }
    QSize getSize() const { return size_; }
    QPoint getAnchor() const { return anchor_; }

    void loadImage(const QImage& image);
    void load(const QUrl& url);
    bool isImage() const { return !image_.isNull(); }
    QImage getImage() const { return image_; }

    // Where the picture lies in the view, before its own transform.
    QRectF viewRect(const QGVCameraState& camera) const;

    void paint(QPainter& painter, const QGVCameraState& camera) override;
    bool containsViewPoint(QPointF viewPos, const QGVCameraState& camera) const override;

private:
    // The picture's pixels mapped to the view, own transform included.
    QTransform viewTransform(const QGVCameraState& camera) const;

    QGV::GeoPos pos_;
    QSize size_;
    QPoint anchor_;
    QImage image_;
    QPointer<QNetworkReply> reply_;
};
