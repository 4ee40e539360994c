/*
 * Builds the settings page's children in setupUi, at fixed coordinates except for the radio
 * buttons, which a vertical layout in each group box arranges. The order of creation decides both
 * the stacking, with ZONE_background lowest, and the order of the radio rows from top to bottom.
 * radioRow needs the box and the layout that radioGroup hands back, so each box is made before its
 * rows.
 */
#include "account/page_parameters_form.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/design_font.h"
#include "shell/form_child.h"

namespace {

QLabel* settingsTitle(QWidget* parent, const char* name, QRect geometry) {
    // Bottom alignment keeps the title close to its control: the protocol title ends at y = 77 and
    // the buttons start at 80.
    return shell::formLabel(parent, name, geometry, shell::designFont(18),
                            {.format = Qt::AutoText,
                             .alignment = Qt::AlignLeft | Qt::AlignBottom,
                             .interactive = false});
}

QPushButton* protocolButton(QWidget* parent, const char* name, QRect geometry) {
    return shell::formButton(parent, name, geometry, shell::designFont(15));
}

// A group box whose radio rows are laid out top to bottom under its title.
QGroupBox* radioGroup(QWidget* parent, const char* name, QRect geometry, QVBoxLayout*& layout,
                      const char* layoutName) {
    auto* box = shell::formChild<QGroupBox>(parent, name, geometry, shell::designFont(18));
    layout = new QVBoxLayout(box);
    layout->setObjectName(layoutName);
    layout->setSpacing(0);
    // The top margin keeps the rows off the box's title. In a box 141 high it leaves at most 111
    // pixels, about 27 for each of four rows.
    layout->setContentsMargins(0, 30, 0, 0);
    return box;
}

QRadioButton* radioRow(QGroupBox* box, QVBoxLayout* layout, const char* name) {
    // The rectangle is empty because the layout sets it. Radio buttons with the same parent
    // exclude one another, so making the box the parent keeps the choice of unit apart from the
    // choice of test.
    auto* radio = shell::formChild<QRadioButton>(box, name, {}, shell::designFont(15));
    radio->setCursor(Qt::PointingHandCursor);
    radio->setText(QStringLiteral("..."));
    layout->addWidget(radio);
    return radio;
}

QFrame* verticalLine(QWidget* parent, const char* name, QRect geometry) {
    auto* line = shell::formChild<QFrame>(parent, name, geometry);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    // Equals the width of the rectangles passed in, so the line fills its frame.
    line->setLineWidth(2);
    return line;
}

}  // namespace

void Ui_PageParameters::setupUi(QWidget* page) {
    if (page->objectName().isEmpty()) {
        page->setObjectName("PageParameters");
    }
    page->resize(1000, 550);
    page->setWindowTitle(QStringLiteral("Form"));

    // Created bottom to top, as they stack.
    ZONE_background = shell::formChild<QWidget>(page, "ZONE_background", {0, 0, 1000, 550});
    BOX_start =
        radioGroup(page, "BOX_start", {90, 300, 431, 141}, verticalLayout_2, "verticalLayout_2");
    RADIO_stream = radioRow(BOX_start, verticalLayout_2, "RADIO_stream");
    RADIO_browse = radioRow(BOX_start, verticalLayout_2, "RADIO_browse");
    RADIO_speed = radioRow(BOX_start, verticalLayout_2, "RADIO_speed");
    RADIO_full = radioRow(BOX_start, verticalLayout_2, "RADIO_full");
    LIST_languages = shell::formChild<QComboBox>(page, "LIST_languages", {90, 210, 341, 41});
    LIST_languages->setFont(shell::designFont(15));
    LIST_languages->setFrame(false);
    LIST_languages->setCursor(Qt::PointingHandCursor);
    // Starts at 525, just past BOX_start, which ends at 90 + 431 = 521. Keep the two widths equal,
    // as the page derives one radio spacing for both.
    BOX_unity =
        radioGroup(page, "BOX_unity", {525, 300, 431, 141}, verticalLayout, "verticalLayout");
    RADIO_Miops = radioRow(BOX_unity, verticalLayout, "RADIO_Miops");
    RADIO_kiops = radioRow(BOX_unity, verticalLayout, "RADIO_kiops");
    RADIO_Mbps = radioRow(BOX_unity, verticalLayout, "RADIO_Mbps");
    RADIO_kbps = radioRow(BOX_unity, verticalLayout, "RADIO_kbps");
    TXT_title_protocol = settingsTitle(page, "TXT_title_protocol", {90, 46, 241, 31});
    BUTTON_https = protocolButton(page, "BUTTON_https", {210, 80, 121, 51});
    // Covers columns 90 to 210 and so shares column 210 with BUTTON_https; made later, it lies on
    // top there.
    BUTTON_http = protocolButton(page, "BUTTON_http", {90, 80, 121, 51});
    TXT_title_lang = settingsTitle(page, "TXT_title_lang", {90, 185, 341, 21});
    // The lines come after the boxes so that they are drawn over them. Each stands 5 pixels inside
    // its box's left edge, 530 against 525 and 95 against 90, and starts at y = 336, below the
    // 30-pixel title margin.
    LINE_vUnity = verticalLine(page, "LINE_vUnity", {530, 336, 2, 100});
    LINE_vStart = verticalLine(page, "LINE_vStart", {95, 336, 2, 100});
}
