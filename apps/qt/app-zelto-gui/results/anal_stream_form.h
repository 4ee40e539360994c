// Ui::AnalStream: the fixed widget tree of the streaming analysis
// (664 x 388), one pointer per widget in creation order: the legend and the
// title, three rows of resolution, rate and bar, the badge with its glyph,
// title, average and explanation, and the two background panels. The view
// styles and fills it.
#pragma once

#include <array>

class ProgressBar;
class QLabel;
class QWidget;
class SVG;

namespace Ui {

struct AnalStream {
    QLabel* TXT_resultsStream_info;
    QLabel* TXT_resultsStream_Title_perf;
    ProgressBar* BAR_1;
    ProgressBar* BAR_2;
    QLabel* TXT_resultsStream_res_0;
    QLabel* TXT_resultsStream_res_1;
    QLabel* TXT_resultsStream_res_2;
    QLabel* TXT_resultsStream_perf_0;
    QLabel* TXT_resultsStream_perf_2;
    QLabel* TXT_resultsStream_perf_1;
    SVG* GRAPH_resultsStream;
    QLabel* LOGO_resultsStream;
    QLabel* TXT_resultsStream_GlobalTitle;
    QLabel* TXT_resultsStream_GlobalPerf;
    QLabel* TXT_resultsStream_GlobalInfo;
    ProgressBar* BAR_0;
    SVG* GRAPH_ZWRT;
    SVG* GRAPH_ZWRB;

    // The three rows, top to bottom.
    std::array<QLabel*, 3> resolutions() const;
    std::array<QLabel*, 3> rates() const;
    std::array<ProgressBar*, 3> bars() const;

    // Builds the tree on `view`, naming it "AnalStream" unless it has a name.
    void setupUi(QWidget* view);
};

}  // namespace Ui
