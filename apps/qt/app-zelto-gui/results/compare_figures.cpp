#include "results/compare_figures.h"

#include <algorithm>

#include "engine/api/test_result/test_result_stat.h"
#include "shell/display_helpers.h"

namespace results {

bool typeHasFigure(int testType) {
    return testType == 10 || testType == 20 || testType == 30 || testType == 40;
}

std::optional<double> compareFigure(int testType, const zelto::TestResultStat& row) {
    switch (testType) {
        case 10:
            return row.downloadAverage();
        case 20:
            return row.browseAverage();
        case 30:
            return row.streamAverage();
        case 40:
            return row.scoreAverage();
        default:
            return std::nullopt;
    }
}

QString compareFigureText(int testType, double figure) {
    switch (testType) {
        case 10:
            return shell::formatFixedWidth(figure / 1000, 5, true, QStringLiteral("right"));
        case 20:
        case 30:
            return shell::formatFixedWidth(figure, 5, true, QStringLiteral("right"));
        case 40:
            return QStringLiteral("%L1").arg(figure);
        default:
            return {};
    }
}

AreaTotals gatherTotals(int testType, const std::vector<zelto::TestResultStat>& rows,
                        float& scale) {
    AreaTotals totals;
    if (rows.empty() || rows.front().isp().empty()) {
        return totals;
    }
    for (const zelto::TestResultStat& row : rows) {
        totals.tests += row.samples();
        totals.lastUpdate = std::max<quint64>(totals.lastUpdate, row.lastUpdate());
        if (const std::optional<double> figure = compareFigure(testType, row)) {
            scale = std::max(scale, static_cast<float>(*figure));
        }
    }
    return totals;
}

std::optional<double> barFraction(double figure, float scale) {
    if (!(scale > 0)) {
        return std::nullopt;
    }
    return figure / scale;
}

}  // namespace results
