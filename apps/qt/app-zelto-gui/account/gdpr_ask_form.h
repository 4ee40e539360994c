// Ui_GDPRask: the fixed widget tree of the consent pop-up, built in code. One
// public pointer per widget, named after its object name; the widgets belong
// to the pop-up. The form sets geometry, design fonts (family "Webdings",
// whose point size the pop-up turns into the pixel size of its own faces),
// placeholder texts and stacking; the pop-up does fonts, styles, texts and
// connections.
#pragma once

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

class Ui_GDPRask {
public:
    // Builds the tree under `popup` (1000 x 680); names it "GDPRask" unless
    // it already has a name.
    void setupUi(QWidget* popup);

    QWidget* ZONE_background = nullptr;
    QLabel* PICT_logo = nullptr;
    QFrame* ZONE_desc = nullptr;
    QLabel* TXT_GDPR_header = nullptr;
    QLabel* TXT_GDPR_header_bis = nullptr;
    QPushButton* BUTTON_GDPR_privacy = nullptr;
    QPushButton* BUTTON_GDPR_terms = nullptr;
    QLabel* TXT_GDPR_footer = nullptr;
    QPushButton* BUTTON_GDPR_yes = nullptr;
    QPushButton* BUTTON_GDPR_no = nullptr;
    QWidget* ZONE_webview = nullptr;
    QLabel* TXT_title_webview = nullptr;
    QPushButton* BUTTON_close = nullptr;
    // Where the separate web-view window stands while a page is shown.
    QWidget* ZONE_popup = nullptr;
};
