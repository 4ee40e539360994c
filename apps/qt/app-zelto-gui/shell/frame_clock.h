// FrameClock: while a test measures, the window leaves the processor to the
// measurement by drawing at most one interval apart (`frameIntervalMs`).
// Paced, it drives every animation of the program (it is their clock: they
// advance at its ticks, by the time that has passed) and holds the window's
// repaints, `QWidget::repaint` included, to the same ticks, so that the
// values a tick computes and the texts that changed since the last one go out
// in one pass. Unpaced, animations and repaints run as Qt runs them.
//
// A repaint asked for when none went out within the last interval is not
// held: pacing adds no delay to a lone change such as a click's answer.
// Animations keep their durations; they show fewer frames. GUI thread; one
// clock at a time (Qt has one animation clock per thread).
#pragma once

#include <QAnimationDriver>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace shell {

class FrameClock : public QAnimationDriver {
    Q_OBJECT

public:
    // 25 frames a second: a frame of the gauges costs about the same however
    // far it moves them, and at 30 the window took a tenth more of the
    // processor during a test.
    static constexpr int frameIntervalMs = 40;

    explicit FrameClock(QWidget& window, int intervalMs = frameIntervalMs);
    ~FrameClock() override;

    // Starts or ends the pacing. Ending it (or destroying the clock) hands a
    // held repaint back to Qt's event loop.
    void setPaced(bool paced);

protected:
    void start() override;
    void stop() override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    // Lets the window's repaint through now.
    void sendRepaint();
    void keepTicking();

    QPointer<QWidget> window_;
    int intervalMs_;
    bool paced_ = false;
    bool animating_ = false;
    // A repaint was asked for and is waiting for the next tick.
    bool held_ = false;
    // The repaint that goes out now is the clock's own: not held.
    bool sending_ = false;
    QBasicTimer ticks_;
    // When the last repaint went out.
    QElapsedTimer sinceRepaint_;
};

}  // namespace shell
