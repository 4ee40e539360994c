/*
 * Creates the widgets of the server choice page at fixed pixel positions and stores a pointer to
 * each. The small helpers build labels and set one palette colour, and setupUi uses them while it
 * goes through the page zone by zone. Parents are created before their children, and the stacking
 * order is settled at the end, once all widgets exist. Positions are relative to the parent
 * widget, so moving a zone moves its content too.
 */
#include "account/page_servers_list_form.h"

#include <QAbstractItemView>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "account/pool_cell_view.h"
#include "shell/design_font.h"
#include "shell/form_child.h"

namespace Ui {
// Named: a unity batch shares the anonymous namespace with the other forms.
namespace servers_form {

constexpr QColor kBrightText{231, 231, 231};

using shell::designFont;

QLabel* label(QWidget* parent, const char* name, QRect geometry, int pointSize, const QString& text,
              Qt::Alignment alignment) {
    return shell::formLabel(parent, name, geometry, designFont(pointSize),
                            {.text = text, .format = Qt::AutoText, .alignment = alignment});
}

// palette() gives read access only, so a copy is changed and written back. Without a colour group,
// setColor changes the role for the active, inactive and disabled states alike.
void setBrightText(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::BrightText, kBrightText);
    widget->setPalette(palette);
}

constexpr Qt::Alignment kLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
constexpr const char* kPlaceholder = "...";
constexpr const char* kServerChoice = "server choice";

}  // namespace servers_form

void PageServersList::setupUi(QWidget* page) {
    using namespace servers_form;
    if (page->objectName().isEmpty()) {
        page->setObjectName("PageServersList");
    }
    // The page itself has no layout: the coordinates below assume this size, and resizing the page
    // later moves none of its zones.
    page->resize(1000, 550);
    page->setWindowTitle("Form");

    ZONE_filter = shell::formChild<QWidget>(page, "ZONE_filter", {576, 79, 401, 41});
    // Two pixels wider than the zone on either side, from -2 to 403 in a width of 401, so the
    // parent clips its left and right edges.
    ZONE_filter_background =
        shell::formChild<QFrame>(ZONE_filter, "ZONE_filter_background", {-2, 1, 405, 38});
    ZONE_filter_background->setFrameShape(QFrame::StyledPanel);
    ZONE_filter_background->setFrameShadow(QFrame::Raised);
    EDIT_filter = shell::formChild<QLineEdit>(ZONE_filter, "EDIT_filter", {140, 5, 256, 30});
    EDIT_filter->setFont(designFont(15));
    TXT_filter_title = label(ZONE_filter, "TXT_filter_title", {0, 2, 131, 37}, 15, kPlaceholder,
                             Qt::AlignRight | Qt::AlignVCenter);
    TXT_filter_title->setIndent(10);
    TXT_filter_title->setTextInteractionFlags(Qt::NoTextInteraction);
    // Spans the full width of the zone, so that showing it hides the title and the edit field
    // beneath.
    TXT_filter_loading = label(ZONE_filter, "TXT_filter_loading", {0, -1, 401, 41}, 14,
                               kPlaceholder, Qt::AlignCenter);
    TXT_filter_loading->setTextFormat(Qt::PlainText);

    // The cell keeps its own 35-pixel height.
    CELL_auto = shell::formChild<::PoolCellView>(page, "CELL_auto");
    // Starting at 123 with a height of 35, the cell ends at 158, exactly where LIST_servers
    // begins. The page also takes its row width and its count of visible rows from this widget.
    CELL_auto->setGeometry(576, 123, 401, 33);
    setBrightText(CELL_auto);

    ZONE_background = shell::formChild<QWidget>(page, "ZONE_background", {0, 0, 1000, 550});

    // The list is 420 wide and the cells 401, which leaves 19 pixels for the vertical scroll bar.
    LIST_servers = shell::formChild<QListWidget>(page, "LIST_servers", {576, 158, 420, 383});
    LIST_servers->setFrameShape(QFrame::NoFrame);
    LIST_servers->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LIST_servers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LIST_servers->setAutoScroll(true);
    LIST_servers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LIST_servers->setProperty("showDropIndicator", false);
    LIST_servers->setLayoutMode(QListView::SinglePass);
    setBrightText(LIST_servers);

    // Begins at 116, where ZONE_desc ends (3 + 113), so the loading text leaves the description
    // readable.
    ZONE_loading = shell::formChild<QWidget>(page, "ZONE_loading", {10, 116, 551, 435});
    verticalLayout = new QVBoxLayout(ZONE_loading);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // The empty rectangle is enough here, because the layout gives the label the whole zone.
    TXT_loading = label(ZONE_loading, "TXT_loading", {}, 15, kPlaceholder, Qt::AlignCenter);
    verticalLayout->addWidget(TXT_loading);

    FRAME_legend = shell::formChild<QFrame>(page, "FRAME_legend", {576, 4, 401, 71});
    FRAME_legend->setFrameShape(QFrame::Box);
    ZONE_legend = shell::formChild<QWidget>(FRAME_legend, "ZONE_legend", {1, 1, 399, 69});
    gridLayout = new QGridLayout(ZONE_legend);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(2, 0, 0, 0);
    for (int n = 0; n < 6; ++n) {
        const QByteArray index = QByteArray::number(n);
        // The temporary byte array lives until the end of the full expression, so the name pointer
        // stays valid during the call.
        legend[n] =
            shell::formChild<QWidget>(ZONE_legend, QByteArray("legend" + index).constData());
        PICT_legendServer[n] = shell::formChild<QLabel>(
            legend[n], QByteArray("PICT_legendServer" + index).constData(), {0, 0, 33, 32});
        PICT_legendServer[n]->setFixedSize(33, 32);
        PICT_legendServer[n]->setEnabled(true);
        PICT_legendServer[n]->setScaledContents(true);
        PICT_legendServer[n]->setAlignment(Qt::AlignCenter);
        PICT_legendServer[n]->setTextInteractionFlags(Qt::NoTextInteraction);
        TXT_legendServer[n] = label(legend[n], QByteArray("TXT_legendServer" + index).constData(),
                                    {33, 0, 101, 32}, 10, kServerChoice, kLeftMiddle);
        TXT_legendServer[n]->setIndent(4);
        TXT_legendServer[n]->setTextInteractionFlags(Qt::NoTextInteraction);
        // Fills two rows of three: n = 2 goes to row 0, column 2, and n = 4 to row 1, column 1.
        gridLayout->addWidget(legend[n], n / 3, n % 3);
    }

    ZONE_popup = shell::formChild<QWidget>(page, "ZONE_popup", {0, 0, 571, 551});
    PICT_3DView = shell::formChild<QLabel>(ZONE_popup, "PICT_3DView", {0, 0, 561, 541});
    MAP_google = shell::formChild<QWidget>(ZONE_popup, "MAP_google", {0, 100, 571, 411});
    TXT_copyright =
        label(ZONE_popup, "TXT_copyright", {12, 500, 551, 51}, 10, kPlaceholder, Qt::AlignCenter);
    TXT_copyright->setWordWrap(true);
    TXT_copyright->setMargin(0);

    ZONE_desc = shell::formChild<QFrame>(page, "ZONE_desc", {10, 3, 551, 113});
    ZONE_desc->setFrameShape(QFrame::NoFrame);
    // The offset of -4 and the indent of 4 cancel out, so the text starts at the zone's left edge.
    TXT_desc_title =
        label(ZONE_desc, "TXT_desc_title", {-4, -4, 541, 32}, 16, kServerChoice, kLeftMiddle);
    TXT_desc_title->setIndent(4);
    TXT_desc_subTitle =
        label(ZONE_desc, "TXT_desc_subTitle", {20, 20, 521, 71}, 12,
              "Choose the server your speed test measures against.", Qt::AlignLeft | Qt::AlignTop);
    TXT_desc_subTitle->setWordWrap(true);
    TXT_desc_subTitle->setIndent(4);
    TXT_desc_FAI =
        label(ZONE_desc, "TXT_desc_FAI", {0, 92, 351, 20}, 10, kServerChoice, kLeftMiddle);
    TXT_desc_FAI->setIndent(4);
    BUTTON_FAI = shell::formChild<QPushButton>(ZONE_desc, "BUTTON_FAI", {360, 91, 191, 21});
    BUTTON_FAI->setFont(designFont(16));
    BUTTON_FAI->setMinimumSize(0, 20);
    // 16777215 is Qt's largest widget size, so the width has no upper limit and only the height is
    // bounded.
    BUTTON_FAI->setMaximumSize(16777215, 100);
    BUTTON_FAI->setCursor(Qt::PointingHandCursor);
    BUTTON_FAI->setFlat(false);
    BUTTON_FAI->setShortcut(QKeySequence());
    BUTTON_FAI->setText(kPlaceholder);

    ZONE_compactList = shell::formChild<QWidget>(page, "ZONE_compactList", {10, 10, 120, 80});
    ZONE_compactList->setAutoFillBackground(false);

    // Each raise puts a widget above its siblings, so this list runs from bottom to top.
    // ZONE_background has to come first: it spans the page and was created after the filter and
    // the automatic cell, which it would otherwise cover.
    for (QWidget* widget :
         {ZONE_background, ZONE_filter, static_cast<QWidget*>(CELL_auto),
          static_cast<QWidget*>(LIST_servers), ZONE_loading, static_cast<QWidget*>(FRAME_legend),
          ZONE_popup, static_cast<QWidget*>(ZONE_desc), ZONE_compactList}) {
        widget->raise();
    }
    // The same ordering inside ZONE_filter, with the waiting band last so that it lies over the
    // edit field.
    for (QWidget* widget :
         {static_cast<QWidget*>(ZONE_filter_background), static_cast<QWidget*>(EDIT_filter),
          static_cast<QWidget*>(TXT_filter_title), static_cast<QWidget*>(TXT_filter_loading)}) {
        widget->raise();
    }
}

}  // namespace Ui
