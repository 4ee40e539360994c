// One test, one average per direction: the figures of one recorded result
// as the full test's summary, the result page's comparison and the history
// entry show them. The engine keeps two averages per direction (with and
// without the slow start); every view shows the regular period's.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <memory>

#include "history/cell_history.h"
#include "history/cell_history_form.h"
#include "results/compare_form.h"
#include "results/compare_view.h"
#include "results/results_full.h"
#include "results/results_full_form.h"
#include "results_page_fixture.h"

namespace {

using zelto_gui_test::RecordedEngine;

// The figures of the faulty run: 40281 and 4248 Mbit/s without the slow
// start, 40167 and 4878 with it.
const std::string kFullResult =
    R"({"resultId":31,"globalStatus":1001,"score":900,"config":{"type":7},"speed":{)"
    R"("download":{"peak":44072000000,"averageExcludingSlowStart":40281000000,)"
    R"("averageIncludingSlowStart":40167000000},)"
    R"("upload":{"peak":5000000000,"averageExcludingSlowStart":4248000000,)"
    R"("averageIncludingSlowStart":4878000000}},)"
    R"("localStats":[{"isp":"A","samples":1}],"countryStats":[{"isp":"A","samples":1}],)"
    R"("localRecord":{},"countryRecord":{}})";

// The first number in a view's text.
QString figureIn(const QString& text) {
    return QRegularExpression(QStringLiteral("[0-9]+(\\.[0-9]+)?")).match(text).captured();
}

using OneAverage = zelto_gui_test::ResultsPageFixture;

TEST_F(OneAverage, EveryViewShowsTheSameAveragePerDirection) {
    controller().appSettings->setUnit("Mbps");
    engine->resultRecord = RecordedEngine::fromJson<zelto::TestResult>(kFullResult);
    const zelto::TestResult result = *engine->resultRecord;

    window->showResults(app::PageCode::FullResults);
    objects().fullResults->setResult(result);
    const Ui::ResultsFull& summary = objects().fullResults->form();

    newPage();
    page().setTestType(app::PageCode::Speed);
    page().mouseClick("BUTTON_result_compare");
    auto* compare = form().ZONE_result_encapsuler->findChild<Compare*>();
    ASSERT_NE(compare, nullptr);

    CellHistory entry(nullptr, window.get(), result, false, nullptr);
    const Ui::CellHistory& history = entry.form();

    struct View {
        const char* name;
        QString download;
        QString upload;  // empty: the view shows no upload
    };
    const View views[] = {
        {"summary", summary.TXT_resultsDownAvg->text(), summary.TXT_resultsUpAvg->text()},
        {"comparison", compare->form().TXT_score_full->text().section("<b>", 1), {}},
        {"history entry", history.TXT_value_full_down_avg->text(),
         history.TXT_value_full_up_avg->text()},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        EXPECT_EQ(figureIn(view.download), "40281") << view.download.toStdString();
        if (!view.upload.isEmpty()) {
            EXPECT_EQ(figureIn(view.upload), "4248") << view.upload.toStdString();
        }
    }
}

}  // namespace
