// Ui::BrowseTest: the fixed widget tree of the browsing test page, built in
// code. One public pointer per widget, named after its object name, in
// creation order (82 in all); the widgets belong to the page. The form sets
// geometry, design fonts (family "Webdings", whose point size the page turns
// into the pixel size of its own faces), placeholder texts and stacking; the
// page does the styling, visibility, texts and connections.
#pragma once

#include <array>

class CurveProgressBar;
class Loader;
class QLabel;
class QPushButton;
class QWidget;
class SVG;
class WaitingGauge;

namespace Ui {

// The widgets of one result card, in the form's order.
struct BrowseCard {
    QWidget* zone;
    QLabel* title;
    SVG* background;
    QLabel* logo;
    QLabel* durationTitle;
    QLabel* weightTitle;
    QLabel* perfTitle;
    QLabel* durationValue;
    QLabel* durationUnit;
    QLabel* weightValue;
    QLabel* weightUnit;
    QLabel* perfValue;
};

class BrowseTest {
public:
    static constexpr int cardCount = 5;

    // Builds the tree under `page` (1000 x 550); names the page "BrowseTest"
    // unless it already has a name.
    void setupUi(QWidget* page);
    // The five cards, left to right.
    std::array<BrowseCard, cardCount> cards() const;

    QWidget* ZONE_results = nullptr;
    QWidget* ZONE_res_0 = nullptr;
    QLabel* TXT_resultsTitle_0 = nullptr;
    SVG* GRAPH_background_0 = nullptr;
    QLabel* LOGO_results_0 = nullptr;
    QLabel* TXT_resultsDurationTitle_0 = nullptr;
    QLabel* TXT_resultsWeightTitle_0 = nullptr;
    QLabel* TXT_resultsPerfTitle_0 = nullptr;
    QLabel* TXT_resultsDurationValue_0 = nullptr;
    QLabel* TXT_resultsDurationUnit_0 = nullptr;
    QLabel* TXT_resultsWeightValue_0 = nullptr;
    QLabel* TXT_resultsWeightUnit_0 = nullptr;
    QLabel* TXT_resultsPerfValue_0 = nullptr;
    QWidget* ZONE_res_1 = nullptr;
    QLabel* TXT_resultsTitle_1 = nullptr;
    SVG* GRAPH_background_1 = nullptr;
    QLabel* LOGO_results_1 = nullptr;
    QLabel* TXT_resultsDurationTitle_1 = nullptr;
    QLabel* TXT_resultsWeightTitle_1 = nullptr;
    QLabel* TXT_resultsPerfTitle_1 = nullptr;
    QLabel* TXT_resultsDurationValue_1 = nullptr;
    QLabel* TXT_resultsDurationUnit_1 = nullptr;
    QLabel* TXT_resultsWeightValue_1 = nullptr;
    QLabel* TXT_resultsWeightUnit_1 = nullptr;
    QLabel* TXT_resultsPerfValue_1 = nullptr;
    QWidget* ZONE_res_2 = nullptr;
    QLabel* TXT_resultsTitle_2 = nullptr;
    SVG* GRAPH_background_2 = nullptr;
    QLabel* LOGO_results_2 = nullptr;
    QLabel* TXT_resultsDurationTitle_2 = nullptr;
    QLabel* TXT_resultsWeightTitle_2 = nullptr;
    QLabel* TXT_resultsPerfTitle_2 = nullptr;
    QLabel* TXT_resultsDurationValue_2 = nullptr;
    QLabel* TXT_resultsDurationUnit_2 = nullptr;
    QLabel* TXT_resultsWeightValue_2 = nullptr;
    QLabel* TXT_resultsWeightUnit_2 = nullptr;
    QLabel* TXT_resultsPerfValue_2 = nullptr;
    QWidget* ZONE_res_3 = nullptr;
    QLabel* TXT_resultsTitle_3 = nullptr;
    SVG* GRAPH_background_3 = nullptr;
    QLabel* LOGO_results_3 = nullptr;
    QLabel* TXT_resultsDurationTitle_3 = nullptr;
    QLabel* TXT_resultsWeightTitle_3 = nullptr;
    QLabel* TXT_resultsPerfTitle_3 = nullptr;
    QLabel* TXT_resultsDurationValue_3 = nullptr;
    QLabel* TXT_resultsDurationUnit_3 = nullptr;
    QLabel* TXT_resultsWeightValue_3 = nullptr;
    QLabel* TXT_resultsWeightUnit_3 = nullptr;
    QLabel* TXT_resultsPerfValue_3 = nullptr;
    QWidget* ZONE_res_4 = nullptr;
    QLabel* TXT_resultsTitle_4 = nullptr;
    SVG* GRAPH_background_4 = nullptr;
    QLabel* LOGO_results_4 = nullptr;
    QLabel* TXT_resultsDurationTitle_4 = nullptr;
    QLabel* TXT_resultsWeightTitle_4 = nullptr;
    QLabel* TXT_resultsPerfTitle_4 = nullptr;
    QLabel* TXT_resultsDurationValue_4 = nullptr;
    QLabel* TXT_resultsDurationUnit_4 = nullptr;
    QLabel* TXT_resultsWeightValue_4 = nullptr;
    QLabel* TXT_resultsWeightUnit_4 = nullptr;
    QLabel* TXT_resultsPerfValue_4 = nullptr;
    SVG* GRAPH_result_ZWL = nullptr;
    SVG* GRAPH_result_ZWRB = nullptr;
    SVG* GRAPH_result_ZWRT = nullptr;
    QPushButton* BUTTON_launch = nullptr;
    CurveProgressBar* GRAPH_globalProgressBar = nullptr;
    QLabel* TXT_globalProgress = nullptr;
    QLabel* TXT_browseExplained = nullptr;
    CurveProgressBar* GRAPH_globalProgressBar_back = nullptr;
    QWidget* ZONE_background = nullptr;
    SVG* GRAPH_gauge = nullptr;
    Loader* LOADER_browser = nullptr;
    QWidget* ZONE_hide_scrolls = nullptr;
    QWidget* ZONE_disappear = nullptr;
    SVG* GRAPH_result_ZWRB_ = nullptr;
    SVG* GRAPH_result_ZWRT_ = nullptr;
    SVG* GRAPH_result_ZWL_ = nullptr;
    Loader* LOADER_ = nullptr;
    QLabel* TXT_loader = nullptr;
    QWidget* GRAPH_Line_misery_ = nullptr;
    WaitingGauge* GRAPH_waiting = nullptr;
    QWidget* GRAPH_Line_misery = nullptr;
};

}  // namespace Ui
