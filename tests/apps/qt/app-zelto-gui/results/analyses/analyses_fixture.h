// The analysis views on a main window over a scripted engine, with browsing
// and streaming parts made from small JSON records, and readers of what the
// views drew: a picture's pixel, a bar's colour and fill.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPropertyAnimation>
#include <QRectF>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "apps/qt/app-zelto-gui/results/results_page_fixture.h"
#include "engine/api/record/record_access.h"
#include "engine/api/test_result/test_result_data.h"
#include "shell/progress_bar.h"
#include "shell/svg_view.h"

namespace zelto_gui_test {

class AnalysisFixture : public ResultsPageFixture {
protected:
    // A browsing result: page i at "https://page<i>.example/" with rates[i].
    static zelto::TestResult browseResult(const std::vector<double>& rates, double average) {
        std::string samples;
        for (std::size_t i = 0; i < rates.size(); ++i) {
            samples += (i ? "," : "") + std::string(R"({"url":"https://page)") + std::to_string(i) +
                       R"(.example/","performanceRate":)" + std::to_string(rates[i]) + "}";
        }
        auto result = RecordedEngine::fromJson<zelto::TestResult>(
            R"({"config":{"type":5},"browse":{"performanceRateAverage":)" +
            std::to_string(average) + R"(,"samples":[)" + samples + "]}}");
        return result;
    }
    // A streaming result: one video per (height, rate).
    static zelto::TestResult streamResult(const std::vector<std::pair<int, double>>& videos,
                                          double average) {
        std::string samples;
        for (std::size_t i = 0; i < videos.size(); ++i) {
            samples += (i ? "," : "") + std::string(R"({"resolution":)") +
                       std::to_string(videos[i].first) + R"(,"performanceRate":)" +
                       std::to_string(videos[i].second) + "}";
        }
        return RecordedEngine::fromJson<zelto::TestResult>(
            R"({"config":{"type":6},"stream":{"performanceRateAverage":)" +
            std::to_string(average) + R"(,"samples":[)" + samples + "]}}");
    }
    // 0/0, which JSON cannot carry: the engine's average when nothing was
    // tested.
    static void setNoNumberAverages(zelto::TestResult& result) {
        auto* data = zelto::pimpl::editable_data_of(result);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        if (data->browse) {
            data->browse->performanceRateAverage = nan;
        }
        if (data->stream) {
            data->stream->performanceRateAverage = nan;
        }
    }

    static QColor pixel(QWidget* view, QPoint at) { return view->grab().toImage().pixelColor(at); }
    // The card's corner and bottom strip are filled; its border is stroked.
    static QColor cardCorner(SVG* card) { return pixel(card, {3, 3}); }
    static QColor cardStrip(SVG* card) { return pixel(card, {100, 189}); }
    static QColor cardBorder(SVG* card) { return pixel(card, {0, 100}); }

    static QColor barColor(const ProgressBar* bar) {
        return bar->barItem() != nullptr ? bar->barItem()->brush().color() : QColor();
    }
    // The width the bar slides to.
    static double barWidth(const ProgressBar* bar) {
        return bar->slideAnimation() != nullptr
                   ? bar->slideAnimation()->endValue().toRectF().width()
                   : -1;
    }
};

}  // namespace zelto_gui_test
