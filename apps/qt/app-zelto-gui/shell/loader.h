// Loader: the picture ":/src/loader.svg" spinning endlessly, tinted with a
// colour, in a transparent view with a white glow, shown while something
// loads. Stopping hides either the whole view or only the picture.
#pragma once

#include <QColor>
#include <QGraphicsSvgItem>
#include <QGraphicsView>
#include <QPropertyAnimation>
#include <QSizeF>
#include <memory>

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

    bool isStarted() const { return started_; }
    loaderToRotate* item() const { return item_.get(); }
    const QPropertyAnimation& rotationAnimation() const { return rotation_; }

private:
    std::unique_ptr<loaderToRotate> item_;
    QGraphicsScene* scene_;
    QPropertyAnimation rotation_;
    bool started_ = false;
};

namespace shell {

// The scale that keeps a picture of `item` size inside a view of `view` size
// at every angle of its rotation: the view's sides divided by the square
// root of 2, the smaller ratio of the two sides. 1 for an empty picture.
double loaderScale(QSizeF view, QSizeF item);

}  // namespace shell
