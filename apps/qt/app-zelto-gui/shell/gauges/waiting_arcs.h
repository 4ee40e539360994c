// The arcs of the waiting gauge, each a graphics item that paints only its
// arc inside its ellipse rectangle (0, 0, w, h), with a flat pen a 23.5th of
// the width thick kept inside the rectangle:
//   GradientArcItem        a 45-degree comet in a blue gradient, spun through
//                          its `rotation` about the centre;
//   SolidArcItem           a lime quarter circle, spun the same way;
//   GrowthingSolidArcItem  a lime ring growing clockwise from twelve o'clock
//                          to its `percent` (a fraction, 0 to 1).
#pragma once

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QObject>
#include <QRectF>

#include "shell/gauges/conical_pen.h"

namespace shell {

int waitingArcPenWidth(double width);
QRectF waitingArcRect(double width, double height);
// The growing ring's span at `percent` (a fraction), in sixteenths of a
// degree, clockwise.
int growingArcSpan(double percent);

}  // namespace shell

// The geometry and painting the three arcs share.
class WaitingArcItem : public QObject, public QGraphicsEllipseItem {
    Q_OBJECT

public:
    WaitingArcItem(double width, double height, const QBrush& penBrush);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int penWidth() const { return penWidth_; }
    QRectF arcRect() const { return arcRect_; }
    QBrush penBrush() const { return penBrush_; }
    // Start and span in sixteenths of a degree.
    virtual int arcStart() const = 0;
    virtual int arcSpan() const = 0;

private:
    int penWidth_;
    QRectF arcRect_;
    QBrush penBrush_;
};

class GradientArcItem : public WaitingArcItem {
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)

public:
    GradientArcItem(double width, double height);
    int arcStart() const override { return 0; }
    int arcSpan() const override { return 45 * 16; }
};

class SolidArcItem : public WaitingArcItem {
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)

public:
    SolidArcItem(double width, double height);
    int arcStart() const override { return 0; }
    int arcSpan() const override { return 90 * 16; }
};

class GrowthingSolidArcItem : public WaitingArcItem {
    Q_OBJECT
    Q_PROPERTY(double percent READ percent WRITE setPercent)

public:
    GrowthingSolidArcItem(double width, double height);
    double percent() const { return percent_; }
    // Stores the fraction and repaints.
    void setPercent(double percent);
    int arcStart() const override { return 90 * 16; }
    int arcSpan() const override { return shell::growingArcSpan(percent_); }

    // From a picture kept of the ring, redrawn where it grew.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    double percent_ = 0;
    // A one-colour wheel: the solid pen's pixels.
    shell::ConicalPen picture_;
};
