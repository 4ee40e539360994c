// WaitingGauge: the ring the test and result pages show while something
// runs. Either an arc spins endlessly (a blue comet or a lime quarter circle)
// or a lime ring grows clockwise from twelve o'clock with a phase's progress
// and shrinks back when the phase closes. Each operation puts one new arc in
// the scene and runs one animation on it.
//
// The gauge animates only while it is allowed: a main window is set, the
// main window has the focus and the gauge has not been hidden since it last
// replayed on the window's restore (`unminized`).
#pragma once

#include <QGraphicsView>
#include <QPointer>
#include <QPropertyAnimation>
#include <QtGlobal>

namespace app {
class MainWindow;
}

class GradientArcItem;
class GrowthingSolidArcItem;
class QGraphicsScene;
class SolidArcItem;

class WaitingGauge : public QGraphicsView {
    Q_OBJECT

public:
    static constexpr int turnDurationMs = 1000;

    explicit WaitingGauge(QWidget* parent = nullptr);
    ~WaitingGauge() override;

    // The window whose focus gates the animations; until it is set every
    // playing operation does nothing.
    void setMainWindow(app::MainWindow* window);

    // Spin the comet, or the lime quarter circle, endlessly.
    void playGradientArc();
    void playSolidArc();
    // Grows the ring from the current fraction to `percent` (at most 100) in
    // `durationMs`, on the same ring as the previous growth.
    void growTo(double percent, quint16 durationMs);
    // Shows the ring at `percent` at once (not gated); the current fraction
    // stays.
    void setPercent(double percent);
    // Shrinks the ring from the current fraction to 0 in `durationMs`; the
    // next growth starts on a fresh ring.
    void playPercentArc(quint16 durationMs);
    // Stops everything and empties the scene.
    void stopAll();

    float currentFraction() const { return currentFraction_; }
    const QPropertyAnimation* currentAnimation() const { return current_; }
    const QPropertyAnimation& gradientRotation() const { return *gradientRotation_; }
    const QPropertyAnimation& solidRotation() const { return *solidRotation_; }
    const QPropertyAnimation& percentAnimation() const { return *percentAnimation_; }
    GradientArcItem* gradientArc() const { return gradientArc_; }
    SolidArcItem* solidArc() const { return solidArc_; }
    GrowthingSolidArcItem* growingArc() const { return growingArc_; }

public slots:
    // The window came back from the minimised state (the results page also
    // calls it when it sets up): resets the fraction and, once an animation
    // has run, clears the hidden state and replays a spinning arc.
    void unminized();

protected:
    void hideEvent(QHideEvent* event) override;
    // A spin started while the gauge was out of sight (a page set up before
    // it is first shown) waits for it, and goes on once shown.
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool allowed() const;
    void spin(bool gradient);
    void addGrowingArc();
    // Animates the growing arc from the current fraction to `fraction`, which
    // becomes the current one.
    void animateFraction(float fraction, quint16 durationMs);

    float currentFraction_ = 0;
    QPropertyAnimation* current_ = nullptr;
    QPropertyAnimation* gradientRotation_;
    QPropertyAnimation* solidRotation_;
    QPropertyAnimation* percentAnimation_;
    QGraphicsScene* scene_;
    GradientArcItem* gradientArc_ = nullptr;  // the arcs are the scene's
    SolidArcItem* solidArc_ = nullptr;
    GrowthingSolidArcItem* growingArc_ = nullptr;
    bool needsNewItem_ = true;
    bool hidden_ = false;
    bool shrinkPlayed_ = false;
    QPointer<app::MainWindow> mainWindow_;
};
