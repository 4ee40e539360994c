// Ui::ShareView: the fixed widget tree of the share view, built in code: the
// result's picture with its loader, two link rows (the picture's address and
// the result page's) and the two social buttons under a caption, over two
// background pictures. One public pointer per widget, named after its
// object name; the widgets are direct children of the view. The form sets
// geometry, design fonts (family "Webdings", whose point size the view
// turns into the pixel size of its own faces), icons, placeholder texts and
// stacking.
#pragma once

class Loader;
class QLabel;
class QPushButton;
class QWidget;
class SVG;
class picture;

namespace Ui {

class ShareView {
public:
    // Builds the tree under `view` (664 x 388); names the view "ShareView"
    // unless it already has a name.
    void setupUi(QWidget* view);

    QPushButton* BUTTON_twitter = nullptr;
    QPushButton* BUTTON_facebook = nullptr;
    QPushButton* BUTTON_result_link = nullptr;
    picture* PICT_result_share = nullptr;
    QPushButton* BUTTON_result_link_png = nullptr;
    SVG* GRAPH_ZWRB = nullptr;
    QLabel* LOGO_result_link_png = nullptr;
    QLabel* LOGO_result_link = nullptr;
    SVG* GRAPH_ZWRT = nullptr;
    QLabel* TXT_share = nullptr;
    Loader* LOADER_result = nullptr;
    QLabel* TXT_loading = nullptr;
};

}  // namespace Ui
