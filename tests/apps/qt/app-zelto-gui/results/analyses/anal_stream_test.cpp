// The streaming analysis: its form, the three graded rows, the badge and
// the average, and how it reads a short or an empty test.
#include "results/anal_stream.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <array>
#include <vector>

#include "analyses_fixture.h"
#include "apps/qt/app-zelto-gui/shell/bars/bars_fixture.h"
#include "results/anal_stream_form.h"
#include "shell/style/palette.h"

namespace {

using zelto_gui_test::checkForm;
using zelto_gui_test::FormRow;
using zelto_gui_test::stacking;

// Each call of filled() makes a new view but overwrites the one result_, so an earlier view should
// be checked before the next call. The views are locals of the test body and are gone before
// result_ and the window are.
class StreamAnalysis : public zelto_gui_test::AnalysisFixture {
protected:
    // A view filled with `videos`; the result it reads stays with the test.
    std::unique_ptr<AnalStream> filled(const std::vector<std::pair<int, double>>& videos,
                                       double average, bool disabled = false,
                                       bool noNumber = false) {
        result_ = streamResult(videos, average);
        if (noNumber) {
            setNoNumberAverages(result_);
        }
        auto view = std::make_unique<AnalStream>(nullptr, window.get());
        view->setStream(*result_.stream(), disabled);
        return view;
    }

    zelto::TestResult result_;
};

TEST_F(StreamAnalysis, TheFormFollowsItsTableAndStacking) {
    AnalStream view(nullptr, window.get());
    // The three rows are 60 pixels apart: bars at 95, 155 and 215, resolutions at 65, 125 and 185,
    // rates at 70, 130 and 190.
    checkForm(
        view,
        {
            {"AnalStream", "AnalStream", "", {0, 0, 664, 388}},
            {"TXT_resultsStream_info", "QLabel", "AnalStream", {150, 300, 511, 71}, 12},
            {"TXT_resultsStream_Title_perf", "QLabel", "AnalStream", {150, 15, 341, 30}, 20},
            {"BAR_1", "ProgressBar", "AnalStream", {150, 155, 270, 14}},
            {"BAR_2", "ProgressBar", "AnalStream", {150, 215, 270, 14}},
            {"TXT_resultsStream_res_0", "QLabel", "AnalStream", {150, 65, 100, 30}, 12},
            {"TXT_resultsStream_res_1", "QLabel", "AnalStream", {150, 125, 100, 30}, 12},
            {"TXT_resultsStream_res_2", "QLabel", "AnalStream", {150, 185, 100, 30}, 12},
            {"TXT_resultsStream_perf_0", "QLabel", "AnalStream", {369, 70, 51, 30}, 12},
            {"TXT_resultsStream_perf_2", "QLabel", "AnalStream", {369, 190, 51, 30}, 12},
            {"TXT_resultsStream_perf_1", "QLabel", "AnalStream", {369, 130, 51, 30}, 12},
            {"GRAPH_resultsStream", "SVG", "AnalStream", {430, 60, 221, 190}},
            {"LOGO_resultsStream", "QLabel", "AnalStream", {510, 70, 60, 60}, 50},
            {"TXT_resultsStream_GlobalTitle", "QLabel", "AnalStream", {430, 120, 221, 30}, 20},
            {"TXT_resultsStream_GlobalPerf", "QLabel", "AnalStream", {430, 150, 221, 61}, 40},
            {"TXT_resultsStream_GlobalInfo", "QLabel", "AnalStream", {430, 210, 221, 30}, 12},
            {"BAR_0", "ProgressBar", "AnalStream", {150, 95, 270, 14}},
            {"GRAPH_ZWRT", "SVG", "AnalStream", {0, 0, 664, 283}},
            {"GRAPH_ZWRB", "SVG", "AnalStream", {0, 289, 664, 97}},
        });
    // The stacking follows the order of the table above, except that its last two entries, the
    // panels, are moved to the bottom, with GRAPH_ZWRB the lowest. BAR_0 therefore ends up on top.
    EXPECT_EQ(stacking(view),
              (QStringList{
                  "GRAPH_ZWRB", "GRAPH_ZWRT", "TXT_resultsStream_info",
                  "TXT_resultsStream_Title_perf", "BAR_1", "BAR_2", "TXT_resultsStream_res_0",
                  "TXT_resultsStream_res_1", "TXT_resultsStream_res_2", "TXT_resultsStream_perf_0",
                  "TXT_resultsStream_perf_2", "TXT_resultsStream_perf_1", "GRAPH_resultsStream",
                  "LOGO_resultsStream", "TXT_resultsStream_GlobalTitle",
                  "TXT_resultsStream_GlobalPerf", "TXT_resultsStream_GlobalInfo", "BAR_0"}));
    const Ui::AnalStream& f = view.form();
    // The labels of one row differ here: the resolution tracks the mouse and the rate does not.
    EXPECT_TRUE(f.TXT_resultsStream_res_1->hasMouseTracking());
    EXPECT_FALSE(f.TXT_resultsStream_perf_1->hasMouseTracking());
    // Before a result: a grey average over the badge in its own colours.
    EXPECT_EQ(f.TXT_resultsStream_GlobalPerf->text(), "...");
    EXPECT_EQ(f.TXT_resultsStream_GlobalPerf->styleSheet(), "color:rgb(171,171,171);");
    // The badge's own grey is 181 in each channel, not the 171 of the average's text, so the two
    // are checked apart.
    EXPECT_EQ(cardCorner(f.GRAPH_resultsStream), QColor(0xB5, 0xB5, 0xB5));
    EXPECT_EQ(f.TXT_resultsStream_Title_perf->text(), window->translateKey("StreamPerfTitle"));
    EXPECT_TRUE(f.TXT_resultsStream_info->text().endsWith("<br/>"));
}

TEST_F(StreamAnalysis, TheFirstThreeVideosAreGradedInTheEnginesOrder) {
    // Five videos are given and three have rows. The average of 74.5 is neither the rows' mean,
    // 58.33, nor that of all five, which would read 75.00%, and it lies just under the bound for
    // green.
    const auto view = filled({{1080, 49.99}, {720, 50}, {480, 75}, {360, 100}, {240, 100}}, 74.5);
    const Ui::AnalStream& f = view->form();
    struct Row {
        QString resolution;
        QString rate;
        QColor bar;
    };
    // The grades have the same bounds as for browsing: below 50 is red, 50 itself is orange and 75
    // itself is green.
    const std::array<Row, 3> expected = {{{"1080p", "49.99%", shell::colorRed},
                                          {"720p", "50.00%", shell::colorOrange},
                                          {"480p", "75.00%", shell::colorGreen}}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.resolutions()[i]->text(), expected[i].resolution);
        EXPECT_EQ(f.rates()[i]->text(), expected[i].rate);
        // The rate's text keeps its dark grey whatever the grade. In a row the bar alone carries
        // the colour.
        EXPECT_EQ(f.rates()[i]->styleSheet(), "color:rgb(35,35,35);border:0px;");
        EXPECT_EQ(barColor(f.bars()[i]), expected[i].bar);
    }
    // 75% of the 270 pixel bar is 202.5, and the fraction is dropped.
    EXPECT_EQ(barWidth(f.BAR_2), 202);
    EXPECT_EQ(f.TXT_resultsStream_GlobalPerf->text(), "74.50%");
    EXPECT_EQ(f.TXT_resultsStream_GlobalPerf->styleSheet(), "color:rgb(243,145,0);");
    // Badge and text take their colour from the average and not from a row: the first row is red
    // and the third green, yet both are orange.
    EXPECT_EQ(cardCorner(f.GRAPH_resultsStream), shell::colorOrange);
    EXPECT_EQ(cardStrip(f.GRAPH_resultsStream), shell::colorOrange);
}

TEST_F(StreamAnalysis, OneVideoFillsItsRowTheAverageAndTheBadge) {
    const auto view = filled({{720, 90}}, 90);
    const Ui::AnalStream& f = view->form();
    EXPECT_EQ(f.TXT_resultsStream_res_0->text(), "720p");
    EXPECT_FALSE(f.BAR_0->isHidden());
    // The list needs its type spelled out, because labels and bars have different pointer types
    // and only share QWidget as a base.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             f.TXT_resultsStream_res_1, f.TXT_resultsStream_perf_1, f.BAR_1,
             f.TXT_resultsStream_res_2, f.TXT_resultsStream_perf_2, f.BAR_2}) {
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    }
    EXPECT_EQ(f.TXT_resultsStream_GlobalPerf->text(), "90.00%");
    EXPECT_EQ(cardCorner(f.GRAPH_resultsStream), shell::colorGreen);

    // This replaces the result the first view was filled from, so it comes after the last check on
    // that view.
    const auto empty = filled({}, 90);
    EXPECT_EQ(empty->form().TXT_resultsStream_GlobalPerf->text(), "...");
    // With no video the rows stay visible with their placeholders, unlike the unused rows of a
    // short test, and the average of 90 is not shown.
    EXPECT_FALSE(empty->form().BAR_2->isHidden());
}

// The result page hands the view the streaming part and the controller's flag.
TEST_F(StreamAnalysis, TheResultPageOpensItWithTheDisabledFlag) {
    // The flag is set before the page exists, and the record between newPage() and setTestType(),
    // so both are in place when the view is opened.
    controller().streamDisabled = true;
    newPage();
    engine->resultRecord = streamResult({{1080, 0}}, 0);
    page().setTestType(app::PageCode::Streaming);
    // This class has no form() of its own, so the call reaches the result page's form directly.
    auto* opened = form().ZONE_result_encapsuler->findChild<AnalStream*>();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->isHidden());
    // The average is a real 0 here, so the flag, not a missing number, makes it read as not
    // available.
    EXPECT_EQ(opened->form().TXT_resultsStream_GlobalPerf->text(), window->translateKey("na"));
}

}  // namespace
