#include "shell/frame_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>

namespace shell {

FrameClock::FrameClock(QWidget& window, int intervalMs)
    : window_(&window), intervalMs_(intervalMs) {}

FrameClock::~FrameClock() {
    setPaced(false);
}

void FrameClock::setPaced(bool paced) {
    if (paced == paced_) {
        return;
    }
    paced_ = paced;
    if (paced) {
        // Qt moves running animations over to this clock, and back on
        // uninstall.
        install();
        if (window_) {
            window_->installEventFilter(this);
        }
        return;
    }
    uninstall();
    if (window_) {
        window_->removeEventFilter(this);
    }
    if (held_ && window_) {
        // Qt asks for no repaint until the held one has been made: hand it
        // back. Posted, it is dropped with the window if that is going too.
        held_ = false;
        QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
    }
    ticks_.stop();
}

void FrameClock::start() {
    QAnimationDriver::start();
    animating_ = true;
    keepTicking();
}

void FrameClock::stop() {
    animating_ = false;
    QAnimationDriver::stop();
}

void FrameClock::timerEvent(QTimerEvent* event) {
    if (event->timerId() == ticks_.timerId()) {
        tick();
    } else {
        QAnimationDriver::timerEvent(event);
    }
}

void FrameClock::tick() {
    if (animating_) {
        advance();
    }
    if (paced_ && window_) {
        // The repaint the animations just asked for goes out now, with
        // whatever else waited for this tick.
        sending_ = true;
        QCoreApplication::sendPostedEvents(window_, QEvent::UpdateRequest);
        sending_ = false;
        if (held_) {
            sendRepaint();
        }
    }
    if (!animating_ && !held_) {
        ticks_.stop();
    }
}

void FrameClock::sendRepaint() {
    held_ = false;
    if (!window_) {
        return;
    }
    sending_ = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window_, &request);
    sending_ = false;
}

void FrameClock::keepTicking() {
    if (!ticks_.isActive()) {
        ticks_.start(intervalMs_, Qt::PreciseTimer, this);
    }
}

bool FrameClock::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::UpdateRequest) {
        return QAnimationDriver::eventFilter(watched, event);
    }
    const bool idle =
        !ticks_.isActive() && (!sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= intervalMs_);
    if (!paced_ || sending_ || idle) {
        sinceRepaint_.start();
        if (paced_) {
            // Changes coming right after this one wait for a tick.
            keepTicking();
        }
        return false;
    }
    // Held: Qt asks for no other repaint until this one has been made, and
    // the tick makes it.
    held_ = true;
    keepTicking();
    return true;
}

}  // namespace shell
