// The arithmetic of the comparison view, apart from its widgets: which figure
// of a statistics row a test type compares, how a figure is written, the
// totals of an area and how full a row's bar is.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "app/window/page_code.h"

namespace zelto {
class TestResultStat;
}

namespace results {

// The figure a row compares for the result page's test type: the download
// average (speed), the browsing or streaming rate, the score (full test);
// none for any other type.
std::optional<double> compareFigure(app::PageCode testType, const zelto::TestResultStat& row);
bool typeHasFigure(app::PageCode testType);

// A row or record figure as the view writes it: kbit/s times `speedFactor`
// (0.001 for Mbit/s) in five characters (speed), a rate in five characters
// (browsing, streaming), the score in the locale's grouping (full test);
// empty for any other type.
QString compareFigureText(app::PageCode testType, double figure, double speedFactor = 0.001);

// What an area's statistics rest on, and the running scale of the bars.
struct AreaTotals {
    quint32 tests = 0;       // results behind all rows
    quint64 lastUpdate = 0;  // the latest row's update, seconds since the epoch
};

// The totals over every row of `rows` (also those not shown), raising
// `scale` to the largest figure met. Nothing is gathered when the first row
// has no provider name.
AreaTotals gatherTotals(app::PageCode testType, const std::vector<zelto::TestResultStat>& rows,
                        float& scale);

// How full a bar is for `figure` against `scale`; none when the scale is 0
// or less, so that such bars stay empty.
std::optional<double> barFraction(double figure, float scale);

}  // namespace results
