/*
 * Creates the widgets of one history entry in code: a summary row arranged by layouts on top, and
 * a details area below it with blocks and tables. setupUi runs the steps in order, because
 * ZONE_details must exist before the parts placed inside it, and sets the stacking order once the
 * widgets are there. Repeated parts are described in small tables whose reference members point at
 * the form's own pointers, so filling a table entry sets the matching member. Object names matter,
 * as the entry's code later finds labels and rows by them.
 */
#include "history/cell_history_form.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QPushButton>
#include <initializer_list>

#include "history/cell_history_form_parts.h"

namespace Ui {

using namespace cell_history_parts;

namespace {

constexpr int kCellRowTextSize = 13;
constexpr int kCellBlockTextSize = 9;

QFont cellBlockIconFont() {
    QFont font = designFont(13);
    font.setKerning(false);
    return font;
}

// The summary labels: no text interaction, word wrap, empty help texts.
QLabel* cellRowLabel(QWidget* zone, const char* name, Qt::Alignment alignment) {
    // The geometry is left empty because the callers put the label into a zone layout, which sets
    // its size and place.
    QLabel* made = label(zone, QLatin1String(name), {}, designFont(kCellRowTextSize));
    clearHelpTexts(made);
    made->setTextInteractionFlags(Qt::NoTextInteraction);
    made->setAlignment(alignment);
    made->setWordWrap(true);
    return made;
}

QFrame* cellRowLine(QWidget* zone, const char* name) {
    auto* line = child<QFrame>(zone, QLatin1String(name));
    clearHelpTexts(line);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Raised);
    return line;
}

// A zone of the summary row holding two children in a row of its own.
QWidget* cellRowZone(QWidget* row, const char* name, int maxWidth, QHBoxLayout*& zoneLayout,
                     const char* layoutName, int spacing, QMargins margins) {
    auto* zone = child<QWidget>(row, QLatin1String(name));
    clearHelpTexts(zone);
    if (maxWidth > 0) {
        zone->setMaximumSize(maxWidth, QWIDGETSIZE_MAX);
    }
    zoneLayout = layout<QHBoxLayout>(zone, QLatin1String(layoutName), margins, spacing);
    return zone;
}

// Unlike the labels of the summary row, these are placed by fixed coordinates relative to their
// block, so a longer text does not push its neighbours aside.
QLabel* cellBlockText(QWidget* block, const QString& name, QRect geometry) {
    QLabel* made = label(block, name, geometry, designFont(kCellBlockTextSize));
    clearHelpTexts(made);
    made->setTextInteractionFlags(Qt::NoTextInteraction);
    return made;
}

// Each raise puts a widget on top of its siblings, so the list reads from bottom to top and the
// last one ends up above the others.
void cellRaise(std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets) {
        widget->raise();
    }
}

}  // namespace

void CellHistory::setupUi(QWidget* cell) {
    // A name given by the caller is kept; the default is used only when there is none.
    if (cell->objectName().isEmpty()) {
        cell->setObjectName(QStringLiteral("CellHistory"));
    }
    cell->resize(615, 238);
    cell->setFont(designFont());
    cell->setWindowTitle(QStringLiteral("Form"));
    clearHelpTexts(cell);
    cell->setWindowFilePath(QString());

    setupSummaryRow(cell);
    // Starts at 40, right below the closed row, and is 198 high. Together that makes 238, the same
    // as openedHeight, so these numbers have to change together with the two heights in the
    // widget's header.
    ZONE_details = child<QWidget>(cell, QStringLiteral("ZONE_details"), {0, 40, 615, 198});
    ZONE_details->setAutoFillBackground(false);
    clearHelpTexts(ZONE_details);
    setupSpeedBlocks();
    setupRateBlocks();
    setupBrowseTable();
    setupStreamTable();
    setupNetworkAndPlace();
    cellRaise({ZONE_network, ZONE_full, ZONE_browseDetails, ZONE_streamDetails, ZONE_geo});

    BUTTON_history_open =
        child<QPushButton>(cell, QStringLiteral("BUTTON_history_open"), {1, -1, 585, 41});
    clearHelpTexts(BUTTON_history_open);
    BUTTON_history_open->setCursor(Qt::PointingHandCursor);
    BUTTON_history_open->setFlat(true);
    LINE_cellHistory = child<QFrame>(cell, QStringLiteral("LINE_cellHistory"), {0, 0, 615, 1});
    clearHelpTexts(LINE_cellHistory);
    LINE_cellHistory->setFrameShape(QFrame::HLine);
    LINE_cellHistory->setFrameShadow(QFrame::Raised);
    LINE_cellHistory->setLineWidth(1);
    // ZONE_history is 47 high and reaches 7 pixels into the details, which therefore have to lie
    // above it. The button starts at the bottom here and is raised again by the constructor of the
    // entry.
    cellRaise({BUTTON_history_open, ZONE_history, LINE_cellHistory, ZONE_details});

    retranslateUi(cell);
    // Connects only slots named after the pattern on_object_signal. The button and the check box
    // are connected by hand in the entry's constructor.
    QMetaObject::connectSlotsByName(cell);
}

void CellHistory::setupSummaryRow(QWidget* cell) {
    ZONE_history = child<QWidget>(cell, QStringLiteral("ZONE_history"), {0, 0, 616, 47});
    ZONE_history->setAutoFillBackground(false);
    clearHelpTexts(ZONE_history);
    // The margins are left, top, right and bottom. Of the 47 pixels of height, 5 and 10 are taken
    // away, which leaves 32 for the zones.
    horizontalLayout =
        layout<QHBoxLayout>(ZONE_history, QStringLiteral("horizontalLayout"), {5, 5, 8, 10});
    const QMargins zoneMargins(0, 0, 5, 0);
    constexpr Qt::Alignment centred = Qt::AlignCenter;

    ZONE_type = cellRowZone(ZONE_history, "ZONE_type", 130, horizontalLayout_8,
                            "horizontalLayout_8", 0, zoneMargins);
    LOGO_typeCellHistory =
        child<QLabel>(ZONE_type, QStringLiteral("LOGO_typeCellHistory"), {}, designFont(18));
    clearHelpTexts(LOGO_typeCellHistory);
    LOGO_typeCellHistory->setMaximumSize(40, QWIDGETSIZE_MAX);
    LOGO_typeCellHistory->setFrameShape(QFrame::NoFrame);
    LOGO_typeCellHistory->setText(QStringLiteral("."));
    // The entry sets its icons as numeric character references, which are turned into a glyph only
    // in rich text. As plain text the code itself would be shown.
    LOGO_typeCellHistory->setTextFormat(Qt::RichText);
    LOGO_typeCellHistory->setAlignment(centred);
    LOGO_typeCellHistory->setTextInteractionFlags(Qt::NoTextInteraction);
    horizontalLayout_8->addWidget(LOGO_typeCellHistory);
    TXT_type = cellRowLabel(ZONE_type, "TXT_type", Qt::AlignLeft | Qt::AlignVCenter);
    horizontalLayout_8->addWidget(TXT_type);
    horizontalLayout->addWidget(ZONE_type);

    // The first four members are references to the form's pointers, which are still to be set when
    // the table is built. Assigning through them in the loop fills ZONE_isp, TXT_isp and the rest,
    // even though the table is const.
    struct LinedZone {
        QWidget*& zone;
        QHBoxLayout*& zoneLayout;
        QFrame*& line;
        QLabel*& label;
        const char* names[4];  // zone, layout, line, label
        int maxWidth;
    };
    const LinedZone linedZones[] = {
        {ZONE_isp,
         horizontalLayout_5,
         LINE_isp,
         TXT_isp,
         {"ZONE_isp", "horizontalLayout_5", "LINE_isp", "TXT_isp"},
         0},
        {ZONE_date,
         horizontalLayout_3,
         LINE_date,
         TXT_date,
         {"ZONE_date", "horizontalLayout_3", "LINE_date", "TXT_date"},
         100},
        {ZONE_down,
         horizontalLayout_4,
         LINE_down,
         TXT_res,
         {"ZONE_down", "horizontalLayout_4", "LINE_down", "TXT_res"},
         0},
        {ZONE_latOrScore,
         horizontalLayout_6,
         LINE_latOrScore,
         TXT_latOrScore,
         {"ZONE_latOrScore", "horizontalLayout_6", "LINE_latOrScore", "TXT_latOrScore"},
         0},
    };
    // The order of the table is the order on screen, between the type zone added before and the
    // check box zone added after. In each zone the line goes in first, so it separates the zone
    // from its left neighbour.
    for (const LinedZone& z : linedZones) {
        z.zone = cellRowZone(ZONE_history, z.names[0], z.maxWidth, z.zoneLayout, z.names[1], 0,
                             zoneMargins);
        z.line = cellRowLine(z.zone, z.names[2]);
        z.zoneLayout->addWidget(z.line);
        z.label = cellRowLabel(z.zone, z.names[3], centred);
        z.zoneLayout->addWidget(z.label);
        horizontalLayout->addWidget(z.zone);
    }
    // Comes after the loop because the loop creates the label. Otherwise a name that looks like
    // markup could be read as rich text by the label's automatic detection.
    TXT_isp->setTextFormat(Qt::PlainText);  // the provider's name as stored

    ZONE_selected = cellRowZone(ZONE_history, "ZONE_selected", 24, horizontalLayout_7,
                                "horizontalLayout_7", 5, {0, 0, 0, 0});
    LINE_selected = cellRowLine(ZONE_selected, "LINE_selected");
    horizontalLayout_7->addWidget(LINE_selected);
    BOX_selected = child<QCheckBox>(ZONE_selected, QStringLiteral("BOX_selected"));
    clearHelpTexts(BOX_selected);
    BOX_selected->setCursor(Qt::PointingHandCursor);
    BOX_selected->setMouseTracking(false);
    BOX_selected->setText(QString());
    // With two states only, the entry receives either 0 or 2 when the box changes.
    BOX_selected->setTristate(false);
    horizontalLayout_7->addWidget(BOX_selected);
    horizontalLayout->addWidget(ZONE_selected);
}

void CellHistory::setupSpeedBlocks() {
    ZONE_full = child<QWidget>(ZONE_details, QStringLiteral("ZONE_full"), {2, 108, 611, 62});
    clearHelpTexts(ZONE_full);
    // The width of 611 less the margins of 15 and 12 leaves 584. Five equal blocks with four gaps
    // of 21 get 100 each, which is the width of the card pictures.
    horizontalLayout_2 =
        layout<QHBoxLayout>(ZONE_full, QStringLiteral("horizontalLayout_2"), {15, 0, 12, 0}, 21);
    const QSize backMaximum(119, 76);
    const QFont iconFont = cellBlockIconFont();

    // The three blocks differ in their names, glyphs and a few columns.
    struct SpeedBlock {
        QWidget*& zone;
        SVG*& back;
        QLabel*& icon;
        QLabel*& title;
        QLabel*& firstTitle;
        QLabel*& firstValue;
        QLabel*& secondTitle;
        QLabel*& secondValue;
        const char* stem;  // "down" in "BACK_full_down"
        const char* zoneName;
        const char* glyph;
        int titleX;
        int rowTitleX;
        int valueX;
        int valueWidth;  // up to the card's right outline: the block clips what lies beyond
    };
    // A value's right edge is valueX plus valueWidth: 47 + 51 and 45 + 53 both give 98, just
    // inside the card of 100, and latency ends at 90. Moving a value to the right therefore means
    // making it narrower by as much.
    const SpeedBlock blocks[] = {
        {ZONE_resDown, BACK_full_down, LOGO_full_down, TXT_title_full_down,
         TXT_title_full_down_peak, TXT_value_full_down_peak, TXT_title_full_down_avg,
         TXT_value_full_down_avg, "down", "ZONE_resDown", "&#xe008;", 29, 10, 47, 51},
        {ZONE_resUp, BACK_full_up, LOGO_full_up, TXT_title_full_up, TXT_title_full_up_peak,
         TXT_value_full_up_peak, TXT_title_full_up_avg, TXT_value_full_up_avg, "up", "ZONE_resUp",
         "&#xe017;", 27, 10, 45, 53},
        {ZONE_resLat, BACK_full_lat, LOGO_full_lat, TXT_title_full_lat, TXT_title_full_lat_peak,
         TXT_value_full_lat_peak, TXT_title_full_lat_avg, TXT_value_full_lat_avg, "lat",
         "ZONE_resLat", "&#xe00d;", 25, 9, 50, 40},
    };
    for (const SpeedBlock& b : blocks) {
        const QString stem = QLatin1String(b.stem);
        b.zone = child<QWidget>(ZONE_full, QLatin1String(b.zoneName));
        clearHelpTexts(b.zone);
        b.back = blockBackground(b.zone, "BACK_full_" + stem, {0, 0, 100, 62}, backMaximum);
        b.icon = blockIcon(b.zone, "LOGO_full_" + stem, {4, 2, 18, 18}, iconFont, b.glyph);
        b.title = cellBlockText(b.zone, "TXT_title_full_" + stem, {b.titleX, 2, 81, 17});
        // The first row holds the peak and the second the average, at heights 20 and 32. The step
        // of 12 is less than the label height of 17, so the label boxes overlap by 5 pixels.
        b.firstTitle =
            cellBlockText(b.zone, "TXT_title_full_" + stem + "_peak", {b.rowTitleX, 20, 30, 17});
        b.firstValue = cellBlockText(b.zone, "TXT_value_full_" + stem + "_peak",
                                     {b.valueX, 20, b.valueWidth, 17});
        b.secondTitle =
            cellBlockText(b.zone, "TXT_title_full_" + stem + "_avg", {b.rowTitleX, 32, 30, 17});
        b.secondValue = cellBlockText(b.zone, "TXT_value_full_" + stem + "_avg",
                                      {b.valueX, 32, b.valueWidth, 17});
        // Assigning b.zone above has set ZONE_resLat itself through the reference, so the test
        // holds in the pass for latency. The extra row at 44 ends at 61 and just fits into the
        // height of 62.
        if (b.zone == ZONE_resLat) {
            // Latency has a third row: the jitter.
            TXT_title_full_lat_gig =
                cellBlockText(b.zone, QStringLiteral("TXT_title_full_lat_gig"), {9, 44, 30, 17});
            TXT_value_full_lat_gig =
                cellBlockText(b.zone, QStringLiteral("TXT_value_full_lat_gig"), {50, 44, 40, 17});
        }
        // The picture lies under every text of its block.
        b.back->lower();
        horizontalLayout_2->addWidget(b.zone);
    }
}

}  // namespace Ui
