// Placemark: the dark pin on a map. On the location page it is the user's
// point, which a press lifts for dragging; on the history page's map each one
// stands for a past result, and a press opens that result in the list. It
// grows under the mouse, its tip staying in place.
#pragma once

#include <QPointer>
#include <QTransform>

#include "account/map/qgv_image.h"

class PageCoosChoice;
class QGVMap;
class QWidget;

class Placemark : public QGVImage {
    Q_OBJECT

public:
    // `owner`: the history cell the marker stands for, none on the location page.
    Placemark(const QGV::GeoPos& pos, QWidget* owner);
    ~Placemark() override;

    void attachToPage(QGVMap* map, PageCoosChoice* page);
    bool isDragging() const { return dragging_; }

    QTransform projTransform() const override;
    void projOnFlags() override;
    void projOnMouseClick(const QPointF& projPos) override;

private:
    void setMapCursor(Qt::CursorShape shape);

    QPointer<QWidget> owner_;
    QPointer<QGVMap> map_;
    QPointer<PageCoosChoice> page_;
    bool dragging_ = false;
};
