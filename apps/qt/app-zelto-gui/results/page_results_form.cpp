/*
 * Builds the result page's widgets at fixed pixel positions and leaves styling and real texts to
 * the page. The helpers each make one kind of part: the widget comes from shell::formChild or
 * shell::formLabel, its font from applyFace. setupUi calls them zone by zone and stores the
 * pointers in the form's members. Many siblings overlap, so the overlapping groups end in a
 * raiseInOrder call that fixes which one lies on top; creation order alone would stack several of
 * them the other way round. Connecting slots by name comes last because it looks widgets up in the
 * finished tree.
 */
#include "results/page_results_form.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <initializer_list>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/hover_sensitive_button.h"
#include "shell/picture.h"
#include "shell/svg_view.h"

namespace Ui {
// Named: a unity batch shares the anonymous namespace with the other forms.
namespace results_form {

using shell::designFont;
using shell::FontLook;
using shell::LabelLook;

// A widget without a point size or a look of its own keeps the page's font.
void applyFace(QWidget* widget, int pointSize, const FontLook& face) {
    // Qt resolves the font of a widget that had no setFont call from its parent, so skipping the
    // call is what lets the page font from setupUi come through.
    if (pointSize > 0 || face.bold || face.kerning || face.strikeOut) {
        widget->setFont(designFont(pointSize, face));
    }
}

// Makes the widget through formChild, then sets a font only if applyFace finds a size or look to
// set. With the default arguments the inherited font stays.
template <typename Widget>
Widget* child(QWidget* parent, const char* name, QRect geometry, int pointSize = 0,
              const FontLook& face = {}) {
    auto* widget = shell::formChild<Widget>(parent, name, geometry);
    applyFace(widget, pointSize, face);
    return widget;
}

// The same path for labels: `look` carries text, format, alignment and wrapping to formLabel,
// `face` goes to applyFace. The point size has no default here, so a label that only holds a
// picture passes 0.
QLabel* label(QWidget* parent, const char* name, QRect geometry, int pointSize,
              const LabelLook& look = {}, const FontLook& face = {}) {
    QLabel* widget = shell::formLabel(parent, name, geometry, look);
    applyFace(widget, pointSize, face);
    return widget;
}

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// For the server description lines, which wrap: aligned to the top, the first line stays in place
// when the text needs a second one.
constexpr Qt::Alignment kLeftTop = Qt::AlignLeft | Qt::AlignTop;

// An icon label showing one glyph of the icon font once the page sets it.
QLabel* tabIcon(QWidget* bar, const char* name, int x, const char* glyph) {
    // Rich text makes Qt turn the character reference into its glyph; as plain text the label
    // would show the reference itself, "&#x" and digits.
    QLabel* icon = label(bar, name, {x, 5, 25, 25}, 15,
                         {.text = glyph, .format = Qt::RichText, .alignment = Qt::AlignCenter});
    // Lets the label receive move events while no mouse button is pressed.
    icon->setMouseTracking(true);
    return icon;
}

// Starts 27 or 30 pixels right of its tab's left edge and is 120 wide, so it ends inside the tab:
// compare runs from 382 to 502, and the share tab begins at 503.
QLabel* tabText(QWidget* bar, const char* name, int x) {
    return label(bar, name, {x, 2, 120, 30}, 15, {.alignment = kLeft});
}

// The tabs start at x 50, 201, 352 and 503: a step of 151, which leaves one pixel between buttons
// 150 wide. The bar is 30 high and clips its children, so of the button's 41 rows, starting at y
// 3, 27 are visible.
QHoverSensitiveButton* tabButton(QWidget* bar, const char* name, int x) {
    auto* button = child<QHoverSensitiveButton>(bar, name, {x, 3, 150, 41});
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The view serves as a picture alone, so scene interaction and drops are switched off.
SVG* graphView(QWidget* parent, const char* name, QRect geometry) {
    SVG* view = child<SVG>(parent, name, geometry);
    view->setInteractive(false);
    view->setAcceptDrops(false);
    return view;
}

// Returns the frame and hands its layout back through `layout`, because the form keeps a pointer
// to both. Constructed with the frame as parent, the layout installs itself there and is deleted
// with it.
QFrame* tcpZone(QWidget* page, const char* name, QRect geometry, QGridLayout*& layout,
                const char* layoutName) {
    auto* zone = child<QFrame>(page, name, geometry);
    zone->setFrameShape(QFrame::StyledPanel);
    zone->setFrameShadow(QFrame::Raised);
    layout = new QGridLayout(zone);
    layout->setObjectName(layoutName);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(4);
    layout->setContentsMargins(5, 3, 5, 3);
    // Titles get about three quarters of the width, values the rest.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);
    return zone;
}

// One row of a TCP zone: title on the left, value on the right.
void tcpRow(QFrame* zone, QGridLayout* layout, int row, const char* titleName,
            const char* valueName, QLabel*& title, QLabel*& value) {
    // The rectangle is left empty because the grid layout places the label. `title` and `value`
    // are references to the form's members, so assigning them here fills the form.
    title = label(zone, titleName, {}, 12, {.alignment = kLeft});
    layout->addWidget(title, row, 0, 1, 1);
    value = label(zone, valueName, {}, 12, {.alignment = kRight});
    layout->addWidget(value, row, 1, 1, 1);
}

}  // namespace results_form

// Every widget is created below `page`, which deletes it through Qt's parent ownership; the form
// only keeps plain pointers, valid as long as the page's children live. Call it once per page: a
// second call would build a second tree and redirect the pointers to it.
void PageResults::setupUi(QWidget* page) {
    using namespace results_form;
    if (page->objectName().isEmpty()) {
        page->setObjectName("PageResults");
    }
    page->resize(1000, 550);
    page->setFont(designFont());

    // Both TCP zones are children of the page, not of ZONE_all, so hiding ZONE_all leaves them
    // alone. Their rows follow the order of the figures in setTcpDownload and setTcpUpload; packet
    // loss exists for the download only, hence three rows here and two there.
    ZONE_tcpDown = tcpZone(page, "ZONE_tcpDown", {8, 356, 259, 73}, gridLayout, "gridLayout");
    tcpRow(ZONE_tcpDown, gridLayout, 0, "TXT_title_downLost", "TXT_val_downLost",
           TXT_title_downLost, TXT_val_downLost);
    tcpRow(ZONE_tcpDown, gridLayout, 1, "TXT_title_downLat", "TXT_val_downLat", TXT_title_downLat,
           TXT_val_downLat);
    tcpRow(ZONE_tcpDown, gridLayout, 2, "TXT_title_downJit", "TXT_val_downJit", TXT_title_downJit,
           TXT_val_downJit);
    ZONE_tcpUp = tcpZone(page, "ZONE_tcpUp", {417, 381, 251, 64}, gridLayout_2, "gridLayout_2");
    tcpRow(ZONE_tcpUp, gridLayout_2, 0, "TXT_title_upLat", "TXT_val_upLat", TXT_title_upLat,
           TXT_val_upLat);
    tcpRow(ZONE_tcpUp, gridLayout_2, 1, "TXT_title_upJit", "TXT_val_upJit", TXT_title_upJit,
           TXT_val_upJit);

    // One pixel wider and higher than the page.
    ZONE_all = child<QWidget>(page, "ZONE_all", {0, 0, 1001, 551});
    // The tab bar ends at y 29 (-1 + 30), where this line starts; its 3 pixels lead to y 32, the
    // top of ZONE_result_full. Keep the three in step when moving one.
    LINE_result_ZWRT = child<QFrame>(ZONE_all, "LINE_result_ZWRT", {342, 29, 664, 3});
    LINE_result_ZWRT->setFrameShape(QFrame::HLine);
    LINE_result_ZWRT->setFrameShadow(QFrame::Plain);
    LINE_result_ZWRT->setLineWidth(3);
    // Centred on (211, 229): 125 + 172 / 2 and 143 + 172 / 2. GRAPH_waiting has the same centre
    // and is 188 wide, so it reaches 8 pixels beyond the button on each side. GRAPH_gauge is
    // centred on (210, 229).
    BUTTON_result_restart = child<QPushButton>(ZONE_all, "BUTTON_result_restart",
                                               {125, 143, 172, 172}, 20, {.bold = true});
    BUTTON_result_restart->setCursor(Qt::PointingHandCursor);
    BUTTON_result_restart->setText(QStringLiteral("."));

    ZONE_result_tabs = child<QWidget>(ZONE_all, "ZONE_result_tabs", {340, -1, 661, 30});
    QWidget* bar = ZONE_result_tabs;
    LOGO_result_share = tabIcon(bar, "LOGO_result_share", 503, "&#xe014;");
    LOGO_result_compare = tabIcon(bar, "LOGO_result_compare", 352, "&#xe004;");
    BUTTON_result_share = tabButton(bar, "BUTTON_result_share", 503);
    BUTTON_result_compare = tabButton(bar, "BUTTON_result_compare", 352);
    BUTTON_result_analyse = tabButton(bar, "BUTTON_result_analyse", 201);
    LOGO_result_analyse = tabIcon(bar, "LOGO_result_analyse", 201, "&#xe07b;");
    TXT_result_analyse = tabText(bar, "TXT_result_analyse", 228);
    TXT_result_compare = tabText(bar, "TXT_result_compare", 382);
    TXT_result_share = tabText(bar, "TXT_result_share", 533);
    TXT_result_score = tabText(bar, "TXT_result_score", 78);
    LOGO_result_score = tabIcon(bar, "LOGO_result_score", 51, "&#xe00e;");
    BUTTON_result_score = tabButton(bar, "BUTTON_result_score", 50);
    // Listed from bottom to top. Each button has to be below its own icon and text, although the
    // share, compare and score buttons are created after their icons and would otherwise cover
    // them.
    shell::raiseInOrder({BUTTON_result_score, BUTTON_result_compare, LOGO_result_compare,
                         BUTTON_result_share, LOGO_result_share, BUTTON_result_analyse,
                         LOGO_result_analyse, TXT_result_analyse, TXT_result_compare,
                         TXT_result_share, TXT_result_score, LOGO_result_score});

    ZONE_result_full = child<QWidget>(ZONE_all, "ZONE_result_full", {340, 32, 660, 280});
    QWidget* full = ZONE_result_full;
    // The boxes of title, score and unit overlap on purpose of layout: each centres its line in 71
    // pixels of height, which puts the lines around y 76, 110 and 130.
    TXT_result_full_score = label(full, "TXT_result_full_score", {167, 75, 161, 71}, 32,
                                  {.alignment = Qt::AlignCenter}, {.bold = true, .kerning = false});
    LOGO_result_full =
        label(full, "LOGO_result_full", {60, 10, 371, 261}, 250,
              {.text = "&#xe00e;", .format = Qt::RichText, .alignment = Qt::AlignCenter});
    TXT_result_full_explain = label(full, "TXT_result_full_explain", {379, 10, 261, 251}, 15,
                                    {.alignment = kLeft, .wordWrap = true});
    TXT_result_full_title = label(full, "TXT_result_full_title", {166, 41, 161, 71}, 17,
                                  {.alignment = Qt::AlignCenter}, {.kerning = false});
    TXT_result_full_unit = label(full, "TXT_result_full_unit", {165, 95, 161, 71}, 17,
                                 {.alignment = Qt::AlignCenter}, {.kerning = false});
    // The large glyph is created after the score but must lie behind it and the other texts, so it
    // is raised first.
    shell::raiseInOrder({LOGO_result_full, TXT_result_full_explain, TXT_result_full_score,
                         TXT_result_full_title, TXT_result_full_unit});

    ZONE_background = child<QWidget>(ZONE_all, "ZONE_background", {0, -1, 1000, 417});
    // Parent of the views the tabs open. It is raised above ZONE_result_full, so an opened view
    // covers the full-test gauge.
    ZONE_result_encapsuler =
        child<QWidget>(ZONE_all, "ZONE_result_encapsuler", {340, 29, 664, 388});
    GRAPH_result_ZWL = graphView(ZONE_all, "GRAPH_result_ZWL", {-330, 29, 769, 387});
    GRAPH_waiting = child<WaitingGauge>(ZONE_all, "GRAPH_waiting", {117, 135, 188, 188});
    GRAPH_result_ZWRT = graphView(ZONE_all, "GRAPH_result_ZWRT", {340, 29, 664, 283});
    // Light copies of the three drawings, each over its namesake.
    ZONE_misery = child<QWidget>(ZONE_all, "ZONE_misery", {-330, 29, 1330, 390});
    // Positions count from ZONE_misery's own corner at (-330, 29). Here x is -330 + 670 = 340 and
    // y is 29 + 290 = 319, the place of GRAPH_result_ZWRB; a drawing and its copy have to be moved
    // together.
    GRAPH_result_ZWRB_ = graphView(ZONE_misery, "GRAPH_result_ZWRB_", {670, 290, 664, 97});
    GRAPH_result_ZWL_ = graphView(ZONE_misery, "GRAPH_result_ZWL_", {0, 0, 769, 387});
    GRAPH_result_ZWRT_ = graphView(ZONE_misery, "GRAPH_result_ZWRT_", {670, 0, 664, 283});
    GRAPH_gauge = graphView(ZONE_all, "GRAPH_gauge", {-10, 9, 440, 440});
    GRAPH_result_ZWRB = graphView(ZONE_all, "GRAPH_result_ZWRB", {340, 319, 664, 97});
    // Listed from bottom to top. ZONE_background lies above GRAPH_result_ZWRB and the light
    // copies, so painting it opaque hides them, and below everything else in the list.
    shell::raiseInOrder({GRAPH_result_ZWRB, ZONE_misery, ZONE_background, LINE_result_ZWRT,
                         BUTTON_result_restart, ZONE_result_tabs, ZONE_result_full,
                         ZONE_result_encapsuler, GRAPH_result_ZWL, GRAPH_waiting, GRAPH_result_ZWRT,
                         GRAPH_gauge});

    BUTTON_tcpDown = child<QPushButton>(page, "BUTTON_tcpDown", {340, 440, 31, 25}, 14);
    BUTTON_tcpUp = child<QPushButton>(page, "BUTTON_tcpUp", {650, 440, 31, 25}, 14);
    for (QPushButton* swap : {BUTTON_tcpDown, BUTTON_tcpUp}) {
        swap->setCursor(Qt::PointingHandCursor);
        swap->setText(QStringLiteral("..."));
    }

    ZONE_result_serverDesc = child<QWidget>(page, "ZONE_result_serverDesc", {340, 318, 661, 97});
    QWidget* server = ZONE_result_serverDesc;
    PICTO_result_serverLogo = child<picture>(server, "PICTO_result_serverLogo", {575, 14, 72, 72});
    PICTO_result_serverLogo->setText(QString());
    PICTO_result_serverLogo->setTextFormat(Qt::PlainText);
    PICTO_result_serverLogo->setAlignment(Qt::AlignCenter);
    // Shares the logo's rectangle. It is created later but raised first below, so the logo is
    // drawn over it.
    BUTTON_result_launchSponsor =
        child<QPushButton>(server, "BUTTON_result_launchSponsor", {575, 14, 72, 72});
    BUTTON_result_launchSponsor->setCursor(Qt::PointingHandCursor);
    // Size 0 keeps the inherited font, as the label only shows a picture. Scaled contents stretch
    // that picture to 54 x 56 without keeping its proportions.
    PICTO_serverType = label(server, "PICTO_serverType", {100, 17, 54, 56}, 0,
                             {.text = QString(), .alignment = Qt::AlignCenter});
    PICTO_serverType->setPixmap(QPixmap(QStringLiteral(":/src/server_basic.png")));
    PICTO_serverType->setScaledContents(true);
    const LabelLook wrapped{.alignment = kLeftTop, .wordWrap = true};
    TXT_serverDescCountry = label(server, "TXT_serverDescCountry", {170, 69, 31, 21}, 14, wrapped);
    TXT_serverDescName = label(server, "TXT_serverDescName", {170, 42, 391, 21}, 14, wrapped);
    FLAG_server = label(server, "FLAG_server", {200, 69, 21, 15}, 0,
                        {.text = QString(), .alignment = Qt::AlignCenter});
    FLAG_server->setFrameShape(QFrame::Box);
    FLAG_server->setMaximumSize(100, 100);
    // Flags of other sizes are stretched to the label's box.
    FLAG_server->setScaledContents(true);
    FLAG_server->setIndent(0);
    FLAG_server->setTextInteractionFlags(Qt::NoTextInteraction);
    TXT_serverDescAdd = label(server, "TXT_serverDescAdd", {170, 17, 391, 21}, 14, wrapped);
    // The negative margin set below widens the content area by 26 pixels on each side, from 50 x
    // 32 to 102 x 84. The glyph stays centred on the label, though painting is still clipped to
    // the label itself.
    LOGO_IPv6_Server =
        label(server, "LOGO_IPv6_Server", {220, 62, 50, 32}, 40,
              {.text = "&#xe04c;", .format = Qt::RichText, .alignment = Qt::AlignCenter},
              {.kerning = false});
    LOGO_IPv6_Server->setMouseTracking(true);
    // The glyph spreads beyond the label.
    LOGO_IPv6_Server->setMargin(-26);
    LOGO_IPv6_Server->setTextInteractionFlags(Qt::NoTextInteraction);
    shell::raiseInOrder({BUTTON_result_launchSponsor, PICTO_result_serverLogo, PICTO_serverType,
                         TXT_serverDescCountry, TXT_serverDescName, FLAG_server, TXT_serverDescAdd,
                         LOGO_IPv6_Server});

    // Settles the page's direct children. ZONE_all is created after the TCP zones and spans the
    // whole page, so without this it would cover them.
    shell::raiseInOrder(
        {ZONE_all, BUTTON_tcpDown, BUTTON_tcpUp, ZONE_result_serverDesc, ZONE_tcpDown, ZONE_tcpUp});
    // Qt searches the children by object name for slots called on_name_signal, so the tree must be
    // complete and the names set.
    QMetaObject::connectSlotsByName(page);
}

}  // namespace Ui
