/*
 * Creates the history page's widgets in code and stores their pointers in the form object, so
 * setupUi has to run before a member is used. Small helpers give each kind of part its shared
 * settings, and setupUi supplies names, rectangles and glyphs. Widgets placed straight on the page
 * have fixed rectangles, while the header columns are spread by nested row layouts. A last pass of
 * raise calls sets the stacking, which matters because several of the rectangles overlap.
 */
#include "history/page_history_form.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <initializer_list>

#include "account/map/qgv_map.h"
#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/loader.h"

namespace Ui {
// Helper names of their own: a unity batch may hold other forms' helpers.
namespace {

// Every part carries the design font, the family alone unless a size is given.
template <typename Widget>
Widget* historyPageChild(QWidget* parent, const char* name, QRect geometry = {},
                         int pointSize = 0) {
    // Parts that sit in a row pass no geometry, since the layout places them; the others pass a
    // rectangle in their parent's coordinates.
    return shell::formChild<Widget>(parent, name, geometry, shell::designFont(pointSize));
}

QHBoxLayout* historyPageRow(QWidget* zone, const char* name, QMargins margins, int spacing = 0) {
    // Constructing the layout with `zone` installs it there and gives the zone ownership. A widget
    // holds one layout, so call this once per zone.
    auto* layout = new QHBoxLayout(zone);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

QFrame* historyPageLine(QWidget* zone, const char* name) {
    auto* line = historyPageChild<QFrame>(zone, name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Raised);
    line->setMaximumWidth(3);
    return line;
}

// The glyph is given as a numeric character reference, which only rich text turns into the icon
// character; as plain text the label would show the reference itself.
QLabel* historyPageLogo(QWidget* zone, const char* name, const char* glyph) {
    auto* logo = historyPageChild<QLabel>(zone, name, {}, 20);
    logo->setMaximumWidth(40);
    logo->setFrameShape(QFrame::NoFrame);
    logo->setTextFormat(Qt::RichText);
    logo->setAlignment(Qt::AlignCenter);
    logo->setTextInteractionFlags(Qt::NoTextInteraction);
    logo->setText(QLatin1String(glyph));
    return logo;
}

QLabel* historyPageLabel(QWidget* parent, const char* name, QRect geometry, int pointSize,
                         Qt::Alignment alignment) {
    auto* label = historyPageChild<QLabel>(parent, name, geometry, pointSize);
    label->setText(QStringLiteral("..."));
    label->setAlignment(alignment);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QPushButton* historyPageButton(QWidget* parent, const char* name, QRect geometry,
                               int pointSize = 0) {
    auto* button = historyPageChild<QPushButton>(parent, name, geometry, pointSize);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(false);
    return button;
}

// A header column: a zone at most `maxWidth` wide (0: no limit) in the
// header's row.
QWidget* historyPageColumn(QWidget* header, QHBoxLayout* row, const char* name, int maxWidth) {
    auto* zone = historyPageChild<QWidget>(header, name);
    if (maxWidth > 0) {
        zone->setMaximumWidth(maxWidth);
    }
    // Columns are appended, so the order of the calls is their order from left to right.
    row->addWidget(zone);
    return zone;
}

constexpr Qt::Alignment kHistoryHeaderText = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace

void PageHistory::setupUi(QWidget* page) {
    if (page->objectName().isEmpty()) {
        page->setObjectName(QStringLiteral("PageHistory"));
    }
    // The page itself gets no layout: its direct children keep their rectangles if it is resized
    // later.
    page->resize(1000, 550);
    page->setFont(shell::designFont());
    page->setWindowTitle(QStringLiteral("Form"));

    ZONE_title_history = historyPageChild<QWidget>(page, "ZONE_title_history", {365, 0, 608, 41});
    ZONE_title_history->setAutoFillBackground(false);
    horizontalLayout = historyPageRow(ZONE_title_history, "horizontalLayout", {5, 5, 0, 1});
    // Without a size constraint the layout leaves the zone's own size limits alone, whatever its
    // contents would need.
    horizontalLayout->setSizeConstraint(QLayout::SetNoConstraint);
    const QMargins columnMargins(0, 0, 5, 0);

    // Built apart from the table below because this first column has no separator line in front of
    // it.
    ZONE_title_type =
        historyPageColumn(ZONE_title_history, horizontalLayout, "ZONE_title_type", 130);
    horizontalLayout_2 = historyPageRow(ZONE_title_type, "horizontalLayout_2", columnMargins);
    horizontalLayout_2->setSizeConstraint(QLayout::SetNoConstraint);
    LOGO_type = historyPageLogo(ZONE_title_type, "LOGO_type", "&#xe00f;");
    horizontalLayout_2->addWidget(LOGO_type);
    TXT_type = historyPageLabel(ZONE_title_type, "TXT_type", {}, 12, kHistoryHeaderText);
    horizontalLayout_2->addWidget(TXT_type);

    // The references bind to the form's member pointers. Assigning through them in the loop fills
    // the members even though the table is const, because constness does not reach through a
    // reference member.
    struct LinedColumn {
        QWidget*& zone;
        QHBoxLayout*& row;
        QFrame*& line;
        QLabel*& logo;
        QLabel*& text;
        const char* names[5];  // zone, layout, line, logo, text
        int maxWidth;
        const char* glyph;
        bool defaultConstraint;  // else the row sets no size constraint
    };
    // The table order is the column order on screen. The row is 603 px wide inside its margins
    // (608 - 5); the capped columns take at most 130 + 100 + 24 = 254, which leaves at least 349
    // px for the three columns without a limit.
    const LinedColumn columns[] = {
        {ZONE_title_isp,
         horizontalLayout_6,
         LINE_isp,
         LOGO_isp,
         TXT_isp,
         {"ZONE_title_isp", "horizontalLayout_6", "LINE_isp", "LOGO_isp", "TXT_isp"},
         0,
         "&#xe023;",
         false},
        {ZONE_title_date,
         horizontalLayout_7,
         LINE_date,
         LOGO_date,
         TXT_date,
         {"ZONE_title_date", "horizontalLayout_7", "LINE_date", "LOGO_date", "TXT_date"},
         100,
         "&#xe007;",
         true},
        {ZONE_title_speed,
         horizontalLayout_3,
         LINE_speed,
         LOGO_speed,
         TXT_speed,
         {"ZONE_title_speed", "horizontalLayout_3", "LINE_speed", "LOGO_speed", "TXT_speed"},
         0,
         "&#xe000;",
         false},
        {ZONE_title_latOrScore,
         horizontalLayout_5,
         LINE_latOrScore,
         LOGO_latOrScore,
         TXT_latOrScore,
         {"ZONE_title_latOrScore", "horizontalLayout_5", "LINE_latOrScore", "LOGO_latOrScore",
          "TXT_latOrScore"},
         0,
         ".",
         true},
    };
    for (const LinedColumn& c : columns) {
        c.zone = historyPageColumn(ZONE_title_history, horizontalLayout, c.names[0], c.maxWidth);
        c.row = historyPageRow(c.zone, c.names[1], columnMargins);
        if (!c.defaultConstraint) {
            c.row->setSizeConstraint(QLayout::SetNoConstraint);
        }
        // Line, logo and text are added in this order, so the line marks the column's left edge.
        c.line = historyPageLine(c.zone, c.names[2]);
        c.row->addWidget(c.line);
        c.logo = historyPageLogo(c.zone, c.names[3], c.glyph);
        c.row->addWidget(c.logo);
        c.text = historyPageLabel(c.zone, c.names[4], {}, 12, kHistoryHeaderText);
        c.row->addWidget(c.text);
    }

    ZONE_title_selected =
        historyPageColumn(ZONE_title_history, horizontalLayout, "ZONE_title_selected", 24);
    horizontalLayout_4 = historyPageRow(ZONE_title_selected, "horizontalLayout_4", {0, 0, 0, 0}, 5);
    LINE_selected = historyPageLine(ZONE_title_selected, "LINE_selected");
    horizontalLayout_4->addWidget(LINE_selected);
    BOX_selected = historyPageChild<QCheckBox>(ZONE_title_selected, "BOX_selected");
    BOX_selected->setMaximumWidth(14);
    BOX_selected->setCursor(Qt::PointingHandCursor);
    BOX_selected->setTristate(false);
    horizontalLayout_4->addWidget(BOX_selected);

    // The list starts at y 40 while the header reaches down to 41, so they share one pixel row;
    // the header is raised later and covers it.
    LIST_list_history =
        historyPageChild<QListWidget>(page, "LIST_list_history", {365, 40, 636, 511});
    LIST_list_history->setFrameShape(QFrame::NoFrame);
    LIST_list_history->setFrameShadow(QFrame::Plain);
    LIST_list_history->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LIST_list_history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LIST_list_history->setDragDropOverwriteMode(false);
    LIST_list_history->setProperty("showDropIndicator", false);

    BUTTON_suppr = historyPageButton(page, "BUTTON_suppr", {420, 521, 461, 29});
    // An explicit hide is needed: a child that was not hidden itself would appear together with
    // the page.
    BUTTON_suppr->hide();

    // The map reaches x 381 and the list begins at 365, so the map covers a 16 px strip of the
    // list. It also runs past the page's left, top and bottom edges, where it is clipped.
    MAP_google = historyPageChild<QGVMap>(page, "MAP_google", {-10, -10, 391, 571});

    BUTTON_swap_back = historyPageButton(page, "BUTTON_swap_back", {10, 8, 31, 25}, 15);
    BUTTON_swap_back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A push button does not render rich text, so the icon is set as a character here and not as a
    // reference, as the logos do.
    BUTTON_swap_back->setText(QString(QChar(0xE053)));

    // The panel's children use its own coordinates: the yes button at (10, 100) lies at (490, 320)
    // on the page. Hiding the panel hides them too.
    ZONE_sure = historyPageChild<QFrame>(page, "ZONE_sure", {480, 220, 331, 151});
    ZONE_sure->setFrameShape(QFrame::Panel);
    ZONE_sure->hide();
    TXT_sure = historyPageLabel(ZONE_sure, "TXT_sure", {10, 10, 311, 61}, 15, Qt::AlignCenter);
    TXT_sure->setFrameShape(QFrame::NoFrame);
    TXT_sure->setWordWrap(true);
    BUTTON_sure_yes = historyPageButton(ZONE_sure, "BUTTON_sure_yes", {10, 100, 131, 41}, 15);
    BUTTON_sure_yes->setText(QStringLiteral("..."));
    BUTTON_sure_no = historyPageButton(ZONE_sure, "BUTTON_sure_no", {190, 100, 131, 41}, 15);
    BUTTON_sure_no->setText(QStringLiteral("..."));

    TXT_suppr = historyPageLabel(page, "TXT_suppr", {110, 520, 461, 28}, 15, Qt::AlignCenter);
    TXT_suppr->setMouseTracking(true);
    TXT_suppr->setFrameShape(QFrame::NoFrame);
    TXT_suppr->setTextFormat(Qt::RichText);
    TXT_suppr->setWordWrap(false);
    TXT_suppr->hide();

    // Covers the whole 1000 x 550 page and is not hidden here, so a new page opens with it in
    // view. The loader is centred across it: 455 + 90 / 2 = 500.
    ZONE_loading = historyPageChild<QWidget>(page, "ZONE_loading", {0, 0, 1000, 550}, 10);
    ZONE_loading->setMouseTracking(false);
    LOADER_history = historyPageChild<Loader>(ZONE_loading, "LOADER_history", {455, 180, 90, 90});
    LOADER_history->setAcceptDrops(false);
    TXT_loading = historyPageLabel(ZONE_loading, "TXT_loading", {384, 269, 231, 41}, 14,
                                   Qt::AlignHCenter | Qt::AlignTop);
    TXT_loading->setMouseTracking(true);
    TXT_loading->setTextFormat(Qt::PlainText);
    TXT_loading->setWordWrap(false);

    TXT_copyright = historyPageLabel(page, "TXT_copyright", {0, 500, 373, 51}, 10, Qt::AlignCenter);
    TXT_copyright->setWordWrap(true);

    // A child of the page and not of the loading cover, so hiding the cover leaves it as it is; it
    // has to be shown and hidden on its own.
    BUTTON_skip = historyPageButton(page, "BUTTON_skip", {434, 320, 131, 41}, 15);
    BUTTON_skip->setMouseTracking(false);
    BUTTON_skip->setText(QStringLiteral("PushButton"));
    BUTTON_skip->hide();

    // Each raise puts a widget above its siblings, so the last one ends on top: the loading cover
    // hides everything except the skip button. The list names all direct children of the page; one
    // left out would sink below those listed here.
    const std::initializer_list<QWidget*> bottomToTop{
        LIST_list_history, MAP_google,         BUTTON_swap_back, ZONE_sure,    BUTTON_suppr,
        TXT_suppr,         ZONE_title_history, TXT_copyright,    ZONE_loading, BUTTON_skip};
    for (QWidget* widget : bottomToTop) {
        widget->raise();
    }
}

}  // namespace Ui
