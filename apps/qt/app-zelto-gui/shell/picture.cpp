/*
 * A load sends a request through the label's own network manager, whose finished signal hands the
 * reply to pictureLoaded to be scaled and shown.
 */
#include "shell/picture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QUrl>

picture::picture(QWidget* parent) : QLabel(parent), network_(new QNetworkAccessManager(this)) {
    setAlignment(Qt::AlignHCenter);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(network_, &QNetworkAccessManager::finished, this, &picture::pictureLoaded);
}

picture::~picture() = default;

void picture::load(const QString& url, int width, int height, std::function<void()> onLoaded) {
    (void)width;
    (void)height;
    if (url.isEmpty()) {
        hide();
        return;
    }
    onLoaded_ = std::move(onLoaded);
    network_->get(QNetworkRequest(QUrl(url)));
}

void picture::pictureLoaded(QNetworkReply* reply) {
    // Done ahead of the error check so that a failed reply is released too; the data stays
    // readable until control returns to the event loop.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        return;
    }
    QPixmap image;
    image.loadFromData(reply->readAll());
    // The label's size is read on arrival, not when load was called.
    setPixmap(image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    repaint();
    show();
    if (onLoaded_) {
        onLoaded_();
    }
}
