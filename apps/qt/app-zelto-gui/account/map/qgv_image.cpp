/*
 * Draws one picture at a geographic position and answers hit tests for it. The target size and
 * anchor come from setGeometry, the pixels from loadImage, which load also calls once a download
 * has been decoded. Painting and hit testing share viewTransform, so both agree on where the
 * picture lies.
 */
#include "account/map/qgv_image.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <algorithm>

#include "account/map/qgv_camera.h"

QGVImage::QGVImage() = default;

QGVImage::~QGVImage() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void QGVImage::setGeometry(const QGV::GeoPos& pos, QSize size, QPoint anchor) {
    pos_ = pos;
    size_ = size;
    anchor_ = anchor;
    update();
}

void QGVImage::loadImage(const QImage& image) {
    image_ = image;
    update();
}

void QGVImage::load(const QUrl& url) {
    QNetworkAccessManager* manager = QGV::getNetworkManager();
    if (manager == nullptr) {
        return;
    }
    // A newer address replaces the running download. abort() emits finished, so the connection is
    // cut first; the lambda then does not run for that reply, and deleteLater has to be called
    // here.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    QNetworkReply* reply = manager->get(QNetworkRequest(url));
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError) {
            QImage image;
            if (image.loadFromData(reply->readAll())) {
                loadImage(image);
            }
        }
    });
}

QRectF QGVImage::viewRect(const QGVCameraState& camera) const {
    const QPointF at = camera.projToView(QGV::geoToProj(pos_));
    QSizeF size = size_;
    if (!isFlag(QGV::IgnoreScale)) {
        // Without the flag the size is in projected metres and follows the scale.
        size *= camera.scale();
    }
    // The anchor shrinks or grows with the picture: size 40 x 20, anchor (20, 20) and scale 0.5
    // give a 20 x 10 rectangle and an anchor of (10, 10).
    const QPointF anchor = QPointF(anchor_) * (size.width() / std::max(1, size_.width()));
    return {at - anchor, size};
}

QTransform QGVImage::viewTransform(const QGVCameraState& camera) const {
    const QRectF rect = viewRect(camera);
    const double sx = size_.width() > 0 ? rect.width() / size_.width() : 1.0;
    const double sy = size_.height() > 0 ? rect.height() / size_.height() : 1.0;
    // Qt applies the left factor first: the own transform in picture pixels, then the scaling,
    // then the move to the place in the view.
    return projTransform() * QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(rect.left(), rect.top());
}

void QGVImage::paint(QPainter& painter, const QGVCameraState& camera) {
    if (image_.isNull() || size_.isEmpty()) {
        return;
    }
    painter.setTransform(viewTransform(camera), true);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size_)), image_);
}

bool QGVImage::containsViewPoint(QPointF viewPos, const QGVCameraState& camera) const {
    if (size_.isEmpty()) {
        return false;
    }
    return viewTransform(camera).mapRect(QRectF(QPointF(0, 0), QSizeF(size_))).contains(viewPos);
}
