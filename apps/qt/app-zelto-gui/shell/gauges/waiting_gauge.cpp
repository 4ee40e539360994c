/*
 * Shows waiting as a spinning arc or as a ring that follows progress, with one arc in the scene at
 * a time. Starting another kind goes through stopAll, which empties the scene, and then builds a
 * new item and points an animation at it. current_ remembers the animation started last, even
 * after stopAll, so that unminized can restart a spin. The item pointers are valid only until the
 * scene is next cleared.
 */
#include "shell/gauges/waiting_gauge.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>

#include "app/window/main_window.h"
#include "shell/gauges/waiting_arcs.h"
#include "shell/transparent_view.h"
#include "shell/view_scene.h"

WaitingGauge::WaitingGauge(QWidget* parent)
    : QGraphicsView(parent),
      gradientRotation_(new QPropertyAnimation(this)),
      solidRotation_(new QPropertyAnimation(this)),
      percentAnimation_(new QPropertyAnimation(this)),
      scene_(shell::ownScene(*this, QStringLiteral("WaitingGauge_"))) {
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("background: transparent"));
    shell::skipTransparentBackground(*this);
    if (app::MainWindow* window = app::MainWindow::instance()) {
        connect(window, &app::MainWindow::unminized, this, &WaitingGauge::unminized);
    }
}

WaitingGauge::~WaitingGauge() {
    gradientRotation_->stop();
    solidRotation_->stop();
    percentAnimation_->stop();
}

// Until a window is set, allowed() is false and no animation starts; setPercent works without one.
void WaitingGauge::setMainWindow(app::MainWindow* window) {
    mainWindow_ = window;
}

bool WaitingGauge::allowed() const {
    return mainWindow_ != nullptr && !hidden_ && mainWindow_->windowActive;
}

void WaitingGauge::stopAll() {
    if (current_ != nullptr)
        current_->stop();
    gradientRotation_->stop();
    solidRotation_->stop();
    percentAnimation_->stop();
    // Clearing deletes the items, so the animations that target them are stopped first and the
    // pointers reset after. currentFraction_ is kept: a ring built later by growTo starts from the
    // last target.
    scene_->clear();
    gradientArc_ = nullptr;
    solidArc_ = nullptr;
    growingArc_ = nullptr;
    needsNewItem_ = true;
}

void WaitingGauge::playGradientArc() {
    spin(true);
}

void WaitingGauge::playSolidArc() {
    spin(false);
}

void WaitingGauge::spin(bool gradient) {
    if (mainWindow_ == nullptr) {
        return;
    }
    // The old arc goes even when the new one may not start, which leaves the gauge empty.
    stopAll();
    if (!allowed()) {
        return;
    }
    const double w = width() - 2;
    const double h = height() - 2;
    QObject* arc = nullptr;
    if (gradient) {
        gradientArc_ = new GradientArcItem(w, h);
        scene_->addItem(gradientArc_);
        arc = gradientArc_;
    } else {
        solidArc_ = new SolidArcItem(w, h);
        scene_->addItem(solidArc_);
        arc = solidArc_;
    }
    // This is false for a spinning arc too, so growTo also has to check growingArc_ for null.
    needsNewItem_ = false;

    QPropertyAnimation* rotation = gradient ? gradientRotation_ : solidRotation_;
    rotation->stop();
    rotation->setTargetObject(arc);
    rotation->setPropertyName("rotation");
    rotation->setDuration(turnDurationMs);
    rotation->setStartValue(0.0);
    // 0 and 360 degrees look alike, so the endless loop has no jump.
    rotation->setEndValue(360.0);
    rotation->setLoopCount(-1);
    rotation->start();
    // Paused after the start, because a stopped animation cannot be paused. showEvent resumes it.
    if (!isVisible()) {
        // Endless: unseen, it would turn at every frame for as long as the
        // page stays out of sight.
        rotation->pause();
    }
    current_ = rotation;
}

void WaitingGauge::addGrowingArc() {
    growingArc_ = new GrowthingSolidArcItem(width() - 2, height() - 2);
    scene_->addItem(growingArc_);
    needsNewItem_ = false;
}

void WaitingGauge::animateFraction(float fraction, quint16 durationMs) {
    // The target object can't be changed while the animation runs. growingArc_ must already exist
    // here.
    percentAnimation_->stop();
    percentAnimation_->setTargetObject(growingArc_);
    percentAnimation_->setPropertyName("percent");
    percentAnimation_->setDuration(durationMs);
    // Starts from the previous target, not from what is on screen: growTo(30) followed by
    // growTo(50) runs from 0.3 to 0.5.
    percentAnimation_->setStartValue(static_cast<double>(currentFraction_));
    percentAnimation_->setEndValue(static_cast<double>(fraction));
    currentFraction_ = fraction;
    percentAnimation_->start();
    current_ = percentAnimation_;
}

void WaitingGauge::growTo(double percent, quint16 durationMs) {
    if (mainWindow_ == nullptr) {
        return;
    }
    if (!allowed()) {
        stopAll();
        return;
    }
    solidRotation_->stop();
    // After playPercentArc the ring is replaced, and growth begins from the 0 it left in
    // currentFraction_.
    if (shrinkPlayed_) {
        stopAll();
        shrinkPlayed_ = false;
    }
    if (needsNewItem_ || growingArc_ == nullptr) {
        stopAll();
        addGrowingArc();
    }
    // Not limited below: callers pass progress.
    animateFraction(static_cast<float>(std::min(1.0, percent / 100)), durationMs);
}

// Sets the ring at once, 40 becoming 0.4, without touching currentFraction_, so a later growTo
// still starts from the last animated target. While an arc spins there is no ring, and nothing is
// drawn.
void WaitingGauge::setPercent(double percent) {
    percentAnimation_->stop();
    if (needsNewItem_) {
        addGrowingArc();
    }
    if (growingArc_ != nullptr) {
        growingArc_->setPercent(percent / 100);
    }
}

void WaitingGauge::playPercentArc(quint16 durationMs) {
    if (!allowed()) {
        return;
    }
    stopAll();
    addGrowingArc();
    // Shrinks from the last target to nothing: after growTo(80) it runs from 0.8 to 0.
    animateFraction(0, durationMs);
    shrinkPlayed_ = true;
}

void WaitingGauge::unminized() {
    scene_->setSceneRect(0, 0, width(), height());
    currentFraction_ = 0;
    if (current_ == nullptr) {
        return;
    }
    // Cleared first, so that the replay is allowed.
    hidden_ = false;
    // Only a spin is replayed, from angle 0. After a percent animation the gauge stays empty until
    // the next call, which then grows from 0.
    if (current_ == gradientRotation_) {
        playGradientArc();
    } else if (current_ == solidRotation_) {
        playSolidArc();
    }
}

void WaitingGauge::hideEvent(QHideEvent* event) {
    QGraphicsView::hideEvent(event);
    hidden_ = true;
    stopAll();
}

void WaitingGauge::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    for (QPropertyAnimation* rotation : {gradientRotation_, solidRotation_}) {
        // hideEvent stops the rotations, so a paused one was started by spin while the gauge was
        // not visible.
        if (rotation->state() == QAbstractAnimation::Paused) {
            rotation->resume();
        }
    }
}

void WaitingGauge::paintEvent(QPaintEvent* event) {
    // A phase's growing ring is the scene's one item, repainted at every
    // frame: drawn here as the view would draw it, without the view's walk
    // over the scene. A spinning arc goes the view's way.
    if (growingArc_ == nullptr || gradientArc_ != nullptr || solidArc_ != nullptr ||
        !growingArc_->isVisible() || scene_->items().size() != 1) {
        QGraphicsView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.setRenderHints(renderHints());
    // The item's paint reads this transform to choose between copying its stored picture and
    // filling the outline, so it must include both the item's and the view's part.
    painter.setWorldTransform(growingArc_->deviceTransform(viewportTransform()));
    const QStyleOptionGraphicsItem option;
    growingArc_->paint(&painter, &option, viewport());
}
