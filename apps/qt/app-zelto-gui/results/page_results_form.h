// Ui::PageResults: the fixed widget tree of the result page, built in code.
// One public pointer per widget and layout, named after its object name, in
// creation order; the widgets belong to the page. The form sets geometry,
// design fonts (family "Webdings", whose point size the page turns into the
// pixel size of its own faces), placeholder texts and stacking; the page
// does the styling, visibility, texts and connections.
#pragma once

class QFrame;
class QGridLayout;
class QHoverSensitiveButton;
class QLabel;
class QPushButton;
class QWidget;
class SVG;
class WaitingGauge;
class picture;

namespace Ui {

class PageResults {
public:
    // Builds the tree under `page` (1000 x 550); names the page
    // "PageResults" unless it already has a name.
    void setupUi(QWidget* page);

    QFrame* ZONE_tcpDown = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* TXT_title_downLost = nullptr;
    QLabel* TXT_val_downLost = nullptr;
    QLabel* TXT_title_downLat = nullptr;
    QLabel* TXT_val_downLat = nullptr;
    QLabel* TXT_title_downJit = nullptr;
    QLabel* TXT_val_downJit = nullptr;
    QFrame* ZONE_tcpUp = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* TXT_title_upLat = nullptr;
    QLabel* TXT_val_upLat = nullptr;
    QLabel* TXT_title_upJit = nullptr;
    QLabel* TXT_val_upJit = nullptr;
    QWidget* ZONE_all = nullptr;
    QFrame* LINE_result_ZWRT = nullptr;
    QPushButton* BUTTON_result_restart = nullptr;
    QWidget* ZONE_result_tabs = nullptr;
    QLabel* LOGO_result_share = nullptr;
    QLabel* LOGO_result_compare = nullptr;
    QHoverSensitiveButton* BUTTON_result_share = nullptr;
    QHoverSensitiveButton* BUTTON_result_compare = nullptr;
    QHoverSensitiveButton* BUTTON_result_analyse = nullptr;
    QLabel* LOGO_result_analyse = nullptr;
    QLabel* TXT_result_analyse = nullptr;
    QLabel* TXT_result_compare = nullptr;
    QLabel* TXT_result_share = nullptr;
    QLabel* TXT_result_score = nullptr;
    QLabel* LOGO_result_score = nullptr;
    QHoverSensitiveButton* BUTTON_result_score = nullptr;
    QWidget* ZONE_result_full = nullptr;
    QLabel* TXT_result_full_score = nullptr;
    QLabel* LOGO_result_full = nullptr;
    QLabel* TXT_result_full_explain = nullptr;
    QLabel* TXT_result_full_title = nullptr;
    QLabel* TXT_result_full_unit = nullptr;
    QWidget* ZONE_background = nullptr;
    QWidget* ZONE_result_encapsuler = nullptr;
    SVG* GRAPH_result_ZWL = nullptr;
    WaitingGauge* GRAPH_waiting = nullptr;
    SVG* GRAPH_result_ZWRT = nullptr;
    QWidget* ZONE_misery = nullptr;
    SVG* GRAPH_result_ZWRB_ = nullptr;
    SVG* GRAPH_result_ZWL_ = nullptr;
    SVG* GRAPH_result_ZWRT_ = nullptr;
    SVG* GRAPH_gauge = nullptr;
    SVG* GRAPH_result_ZWRB = nullptr;
    QPushButton* BUTTON_tcpDown = nullptr;
    QPushButton* BUTTON_tcpUp = nullptr;
    QWidget* ZONE_result_serverDesc = nullptr;
    picture* PICTO_result_serverLogo = nullptr;
    QPushButton* BUTTON_result_launchSponsor = nullptr;
    QLabel* PICTO_serverType = nullptr;
    QLabel* TXT_serverDescCountry = nullptr;
    QLabel* TXT_serverDescName = nullptr;
    QLabel* FLAG_server = nullptr;
    QLabel* TXT_serverDescAdd = nullptr;
    QLabel* LOGO_IPv6_Server = nullptr;
};

}  // namespace Ui
