// The browsing analysis: its form, the five graded rows (pages that did not
// load marked), the average card, the legend, and how it reads a short or an
// empty test.
#include "results/anal_browse.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <array>
#include <vector>

#include "analyses_fixture.h"
#include "apps/qt/app-zelto-gui/shell/bars/bars_fixture.h"
#include "results/anal_browse_form.h"
#include "shell/style/palette.h"

namespace {

using zelto_gui_test::checkForm;
using zelto_gui_test::FormRow;
using zelto_gui_test::RecordedEngine;
using zelto_gui_test::stacking;

// Holds one view that is built on first use, so a test can look at the empty form before fill() or
// at the graded one after it. result_ is declared before view_, so the view is destroyed first and
// the result outlives it.
class BrowseAnalysis : public zelto_gui_test::AnalysisFixture {
protected:
    // The first call builds the view and later calls return the same one. form() goes through
    // here, so merely reading the form also creates the view.
    AnalBrowse& view() {
        if (view_ == nullptr) {
            view_ = std::make_unique<AnalBrowse>(nullptr, window.get());
        }
        return *view_;
    }
    const Ui::AnalBrowse& form() { return view().form(); }
    // The new result is stored in the member before its browsing part is handed over, because a
    // local one would be gone when fill() returns while the view lives on.
    void fill(const std::vector<double>& rates, double average, bool disabled = false) {
        result_ = browseResult(rates, average);
        view().setBrowse(*result_.browse(), disabled);
    }

    zelto::TestResult result_;  // the samples read into it

private:
    std::unique_ptr<AnalBrowse> view_;
};

// The table has 25 rows: ten fixed ones and three for each of the five pages. One of them is the
// view itself, which leaves the 24 children counted in the stacking check.
TEST_F(BrowseAnalysis, TheFormPlacesEveryWidgetAtItsSizeAndStacksThePanelsLowest) {
    std::vector<FormRow> rows = {
        {"AnalBrowse", "AnalBrowse", "", {0, 0, 664, 388}},
        {"GRAPH_ZWRT", "SVG", "AnalBrowse", {0, 0, 664, 283}},
        {"GRAPH_ZWRB", "SVG", "AnalBrowse", {0, 289, 664, 97}},
        {"TXT_resultsBrowse_Title_perf", "QLabel", "AnalBrowse", {150, 15, 341, 30}, 20},
        {"GRAPH_resultsBrowse", "SVG", "AnalBrowse", {430, 60, 221, 190}},
        {"LOGO_resultsBrowse", "QLabel", "AnalBrowse", {510, 70, 60, 60}, 50},
        {"TXT_resultsBrowse_GlobalTitle", "QLabel", "AnalBrowse", {430, 120, 221, 30}, 20},
        {"TXT_resultsBrowse_GlobalPerf", "QLabel", "AnalBrowse", {430, 150, 221, 61}, 40},
        {"TXT_resultsBrowse_GlobalInfo", "QLabel", "AnalBrowse", {430, 210, 221, 30}, 12},
        {"TXT_resultsBrowse_info", "QLabel", "AnalBrowse", {150, 300, 501, 71}, 12},
    };
    // The address labels are not evenly spaced: the steps are 40, 40, 39 and 41. They need a
    // table, while the rates and bars follow 50 + 40 * i and 75 + 40 * i.
    const std::array<int, 5> addressY = {52, 92, 132, 171, 212};
    static std::vector<std::string> names;  // the rows point into it
    // The list is static, so a repeated run in the same process would otherwise start with the
    // names of the run before and outgrow the reserved room.
    names.clear();
    // Room for all 5 * 3 names is needed up front. The rows keep c_str() pointers, and a growing
    // vector would move the strings and leave those pointers dangling.
    names.reserve(15);
    for (int i = 0; i < 5; ++i) {
        names.push_back("TXT_resultsBrowse_res_" + std::to_string(i));
        rows.push_back(
            {names.back().c_str(), "QLabel", "AnalBrowse", {151, addressY[i], 201, 20}, 12});
        names.push_back("TXT_resultsBrowse_perf_" + std::to_string(i));
        rows.push_back(
            {names.back().c_str(), "QLabel", "AnalBrowse", {368, 50 + 40 * i, 51, 30}, 12});
        names.push_back("BAR_" + std::to_string(i));
        rows.push_back(
            {names.back().c_str(), "ProgressBar", "AnalBrowse", {150, 75 + 40 * i, 270, 14}});
    }
    checkForm(view(), rows);

    const QStringList stack = stacking(view());
    ASSERT_EQ(stack.size(), 24);
    // The list runs from the lowest widget up: the two panels come first, then the card, so the
    // labels are drawn over all three.
    EXPECT_EQ(stack.mid(0, 3), (QStringList{"GRAPH_ZWRB", "GRAPH_ZWRT", "GRAPH_resultsBrowse"}));
    // Equal minimum and maximum sizes pin the bar, so the fill widths checked in the other tests
    // are fractions of 270.
    EXPECT_EQ(form().BAR_2->minimumSize(), QSize(270, 14));
    EXPECT_EQ(form().BAR_2->maximumSize(), QSize(270, 14));
    EXPECT_EQ(form().TXT_resultsBrowse_info->textFormat(), Qt::RichText);
    EXPECT_EQ(form().TXT_resultsBrowse_GlobalPerf->textFormat(), Qt::PlainText);
    EXPECT_EQ(form().TXT_resultsBrowse_perf_0->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // The first address label differs from the second: it stays on one line where the other may
    // wrap.
    EXPECT_FALSE(form().TXT_resultsBrowse_res_0->wordWrap());
    EXPECT_TRUE(form().TXT_resultsBrowse_res_1->wordWrap());
    // Before a result: placeholders, the titles and the legend.
    EXPECT_EQ(form().TXT_resultsBrowse_GlobalPerf->text(), "...");
    EXPECT_EQ(form().TXT_resultsBrowse_Title_perf->text(), window->translateKey("BrowsePerfTitle"));
    EXPECT_EQ(form().TXT_resultsBrowse_GlobalInfo->text(), window->translateKey("ExplainRating"));
    // The legend's red, #e20722, is rgb(226,7,34), the colour a failed page's text gets. Its lime,
    // #94c11c, is rgb(148,193,28) and not the rgb(46,178,36) used for a good average.
    EXPECT_TRUE(form().TXT_resultsBrowse_info->text().startsWith("<font color='#e20722'>"));
    EXPECT_TRUE(form().TXT_resultsBrowse_info->text().contains("<font color='#94c11c'>"));
    EXPECT_EQ(form().TXT_resultsBrowse_res_3->styleSheet(), "color:rgb(35,35,35);border:0px;");
    EXPECT_EQ(form().BAR_4->styleSheet(), "background-color:#EEE");
}

TEST_F(BrowseAnalysis, TheFirstFivePagesAreGradedAndTheEnginesAverageIsShown) {
    // Seven pages: the rows show the first five; 60 is the engine's own
    // average, not that of the rows.
    fill({49.99, 50, 75, 100, 87.3456, 10, 10}, 60);
    // The width is the rate's share of 270 pixels with the fraction dropped: 49.99 gives 134.97
    // and so 134, 75 gives 202.5 and so 202, 87.3456 gives 235.83 and so 235.
    struct Row {
        QString rate;
        QColor bar;
        double width;
    };
    // A bound belongs to the better grade: 49.99 is red, 50 is already orange and 75 already
    // green. The text keeps four significant digits, so 100 reads 100.0% and 87.3456 rounds to
    // 87.35%.
    const std::array<Row, 5> expected = {{{"49.99%", shell::colorRed, 134},
                                          {"50.00%", shell::colorOrange, 135},
                                          {"75.00%", shell::colorGreen, 202},
                                          {"100.0%", shell::colorGreen, 270},
                                          {"87.35%", shell::colorGreen, 235}}};
    const auto rates = form().rates();
    const auto bars = form().bars();
    const auto addresses = form().addresses();
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rates[i]->text(), expected[i].rate);
        EXPECT_EQ(barColor(bars[i]), expected[i].bar);
        EXPECT_EQ(barWidth(bars[i]), expected[i].width);
        EXPECT_EQ(addresses[i]->text(), QString("page%1.example").arg(i));
        EXPECT_FALSE(bars[i]->isHidden());
    }
    // The mean of the five rows would read 72.47% and that of all seven pages 54.62%. Both would
    // be orange as well, so it is this text, not the colour, that tells the averages apart.
    EXPECT_EQ(form().TXT_resultsBrowse_GlobalPerf->text(), "60.00%");
    EXPECT_EQ(form().TXT_resultsBrowse_GlobalPerf->styleSheet(), "color:rgb(243,145,0);");
    EXPECT_EQ(cardCorner(form().GRAPH_resultsBrowse), shell::colorOrange);
    EXPECT_EQ(cardStrip(form().GRAPH_resultsBrowse), shell::colorOrange);
    // The border is compared by hue within 3, not by exact colour as the filled areas are, since a
    // thin stroke can blend with the pixels beside it.
    EXPECT_NEAR(cardBorder(form().GRAPH_resultsBrowse).hue(), shell::colorOrange.hue(), 3)
        << "the border too";
    EXPECT_EQ(pixel(form().GRAPH_resultsBrowse, {100, 100}), QColor(Qt::white)) << "the body";
}

// A row without a page hides its rate, bar and address together, so no placeholder is left next to
// real results.
TEST_F(BrowseAnalysis, AShortTestFillsTheRowsItHasAndHidesTheOthers) {
    fill({80, 20, 55}, 100);
    const auto rates = form().rates();
    const auto bars = form().bars();
    const auto addresses = form().addresses();
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool shown = i < 3;
        EXPECT_EQ(rates[i]->isHidden(), !shown);
        EXPECT_EQ(bars[i]->isHidden(), !shown);
        EXPECT_EQ(addresses[i]->isHidden(), !shown);
    }
    // The last filled row is checked for its value too. The average of 100 is far from the rows'
    // own mean of 51.67, so it must come from the record.
    EXPECT_EQ(rates[2]->text(), "55.00%");
    EXPECT_EQ(form().TXT_resultsBrowse_GlobalPerf->text(), "100.0%");
    EXPECT_EQ(form().TXT_resultsBrowse_GlobalPerf->styleSheet(), "color:rgb(46,178,36);");
    EXPECT_EQ(cardCorner(form().GRAPH_resultsBrowse), shell::colorGreen) << "not the legend's lime";
}

TEST_F(BrowseAnalysis, APageThatDidNotLoadReadsFailedOverAnEmptyBar) {
    // An untrusted certificate and a time-out among three pages.
    result_ = RecordedEngine::fromJson<zelto::TestResult>(
        R"({"config":{"type":5},"browse":{"performanceRateAverage":30,"samples":[)"
        R"({"url":"https://a.example/","status":1001,"performanceRate":90},)"
        R"({"url":"https://b.example/","status":1004,"performanceRate":0},)"
        R"({"url":"https://c.example/","status":1005,"performanceRate":0}]}})");
    // The average in the record, 30, is (90 + 0 + 0) / 3, so the pages that failed count as zero
    // in it.
    view().setBrowse(*result_.browse(), false);
    const auto rates = form().rates();
    const auto bars = form().bars();
    EXPECT_EQ(rates[0]->text(), "90.00%");
    EXPECT_GT(barWidth(bars[0]), 0);
    // The address stays visible so that the reader can tell which page failed.
    for (const std::size_t i : {1u, 2u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rates[i]->text(), window->translateKey("Failed"));
        EXPECT_EQ(rates[i]->styleSheet(), "color:rgb(226,7,34);");
        // Zero is not the same as untouched here: barWidth() gives -1 for a bar that was never set
        // sliding, so this also proves that the bar was given an empty fill.
        EXPECT_EQ(barWidth(bars[i]), 0);
        EXPECT_FALSE(form().addresses()[i]->isHidden());
    }
    EXPECT_EQ(form().TXT_resultsBrowse_GlobalPerf->text(), "30.00%");
}

// An empty test is not the limit case of a short one. The rows keep their placeholders and stay
// visible instead of being hidden, and the average of 87 is ignored.
TEST_F(BrowseAnalysis, WithoutPagesNothingIsFilled) {
    fill({}, 87);
    EXPECT_EQ(form().TXT_resultsBrowse_GlobalPerf->text(), "...");
    EXPECT_EQ(form().TXT_resultsBrowse_res_0->text(), "...");
    EXPECT_FALSE(form().TXT_resultsBrowse_res_4->isHidden());
    // A missing bar item means that no value was ever set, unlike a failed page, whose bar slides
    // to width 0.
    EXPECT_EQ(form().BAR_0->barItem(), nullptr);
    EXPECT_EQ(form().GRAPH_resultsBrowse->item(), nullptr) << "no card";
}

// The three addresses cover https, no scheme at all and http. The doubled slash of the last one
// shows that a single slash is cut, leaving "c.example/".
TEST_F(BrowseAnalysis, AddressesLoseTheirSchemeAndOneTrailingSlash) {
    result_ = RecordedEngine::fromJson<zelto::TestResult>(
        R"({"config":{"type":5},"browse":{"performanceRateAverage":90,"samples":[)"
        R"({"url":"https://a.example/x/","performanceRate":90},)"
        R"({"url":"b.example/path","performanceRate":90},)"
        R"({"url":"http://c.example//","performanceRate":90}]}})");
    view().setBrowse(*result_.browse(), false);
    EXPECT_EQ(form().TXT_resultsBrowse_res_0->text(), "a.example/x");
    EXPECT_EQ(form().TXT_resultsBrowse_res_1->text(), "b.example/path");
    EXPECT_EQ(form().TXT_resultsBrowse_res_2->text(), "c.example/");
}

// The result page hands the view the browsing part and the controller's flag.
TEST_F(BrowseAnalysis, TheResultPageOpensItWithTheDisabledFlag) {
    // The flag is set before the page is made and opened, so it is in place whenever the page
    // reads it.
    controller().browseDisabled = true;
    newPage();
    // The record is set after newPage() and before setTestType(), so the view opens on this
    // result.
    engine->resultRecord = browseResult({0}, 0);
    page().setTestType(app::PageCode::Browse);
    // The qualified name is required: this class has its own form(), which would build the
    // fixture's separate view instead of reaching the result page.
    auto* opened = ResultsPageFixture::form().ZONE_result_encapsuler->findChild<AnalBrowse*>();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->isHidden());
    // With the flag set, a rate and an average of 0 read as not available, neither as a percentage
    // nor as a failure.
    EXPECT_EQ(opened->form().TXT_resultsBrowse_GlobalPerf->text(), window->translateKey("na"));
    EXPECT_EQ(opened->form().TXT_resultsBrowse_perf_0->text(), window->translateKey("na"));
}

}  // namespace
