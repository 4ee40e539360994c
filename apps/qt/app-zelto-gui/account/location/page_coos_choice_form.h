// Ui_PageCoosChoice: the fixed widget tree of the location choice page, built
// in code. One public pointer per widget, named after its object name; the
// widgets belong to the page. The form sets geometry, design fonts (family
// "Webdings", whose point size the page turns into the pixel size of its own
// faces), placeholder texts and stacking; the page does fonts, styles, texts,
// the map's layers and connections.
#pragma once

class QFrame;
class QGVMap;
class QLabel;
class QPushButton;
class QWidget;

class Ui_PageCoosChoice {
public:
    // Builds the tree under `page` (1000 x 630); names it "PageCoosChoice"
    // unless it already has a name.
    void setupUi(QWidget* page);

    QWidget* ZONE_content = nullptr;
    QGVMap* MAP_google = nullptr;
    // Stands for the user's marker while it is lifted and follows the mouse.
    QLabel* PICT_markerBis = nullptr;
    QLabel* TXT_mode_title = nullptr;
    QPushButton* BUTTON_auto = nullptr;
    QPushButton* BUTTON_manual = nullptr;
    QPushButton* BUTTON_valid = nullptr;
    QLabel* TXT_address = nullptr;
    QPushButton* BUTTON_swap_back = nullptr;
    QLabel* TXT_mode = nullptr;
    QLabel* TXT_copyright = nullptr;
    QFrame* ZONE_frame = nullptr;
    QPushButton* BUTTON_background = nullptr;
};
