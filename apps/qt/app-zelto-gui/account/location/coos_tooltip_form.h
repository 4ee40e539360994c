// Ui_CoosTooltip: the widget tree of the location source tooltip, built in
// code; one public pointer per widget, named after its object name.
#pragma once

class QHoverSensitiveButton;
class QLabel;
class QWidget;
class SVG;

class Ui_CoosTooltip {
public:
    // Builds the tree under `tooltip` (450 x 251); names it "CoosTooltip"
    // unless it already has a name.
    void setupUi(QWidget* tooltip);

    // The margin around the card: leaving the card for it closes the tooltip.
    QHoverSensitiveButton* BUTTON_coostooltip_outer = nullptr;
    QHoverSensitiveButton* BUTTON_coostooltip_change = nullptr;
    QLabel* TXT_coostooltip_title = nullptr;
    QLabel* TXT_coostooltip_content = nullptr;
    SVG* PICT_coostooltip_placemarker = nullptr;
    // The visible card.
    QHoverSensitiveButton* BUTTON_coostooltip_change_outer = nullptr;
};
