/*
 * The bar is one rectangle item in the view's own scene, and smooth changes animate that item's
 * rect. Setting a value clears the scene and builds a new item, so the animations must follow: the
 * slide object is kept and pointed at the new item, while the pulse is dropped and rebuilt. The
 * size and colour used are those stored by the last fitToWidget call. Hiding and showing the view
 * pauses and resumes what is under way.
 */
#include "shell/progress_bar.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QPen>

#include "shell/display_helpers.h"
#include "shell/style/palette.h"
#include "shell/view_scene.h"

namespace shell {

// A width of 201 at 0.5 gives 100.5, cut to 100.
QRectF progressBarRect(int width, int height, double pourc, const QString& direction) {
    if (direction == QLatin1String("Center")) {
        return QRectF(0, 0, width, height);
    }
    return QRectF(0, 0, static_cast<int>(width * pourc), height);
}

// The rectangle has no width: for a bar 201 wide it sits at x 100, and animating it to the full
// rectangle makes it grow to both sides.
QRectF progressPulseMiddle(int width, int height) {
    return QRectF(static_cast<int>(width * 0.5), 0, 0, height);
}

}  // namespace shell

namespace {

QString backgroundStyle(const QColor& color) {
    return QStringLiteral("QGraphicsView{background-color:") + shell::colorToRgbText(color) +
           QStringLiteral(";}");
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent)
    : QGraphicsView(parent), scene_(shell::ownScene(*this, QStringLiteral("ProgressBar_"))) {
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(backgroundStyle(shell::colorLight));
}

ProgressBar::~ProgressBar() {
    stopAnimations();
}

void ProgressBar::setDirection(const QString& direction) {
    direction_ = direction;
}

void ProgressBar::setBackgroundColor(const QColor& color) {
    setStyleSheet(backgroundStyle(color));
}

void ProgressBar::fitToWidget(const QColor& barColor) {
    barColor_ = barColor;
    width_ = width();
    height_ = height();
    // Needs the size and colour stored just above. A later resize of the widget is not followed
    // until this method is called again.
    setPourcent(0, false);
    scene_->setSceneRect(0, 0, width_, height_);
}

void ProgressBar::stopAnimations() {
    const auto release = [](QAbstractAnimation* animation) {
        if (animation != nullptr) {
            animation->stop();
            animation->deleteLater();
        }
    };
    release(slide_);
    release(pulseOut_);
    release(pulseBack_);
    release(pulse_);
    // deleteLater acts only later, so the pointers are cleared by hand; otherwise setPourcent
    // could find slide_ still set and reuse an object about to go.
    slide_ = nullptr;
    pulseOut_ = nullptr;
    pulseBack_ = nullptr;
    pulse_ = nullptr;
}

void ProgressBar::holdAnimations(bool held) {
    const QAbstractAnimation::State from =
        held ? QAbstractAnimation::Running : QAbstractAnimation::Paused;
    // The two halves of the pulse are not listed because their group drives them. The state check
    // leaves a finished slide alone, so showing the view does not replay it.
    for (QAbstractAnimation* animation : {static_cast<QAbstractAnimation*>(pulse_.data()),
                                          static_cast<QAbstractAnimation*>(slide_.data())}) {
        if (animation != nullptr && animation->state() == from) {
            animation->setPaused(held);
        }
    }
}

void ProgressBar::hideEvent(QHideEvent* event) {
    QGraphicsView::hideEvent(event);
    // An endless pulse left running behind a closed panel would step and
    // redraw its scene at every frame for as long as the program runs.
    holdAnimations(true);
}

void ProgressBar::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    holdAnimations(false);
}

void ProgressBar::setPourcent(double pourc) {
    setPourcent(pourc, false);
}

void ProgressBar::setPourcent(double pourc, bool isSmooth) {
    // This deletes the old item, leaving item_ dangling until it is set to the new one below.
    scene_->clear();
    // The pulse drove the bar just cleared: left running, it would step
    // nothing at every frame from now on.
    if (pulse_ != nullptr) {
        pulse_->stop();
        // The two halves are children of the group and go with it, which also empties their
        // QPointers.
        pulse_->deleteLater();
        pulse_ = nullptr;
    }
    auto* item = new ProgressBarItem;
    item->setBrush(QBrush(barColor_, Qt::SolidPattern));
    // A transparent pen, since the item's default pen would draw an outline around the bar.
    item->setPen(QPen(QColor(0, 0, 0, 0)));
    item_ = item;

    if (!isSmooth) {
        item->setRect(shell::progressBarRect(width_, height_, pourc, direction_));
    } else if (direction_ == QLatin1String("Center")) {
        const QRectF middle = shell::progressPulseMiddle(width_, height_);
        const QRectF full(0, 0, width_, height_);
        pulse_ = new QSequentialAnimationGroup(this);
        pulseOut_ = new QPropertyAnimation(item, "rect", pulse_);
        pulseOut_->setDuration(pulseHalfDurationMs);
        pulseOut_->setStartValue(middle);
        pulseOut_->setEndValue(full);
        pulseBack_ = new QPropertyAnimation(item, "rect", pulse_);
        pulseBack_->setDuration(pulseHalfDurationMs);
        // The way back starts where the way out ended and ends where that began, so the endless
        // 1000 ms cycle repeats without a jump.
        pulseBack_->setStartValue(full);
        pulseBack_->setEndValue(middle);
        pulse_->addAnimation(pulseOut_);
        pulse_->addAnimation(pulseBack_);
        pulse_->setLoopCount(-1);
        pulse_->start();
    } else {
        if (slide_ == nullptr) {
            slide_ = new QPropertyAnimation(this);
            slide_->setPropertyName("rect");
        }
        // Qt refuses a new target while an animation is not stopped, so a slide cut short by the
        // next value must stop first. The new one starts from 0, not from where the old one stood.
        slide_->stop();
        slide_->setTargetObject(item);
        slide_->setDuration(slideDurationMs);
        slide_->setStartValue(QRectF(0, 0, 0, height_));
        slide_->setEndValue(shell::progressBarRect(width_, height_, pourc, direction_));
        slide_->start();
    }
    scene_->addItem(item);
}
