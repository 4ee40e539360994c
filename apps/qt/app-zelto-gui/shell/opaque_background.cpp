#include "shell/opaque_background.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <optional>
#include <utility>

namespace shell {
namespace {

class OpaqueBackground : public QObject {
public:
    // Without a colour, the widget's background colour.
    OpaqueBackground(QWidget* widget, std::optional<QColor> colour)
        : QObject(widget), colour_(std::move(colour)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent()) {
            auto* widget = static_cast<QWidget*>(watched);
            // The style sheet gives the palette its background colour, unless
            // the colour was given. One plain fill per rectangle: the style's
            // own pass, under the region as a clip, costs ten times as much.
            const QBrush brush =
                colour_ ? QBrush(*colour_) : widget->palette().brush(widget->backgroundRole());
            QPainter painter(widget);
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
                painter.fillRect(rect, brush);
            }
        }
        return false;
    }

private:
    std::optional<QColor> colour_;
};

void paintOpaque(QWidget& widget, std::optional<QColor> colour) {
    widget.setAttribute(Qt::WA_OpaquePaintEvent);
    widget.installEventFilter(new OpaqueBackground(&widget, std::move(colour)));  // its child
}

}  // namespace

void paintOpaqueBackground(QWidget& widget) {
    paintOpaque(widget, std::nullopt);
}

void paintOpaqueView(QAbstractScrollArea& view, const QColor& colour) {
    paintOpaque(*view.viewport(), colour);
    view.setAttribute(Qt::WA_OpaquePaintEvent);
}

}  // namespace shell
