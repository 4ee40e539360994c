// Ui::AnalSpeed: the fixed widget tree of the speed analysis (664 x 388),
// one pointer per widget in creation order: the latency bars, the rate
// curves over them, and the three read-out labels. The view styles and
// fills it.
#pragma once

class ChartInteractFlow;
class ChartLatency;
class QLabel;
class QWidget;

namespace Ui {

struct AnalSpeed {
    ChartLatency* GRAPH_chart;
    ChartInteractFlow* GRAPH_flow;
    QLabel* TXT_downValue;
    QLabel* TXT_upValue;
    QLabel* TXT_latValue;

    // Builds the tree on `view`, naming it "AnalSpeed" unless it has a name.
    void setupUi(QWidget* view);
};

}  // namespace Ui
