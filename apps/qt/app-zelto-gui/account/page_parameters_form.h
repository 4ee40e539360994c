// Ui_PageParameters: the fixed widget tree of the settings page, built in
// code. One public pointer per widget, named after its object name; the
// widgets belong to the page. The form sets geometry, design fonts (family
// "Webdings", whose point size the page turns into the pixel size of its own
// face), placeholder texts and stacking; the page does fonts, styles, texts,
// selections and connections.
#pragma once

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

class Ui_PageParameters {
public:
    // Builds the tree under `page` (1000 x 550); names it "PageParameters"
    // unless it already has a name.
    void setupUi(QWidget* page);

    QWidget* ZONE_background = nullptr;
    QLabel* TXT_title_protocol = nullptr;
    QPushButton* BUTTON_http = nullptr;
    QPushButton* BUTTON_https = nullptr;
    QLabel* TXT_title_lang = nullptr;
    QComboBox* LIST_languages = nullptr;
    QGroupBox* BOX_start = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QRadioButton* RADIO_stream = nullptr;
    QRadioButton* RADIO_browse = nullptr;
    QRadioButton* RADIO_speed = nullptr;
    QRadioButton* RADIO_full = nullptr;
    QGroupBox* BOX_unity = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QRadioButton* RADIO_Miops = nullptr;
    QRadioButton* RADIO_kiops = nullptr;
    QRadioButton* RADIO_Mbps = nullptr;
    QRadioButton* RADIO_kbps = nullptr;
    QFrame* LINE_vStart = nullptr;
    QFrame* LINE_vUnity = nullptr;
};
