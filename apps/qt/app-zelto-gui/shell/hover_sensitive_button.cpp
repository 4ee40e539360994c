#include "shell/hover_sensitive_button.h"

#include <QEvent>

#include "shell/widget_with_mouse.h"

QHoverSensitiveButton::QHoverSensitiveButton(QWidget* parent)
    : QPushButton(parent), target_(parent) {
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_Hover);
}

QHoverSensitiveButton::~QHoverSensitiveButton() = default;

void QHoverSensitiveButton::setHoverTarget(QWidgetWithMouse* target, const QString& name) {
    target_ = target;
    name_ = name;
}

bool QHoverSensitiveButton::event(QEvent* event) {
    const QPointer<QHoverSensitiveButton> alive(this);
    // Checked at each event: the parent may be any widget.
    if (auto* target = qobject_cast<QWidgetWithMouse*>(target_.data())) {
        switch (event->type()) {
            case QEvent::HoverEnter:
                target->mouseEnter(name_);
                break;
            case QEvent::HoverLeave:
                target->mouseLeave(name_);
                break;
            case QEvent::MouseButtonRelease:
                target->mouseClick(name_);
                break;
            default:
                break;
        }
    }
    if (!alive) {
        return true;  // the target removed the button
    }
    // QWidget's handling, not the push button's: it still dispatches the
    // mouse events to the button's own handlers.
    return QWidget::event(event);
}
