// Building a form in code: a named child at its place in the form.
#pragma once

#include <QRect>
#include <QWidget>

namespace shell {

template <typename Widget>
Widget* formChild(QWidget* parent, const char* objectName, QRect geometry = {}) {
    auto* widget = new Widget(parent);
    widget->setObjectName(objectName);
    if (geometry.isValid()) {
        widget->setGeometry(geometry);
    }
    return widget;
}

}  // namespace shell
