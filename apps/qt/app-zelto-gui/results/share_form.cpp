/*
 * Builds the share view's widgets at fixed places and keeps a pointer to each for the view to
 * fill. Small helpers make the repeated kinds (social button, link row, row icon, background)
 * through one template, so that name, place and font are set alike; setupUi calls them and then
 * adds what is particular to a widget. Widgets are created in an order that does not match their
 * stacking, so setupUi ends by putting them in front of one another explicitly.
 */
#include "results/share_form.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <initializer_list>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/loader.h"
#include "shell/picture.h"
#include "shell/svg_view.h"

namespace Ui {
// Named: a unity batch shares the anonymous namespace with the other forms.
namespace share_form {

// The view's faces always say whether they kern.
QFont designFont(int pointSize = 0, bool kerning = true) {
    return shell::designFont(pointSize, {.kerning = kerning});
}

// Without a font argument a child gets the design font of size 0 with kerning on; the picture
// areas pass their own to turn kerning off.
template <typename Widget>
Widget* child(QWidget* view, const char* name, QRect geometry, const QFont& font = designFont()) {
    return shell::formChild<Widget>(view, name, geometry, font);
}

// Both social buttons stand in the row at y 330 and differ in x alone; the icon is as large as the
// button, so it fills it.
QPushButton* socialButton(QWidget* view, const char* name, int x, const char* icon) {
    auto* button = child<QPushButton>(view, name, {x, 330, 35, 35});
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize({35, 35});
    return button;
}

QPushButton* linkButton(QWidget* view, const char* name, int y) {
    auto* button = child<QPushButton>(view, name, {229, y, 411, 25}, designFont(12));
    // Minimum and maximum together pin the height at 25; 16777215 is Qt's own widget size limit,
    // so the width stays unrestricted.
    button->setMinimumSize(0, 25);
    button->setMaximumSize(16777215, 25);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setText(QStringLiteral("BTN"));
    return button;
}

SVG* pictureArea(QWidget* view, const char* name, QRect geometry) {
    SVG* area = child<SVG>(view, name, geometry, designFont(0, false));
    area->setAcceptDrops(false);
    area->setInteractive(false);
    return area;
}

// The icon lies over the left end of its link button, one pixel in from the corner: the button at
// (229, 340) takes its icon at (230, 341). Moving a row means changing both y values.
QLabel* linkIcon(QWidget* view, const char* name, int y, const char* glyph) {
    auto* icon = child<QLabel>(view, name, {230, y, 25, 25}, designFont(15));
    // The glyph comes as an HTML entity, which only rich text turns into its character; plain text
    // would show the entity itself.
    icon->setTextFormat(Qt::RichText);
    icon->setText(QString::fromLatin1(glyph));
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

}  // namespace share_form

void ShareView::setupUi(QWidget* view) {
    using namespace share_form;
    if (view->objectName().isEmpty()) {
        view->setObjectName("ShareView");
    }
    view->resize(664, 388);
    view->setWindowTitle(QStringLiteral("Form"));
    view->setFont(designFont());
    view->setAutoFillBackground(false);

    BUTTON_twitter = socialButton(view, "BUTTON_twitter", 180, ":/src/tweeter.png");
    BUTTON_facebook = socialButton(view, "BUTTON_facebook", 140, ":/src/facebook.png");
    BUTTON_result_link = linkButton(view, "BUTTON_result_link", 340);

    PICT_result_share =
        child<picture>(view, "PICT_result_share", {139, 5, 500, 271}, designFont(0, false));
    PICT_result_share->setFrameShape(QFrame::NoFrame);
    PICT_result_share->setFrameShadow(QFrame::Plain);
    PICT_result_share->setOpenExternalLinks(false);
    PICT_result_share->clear();

    BUTTON_result_link_png = linkButton(view, "BUTTON_result_link_png", 305);
    BUTTON_result_link_png->setAutoFillBackground(false);
    BUTTON_result_link_png->setDefault(false);

    GRAPH_ZWRB = pictureArea(view, "GRAPH_ZWRB", {0, 290, 664, 97});
    LOGO_result_link_png = linkIcon(view, "LOGO_result_link_png", 306, "&#xe058;");
    LOGO_result_link = linkIcon(view, "LOGO_result_link", 341, "&#xe059;");
    GRAPH_ZWRT = pictureArea(view, "GRAPH_ZWRT", {0, 0, 664, 283});

    TXT_share = child<QLabel>(view, "TXT_share", {140, 310, 81, 17}, designFont(12));
    TXT_share->setText(QStringLiteral("..."));
    TXT_share->setTextInteractionFlags(Qt::NoTextInteraction);

    LOADER_result = child<Loader>(view, "LOADER_result", {360, 100, 50, 50});

    TXT_loading = child<QLabel>(view, "TXT_loading", {255, 160, 261, 21}, designFont(14));
    TXT_loading->setAlignment(Qt::AlignCenter);
    TXT_loading->clear();

    // Each raise puts a widget above all its siblings, so the list runs from bottom to top. The
    // backgrounds come first, as they were created after widgets they would otherwise cover; the
    // loader and its text come after the picture, whose area they lie in.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             GRAPH_ZWRT, GRAPH_ZWRB, BUTTON_twitter, BUTTON_facebook, BUTTON_result_link,
             PICT_result_share, BUTTON_result_link_png, LOGO_result_link_png, LOGO_result_link,
             TXT_share, LOADER_result, TXT_loading}) {
        widget->raise();
    }
}

}  // namespace Ui
