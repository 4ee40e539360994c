// A widget whose style sheet paints its whole rectangle in an opaque colour
// (a page's background zone) still counts for Qt as see-through: a style
// sheet background never makes a widget opaque. So every repaint under it
// fills the same pixels again for the window and each widget between, at
// every frame of an animation on the page. Painted as an opaque widget that
// draws its own style sheet background, it hides what lies under it from Qt,
// which then leaves those widgets out.
#pragma once

class QWidget;

namespace shell {

// Marks `widget` opaque and fills it with its background colour, which its
// style sheet or its palette set, before its paint event: the same pixels as
// Qt's own background pass, or as what lies under it where that is the same
// colour throughout. Only for a widget with one opaque background colour over
// its whole rectangle, with no border, rounded corners, image or
// transparency.
void paintOpaqueBackground(QWidget& widget);

}  // namespace shell
