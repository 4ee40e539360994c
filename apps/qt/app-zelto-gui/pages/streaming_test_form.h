// Ui::StreamingTest: the fixed widget tree of the streaming test page, one
// pointer per widget in creation order. setupUi builds it with absolute
// geometry, placeholder texts and the stacking; it styles, hides and
// connects nothing (the page does).
#pragma once

class CurveProgressBar;
class Loader;
class ProgressBar;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class SVG;
class WaitingGauge;

namespace Ui {

struct StreamingTest {
    Loader* LOADER_video;
    ProgressBar* GRAPH_progressBar;
    QWidget* ZONE_results;
    QWidget* ZONE_result_0;
    SVG* GRAPH_results_0;
    QLabel* TXT_IndTitle_0;
    QLabel* TXT_PreTitle_0;
    QLabel* TXT_TampTitle_0;
    QLabel* TXT_IndValue_0;
    QLabel* TXT_PreValue_0;
    QLabel* TXT_TampValue_0;
    QLabel* LOGO_results_0;
    QLabel* TXT_res_0;
    QWidget* ZONE_result_1;
    SVG* GRAPH_results_1;
    QLabel* TXT_IndTitle_1;
    QLabel* TXT_PreTitle_1;
    QLabel* TXT_TampTitle_1;
    QLabel* TXT_IndValue_1;
    QLabel* TXT_PreValue_1;
    QLabel* TXT_TampValue_1;
    QLabel* LOGO_results_1;
    QLabel* TXT_res_1;
    QWidget* ZONE_result_2;
    SVG* GRAPH_results_2;
    QLabel* TXT_IndTitle_2;
    QLabel* TXT_PreTitle_2;
    QLabel* TXT_TampTitle_2;
    QLabel* TXT_IndValue_2;
    QLabel* TXT_PreValue_2;
    QLabel* TXT_TampValue_2;
    QLabel* LOGO_results_2;
    QLabel* TXT_res_2;
    SVG* GRAPH_result_ZWRT;
    SVG* GRAPH_result_ZWL;
    SVG* GRAPH_result_ZWRB;
    QPushButton* BUTTON_launch;
    CurveProgressBar* GRAPH_globalProgressBar;
    QLabel* TXT_globalProgress;
    QLabel* TXT_streamExplained;
    QWidget* GRAPH_Line_misery;
    CurveProgressBar* GRAPH_globalProgressBar_back;
    QWidget* ZONE_background;
    SVG* GRAPH_gauge;
    QFrame* ZONE_stream;
    QGridLayout* ZONE_streamLayout;
    QWidget* ZONE_disappear;
    SVG* GRAPH_result_ZWRB_;
    SVG* GRAPH_result_ZWRT_;
    SVG* GRAPH_result_ZWL_;
    QLabel* TXT_loader;
    Loader* LOADER_;
    QWidget* GRAPH_Line_misery_;
    WaitingGauge* GRAPH_waiting;

    // Builds the tree on `page`, naming it "StreamingTest" unless it has a
    // name already.
    void setupUi(QWidget* page);
};

}  // namespace Ui
