// Mouse events sent straight to a map widget (through QApplication, so that
// an event the map ignores goes on to its parents), and a parent that counts
// what reaches it.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "account/map/qgv_map.h"

namespace zelto_gui_test {

inline void sendMapMouse(QWidget* widget, QEvent::Type type, QPoint pos,
                         Qt::MouseButton button = Qt::NoButton,
                         Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class CountingParent : public QWidget {
public:
    int presses = 0;
    int moves = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

// A 400 x 400 map filling a counting parent, looking at (0, 0) at 1 pixel
// per kilometre: the view's centre (200, 200) is (0, 0).
struct ParentedMap {
    ParentedMap() : map(new QGVMap(&parent)) {
        parent.resize(400, 400);
        map->setGeometry(0, 0, 400, 400);
        map->cameraTo(QGVCameraActions(map).moveTo(QGV::GeoPos(0, 0)).scaleTo(kScale));
    }

    static constexpr double kScale = 0.001;
    CountingParent parent;
    QGVMap* map;  // owned by the parent
};

}  // namespace zelto_gui_test
