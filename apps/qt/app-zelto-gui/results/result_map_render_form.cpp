/*
 * Lays out the map card at fixed pixel positions: the panel and its pointer first, then the text
 * lines and the glyph, which therefore stack above the panel. The helpers supply the shared font
 * and a placeholder text.
 */
#include "results/result_map_render_form.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/svg_view.h"

namespace Ui {
// Named: a unity batch shares the anonymous namespace with the other forms.
namespace map_card_form {

// The design family, whose point size the card turns into a pixel size.
QFont cardFont(int pointSize, bool kerning) {
    return shell::designFont(pointSize, {.kerning = kerning});
}

// The dot is a placeholder until setTexts replaces it.
QLabel* cardLine(QWidget* card, const char* name, QRect geometry, const QFont& font) {
    auto* label = shell::formChild<QLabel>(card, name, geometry, font);
    label->setText(QStringLiteral("."));
    return label;
}

}  // namespace map_card_form

void ResultMapRender::setupUi(QWidget* card) {
    using namespace map_card_form;
    if (card->objectName().isEmpty()) {
        card->setObjectName("ResultMapRender");
    }
    card->setEnabled(true);
    card->resize(151, 90);
    const QFont cardBase = cardFont(0, false);
    card->setFont(cardBase);
    card->setWindowTitle(QStringLiteral("Form"));

    ZONE_results = shell::formChild<QFrame>(card, "ZONE_results", {0, 0, 151, 81});
    ZONE_results->setFont(cardBase);
    ZONE_results->setAutoFillBackground(false);
    ZONE_results->setFrameShape(QFrame::StyledPanel);
    ZONE_results->setFrameShadow(QFrame::Raised);

    // The tip is the middle of the lower edge: x 20 + 20 / 2 = 30, y 80 + 10 = 90, the point the
    // history page puts on the result's place. The panel reaches down to y 81, so the pointer
    // covers its last row and the two join.
    GRAPH_tooltip = shell::formChild<SVG>(card, "GRAPH_tooltip", {20, 80, 20, 10});
    GRAPH_tooltip->setFont(cardFont(0, true));
    GRAPH_tooltip->setAcceptDrops(false);
    GRAPH_tooltip->setInteractive(false);

    const QFont small = cardFont(10, false);
    const QFont large = cardFont(12, false);
    TXT_3 = cardLine(card, "TXT_3", {10, 56, 141, 21}, small);
    // Keeps QLabel's automatic text format, so markup in the main line is rendered.
    TXT_0 = cardLine(card, "TXT_0", {10, 7, 141, 21}, large);
    TXT_1 = cardLine(card, "TXT_1", {30, 23, 121, 21}, large);
    TXT_2 = cardLine(card, "TXT_2", {10, 41, 141, 20}, large);
    // Ends at x 29, just before TXT_1 starts at 30, so glyph and connection type read as one line.
    LOGO_typeMapRender = cardLine(card, "LOGO_typeMapRender", {9, 24, 20, 20}, small);
    LOGO_typeMapRender->setMouseTracking(true);
    // Needed for the glyph, which setTexts passes as a character reference.
    LOGO_typeMapRender->setTextFormat(Qt::RichText);

    QMetaObject::connectSlotsByName(card);
}

}  // namespace Ui
