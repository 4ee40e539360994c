/*
 * Creates the tooltip's widgets at fixed coordinates, without layouts and with placeholder texts.
 * The heights and vertical positions are only a starting state, because CoosTooltip::translate()
 * recomputes them from the text; the labels' x positions and widths set here stay in force. The
 * widgets overlap, so the stacking set at the end decides what is seen and what gets the mouse.
 */
#include "account/location/coos_tooltip_form.h"

#include <QLabel>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/hover_sensitive_button.h"
#include "shell/svg_view.h"

namespace {

// Setup shared by the two labels; the caller adds alignment and wrapping. Plain text format keeps
// any markup in a translation from being interpreted.
QLabel* coosTooltipLabel(QWidget* parent, const char* name, QRect geometry, int points) {
    auto* label = shell::formChild<QLabel>(parent, name, geometry,
                                           shell::designFont(points, {.bold = false}));
    label->setMinimumSize(0, 0);
    // 16777215 is Qt's own maximum widget size, so this means no limit.
    label->setMaximumSize(16777215, 16777215);
    label->setMouseTracking(true);
    label->setAutoFillBackground(false);
    label->setText(QStringLiteral("..."));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

}  // namespace

void Ui_CoosTooltip::setupUi(QWidget* tooltip) {
    if (tooltip->objectName().isEmpty()) {
        tooltip->setObjectName("CoosTooltip");
    }
    tooltip->resize(450, 251);
    tooltip->setWindowTitle(QStringLiteral("Form"));
    tooltip->setFont(shell::designFont());
    tooltip->setAutoFillBackground(false);

    BUTTON_coostooltip_outer = shell::formChild<QHoverSensitiveButton>(
        tooltip, "BUTTON_coostooltip_outer", {0, 0, 450, 238});
    BUTTON_coostooltip_outer->setAutoFillBackground(false);
    BUTTON_coostooltip_outer->setStyleSheet(QStringLiteral("background-color:#FFA"));
    BUTTON_coostooltip_outer->setFlat(true);

    BUTTON_coostooltip_change = shell::formChild<QHoverSensitiveButton>(
        tooltip, "BUTTON_coostooltip_change", {40, 189, 371, 41});
    BUTTON_coostooltip_change->setFont(shell::designFont(20, {.bold = false}));
    BUTTON_coostooltip_change->setCursor(Qt::ArrowCursor);
    BUTTON_coostooltip_change->setAutoFillBackground(true);
    BUTTON_coostooltip_change->setText(QStringLiteral("XXX"));
    BUTTON_coostooltip_change->setFlat(true);

    TXT_coostooltip_title =
        coosTooltipLabel(tooltip, "TXT_coostooltip_title", {78, 49, 334, 31}, 17);
    TXT_coostooltip_title->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    TXT_coostooltip_title->setWordWrap(false);

    // The width of 332 is what the content is wrapped and measured against, so changing it changes
    // the height of the whole card.
    TXT_coostooltip_content =
        coosTooltipLabel(tooltip, "TXT_coostooltip_content", {80, 81, 332, 101}, 13);
    TXT_coostooltip_content->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    TXT_coostooltip_content->setWordWrap(true);

    PICT_coostooltip_placemarker =
        shell::formChild<SVG>(tooltip, "PICT_coostooltip_placemarker", {40, 49, 30, 40});
    PICT_coostooltip_placemarker->setMinimumSize(0, 0);
    PICT_coostooltip_placemarker->setMaximumSize(1000, 16777215);
    PICT_coostooltip_placemarker->setAcceptDrops(false);
    PICT_coostooltip_placemarker->setAutoFillBackground(false);
    PICT_coostooltip_placemarker->setInteractive(false);

    BUTTON_coostooltip_change_outer = shell::formChild<QHoverSensitiveButton>(
        tooltip, "BUTTON_coostooltip_change_outer", {19, 32, 411, 210});
    BUTTON_coostooltip_change_outer->setText(QString());

    // Bottom to top: margin, card, title, content, pin, change button.
    BUTTON_coostooltip_outer->lower();
    // The card is created last and would cover everything. Going under the title, the first label
    // created, puts it below both labels and the pin but still above the change button, which
    // raise() then brings to the top.
    BUTTON_coostooltip_change_outer->stackUnder(TXT_coostooltip_title);
    BUTTON_coostooltip_change->raise();
}
