// QWidgetWithMouse: the base of panels that react to the pointer entering,
// leaving and clicking some of their child buttons, each button known by a
// name (QHoverSensitiveButton reports to it). A panel decides by the name
// instead of connecting each button's signals.
#pragma once

#include <QString>
#include <QWidget>

class QWidgetWithMouse : public QWidget {
    Q_OBJECT

public:
    explicit QWidgetWithMouse(QWidget* parent = nullptr) : QWidget(parent) {}
    ~QWidgetWithMouse() override = default;

    // The pointer entered the reporting child `name`.
    virtual void mouseEnter(QString name) = 0;
    // The pointer left it.
    virtual void mouseLeave(QString name) = 0;
    // A mouse button was released on it.
    virtual void mouseClick(QString name) = 0;
};
