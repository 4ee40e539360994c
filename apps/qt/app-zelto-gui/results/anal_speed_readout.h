// The speed analysis's hover read-out, apart from its widgets: the charts'
// hover texts read back, and where the two curve labels go so that they sit
// beside their points without covering each other.
#pragma once

#include <QString>
#include <optional>

namespace results {

// "value@y@x:value@y@x" of the curves: download, then upload.
struct CurveReadout {
    QString downloadValue;
    float downloadY = 0;
    QString uploadValue;
    float uploadY = 0;
};
// Nothing when the text holds no pair (no curves).
std::optional<CurveReadout> readCurves(const QString& hoverText);

// "latency@centre@index" of the latency bar under the pointer; index -1: none.
struct BarReadout {
    double latency = 0;
    int centre = 0;
    int index = -1;
};
BarReadout readBar(const QString& hoverText);

// The labels' tops for a chart at `chartY`, labels `height` high: the lower
// point's label hangs 2 px under it, the other one stands 2 px over its
// point (the download label over, on a tie).
struct LabelTops {
    int download = 0;
    int upload = 0;
};
LabelTops curveLabelTops(int chartY, float downloadY, float uploadY, int height);

}  // namespace results
