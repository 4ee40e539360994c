// QGVWidget: a widget shown over a map (QGVMap::addWidget) at a distance
// from chosen edges of the map, kept there when the map is resized.
// QGVWidgetZoom: the "+" and "-" buttons that zoom the map one step.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QGVMap;
class QPushButton;

namespace app {
class MainWindow;
}

class QGVWidget : public QWidget {
    Q_OBJECT

public:
    QGVWidget();
    ~QGVWidget() override;

    QGVMap* getMap() const { return map_; }
    // `offset` pixels from each edge of `edges` (left or right, top or
    // bottom); without edges the widget stays where it is placed.
    void setAnchor(QPoint offset, const QSet<Qt::Edge>& edges);
    QPoint getAnchorOffset() const { return offset_; }
    // Moves the widget to its anchor in the map.
    void anchor();

private:
    friend class QGVMap;
    void setMap(QGVMap* map);

    QPointer<QGVMap> map_;
    QPoint offset_;
    QSet<Qt::Edge> edges_;
};

class QGVWidgetZoom : public QGVWidget {
    Q_OBJECT

public:
    // 25 x 50 pixels, 10 pixels from the map's top-right corner. The window
    // is not used.
    explicit QGVWidgetZoom(app::MainWindow* mainWindow);
    ~QGVWidgetZoom() override;

    // One zoom step is a factor 2 on the scale.
    static constexpr double kStep = 2.0;

    // The buttons one above the other (vertical) or side by side.
    void setOrientation(Qt::Orientation orientation);
    QPushButton* plusButton() const { return plus_; }
    QPushButton* minusButton() const { return minus_; }

public slots:
    void zoomPlus(bool);
    void zoomMinus(bool);

private:
    void zoomBy(double factor);

    QPushButton* plus_;
    QPushButton* minus_;
};
