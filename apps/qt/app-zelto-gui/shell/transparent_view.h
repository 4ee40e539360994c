// Views drawn over the page with a transparent background (their own style
// sheet says so): what lies under them shows through, and the style sheet's
// background pass, which Qt runs for the view and for its viewport at every
// repaint, draws nothing there but costs as much as the view's own painting.
#pragma once

#include <QAbstractScrollArea>

namespace shell {

inline void skipTransparentBackground(QAbstractScrollArea& view) {
    view.setAttribute(Qt::WA_NoSystemBackground);
    view.viewport()->setAttribute(Qt::WA_NoSystemBackground);
}

}  // namespace shell
