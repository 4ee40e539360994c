/*
 * Builds the contact page's children at fixed coordinates in one run of setupUi, with local
 * helpers for the labels and the one-line inputs. The order of creation is also the stacking
 * order, since Qt puts a later sibling above an earlier one, so ZONE_background has to come first.
 * setupUi fills the public pointers as it goes, so it must run before the page reads them.
 */
#include "account/page_contact_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/design_font.h"
#include "shell/form_child.h"

namespace {

// The labels keep QLabel's own format and alignment until a line below sets them.
QLabel* contactLabel(QWidget* page, const char* name, QRect geometry, int points) {
    return shell::formLabel(
        page, name, geometry, shell::designFont(points),
        {.format = Qt::AutoText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
}

QLineEdit* contactInput(QWidget* page, const char* name, QRect geometry) {
    return shell::formChild<QLineEdit>(page, name, geometry, shell::designFont(14));
}

}  // namespace

void Ui_PageContact::setupUi(QWidget* page) {
    if (page->objectName().isEmpty()) {
        page->setObjectName("PageContact");
    }
    page->resize(1000, 550);
    page->setWindowTitle(QStringLiteral("Form"));

    // Children are made bottom to top.
    ZONE_background = shell::formChild<QWidget>(page, "ZONE_background", {0, 0, 1000, 550});

    // Spans y 300 to 410, clear of the e-mail field, which ends at 270, so a wrapped text has room
    // for several lines.
    TXT_TITLE_check = contactLabel(page, "TXT_TITLE_check", {50, 300, 491, 111}, 14);
    TXT_TITLE_check->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TXT_TITLE_check->setWordWrap(true);
    TXT_TITLE_check->setMargin(0);
    TXT_TITLE_check->setIndent(0);
    TXT_TITLE_check->setScaledContents(false);

    TXT_TITLE_email = contactLabel(page, "TXT_TITLE_email", {50, 220, 311, 17}, 14);
    INPUT_name = contactInput(page, "INPUT_name", {50, 160, 491, 31});
    TXT_TITLE_name = contactLabel(page, "TXT_TITLE_name", {50, 140, 311, 17}, 14);
    INPUT_email = contactInput(page, "INPUT_email", {50, 240, 491, 31});

    BUTTON_send =
        shell::formButton(page, "BUTTON_send", {810, 370, 171, 40}, shell::designFont(16));

    TXT_TITLE = contactLabel(page, "TXT_TITLE", {30, 60, 511, 71}, 20);
    // Replaces the 20-point font that contactLabel has just set: the helper takes a size but no
    // weight, so bold must be applied afterwards.
    TXT_TITLE->setFont(shell::designFont(20, {.bold = true}));
    TXT_TITLE->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TXT_TITLE->setWordWrap(true);

    // One line, as the other fields, but tall: the text starts at the top.
    INPUT_message = contactInput(page, "INPUT_message", {560, 160, 421, 201});
    INPUT_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TXT_TITLE_message = contactLabel(page, "TXT_TITLE_message", {560, 140, 311, 17}, 14);

    ZONE_TitleDesc = shell::formChild<QWidget>(page, "ZONE_TitleDesc", {30, 10, 951, 41});
    TXT_TITLE_sub = contactLabel(page, "TXT_TITLE_sub", {70, 20, 901, 21}, 14);

    LOGO_TITLE = contactLabel(page, "LOGO_TITLE", {5, 0, 51, 61}, 40);
    // The numeric entity becomes one glyph when read as rich text; as plain text the label would
    // show its eight characters.
    LOGO_TITLE->setTextFormat(Qt::RichText);
    LOGO_TITLE->setText(QStringLiteral("&#xe00c;"));
    LOGO_TITLE->setAlignment(Qt::AlignCenter);
    LOGO_TITLE->setTextInteractionFlags(Qt::NoTextInteraction);
}
