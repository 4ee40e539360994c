// Ui_PageInfo: the fixed widget tree of the about page, built in code. One
// public pointer per widget, named after its object name; the widgets belong
// to the page. The two WEB_ zones only mark where the separate web-view
// window stands; their PICT_ labels take its still picture while something
// covers it. The form sets geometry, design fonts (family "Webdings"),
// placeholder texts, pictures and stacking; the page does fonts, styles,
// texts and connections.
#pragma once

class QLabel;
class QPushButton;
class QWidget;

class Ui_PageInfo {
public:
    // Builds the tree under `page` (1000 x 550); names it "PageInfo" unless it
    // already has a name.
    void setupUi(QWidget* page);

    QWidget* ZONE_background = nullptr;
    QPushButton* BUTTON_yt = nullptr;
    QPushButton* BUTTON_tw = nullptr;
    QPushButton* BUTTON_fb = nullptr;
    QWidget* WEB_view = nullptr;
    QLabel* PICT_webView = nullptr;
    QLabel* PICT_tw = nullptr;
    QLabel* PICT_fb = nullptr;
    QLabel* PICT_yt = nullptr;
    QPushButton* BUTTON_contract = nullptr;
    QWidget* ZONE_contract = nullptr;
    QWidget* WEB_view_contract = nullptr;
    QLabel* PICT_webView_contract = nullptr;
    QLabel* TXT_title_contract = nullptr;
    QPushButton* BUTTON_close = nullptr;
};
