// Ui::ResultMapRender: the fixed widget tree of the history map's result
// card (151 x 90): a light panel with four text lines and the connection
// type's glyph, and the pointer hanging below it. One public pointer per
// widget, in creation order (later ones stack above earlier ones).
#pragma once

class QFrame;
class QLabel;
class QWidget;
class SVG;

namespace Ui {

class ResultMapRender {
public:
    // Builds the tree under `card`; names the card "ResultMapRender" unless
    // it already has a name.
    void setupUi(QWidget* card);

    QFrame* ZONE_results = nullptr;
    SVG* GRAPH_tooltip = nullptr;
    QLabel* TXT_3 = nullptr;
    QLabel* TXT_0 = nullptr;
    QLabel* TXT_1 = nullptr;
    QLabel* TXT_2 = nullptr;
    QLabel* LOGO_typeMapRender = nullptr;
};

}  // namespace Ui
