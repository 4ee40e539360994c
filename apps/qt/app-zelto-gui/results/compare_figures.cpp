/*
 * Picks the figure a test type compares, writes it as text, and reduces an area's rows to totals
 * and a bar scale. gatherTotals takes its figures from compareFigure, and barFraction then divides
 * by the scale it raised.
 */
#include "results/compare_figures.h"

#include <algorithm>

#include "engine/api/test_result/test_result_stat.h"
#include "shell/display_helpers.h"

namespace results {

bool typeHasFigure(app::PageCode testType) {
    using enum app::PageCode;
    // Has to name the same types as the switch in compareFigure, or the two would disagree.
    return testType == Speed || testType == Browse || testType == Streaming ||
           testType == FullResults;
}

std::optional<double> compareFigure(app::PageCode testType, const zelto::TestResultStat& row) {
    switch (testType) {
        case app::PageCode::Speed:
            return row.downloadAverage();
        case app::PageCode::Browse:
            return row.browseAverage();
        case app::PageCode::Streaming:
            return row.streamAverage();
        case app::PageCode::FullResults:
            return row.scoreAverage();
        default:
            return std::nullopt;
    }
}

QString compareFigureText(app::PageCode testType, double figure, double speedFactor) {
    switch (testType) {
        case app::PageCode::Speed:
            // A figure of 25000 with the factor 0.001 is written as 25; the factor applies to
            // speed alone.
            return shell::formatFixedWidth(figure * speedFactor, 5, true, QStringLiteral("right"));
        case app::PageCode::Browse:
        case app::PageCode::Streaming:
            return shell::formatFixedWidth(figure, 5, true, QStringLiteral("right"));
        case app::PageCode::FullResults:
            return QStringLiteral("%L1").arg(figure);
        default:
            return {};
    }
}

AreaTotals gatherTotals(app::PageCode testType, const std::vector<zelto::TestResultStat>& rows,
                        float& scale) {
    AreaTotals totals;
    // Returns zero totals and leaves `scale` as the caller passed it.
    if (rows.empty() || rows.front().isp().empty()) {
        return totals;
    }
    for (const zelto::TestResultStat& row : rows) {
        totals.tests += row.samples();
        totals.lastUpdate = std::max<quint64>(totals.lastUpdate, row.lastUpdate());
        if (const std::optional<double> figure = compareFigure(testType, row)) {
            // The scale is never lowered, so passing one variable through several areas gives
            // their bars a common scale.
            scale = std::max(scale, static_cast<float>(*figure));
        }
    }
    return totals;
}

std::optional<double> barFraction(double figure, float scale) {
    // Written as a negation so that a NaN scale is refused as well. A figure of 30 against 40
    // gives 0.75.
    if (!(scale > 0)) {
        return std::nullopt;
    }
    return figure / scale;
}

}  // namespace results
