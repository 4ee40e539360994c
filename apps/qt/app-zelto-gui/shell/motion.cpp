#include "shell/motion.h"

#include <QFrame>

#include "app/window/main_window.h"

tweenAnimation::tweenAnimation(QWidget* target, float x, float y, float durationMs)
    : QPropertyAnimation(target, "geometry") {
    setDuration(static_cast<int>(durationMs));
    setStartValue(QRect(target->pos(), target->size()));
    setEndValue(QRect(QPoint(static_cast<int>(x), static_cast<int>(y)), target->size()));
    start(QAbstractAnimation::DeleteWhenStopped);
}

void tweenAnimation::updateState(QAbstractAnimation::State newState,
                                 QAbstractAnimation::State oldState) {
    // Replaces the base handler, so a new animation on the same widget does
    // not stop one already running.
    if (oldState == QAbstractAnimation::Running && newState == QAbstractAnimation::Stopped) {
        emit displacementFinished();
    }
}

MotionController::MotionController() = default;

MotionController::~MotionController() = default;

void MotionController::setup(app::MainWindow* window, app::ApplicationController*, int width) {
    record.add("setup", {QString::number(width)});
    window_ = window;
    width_ = width;
}

void MotionController::prepareTransition() {
    record.add("prepareTransition");
}

void MotionController::startTransition(int offset) {
    record.add("startTransition", {QString::number(offset)});
}

NoBorderWindow::NoBorderWindow(QWidget* owner)
    : QWidget(owner), owner_(owner), shield_(new QFrame(this)), browser_(new QWidget(this)) {
    setObjectName("NoBorderWindow");
    resize(800, 600);
    shield_->setObjectName("ZONE_noInteract");
    shield_->setEnabled(false);
    browser_->setObjectName("ZONE_browser");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_NativeWindow);
}

NoBorderWindow::~NoBorderWindow() = default;

void NoBorderWindow::showAt(int x, int y, int w, int h, bool noInteraction) {
    setGeometry(x, y, w, h);
    shield_->setGeometry(0, 0, w, h);
    browser_->setGeometry(0, 0, w, h);
    if (noInteraction) {
        shield_->hide();
    } else {
        shield_->raise();
    }
    show();
}

void NoBorderWindow::focusOutEvent(QFocusEvent*) {
    if (auto* window = qobject_cast<app::MainWindow*>(owner_)) {
        window->placeExternalWindows("NoBorderWindow::focusOutEvent");
    }
}
