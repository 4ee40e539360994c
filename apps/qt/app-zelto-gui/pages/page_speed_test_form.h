// Ui::PageSpeedTest: the fixed widget tree of the speed test page, built in
// code. One public pointer per widget, named after its object name, in
// creation order; the widgets belong to the page. The form sets geometry,
// design fonts (family "Webdings", whose point size the page turns into the
// pixel size of its own faces), placeholder texts and stacking; the page
// does the styling, visibility, texts and connections.
#pragma once

class ChartLatency;
class ChartRateFlow;
class GradientGauge;
class Loader;
class QLabel;
class QPushButton;
class QWidget;
class SVG;
class UnitGauge;
class WaitingGauge;
class picture;

namespace Ui {

class PageSpeedTest {
public:
    // Builds the tree under `page` (1000 x 550); names the page
    // "PageSpeedTest" unless it already has a name.
    void setupUi(QWidget* page);

    QWidget* ZONE_test = nullptr;
    QWidget* ZONE_graphs = nullptr;
    SVG* GRAPH_ZWRT = nullptr;
    ChartLatency* GRAPH_latency = nullptr;
    ChartRateFlow* GRAPH_curve = nullptr;
    QLabel* PICTO_serverType = nullptr;
    QLabel* TXT_serverDescAdd = nullptr;
    picture* PICTO_serverLogo = nullptr;
    QLabel* FLAG_server = nullptr;
    QPushButton* BUTTON_launchSponsor = nullptr;
    SVG* GRAPH_ZWRB = nullptr;
    QLabel* LOGO_current = nullptr;
    QLabel* TXT_current = nullptr;
    QLabel* TXT_serverDescName = nullptr;
    QLabel* TXT_serverDescCountry = nullptr;
    QLabel* LOGO_IPv6_Server = nullptr;
    QWidget* ZONE_results = nullptr;
    QWidget* ZONE_result_Latency = nullptr;
    SVG* GRAPH_resultsLat = nullptr;
    QLabel* LOGO_resultsLat = nullptr;
    QLabel* TXT_resultsLatTitle = nullptr;
    QLabel* TXT_resultsLatJitter = nullptr;
    QLabel* TXT_resultsLatMin = nullptr;
    QLabel* TXT_resultsLatJitterTitle = nullptr;
    QLabel* TXT_resultsLatMinUnit = nullptr;
    QLabel* TXT_resultsLatSoon = nullptr;
    QLabel* TXT_resultsLatAvg = nullptr;
    QLabel* TXT_resultsLatAvgTitle = nullptr;
    QWidget* ZONE_result_Upload = nullptr;
    SVG* GRAPH_resultsUp = nullptr;
    QLabel* TXT_resultsUpAvg = nullptr;
    QLabel* TXT_resultsUpTitle = nullptr;
    QLabel* TXT_resultsUpPeak = nullptr;
    QLabel* LOGO_resultsUp = nullptr;
    QLabel* TXT_resultsUpAvgTitle = nullptr;
    QLabel* TXT_resultsUpPeakUnit = nullptr;
    QLabel* TXT_resultsUpSoon = nullptr;
    QWidget* ZONE_result_Download = nullptr;
    SVG* GRAPH_resultsDown = nullptr;
    QLabel* TXT_resultsDownAvg = nullptr;
    QLabel* LOGO_resultsDown = nullptr;
    QLabel* TXT_resultsDownTitle = nullptr;
    QLabel* TXT_resultsDownPeak = nullptr;
    QLabel* TXT_resultsDownAvgTitle = nullptr;
    QLabel* TXT_resultsDownPeakUnit = nullptr;
    QLabel* TXT_resultsDownSoon = nullptr;
    Loader* LOADER_result = nullptr;
    QWidget* ZONE_gauge = nullptr;
    SVG* GRAPH_gauge = nullptr;
    QLabel* TXT_gaugeResult = nullptr;
    QLabel* TXT_gaugeProgress = nullptr;
    GradientGauge* GRAPH_gradient = nullptr;
    QLabel* TXT_gaugeResultUnit = nullptr;
    UnitGauge* GRAPH_gaugeUnit = nullptr;
    SVG* GRAPH_gaugeLine = nullptr;
    WaitingGauge* GRAPH_waiting = nullptr;
    QLabel* TXT_gaugePhase = nullptr;
    QLabel* LOGO_gaugePhase = nullptr;
    SVG* GRAPH_cache = nullptr;
    QWidget* ZONE_homePage = nullptr;
    QLabel* TXT_homePage = nullptr;
    QLabel* TXT_homePageTitle = nullptr;
    QPushButton* BUTTON_launch = nullptr;
    QLabel* LOGO_i = nullptr;
    QWidget* ZONE_serversList = nullptr;
    QPushButton* BUTTON_serverChoice = nullptr;
    QWidget* ZONE_background = nullptr;
};

}  // namespace Ui
