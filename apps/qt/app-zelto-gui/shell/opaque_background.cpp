#include "shell/opaque_background.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace shell {
namespace {

class OpaqueBackground : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent()) {
            auto* widget = static_cast<QWidget*>(watched);
            // The style sheet gives the palette its background colour. One
            // plain fill per rectangle: the style's own pass, under the
            // region as a clip, costs ten times as much.
            const QBrush& brush = widget->palette().brush(widget->backgroundRole());
            QPainter painter(widget);
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
                painter.fillRect(rect, brush);
            }
        }
        return false;
    }
};

}  // namespace

void paintOpaqueBackground(QWidget& widget) {
    widget.setAttribute(Qt::WA_OpaquePaintEvent);
    widget.installEventFilter(new OpaqueBackground(&widget));
}

}  // namespace shell
