/*
 * Builds the user page as absolutely placed widgets, with no layouts, so a change to one rectangle
 * moves nothing else. Three small helpers give labels, glyphs and lines their common settings, and
 * setupUi calls them zone by zone. Widgets inside a zone use coordinates relative to that zone,
 * while the button, the name, the card's glyph and its count line are direct children of the page
 * and use page coordinates. Stacking is settled at the end, once all siblings exist.
 */
#include "account/page_user_form.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "shell/design_font.h"
#include "shell/form_child.h"

namespace {

// A plain-text label aligned left and bottom, showing "." until filled.
QLabel* userLabel(QWidget* parent, const char* name, QRect geometry, int points) {
    return shell::formLabel(parent, name, geometry, shell::designFont(points),
                            {.text = QStringLiteral("."),
                             .alignment = Qt::AlignLeft | Qt::AlignBottom,
                             .interactive = false});
}

// A centred icon-font glyph, written as a character reference.
QLabel* userGlyph(QWidget* parent, const char* name, QRect geometry, int points,
                  const QString& glyph) {
    // Rich text is needed for the character reference to be decoded; as plain text the label would
    // show the characters "&#x...;" themselves.
    return shell::formLabel(parent, name, geometry, shell::designFont(points),
                            {.text = glyph,
                             .format = Qt::RichText,
                             .alignment = Qt::AlignCenter,
                             .interactive = false});
}

QFrame* userLine(QWidget* parent, const char* name, QRect geometry, QFrame::Shape shape) {
    auto* line = shell::formChild<QFrame>(parent, name, geometry);
    // With a line shape the frame draws one line through the middle of its rectangle, so the
    // rectangles passed in are wider than the visible stroke.
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(2);
    return line;
}

}  // namespace

void Ui_PageUser::setupUi(QWidget* page) {
    if (page->objectName().isEmpty()) {
        page->setObjectName("PageUser");
    }
    page->resize(1000, 550);
    page->setWindowTitle(QStringLiteral("Form"));
    shell::setDesignFamily(page);

    // The card's contents are not children of this frame: they are placed over it in page
    // coordinates. The button, for example, spans x 60 to 291 inside the frame's 30 to 321. Moving
    // the frame means moving them too.
    ZONE_main = shell::formChild<QFrame>(page, "ZONE_main", {30, 30, 291, 491});
    ZONE_main->setFrameShape(QFrame::Box);
    ZONE_main->setAutoFillBackground(true);

    ZONE_device = shell::formChild<QWidget>(page, "ZONE_device", {360, 30, 331, 251});
    TXT_title_count_tests = userLabel(ZONE_device, "TXT_title_count_tests", {20, 55, 201, 31}, 18);
    TXT_title_device = userLabel(ZONE_device, "TXT_title_device", {20, 20, 301, 31}, 20);
    // The four rows by type are 20 pixels apart but 31 high, so neighbouring rectangles overlap by
    // 11 pixels. The text sits at the bottom of each, at y 111, 131, 151 and 171, which keeps the
    // lines apart. Each count below shares the y of its title.
    TXT_title_tests_full = userLabel(ZONE_device, "TXT_title_tests_full", {40, 80, 161, 31}, 12);
    TXT_title_tests_speed = userLabel(ZONE_device, "TXT_title_tests_speed", {40, 100, 161, 31}, 12);
    TXT_title_tests_browse =
        userLabel(ZONE_device, "TXT_title_tests_browse", {40, 120, 161, 31}, 12);
    TXT_title_tests_stream =
        userLabel(ZONE_device, "TXT_title_tests_stream", {40, 140, 161, 31}, 12);
    LINE_device = userLine(ZONE_device, "LINE_device", {13, 90, 20, 91}, QFrame::VLine);
    TXT_count_tests = userLabel(ZONE_device, "TXT_count_tests", {200, 55, 121, 31}, 15);
    TXT_count_tests_stream =
        userLabel(ZONE_device, "TXT_count_tests_stream", {200, 140, 121, 31}, 14);
    TXT_count_tests_speed =
        userLabel(ZONE_device, "TXT_count_tests_speed", {200, 100, 121, 31}, 14);
    TXT_count_tests_full = userLabel(ZONE_device, "TXT_count_tests_full", {200, 80, 121, 31}, 14);
    TXT_count_tests_browse =
        userLabel(ZONE_device, "TXT_count_tests_browse", {200, 120, 121, 31}, 14);

    ZONE_data = shell::formChild<QWidget>(page, "ZONE_data", {710, 30, 271, 251});
    TXT_title_data = userLabel(ZONE_data, "TXT_title_data", {20, 20, 241, 31}, 20);
    // Each value lies 20 pixels below its title and the pairs are 50 apart: e-mail at 70 and 90,
    // time zone at 120 and 140, stay-informed at 170 and 190.
    TXT_title_informed = userLabel(ZONE_data, "TXT_title_informed", {20, 170, 241, 31}, 12);
    TXT_title_fuseau = userLabel(ZONE_data, "TXT_title_fuseau", {20, 120, 241, 31}, 12);
    TXT_title_email = userLabel(ZONE_data, "TXT_title_email", {20, 70, 241, 31}, 12);
    TXT_fuseau = userLabel(ZONE_data, "TXT_fuseau", {20, 140, 241, 31}, 16);
    TXT_informed = userLabel(ZONE_data, "TXT_informed", {20, 190, 241, 31}, 16);
    TXT_email = userLabel(ZONE_data, "TXT_email", {20, 90, 241, 31}, 16);

    ZONE_trick = shell::formChild<QWidget>(page, "ZONE_trick", {360, 290, 621, 231});
    LINE_trick_bottom = userLine(ZONE_trick, "LINE_trick_bottom", {0, 100, 621, 16}, QFrame::HLine);
    TXT_title_trick = userLabel(ZONE_trick, "TXT_title_trick", {260, 10, 181, 31}, 20);
    LINE_trick_top = userLine(ZONE_trick, "LINE_trick_top", {0, 0, 621, 16}, QFrame::HLine);
    TXT_trick = userLabel(ZONE_trick, "TXT_trick", {260, 50, 301, 61}, 14);
    // The tip can run over several lines, so it replaces the helper's bottom alignment and grows
    // downwards from under its title.
    TXT_trick->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TXT_trick->setWordWrap(true);
    LOGO_light =
        userGlyph(ZONE_trick, "LOGO_light", {150, 10, 91, 91}, 80, QStringLiteral("&#xe076;"));

    BUTTON_synchronize =
        shell::formChild<QPushButton>(page, "BUTTON_synchronize", {60, 150, 231, 41});
    BUTTON_synchronize->setFont(shell::designFont(14));
    BUTTON_synchronize->setCursor(Qt::PointingHandCursor);
    BUTTON_synchronize->setText(QStringLiteral("."));
    TXT_name = userLabel(page, "TXT_name", {130, 50, 181, 31}, 20);
    LOGO_me = userGlyph(page, "LOGO_me", {46, 40, 81, 71}, 50, QStringLiteral("&#xe018;"));
    LOGO_me->setFrameShape(QFrame::NoFrame);
    TXT_count_tests_global_html =
        userLabel(page, "TXT_count_tests_global_html", {130, 70, 171, 31}, 15);
    // Created last, this full-page widget would cover all its siblings. Each raise() moves its
    // widget to the very top, so the calls below must stay in bottom-to-top order, and a new
    // direct child of the page needs its own place among them.
    ZONE_background = shell::formChild<QWidget>(page, "ZONE_background", {0, 0, 1000, 550});

    // The background lowest, the card's total-count line highest.
    ZONE_background->raise();
    ZONE_main->raise();
    ZONE_device->raise();
    ZONE_data->raise();
    ZONE_trick->raise();
    BUTTON_synchronize->raise();
    TXT_name->raise();
    LOGO_me->raise();
    TXT_count_tests_global_html->raise();
}
