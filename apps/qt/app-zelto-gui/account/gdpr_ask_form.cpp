/*
 * Creates the consent pop-up's widgets at fixed positions and stores each pointer in the form
 * object. The small helpers at the top fix what labels, links and answer buttons have in common,
 * and setupUi() calls them in stacking order, since a later sibling lies above an earlier one.
 * Child coordinates are relative to the direct parent, so moving ZONE_desc or ZONE_webview moves
 * everything inside it. It must run once, before the pop-up touches any of the pointers.
 */
#include "account/gdpr_ask_form.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include "shell/design_font.h"
#include "shell/form_child.h"

namespace {

QLabel* consentLabel(QWidget* parent, const char* name, QRect geometry, int points,
                     Qt::Alignment alignment) {
    return shell::formLabel(parent, name, geometry, shell::designFont(points),
                            {.format = Qt::AutoText, .alignment = alignment, .interactive = false});
}

QPushButton* consentButton(QWidget* parent, const char* name, QRect geometry, int points) {
    return shell::formButton(parent, name, geometry, shell::designFont(points));
}

// The privacy and terms buttons: links, 30 to 100 high.
QPushButton* consentLinkButton(QWidget* parent, const char* name, QRect geometry) {
    QPushButton* button = consentButton(parent, name, geometry, 16);
    button->setMinimumHeight(30);
    button->setMaximumHeight(100);
    return button;
}

// Auto-default and default are switched off, so that in a dialog the Enter key does not choose an
// answer the user has not focused.
QPushButton* consentAnswerButton(QWidget* parent, const char* name, QRect geometry) {
    QPushButton* button = consentButton(parent, name, geometry, 20);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

void Ui_GDPRask::setupUi(QWidget* popup) {
    // A name set by the caller is kept, so lookups by that name go on working.
    if (popup->objectName().isEmpty()) {
        popup->setObjectName("GDPRask");
    }
    popup->resize(1000, 680);
    popup->setWindowTitle(QStringLiteral("Form"));
    popup->setAutoFillBackground(true);
    // The placeholder family; every text gets its own face from the pop-up.
    shell::setDesignFamily(popup);

    // Created bottom to top, as they stack.
    ZONE_background = shell::formChild<QWidget>(popup, "ZONE_background", {0, 0, 1000, 680});

    // The title bar takes the first 28 pixels and ZONE_popup the remaining 633, together the
    // zone's height of 661. A change to one of these heights has to be carried over to the others.
    ZONE_webview = shell::formChild<QWidget>(popup, "ZONE_webview", {10, 10, 981, 661});
    ZONE_webview->setAutoFillBackground(true);
    TXT_title_webview = consentLabel(ZONE_webview, "TXT_title_webview", {0, 0, 953, 28}, 20,
                                     Qt::AlignLeft | Qt::AlignVCenter);
    TXT_title_webview->setIndent(15);
    BUTTON_close = shell::formChild<QPushButton>(ZONE_webview, "BUTTON_close", {952, 0, 28, 28});
    BUTTON_close->setMaximumHeight(100);
    BUTTON_close->setFlat(true);
    BUTTON_close->setCursor(Qt::PointingHandCursor);
    // A code point from the private use area: it shows as a symbol only in the icon font, which
    // the pop-up applies to this button.
    BUTTON_close->setText(QString(QChar(0xE039)));
    ZONE_popup = shell::formChild<QWidget>(ZONE_webview, "ZONE_popup", {0, 28, 981, 633});

    ZONE_desc = shell::formChild<QFrame>(popup, "ZONE_desc", {170, 190, 671, 271});
    ZONE_desc->setFrameShape(QFrame::StyledPanel);
    ZONE_desc->setFrameShadow(QFrame::Raised);
    TXT_GDPR_header = consentLabel(ZONE_desc, "TXT_GDPR_header", {30, 10, 631, 51}, 16,
                                   Qt::AlignLeft | Qt::AlignBottom);
    // Overrides the automatic format from consentLabel(), so markup in this header would appear as
    // typed; the second header still detects rich text.
    TXT_GDPR_header->setTextFormat(Qt::PlainText);
    TXT_GDPR_header->setWordWrap(false);
    TXT_GDPR_header_bis = consentLabel(ZONE_desc, "TXT_GDPR_header_bis", {30, 50, 631, 41}, 16,
                                       Qt::AlignLeft | Qt::AlignBottom);
    BUTTON_GDPR_privacy = consentLinkButton(ZONE_desc, "BUTTON_GDPR_privacy", {30, 120, 611, 30});
    BUTTON_GDPR_terms = consentLinkButton(ZONE_desc, "BUTTON_GDPR_terms", {30, 160, 611, 30});
    TXT_GDPR_footer = consentLabel(ZONE_desc, "TXT_GDPR_footer", {30, 220, 631, 31}, 16,
                                   Qt::AlignLeft | Qt::AlignBottom);

    // The answers are children of the pop-up and not of ZONE_desc, so their coordinates count from
    // the pop-up's corner. Yes spans 490 to 541 and no starts at 550, which leaves a gap of 9
    // pixels.
    BUTTON_GDPR_no = consentAnswerButton(popup, "BUTTON_GDPR_no", {310, 550, 391, 51});
    BUTTON_GDPR_yes = consentAnswerButton(popup, "BUTTON_GDPR_yes", {310, 490, 391, 51});

    PICT_logo = shell::formChild<QLabel>(popup, "PICT_logo", {0, 30, 1000, 146});
    PICT_logo->setFixedHeight(146);
    // A copy is edited, so it takes effect only through setPalette() below.
    QPalette logoPalette = PICT_logo->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        logoPalette.setBrush(group, QPalette::WindowText, Qt::white);
    }
    logoPalette.setBrush(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    PICT_logo->setPalette(logoPalette);
    PICT_logo->setTextFormat(Qt::PlainText);
    PICT_logo->setPixmap(QPixmap(QStringLiteral(":/src/logo_baseline_black.png")));
    PICT_logo->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    PICT_logo->setWordWrap(true);
}
