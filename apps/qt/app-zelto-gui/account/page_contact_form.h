// Ui_PageContact: the fixed widget tree of the contact page, built in code.
// One public pointer per widget, named after its object name; the widgets
// belong to the page. The form sets geometry, design fonts (family
// "Webdings", whose point size the page turns into the pixel size of its own
// faces), placeholder texts, the title glyph and stacking; the page does
// fonts, styles, texts, the e-mail check and connections.
#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class Ui_PageContact {
public:
    // Builds the tree under `page` (1000 x 550); names it "PageContact"
    // unless it already has a name.
    void setupUi(QWidget* page);

    QLabel* TXT_TITLE_email = nullptr;
    QLineEdit* INPUT_name = nullptr;
    QLabel* TXT_TITLE_name = nullptr;
    QLineEdit* INPUT_email = nullptr;
    QPushButton* BUTTON_send = nullptr;
    QLabel* TXT_TITLE = nullptr;
    QLabel* TXT_TITLE_check = nullptr;
    QLineEdit* INPUT_message = nullptr;
    QLabel* TXT_TITLE_message = nullptr;
    QWidget* ZONE_background = nullptr;
    QWidget* ZONE_TitleDesc = nullptr;
    QLabel* TXT_TITLE_sub = nullptr;
    QLabel* LOGO_TITLE = nullptr;
};
