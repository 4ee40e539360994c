#include "results/compare_view.h"

Compare::Compare(QWidget* parent, app::MainWindow*) : QWidget(parent) {
    setObjectName("Compare");
    resize(664, 388);
}

void Compare::fill(int testType, const std::vector<zelto::TestResultStat>& localStats,
                   const std::vector<zelto::TestResultStat>& countryStats,
                   const std::optional<zelto::TestResultRecord>&,
                   const std::optional<zelto::TestResultRecord>&, const QString& valueText) {
    record.add("fill", {QString::number(testType), QString::number(localStats.size()),
                        QString::number(countryStats.size()), valueText});
}
