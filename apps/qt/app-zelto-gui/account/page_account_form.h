// Ui_PageAccount: the fixed widget tree of the account page, built in code.
// One public pointer per widget, named after its object name; the widgets
// belong to the page. The form sets geometry, design fonts (family
// "Webdings", whose point size the page turns into the pixel size of its own
// face), placeholder texts, echo modes and stacking; the page does fonts,
// styles, validators, texts and connections.
#pragma once

class ProgressBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class Ui_PageAccount {
public:
    // Builds the tree under `page` (1000 x 550); names it "PageAccount"
    // unless it already has a name.
    void setupUi(QWidget* page);

    QWidget* ZONE_background = nullptr;

    QWidget* ZONE_login = nullptr;
    QLabel* TXT_TITLE_login = nullptr;
    QLineEdit* INPUT_login = nullptr;
    QLabel* TXT_TITLE_passwrd = nullptr;
    QLineEdit* INPUT_passwrd = nullptr;
    QPushButton* BUTTON_connect = nullptr;

    QWidget* ZONE_explain = nullptr;
    QLabel* TXT_TITLE_why = nullptr;
    QLabel* TXT_why_html = nullptr;

    QWidget* ZONE_create = nullptr;
    QLabel* TXT_TITLE_create = nullptr;
    QLabel* TXT_SUBTITLE_create = nullptr;
    QLabel* TXT_TITLE_name = nullptr;
    QLineEdit* INPUT_name = nullptr;
    QLabel* TXT_TITLE_email = nullptr;
    QLineEdit* INPUT_email = nullptr;
    QLabel* TXT_TITLE_pwd = nullptr;
    QLineEdit* INPUT_pwd = nullptr;
    ProgressBar* GRAPH_pwd_force = nullptr;
    QLabel* TXT_TITLE_confirm = nullptr;
    QLineEdit* INPUT_confirm = nullptr;
    QLabel* TXT_TITLE_timeZone = nullptr;
    QComboBox* LIST_timeZones = nullptr;
    QCheckBox* BOX_stay = nullptr;
    QLabel* TXT_stay = nullptr;
    QPushButton* BUTTON_create = nullptr;
};
