// Ui::AnalBrowse: the fixed widget tree of the browsing analysis (664 x 388),
// one pointer per widget in creation order: the two background panels, the
// title, five rows of address, rate and bar, the summary card with its glyph,
// title, average and explanation, and the legend. The view styles and fills
// it.
#pragma once

#include <array>

class ProgressBar;
class QLabel;
class QWidget;
class SVG;

namespace Ui {

struct AnalBrowse {
    SVG* GRAPH_ZWRT;
    SVG* GRAPH_ZWRB;
    QLabel* TXT_resultsBrowse_Title_perf;
    QLabel* TXT_resultsBrowse_res_0;
    QLabel* TXT_resultsBrowse_res_1;
    QLabel* TXT_resultsBrowse_res_2;
    QLabel* TXT_resultsBrowse_res_3;
    QLabel* TXT_resultsBrowse_res_4;
    QLabel* TXT_resultsBrowse_perf_0;
    QLabel* TXT_resultsBrowse_perf_1;
    QLabel* TXT_resultsBrowse_perf_2;
    QLabel* TXT_resultsBrowse_perf_3;
    QLabel* TXT_resultsBrowse_perf_4;
    ProgressBar* BAR_0;
    ProgressBar* BAR_1;
    ProgressBar* BAR_2;
    ProgressBar* BAR_3;
    ProgressBar* BAR_4;
    SVG* GRAPH_resultsBrowse;
    QLabel* LOGO_resultsBrowse;
    QLabel* TXT_resultsBrowse_GlobalTitle;
    QLabel* TXT_resultsBrowse_GlobalPerf;
    QLabel* TXT_resultsBrowse_GlobalInfo;
    QLabel* TXT_resultsBrowse_info;

    // The five rows, top to bottom.
    std::array<QLabel*, 5> addresses() const;
    std::array<QLabel*, 5> rates() const;
    std::array<ProgressBar*, 5> bars() const;

    // Builds the tree on `view`, naming it "AnalBrowse" unless it has a name.
    void setupUi(QWidget* view);
};

}  // namespace Ui
