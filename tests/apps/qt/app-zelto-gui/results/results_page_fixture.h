// The result page on a main window over a scripted engine, created as the
// window creates it at a test's start, with last results read from small
// JSON records.
#pragma once

#include <QLocale>
#include <string>

#include "app/stores/application_setting.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "results/page_results.h"
#include "results/page_results_form.h"

namespace zelto_gui_test {

// Last results as the engine hands them.
namespace result_json {
// Download average 95.27 Mbit/s (90 with its slow start counted).
inline const std::string speed = R"({"resultId":1,"globalStatus":1001,"config":{"type":4},)"
                                 R"("speed":{"download":{"averageExcludingSlowStart":95270000,)"
                                 R"("averageIncludingSlowStart":90000000}},)"
                                 R"("share":{"resultUrl":"https://x.example/r/1"}})";
inline const std::string browse = R"({"resultId":2,"globalStatus":1001,"config":{"type":5},)"
                                  R"("browse":{"performanceRateAverage":87.25}})";
inline const std::string stream = R"({"resultId":3,"globalStatus":1001,"config":{"type":6},)"
                                  R"("stream":{"performanceRateAverage":64.5}})";
inline const std::string full =
    R"({"resultId":4,"globalStatus":1001,"score":12345,"config":{"type":7},)"
    R"("speed":{"download":{"averageExcludingSlowStart":95270000,)"
    R"("averageIncludingSlowStart":90000000}},)"
    R"("browse":{"performanceRateAverage":87.25},"stream":{"performanceRateAverage":64.5},)"
    R"("localStats":[{"isp":"A","scoreAverage":10},{"isp":"B","scoreAverage":20}],)"
    R"("countryStats":[{"isp":"A","scoreAverage":40}]})";
}  // namespace result_json

class ResultsPageFixture : public WindowFixture {
protected:
    ResultsPageFixture() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        controller().appSettings->translate();  // the unit names, as loading a language does
    }
    ~ResultsPageFixture() override { QLocale::setDefault(QLocale::c()); }

    // A fresh page, as at a test's start, with `json` as the last result
    // (none when empty).
    PageResults& newPage(const std::string& json = {}) {
        if (!json.empty()) {
            engine->resultRecord = RecordedEngine::fromJson<zelto::TestResult>(json);
        }
        window->newResultsPage();
        return *objects().resultsPage;
    }
    static PageResults& page() { return *objects().resultsPage; }
    static const Ui::PageResults& form() { return page().form(); }
};

}  // namespace zelto_gui_test
