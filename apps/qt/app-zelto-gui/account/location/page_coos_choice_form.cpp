/*
 * Builds the page's widget tree in one pass through setupUi, with two helpers that give labels and
 * buttons their common font and placeholder text. Siblings are created in an order that matters,
 * because Qt stacks a later child above an earlier one. The last steps then correct that order for
 * the veil and the frame.
 */
#include "account/location/page_coos_choice_form.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "account/map/qgv_map.h"
#include "shell/design_font.h"
#include "shell/form_child.h"

namespace {

// Wrapped labels also align to the top left, so text of varying length grows downwards from a
// fixed first line.
QLabel* coosFormLabel(QWidget* parent, const char* name, QRect geometry, bool wrapped) {
    auto* label = shell::formChild<QLabel>(parent, name, geometry, shell::designFont(12));
    label->setText(QStringLiteral("..."));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (wrapped) {
        label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
    }
    return label;
}

QPushButton* coosFormButton(QWidget* parent, const char* name, QRect geometry) {
    return shell::formButton(parent, name, geometry, shell::designFont(15), QStringLiteral("."));
}

}  // namespace

void Ui_PageCoosChoice::setupUi(QWidget* page) {
    if (page->objectName().isEmpty()) {
        page->setObjectName("PageCoosChoice");
    }
    page->resize(1000, 630);
    page->setWindowTitle(QStringLiteral("Form"));
    page->setFont(shell::designFont());

    ZONE_content = shell::formChild<QWidget>(page, "ZONE_content", {70, 20, 841, 551});
    // The map overhangs its zone by 9 pixels at the left, top and bottom (-9 + 569 = 560 against a
    // height of 551), and the zone clips the excess.
    MAP_google = shell::formChild<QGVMap>(ZONE_content, "MAP_google", {-9, -9, 531, 569});

    // A child of the map, so its position is in map pixels. At x = -100 with width 28 it ends at
    // -72, outside the map and therefore unseen until it is moved.
    PICT_markerBis = shell::formChild<QLabel>(MAP_google, "PICT_markerBis", {-100, 500, 28, 35});
    PICT_markerBis->setPixmap(QPixmap(QStringLiteral(":/src/placemark.png")));
    PICT_markerBis->setAlignment(Qt::AlignCenter);

    TXT_mode_title = coosFormLabel(ZONE_content, "TXT_mode_title", {550, 50, 241, 17}, false);
    BUTTON_auto = coosFormButton(ZONE_content, "BUTTON_auto", {550, 70, 121, 51});
    // Starts one pixel before BUTTON_auto ends (550 + 121 = 671), so the two borders overlap.
    BUTTON_manual = coosFormButton(ZONE_content, "BUTTON_manual", {670, 70, 121, 51});
    TXT_address = coosFormLabel(ZONE_content, "TXT_address", {550, 140, 241, 321}, true);
    // QLabel's default AutoText would interpret markup in the address instead of showing its
    // characters.
    TXT_address->setTextFormat(Qt::PlainText);  // the geocoded address
    BUTTON_valid = coosFormButton(ZONE_content, "BUTTON_valid", {550, 170, 241, 51});

    BUTTON_swap_back = coosFormButton(ZONE_content, "BUTTON_swap_back", {10, 10, 31, 25});
    BUTTON_swap_back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    BUTTON_swap_back->setText(QString(QChar(0xE058)));
    BUTTON_swap_back->setFlat(false);

    TXT_mode = coosFormLabel(ZONE_content, "TXT_mode", {550, 260, 241, 81}, true);

    TXT_copyright = shell::formChild<QLabel>(ZONE_content, "TXT_copyright", {0, 510, 512, 41});
    QFont copyrightFont;
    copyrightFont.setPointSize(10);
    TXT_copyright->setFont(copyrightFont);
    TXT_copyright->setAlignment(Qt::AlignCenter);
    TXT_copyright->setWordWrap(true);

    ZONE_frame = shell::formChild<QFrame>(page, "ZONE_frame", {70, 20, 841, 551});
    ZONE_frame->setFrameShape(QFrame::StyledPanel);
    ZONE_frame->setFrameShadow(QFrame::Plain);
    ZONE_frame->setLineWidth(12);
    ZONE_frame->setMidLineWidth(5);

    // Covers the whole page and is created last, so it would hide the content and take its presses
    // if it were not lowered below.
    BUTTON_background = shell::formChild<QPushButton>(page, "BUTTON_background", {0, 0, 1000, 630});
    BUTTON_background->setCursor(Qt::PointingHandCursor);
    BUTTON_background->setText(QStringLiteral("."));

    // Bottom to top: the veil, the content, the frame over it.
    BUTTON_background->lower();
    ZONE_frame->raise();
}
