// ProgressBar: a flat horizontal bar that fills from the left to a fraction,
// at once or in a 200 ms slide, or, in the direction "Center", pulses
// endlessly from its middle line to the full width and back while something
// loads. Callers size the widget, then call `fitToWidget` before showing a
// value. Hidden (itself or with a window or zone around it), the bar holds
// its slide and pulse where they stand, and goes on with them once shown.
#pragma once

#include <QColor>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRectF>
#include <QSequentialAnimationGroup>
#include <QString>

class QGraphicsScene;

// The bar; its `rect` is what the animations drive.
class ProgressBarItem : public QObject, public QGraphicsRectItem {
    Q_OBJECT
    Q_PROPERTY(QRectF rect READ rect WRITE setRect)

public:
    ProgressBarItem() = default;
};

class ProgressBar : public QGraphicsView {
    Q_OBJECT

public:
    static constexpr int slideDurationMs = 200;
    // Each half of the pulse: out from the middle, then back.
    static constexpr int pulseHalfDurationMs = 500;

    explicit ProgressBar(QWidget* parent = nullptr);
    ~ProgressBar() override;

    // "Center" selects the pulse; any other text the filling bar.
    void setDirection(const QString& direction);
    void setBackgroundColor(const QColor& color);
    // Takes the bar colour and the widget's current size, shows 0.
    void fitToWidget(const QColor& barColor);
    // Stops and releases the slide and the pulse; the next smooth call builds
    // new ones.
    void stopAnimations();

    // The value the overlay reads back; no operation of the bar changes it.
    double value() const { return value_; }
    QString direction() const { return direction_; }
    // The bar now in the scene, none before the first value.
    ProgressBarItem* barItem() const { return item_; }
    QPropertyAnimation* slideAnimation() const { return slide_; }
    QSequentialAnimationGroup* pulseAnimation() const { return pulse_; }

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    // Shows `pourc` (1 is full; above 1 is wider than the widget) on a new
    // bar; `isSmooth` slides it in from 0, or, for "Center", starts the
    // pulse (pourc unused). A pulse of the bar replaced ends.
    void setPourcent(double pourc, bool isSmooth);
    void setPourcent(double pourc);

private:
    // Pauses the running slide and pulse, or resumes the paused ones.
    void holdAnimations(bool held);

    QGraphicsScene* scene_;
    QColor barColor_{50, 50, 0, 255};
    int width_ = 100;
    int height_ = 100;
    QString direction_;
    ProgressBarItem* item_ = nullptr;  // owned by the scene
    double value_ = 0;
    QPointer<QSequentialAnimationGroup> pulse_;
    QPointer<QPropertyAnimation> pulseOut_;
    QPointer<QPropertyAnimation> pulseBack_;
    QPointer<QPropertyAnimation> slide_;
};

namespace shell {

// The filled rectangle of a bar of `width` by `height` at `pourc` (width
// truncated), or the whole bar for "Center".
QRectF progressBarRect(int width, int height, double pourc, const QString& direction);
// The pulse's narrow end: the middle line of the bar.
QRectF progressPulseMiddle(int width, int height);

}  // namespace shell
