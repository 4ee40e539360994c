// A widget whose style sheet paints its whole rectangle in an opaque colour
// (a page's background zone) still counts for Qt as see-through: a style
// sheet background never makes a widget opaque. So every repaint under it
// fills the same pixels again for the window and each widget between, at
// every frame of an animation on the page. Painted as an opaque widget that
// draws its own style sheet background, it hides what lies under it from Qt,
// which then leaves those widgets out.
#pragma once

class QAbstractScrollArea;
class QColor;
class QWidget;

namespace shell {

// Marks `widget` opaque and fills it with its background colour, which its
// style sheet or its palette set, before its paint event: the same pixels as
// Qt's own background pass, or as what lies under it where that is the same
// colour throughout. Only for a widget with one opaque background colour over
// its whole rectangle, with no border, rounded corners, image or
// transparency.
void paintOpaqueBackground(QWidget& widget);
// The same for a see-through view over a panel of one `colour` throughout,
// whose viewport covers it whole (no frame, no scroll bars shown): the
// viewport fills that colour before its paint event, and the view and the
// viewport are marked opaque. Qt leaves out of a repaint only the widgets
// under an opaque sibling, not under an opaque child of one: the view itself
// must be opaque for what lies under it to be left out.
void paintOpaqueView(QAbstractScrollArea& view, const QColor& colour);

}  // namespace shell
