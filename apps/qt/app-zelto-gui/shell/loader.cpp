#include "shell/loader.h"

#include <QGraphicsColorizeEffect>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <algorithm>

namespace shell {

double loaderScale(QSizeF view, QSizeF item) {
    if (item.width() <= 0 || item.height() <= 0) {
        return 1.0;
    }
    const double w = view.width() / 1.4142;
    const double h = view.height() / 1.4142;
    return std::min(w / item.width(), h / item.height());
}

}  // namespace shell

loaderToRotate::loaderToRotate(const QString& fileName) : QGraphicsSvgItem(fileName) {}

Loader::Loader(QWidget* parent)
    : QGraphicsView(parent),
      item_(std::make_unique<loaderToRotate>(QStringLiteral(":/src/loader.svg"))),
      scene_(new QGraphicsScene(this)) {
    scene_->setObjectName(QStringLiteral("Loader_") + (parent ? parent->objectName() : QString()));
    setScene(scene_);
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QGraphicsView { border-style: none; background: transparent;}"));
}

// The picture leaves the scene as it is destroyed, before the scene (a child
// of the view) goes.
Loader::~Loader() {
    rotation_.stop();
}

void Loader::start(const QColor& color) {
    if (!started_) {
        const QRectF bounds = item_->boundingRect();
        item_->setScale(shell::loaderScale(size(), bounds.size()));

        auto* glow = new QGraphicsDropShadowEffect;
        glow->setBlurRadius(3);
        glow->setColor(QColor(255, 255, 255, 255));
        glow->setOffset(0, 0);
        setGraphicsEffect(glow);

        if (item_->scene() != scene_) {
            scene_->addItem(item_.get());
        }
        item_->setTransformOriginPoint(bounds.width() / 2, bounds.height() / 2);

        auto* tint = new QGraphicsColorizeEffect;
        tint->setColor(color);
        item_->setGraphicsEffect(tint);

        rotation_.stop();
        rotation_.setTargetObject(item_.get());
        rotation_.setPropertyName("rotation");
        rotation_.setDuration(turnDurationMs);
        rotation_.setStartValue(0.0);
        rotation_.setEndValue(360.0);
        rotation_.setLoopCount(-1);
        rotation_.start();
        started_ = true;
    }
    show();
    item_->setVisible(true);
}

void Loader::stop(bool hideView) {
    rotation_.stop();
    if (hideView) {
        hide();
    } else {
        item_->setVisible(false);
    }
    started_ = false;
}
