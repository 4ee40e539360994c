/*
 * Pins small controls to the edges of a map and builds the plus and minus buttons as one such
 * control. Placement happens in anchor(), which runs when the map is set, when the anchor changes
 * and when the map is resized. A click on a button goes through zoomBy to the map's cameraTo, so
 * the map's own scale limits apply.
 */
#include "account/map/qgv_widget.h"

#include <QBoxLayout>
#include <QPushButton>

#include "account/map/qgv_map.h"
#include "shell/display_helpers.h"

QGVWidget::QGVWidget() = default;

QGVWidget::~QGVWidget() = default;

void QGVWidget::setMap(QGVMap* map) {
    map_ = map;
    anchor();
}

void QGVWidget::setAnchor(QPoint offset, const QSet<Qt::Edge>& edges) {
    offset_ = offset;
    edges_ = edges;
    anchor();
}

void QGVWidget::anchor() {
    // An anchor may be set before the widget has a map, as the zoom constructor does; setMap then
    // places it.
    if (map_ == nullptr) {
        return;
    }
    // An axis without an edge keeps its present coordinate, and left and top win when both sides
    // are named.
    QPoint place = pos();
    if (edges_.contains(Qt::LeftEdge)) {
        place.setX(offset_.x());
    } else if (edges_.contains(Qt::RightEdge)) {
        // A map 800 wide, a widget 25 wide and an offset of 10 give x = 765, which leaves 10
        // pixels free at the right.
        place.setX(map_->width() - width() - offset_.x());
    }
    if (edges_.contains(Qt::TopEdge)) {
        place.setY(offset_.y());
    } else if (edges_.contains(Qt::BottomEdge)) {
        place.setY(map_->height() - height() - offset_.y());
    }
    move(place);
}

QGVWidgetZoom::QGVWidgetZoom(app::MainWindow*)
    : plus_(new QPushButton(this)), minus_(new QPushButton(this)) {
    const QString common =
        QStringLiteral(
            "QPushButton{font-weight: bold;border-width: 1px; border-style: solid;            "
            "color:") +
        shell::colorToRgbText(QColor(35, 35, 35)) + QStringLiteral("; background-color:") +
        shell::colorToRgbText(QColor(245, 249, 252)) +
        QStringLiteral(";}            QPushButton:hover:!pressed{background-color:") +
        shell::colorToRgbText(QColor(255, 255, 255)) + QStringLiteral(";}");
    const QString border = shell::colorToHexText(QColor(246, 246, 246));
    const QString light = shell::colorToHexText(QColor(245, 249, 252));

    setGeometry(0, 0, 25, 50);

    // One button: its border colours (top, right, bottom, left) and the
    // corners it rounds.
    const auto setUp = [&](QPushButton* button, const QString& text, const QString& bottom,
                           const QString& corners, void (QGVWidgetZoom::*zoom)(bool)) {
        // The second rule adds only border colours and corners; the shared text in common keeps
        // both buttons alike otherwise.
        button->setStyleSheet(common + QStringLiteral("QPushButton{border-color: ") + border + ' ' +
                              border + ' ' + bottom + ' ' + border + ';' + corners + '}');
        button->setText(text);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, zoom);
    };
    // The plus button's bottom border takes the background colour: the two
    // buttons read as one rounded block.
    setUp(plus_, QStringLiteral("+"), light,
          QStringLiteral("border-top-left-radius: 2px;border-top-right-radius: 2px;"),
          &QGVWidgetZoom::zoomPlus);
    setUp(minus_, QStringLiteral("-"), border,
          QStringLiteral("border-bottom-left-radius: 2px;border-bottom-right-radius: 2px;"),
          &QGVWidgetZoom::zoomMinus);

    setOrientation(Qt::Vertical);
    setAnchor(QPoint(10, 10), {Qt::RightEdge, Qt::TopEdge});
}

QGVWidgetZoom::~QGVWidgetZoom() = default;

void QGVWidgetZoom::setOrientation(Qt::Orientation orientation) {
    // A widget holds one layout, so the old one has to go before the new one is installed. The
    // buttons survive this, being children of the widget and not of the layout.
    delete layout();
    auto* box = new QBoxLayout(
        orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(plus_);
    box->addWidget(minus_);
}

void QGVWidgetZoom::zoomPlus(bool) {
    zoomBy(kStep);
}

void QGVWidgetZoom::zoomMinus(bool) {
    // The reciprocal of the plus button's factor, so that the two multiply to 1.
    zoomBy(1.0 / kStep);
}

void QGVWidgetZoom::zoomBy(double factor) {
    // Until the widget is added to a map a click does nothing.
    if (QGVMap* map = getMap()) {
        map->cameraTo(QGVCameraActions(map).scaleBy(factor));
    }
}
