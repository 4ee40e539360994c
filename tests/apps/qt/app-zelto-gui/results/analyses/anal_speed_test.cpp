// The speed analysis: its form, the charts it fills from the last result,
// and the hover read-out: how often it follows the pointer, where its labels
// go, what they read, and what it does without curves or off the charts.
#include "results/anal_speed.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <string>

#include "analyses_fixture.h"
#include "apps/qt/app-zelto-gui/results/text_fits.h"
#include "apps/qt/app-zelto-gui/shell/bars/bars_fixture.h"
#include "results/anal_speed_form.h"
#include "shell/charts/chart_interact_flow.h"
#include "shell/charts/chart_latency.h"
#include "shell/display_helpers.h"

namespace {

using zelto_gui_test::checkForm;
using zelto_gui_test::RecordedEngine;

// `count` samples of `bitrate` bit/s, 100 ms each, the first two in slow
// start.
std::string phase(double bitrate, int count) {
    // Builds the JSON of one direction. A comma precedes every sample but the first, so the list
    // stays valid for any count, including zero.
    std::string samples;
    for (int i = 0; i < count; ++i) {
        samples += (i ? "," : "") + std::string(R"({"bitrate":)") + std::to_string(bitrate) +
                   R"(,"duration":100,"slowStartPeriod":)" + (i < 2 ? "true" : "false") + "}";
    }
    // The totals are fixed and fit ten samples: 10 * 100 ms makes 1000, and the two in slow start
    // make 200. Another count would need other totals.
    return R"({"duration":1000,"slowStartDuration":200,"samples":[)" + samples + "]}";
}

// Download at 95 Mbit/s, upload at 40, latencies 5, 12.3, 30 and 8 ms.
std::string speedJson(bool withUpload = true) {
    // Without an upload the key is left out together with its comma, so the view meets a missing
    // part and not an empty one.
    return R"({"config":{"type":4},"speed":{"download":)" + phase(95e6, 10) +
           (withUpload ? R"(,"upload":)" + phase(40e6, 10) : std::string()) +
           R"(,"latency":{"samples":[{"latency":5},{"latency":12.3},{"latency":30},{"latency":8}]}}})";
}

// Time is under the test's control: the view reads now through the clock it is given, and
// moveOverCharts() advances it. view_ is declared last and so destroyed first, while the value its
// clock reads still exists.
class SpeedAnalysis : public zelto_gui_test::AnalysisFixture {
protected:
    SpeedAnalysis() {
        // Latencies from 25 ms up are lost.
        engine->testRecord = RecordedEngine::fromJson<zelto::Test>(
            R"({"config":{"type":4,"speed":{"latency":{"samplesTimeout":25}}}})");
    }

    // The view as the result page builds and fills it, at `now`, painted.
    AnalSpeed& open(const std::string& json = speedJson()) {
        // The record must be in the engine before fill() reads it.
        engine->resultRecord = RecordedEngine::fromJson<zelto::TestResult>(json);
        view_ = std::make_unique<AnalSpeed>(nullptr, window.get());
        // The clock goes in before fill(), because filling counts as a move and its time has to
        // come from the same clock as the later ones.
        view_->setClock([this] { return now; });
        view_->fill();
        // Showing the view and letting events run gets the charts painted. The latency chart
        // applies its time-out in a paint, so the bars are final when open() returns.
        view_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        QCoreApplication::processEvents();
        return *view_;
    }
    const Ui::AnalSpeed& f() const { return view_->form(); }

    // A move to `x`, `y` of the charts, `after` ms later.
    void moveOverCharts(int x, int y, qint64 after) {
        // Time adds up over calls, also when the view ignores the move, so a test can approach the
        // 30 ms limit in steps.
        now += after;
        // The view handles the move, so chart coordinates are shifted by the charts' position:
        // (130, 100) becomes (280, 140).
        const QPointF at = QPointF(f().GRAPH_flow->pos() + QPoint(x, y));
        QMouseEvent move(QEvent::MouseMove, at, view_->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view_.get(), &move);
    }
    // One visible label is enough, so a false result means that all three are hidden.
    bool readoutShown() const {
        return !f().TXT_downValue->isHidden() || !f().TXT_upValue->isHidden() ||
               !f().TXT_latValue->isHidden();
    }
    QString latencyText(const QString& value) const {
        return "<p style=\"line-height:60%\">" + value + "<br/>" +
               shell::htmlToPlainText(window->translateKey("ms")) + "</p>";
    }

    qint64 now = 1'000'000;
    std::unique_ptr<AnalSpeed> view_;
};

TEST_F(SpeedAnalysis, TheFormLaysTheCurvesOverTheBarsAndHidesTheReadout) {
    AnalSpeed& view = open();
    checkForm(view, {
                        {"AnalSpeed", "AnalSpeed", "", {}},
                        {"GRAPH_chart", "ChartLatency", "AnalSpeed", {150, 40, 490, 221}},
                        {"GRAPH_flow", "ChartInteractFlow", "AnalSpeed", {150, 40, 490, 221}},
                        {"TXT_downValue", "QLabel", "AnalSpeed", {66, 90, 61, 20}, 11},
                        {"TXT_upValue", "QLabel", "AnalSpeed", {66, 120, 61, 20}, 11},
                        {"TXT_latValue", "QLabel", "AnalSpeed", {196, 290, 31, 51}, 10},
                    });
    // Both charts share one rectangle, so the stacking order alone decides that the curves are
    // drawn over the bars.
    EXPECT_EQ(
        zelto_gui_test::stacking(view),
        (QStringList{"GRAPH_chart", "GRAPH_flow", "TXT_downValue", "TXT_upValue", "TXT_latValue"}));
    EXPECT_FALSE(readoutShown());
    // The read-out follows a pointer with no button held, which Qt reports only to widgets with
    // mouse tracking. The other tests send their events directly and would not notice if it were
    // off.
    EXPECT_TRUE(view.hasMouseTracking());
    // The curves cover the bars completely, so they must let mouse events through for the view
    // beneath to receive them.
    EXPECT_TRUE(f().GRAPH_flow->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(f().TXT_latValue->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(f().TXT_upValue->styleSheet(),
              "background-color:rgba(255,255,255,0.85);color:rgb(35,35,35);border:0px;");
    EXPECT_EQ(f().TXT_latValue->textFormat(), Qt::RichText);
}

TEST_F(SpeedAnalysis, TheResultPageFillsTheChartsFromTheLastResult) {
    newPage(speedJson());
    page().setTestType(app::PageCode::Speed);
    auto* view = form().ZONE_result_encapsuler->findChild<AnalSpeed*>();
    ASSERT_NE(view, nullptr);
    ChartLatency* chart = view->form().GRAPH_chart;
    // The samples are still raw here. Once painted, the latency of 30 ms, being over the limit of
    // 25, turns into 0 and keeps its place, so the indexes of the other bars do not shift.
    EXPECT_EQ(chart->samples(), (QList<double>{5, 12.3, 30, 8}));
    chart->grab();  // a paint applies the time-out handed from the test's configuration
    EXPECT_EQ(chart->samples(), (QList<double>{5, 12.3, 0, 8}));
    EXPECT_EQ(view->form().GRAPH_flow->curves().download.x.size(), 9) << "the start, then 8 points";
    EXPECT_EQ(view->form().GRAPH_flow->curves().upload.x.size(), 9);
}

// The moves come 20 and 30 ms after filling, then 10 and 30 ms after the last accepted move.
// Exactly 30 ms is enough, and an ignored move does not restart the wait.
TEST_F(SpeedAnalysis, TheReadoutFollowsThePointerAtMostEvery30Ms) {
    open();
    moveOverCharts(130, 100, 20);
    EXPECT_FALSE(readoutShown()) << "filling counts as a move";

    moveOverCharts(130, 100, 10);
    const QString mbps = " " + window->translateKey("Mbps") + " ";
    EXPECT_EQ(f().TXT_downValue->text(), "95.0" + mbps);
    EXPECT_EQ(f().TXT_upValue->text(), "40.0" + mbps);
    // The download point (y 20.09) lies higher: its label stands over it;
    // the upload one (y 136.41) hangs 2 px under its point.
    EXPECT_EQ(f().TXT_downValue->geometry(), QRect(579, 38, 61, 20));
    // In the view's coordinates the points lie 40 lower. The download label starts at 60.09 - 2 -
    // 20, so 38, and the upload one at 176.41 + 2, so 178. Both end at the charts' right edge: 579
    // + 61 = 640.
    EXPECT_EQ(f().TXT_upValue->geometry(), QRect(579, 178, 61, 20));
    // Four bars 122 px apart after a margin of 1: the second one's centre
    // is at 184.
    EXPECT_FALSE(f().TXT_latValue->isHidden());
    EXPECT_EQ(f().TXT_latValue->text(), latencyText("12.3"));
    // The label is centred under its bar: the charts start at 150, the bar's centre is 184
    // further, and 15 is half the label's width of 31. The top, 261, is the charts' lower edge, 40
    // + 221.
    EXPECT_EQ(f().TXT_latValue->pos(), QPoint(150 + 184 - 15, 261));
    EXPECT_EQ(f().GRAPH_chart->highlightIndex(), 1);
    EXPECT_TRUE(f().GRAPH_flow->hoverShown());

    moveOverCharts(60, 100, 10);
    EXPECT_EQ(f().TXT_latValue->text(), latencyText("12.3")) << "10 ms later: ignored";
    moveOverCharts(60, 100, 20);
    // Values keep three significant digits, hence 5.00 next to 12.3 and 95.0.
    EXPECT_EQ(f().TXT_latValue->text(), latencyText("5.00"));
    EXPECT_EQ(f().GRAPH_chart->highlightIndex(), 0);
}

TEST_F(SpeedAnalysis, AFastTestsReadoutIsWholeWithItsUnit) {
    // The longer unit is set up before the view is opened and lasts to the end of the test, so the
    // labels are written and measured with it.
    const zelto_gui_test::KeyTexts texts{{{"Mbps", "Mbit/s"}}};
    open(R"({"config":{"type":4},"speed":{"download":)" + phase(40281e6, 10) + R"(,"upload":)" +
         phase(4248e6, 10) + "}}");
    moveOverCharts(130, 100, 30);
    for (QLabel* value : {f().TXT_downValue, f().TXT_upValue}) {
        EXPECT_TRUE(value->text().contains(" Mbit/s")) << value->text().toStdString();
        EXPECT_TRUE(zelto_gui_test::textFits(value));
        // QRect::right() is one less than left plus width, hence the + 1 on both sides. A wider
        // label has to grow to the left, since its right end stays at 640.
        EXPECT_EQ(value->geometry().right() + 1, f().GRAPH_flow->geometry().right() + 1)
            << "on the charts' right edge";
    }
}

// The limits 0, 490 and 221 themselves are outside. The read-out is brought back before each edge,
// so every pass proves a change from shown to hidden, and steps of 100 ms keep the 30 ms limit out
// of play.
TEST_F(SpeedAnalysis, TheChartsEdgesCountAsOutside) {
    open();
    for (const QPoint& edge :
         {QPoint(0, 100), QPoint(245, 0), QPoint(490, 100), QPoint(245, 221)}) {
        SCOPED_TRACE(testing::Message() << edge.x() << "," << edge.y());
        moveOverCharts(245, 100, 100);
        ASSERT_TRUE(readoutShown());
        moveOverCharts(edge.x(), edge.y(), 100);
        EXPECT_FALSE(readoutShown());
        EXPECT_FALSE(f().GRAPH_flow->hoverShown());
        EXPECT_EQ(f().GRAPH_chart->highlightIndex(), -1);
    }
}

TEST_F(SpeedAnalysis, OutsideTheBarsOnlyTheLatencyLabelHides) {
    open();
    // The row of bars starts after a margin of 1; the curves span the whole
    // width.
    moveOverCharts(1, 100, 100);
    // At x = 1 the pointer is inside the charts, as 0 is the edge, but not yet over the first bar.
    EXPECT_TRUE(f().TXT_latValue->isHidden());
    EXPECT_EQ(f().GRAPH_chart->highlightIndex(), -1);
    EXPECT_FALSE(f().TXT_downValue->isHidden());
    EXPECT_FALSE(f().TXT_upValue->isHidden());
}

TEST_F(SpeedAnalysis, WithoutAnUploadNothingIsReadOut) {
    open(speedJson(false));
    // The curves need both directions: with the upload missing, the download curve stays empty
    // too, although its samples are in the record.
    EXPECT_TRUE(f().GRAPH_flow->curves().download.x.isEmpty());
    EXPECT_EQ(f().GRAPH_chart->samples().size(), 4) << "the bars still show";
    moveOverCharts(245, 100, 100);
    EXPECT_FALSE(readoutShown()) << "not even the latency";
    EXPECT_EQ(f().GRAPH_chart->highlightIndex(), -1);
    // Leaving the charts must also work when there is no read-out to take away.
    moveOverCharts(0, 100, 100);
    EXPECT_FALSE(readoutShown());
}

}  // namespace
