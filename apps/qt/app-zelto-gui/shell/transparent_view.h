// Views drawn over the page with a transparent background (their own style
// sheet says so) and no frame to show: what lies under them shows through.
// Qt still runs two passes for them at every repaint that reaches them, and
// both draw nothing there but cost as much as the view's own painting: the
// style sheet's background pass, for the view and for its viewport, and the
// view's own paint event, which only asks the style for a frame.
#pragma once

#include <QAbstractScrollArea>
#include <QEvent>
#include <QObject>

namespace shell {

// Ends the paint events of the view it watches, not those of its viewport.
class SkipOwnPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == parent() && event->type() == QEvent::Paint;
    }
};

inline void skipTransparentBackground(QAbstractScrollArea& view) {
    view.setAttribute(Qt::WA_NoSystemBackground);
    view.viewport()->setAttribute(Qt::WA_NoSystemBackground);
    view.installEventFilter(new SkipOwnPaint(&view));
}

}  // namespace shell
