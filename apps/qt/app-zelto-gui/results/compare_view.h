// Compare: the result beside the local and national figures, opened by the
// result page's compare tab. For now it keeps what the page hands it; the
// view itself comes with the comparison work.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "engine/api/test_result/test_result.h"
#include "shell/call_record.h"

namespace app {
class MainWindow;
}

class Compare : public QWidget {
    Q_OBJECT

public:
    Compare(QWidget* parent, app::MainWindow* mainWindow);

    // The test type (10, 20, 30, 40), the local and national statistics and
    // records, and the result's own value as the page words it.
    void fill(int testType, const std::vector<zelto::TestResultStat>& localStats,
              const std::vector<zelto::TestResultStat>& countryStats,
              const std::optional<zelto::TestResultRecord>& countryRecord,
              const std::optional<zelto::TestResultRecord>& localRecord, const QString& valueText);

    CallRecord record;
};
