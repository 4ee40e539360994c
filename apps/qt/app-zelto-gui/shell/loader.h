// Loader: the picture ":/src/loader.svg" spinning endlessly, tinted with a
// colour, in a transparent view with a white glow, shown while something
// loads. Stopping hides either the whole view or only the picture.
// Blurring the glow is dear, so each step of four degrees of the turn is drawn
// once, glow and tint included, and the view paints the stored frame nearest
// the angle: at 60 frames a second the picture turns four degrees a frame, at
// the 25 of a running test about ten.
#pragma once

#include <QColor>
#include <QGraphicsSvgItem>
#include <QGraphicsView>
#include <QHash>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QSizeF>
#include <memory>
#include <optional>

class QGraphicsScene;

// The spinning picture; its `rotation` turns it about its transform origin.
class loaderToRotate : public QGraphicsSvgItem {
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)

public:
    explicit loaderToRotate(const QString& fileName);
};

class Loader : public QGraphicsView {
    Q_OBJECT

public:
    // One turn of the picture.
    static constexpr int turnDurationMs = 1500;
    // The white glow round the picture.
    static constexpr double glowBlurRadius = 3;
    // The angles drawn: the multiples of this many degrees.
    static constexpr int frameStepDegrees = 4;

    explicit Loader(QWidget* parent = nullptr);
    ~Loader() override;

    // Sets up the spinning in `color` and starts it, then shows the view and
    // the picture. While started, a second call only shows them again: the
    // colour of the first start stays until `stop`.
    void start(const QColor& color);
    // Stops the spinning; with `hideView` the whole view is hidden, else
    // only the picture (the view and its glow stay). The next `start` sets
    // everything up again.
    void stop(bool hideView = true);

    // For a loader over a panel of one `colour` throughout: the view paints
    // that colour under its picture itself and is opaque, so that Qt leaves
    // what lies under it out of each frame's repaint. The stored frames are
    // drawn on the colour once, and a frame is then a plain copy.
    void setBackdrop(const QColor& colour);

    bool isStarted() const { return started_; }
    // The tint of the current start.
    QColor color() const { return color_; }
    loaderToRotate* item() const { return item_.get(); }

    // The picture at `degrees` (a multiple of `frameStepDegrees`, 0..359)
    // with its tint and glow, and where it goes in the viewport.
    const QPixmap& frame(int degrees);
    QRect frameRect() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Hidden, itself or with a zone or window around it, the picture holds
    // its turn and goes on with it once shown: started behind a page or a
    // panel that closed, it would otherwise step at every frame unseen.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Drops the stored frames once what they were drawn for has changed.
    void checkFrames();

    struct FrameScenes;

    std::unique_ptr<loaderToRotate> item_;
    QGraphicsScene* scene_;
    // The turn, a child of the view as its other parts are.
    QPropertyAnimation rotation_;
    bool started_ = false;
    QColor color_;
    // Kept from one start to the next: a phase of a test sees nearly every
    // step once, and the next phase spins the same picture.
    QHash<int, QPixmap> frames_;
    std::unique_ptr<FrameScenes> scenes_;
    // What the stored frames were drawn for.
    QTransform framesTransform_;
    QRect framesRect_;
    QColor framesColor_;
    // The colour under the picture; none for a see-through view.
    std::optional<QColor> backdrop_;
    std::optional<QColor> framesBackdrop_;
    double framesScale_ = 0;
    double framesRatio_ = 0;
};

namespace shell {

// The scale that keeps a picture of `item` size inside a view of `view` size
// at every angle of its rotation: the view's sides divided by the square
// root of 2, the smaller ratio of the two sides. 1 for an empty picture.
double loaderScale(QSizeF view, QSizeF item);

}  // namespace shell
