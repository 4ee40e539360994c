// Compare: the comparison tab of the result page. It sets the user's result
// beside the statistics the web service returned with it: the providers of
// the local area and of the whole country, five rows each with a bar, a
// figure and a name, the tests behind each area and their last update, each
// area's record, and for browsing and streaming a legend of the rate ranges.
// Filled once; it keeps nothing of the records it was given.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/window/page_code.h"
#include "engine/api/test_result/test_result.h"
#include "results/compare_form.h"

class QLabel;

namespace app {
class MainWindow;
}

class Compare : public QWidget {
    Q_OBJECT

public:
    Compare(QWidget* parent, app::MainWindow* mainWindow);
    ~Compare() override;

    // The test type (a test page's code), the local and national statistics and
    // records, and the result's own value as the page words it (empty: no
    // "your test" line).
    void fill(app::PageCode testType, const std::vector<zelto::TestResultStat>& localStats,
              const std::vector<zelto::TestResultStat>& countryStats,
              const std::optional<zelto::TestResultRecord>& countryRecord,
              const std::optional<zelto::TestResultRecord>& localRecord, const QString& valueText);
    // The titles, medals, unit and range legend of `testType`.
    void prepareTexts(app::PageCode testType);
    // Both areas hidden, a centred message in their place.
    void showNotEnoughData();

    const Ui::Compare& form() const { return *ui; }
    // The unit written after every figure.
    QString unitText;
    // From a speed figure (kbit/s) to the display unit.
    double speedFactor = 0.001;

private:
    QString translate(const char* key) const;
    void fillRows(app::PageCode testType, const std::vector<zelto::TestResultStat>& rows,
                  const std::array<Ui::Compare::Row, 5>& widgets, float scale);
    void showDescription(QLabel* label, quint32 tests, quint64 lastUpdate);
    void showRecord(QLabel* label, app::PageCode testType, const zelto::TestResultRecord& record);

    std::unique_ptr<Ui::Compare> ui;
    app::MainWindow* mainWindow;
};
