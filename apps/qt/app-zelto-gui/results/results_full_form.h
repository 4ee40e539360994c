// Ui::ResultsFull: the fixed widget tree of the full test's summary, built
// in code: five cards of 191 x 127 along the bottom of a 1000 x 550 view
// (download, upload, latency, browsing, streaming). One public pointer per
// widget, named after its object name; the widgets belong to the view. The
// form sets geometry, design fonts (family "Webdings", whose point size the
// view turns into the pixel size of its own faces), alignment and the
// placeholder texts; the view does pictures, colours and texts.
#pragma once

class QLabel;
class QWidget;
class SVG;

namespace Ui {

class ResultsFull {
public:
    // Builds the tree under `view`; names the view "ResultsFull" unless it
    // already has a name.
    void setupUi(QWidget* view);

    QWidget* ZONE_download = nullptr;
    SVG* GRAPH_background_download = nullptr;
    QLabel* LOGO_resultsDown = nullptr;
    QLabel* TXT_resultsDownPeakUnit = nullptr;
    QLabel* TXT_resultsDownPeak = nullptr;
    QLabel* TXT_resultsDownTitle = nullptr;
    QLabel* TXT_resultsDownAvg = nullptr;

    QWidget* ZONE_upload = nullptr;
    SVG* GRAPH_background_upload = nullptr;
    QLabel* LOGO_resultsUp = nullptr;
    QLabel* TXT_resultsUpPeakUnit = nullptr;
    QLabel* TXT_resultsUpPeak = nullptr;
    QLabel* TXT_resultsUpTitle = nullptr;
    QLabel* TXT_resultsUpAvg = nullptr;

    QWidget* ZONE_latency = nullptr;
    SVG* GRAPH_background_latency = nullptr;
    QLabel* LOGO_resultsLat = nullptr;
    QLabel* TXT_resultsLatPeakUnit = nullptr;
    QLabel* TXT_resultsLatPeak = nullptr;
    QLabel* TXT_resultsLatTitle = nullptr;
    QLabel* TXT_resultsLatJitt = nullptr;
    QLabel* TXT_resultsLatMin = nullptr;

    QWidget* ZONE_browse = nullptr;
    SVG* GRAPH_background_browse = nullptr;
    QLabel* LOGO_resultsBrowse = nullptr;
    QLabel* TXT_resultsBrowseScore = nullptr;
    QLabel* TXT_resultsBrowseTitle = nullptr;
    QLabel* TXT_resultsBrowseExplain = nullptr;

    QWidget* ZONE_stream = nullptr;
    SVG* GRAPH_background_stream = nullptr;
    QLabel* LOGO_resultsStream = nullptr;
    QLabel* TXT_resultsStreamScore = nullptr;
    QLabel* TXT_resultsStreamTitle = nullptr;
    QLabel* TXT_resultsStreamExplain = nullptr;
};

}  // namespace Ui
