// What the speed page shows for what the controller hands it: the gauge and
// its progress, the result strip in the chosen unit, the latency phase, the
// server description, the start button's modes and the hoster's address.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/stores/application_setting.h"
#include "apps/support/opened_addresses.h"
#include "results/page_results.h"
#include "results/page_results_form.h"
#include "shell/charts/chart_latency.h"
#include "shell/charts/chart_rate_flow.h"
#include "shell/gauges/gradient_gauge.h"
#include "shell/gauges/unit_gauge.h"
#include "shell/gauges/waiting_arcs.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/loader.h"
#include "speed_page_fixture.h"

namespace {

using zelto_gui_test::OpenedAddresses;
using zelto_gui_test::SpeedPageFixture;

// Drives the speed page with the calls the controller would make and reads the outcome from the
// form's widgets: texts, hidden flags, animation targets and rendered pixels. A test opens the
// page for a launch type, then hands it samples or finished figures; the test of a stopped run
// goes through engine events instead. Checks of what is visible need the window shown, and those
// on the running gauge also click the start button first, because the page opens on its start
// screen. Loops that open the page in each turn finish by showing the Browse page, so the next
// turn opens the speed page anew.
class SpeedPage : public SpeedPageFixture {};

// Repeats the scaling the page is expected to use, because the tests compare pixel by pixel:
// another mode or box would change the image. 54 x 56 is the size of PICTO_serverType, and keeping
// the aspect ratio may leave one side shorter.
QImage fittedPicture(const QString& path) {
    return QPixmap(path).scaled(54, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
}

TEST_F(SpeedPage, TransferSamplesMoveTheGaugeAndCapTheProgressAt100) {
    PageSpeedTest& page = openPage();
    page.startTransfer(10000, "download");
    struct Case {
        const char* progress;
        const char* shown;
    };
    // 37.6 rounds to 38 and is padded to three places, hence the leading space; 100.4 rounds down
    // to 100, and 250 is cut to 100.
    for (const Case& c : {Case{"37.6", " 38%"}, Case{"100.4", "100%"}, Case{"250", "100%"}}) {
        SCOPED_TRACE(c.progress);
        page.addBitrateSamples(
            samples(std::string(R"({"bitrate":100000000,"timeProgressExcludingSlowStart":)") +
                    c.progress + "}"));
        EXPECT_EQ(form().TXT_gaugeProgress->text(), c.shown);
    }
    EXPECT_EQ(form().TXT_gaugeResult->text(), "100.0");
    EXPECT_EQ(form().TXT_gaugeResultUnit->text(), "Mbps");
    // The gauges move over time, so the test reads the animation's target, not its current value.
    // 100 Mbps lies at 0.9 of the dial.
    EXPECT_NEAR(form().GRAPH_gradient->animation().endValue().toFloat(), 0.9f, 1e-6);
    EXPECT_NEAR(form().GRAPH_gaugeUnit->animation().endValue().toFloat(), 0.9f, 1e-6);
    // text() returns the string as it was set, so the character reference is compared as written.
    EXPECT_EQ(form().LOGO_gaugePhase->text(), "&#xe008;");

    // A last sample still in slow start, or none at all, changes nothing.
    page.addBitrateSamples(samples(
        R"({"bitrate":5000000,"timeProgressExcludingSlowStart":10,"slowStartPeriod":true})"));
    page.addBitrateSamples({});
    // Had the slow-start sample counted, the progress would have dropped to 10% and the rate to 5
    // Mbps.
    EXPECT_EQ(form().TXT_gaugeProgress->text(), "100%");
    EXPECT_EQ(form().TXT_gaugeResult->text(), "100.0");
}

// How far the text of `label` stands out from what is drawn behind it: the
// page is rendered with and without the label, and of the pixels the label
// changes, the largest difference in luminance (0 to 255). 0 when the label
// draws nothing.
int textContrast(QWidget& page, QLabel* label) {
    // grab() on the page takes page coordinates, while the label's position is relative to its own
    // parent.
    const QRect area(label->mapTo(&page, QPoint(0, 0)), label->size());
    const QImage with = page.grab(area).toImage();
    // The label has to be visible on entry: hidden, it would give two equal images and a contrast
    // of 0. It is shown again after the second grab so that later checks find it as it was.
    label->hide();
    const QImage without = page.grab(area).toImage();
    label->show();
    int contrast = 0;
    // The bounds come from the image, because on a screen with a device pixel ratio of 2 a grab
    // has twice as many pixels each way as the label's size.
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            contrast =
                std::max(contrast, std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))));
        }
    }
    return contrast;
}

TEST_F(SpeedPage, TheLiveFigureAndItsUnitStandOutOnTheGaugeInEachPhase) {
    struct Case {
        const char* phase;
        const char* unit;
    };
    for (const Case& c :
         {Case{"download", "Mbps"}, Case{"upload", "Mbps"}, Case{"latency", "ms"}}) {
        SCOPED_TRACE(c.phase);
        PageSpeedTest& page = openPage();
        window->show();
        // Leaves the start screen; the live figure under test belongs to the running view.
        QTest::mouseClick(form().BUTTON_launch, Qt::LeftButton);
        // Turned into a std::string so that the characters are compared and not two pointers.
        if (std::string(c.phase) == "latency") {
            page.startLatency(5);
            page.showLatencyProgress({12.5, 13.25});
        } else {
            page.startTransfer(10000, c.phase);
            page.addBitrateSamples(
                samples(R"({"bitrate":48250000,"timeProgressExcludingSlowStart":30},)"
                        R"({"bitrate":52500000,"timeProgressExcludingSlowStart":40})"));
        }
        for (QLabel* label : {form().TXT_gaugeResult, form().TXT_gaugeResultUnit}) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_TRUE(label->isVisible());
            EXPECT_FALSE(label->text().trimmed().isEmpty());
            // Checked after isVisible(), which textContrast depends on. 100 is a little under two
            // fifths of the full range of 255.
            EXPECT_GE(textContrast(page, label), 100);
        }
        EXPECT_EQ(form().TXT_gaugeResultUnit->text(), c.unit);
        ASSERT_TRUE(window->showPage(app::PageCode::Browse));
    }
}

// The rate chart and the phase loader paint their own background and hide
// what lies under them from the window's repaints: that background must be
// what the page shows under the whole widget, else a new point or a turn of
// the loader would paint a patch of it.
namespace {

// The pixels of `page` under `widget` (hidden for the grab) that differ from
// `backdrop`.
int othersUnder(QWidget& page, QWidget& widget, QRgb backdrop) {
    // Hidden so that the grab shows what the page paints in that place without it.
    widget.hide();
    const QImage under =
        page.grab(QRect(widget.mapTo(&page, QPoint(0, 0)), widget.size())).toImage();
    widget.show();
    int others = 0;
    for (int y = 0; y < under.height(); ++y) {
        for (int x = 0; x < under.width(); ++x) {
            // Both values carry an alpha of 255 when the page is opaque, so comparing whole QRgb
            // values compares the colours.
            others += under.pixel(x, y) != backdrop ? 1 : 0;
        }
    }
    return others;
}

// Counts the paint events of the widgets it watches.
struct PaintEvents : QObject {
    int count = 0;
    // Returning false lets each event go on to its widget, so counting does not alter what gets
    // painted.
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

}  // namespace

TEST_F(SpeedPage, TheRateChartPaintsWhatLiesUnderIt) {
    for (const char* phase : {"download", "upload"}) {
        SCOPED_TRACE(phase);
        PageSpeedTest& page = openPage();
        window->show();
        QTest::mouseClick(form().BUTTON_launch, Qt::LeftButton);
        page.startTransfer(10000, phase);
        ChartRateFlow& chart = *form().GRAPH_curve;
        ASSERT_TRUE(chart.isVisible());
        // This attribute promises Qt that the widget fills all its pixels, so Qt does not paint
        // what is behind it. The promise holds visually only if the fill equals the surroundings,
        // which the next check measures.
        EXPECT_TRUE(chart.testAttribute(Qt::WA_OpaquePaintEvent));
        const QRgb backdrop = chart.palette().color(chart.backgroundRole()).rgb();
        // The message adds the total to compare with: 490 x 201 gives 98490 pixels.
        EXPECT_EQ(othersUnder(page, chart, backdrop), 0) << "of " << chart.width() * chart.height();
        ASSERT_TRUE(window->showPage(app::PageCode::Browse));
    }
}

TEST_F(SpeedPage, ThePhaseLoaderPaintsWhatLiesUnderIt) {
    for (const char* phase : {"down", "up", "lat"}) {
        SCOPED_TRACE(phase);
        PageSpeedTest& page = openPage();
        window->show();
        QTest::mouseClick(form().BUTTON_launch, Qt::LeftButton);
        page.setCurrentPhase(phase);
        Loader& loader = *form().LOADER_result;
        ASSERT_TRUE(loader.isVisible());
        // A scroll area draws its content on a child widget, the viewport, so the attribute is
        // needed on both.
        QWidget& viewport = *loader.viewport();
        EXPECT_TRUE(loader.testAttribute(Qt::WA_OpaquePaintEvent));
        EXPECT_TRUE(viewport.testAttribute(Qt::WA_OpaquePaintEvent));
        // What the loader's own paint shows where its picture does not
        // reach: its corners.
        const QRgb backdrop = viewport.grab(QRect(0, 0, 1, 1)).toImage().pixel(0, 0);
        EXPECT_EQ(othersUnder(page, loader, backdrop), 0)
            << "of " << loader.width() * loader.height();
        // A turn repaints nothing of the result panels under the loader.
        PaintEvents under;
        // Watches the whole strip but for the loader and its own descendants, which are expected
        // to repaint. `under` lives for one turn of the loop, and Qt drops a destroyed filter
        // object from the widgets by itself.
        for (QWidget* widget : form().ZONE_results->findChildren<QWidget*>()) {
            if (widget != &loader && !loader.isAncestorOf(widget)) {
                widget->installEventFilter(&under);
            }
        }
        // repaint() paints before it returns, so the count is final on the next line; update()
        // would only queue the work.
        viewport.repaint(loader.frameRect());
        EXPECT_EQ(under.count, 0);
        ASSERT_TRUE(window->showPage(app::PageCode::Browse));
    }
}

TEST_F(SpeedPage, EveryThroughputCarriesTheChosenUnit) {
    for (const char* unit : {"kbps", "Mbps"}) {
        SCOPED_TRACE(unit);
        PageSpeedTest& page = openPage();
        app::ApplicationSetting& settings = *controller().appSettings;
        // Set before the first figure arrives, so this covers drawing in a unit already chosen.
        // Changing it afterwards is covered by the test of the strip.
        settings.setUnit(unit);
        const QString name = settings.unitName();
        // With an empty name the comparisons below could pass on labels that show no unit at all.
        EXPECT_FALSE(name.isEmpty());
        page.startTransfer(10000, "download");
        page.addBitrateSamples(
            samples(R"({"bitrate":52500000,"timeProgressExcludingSlowStart":40})"));
        EXPECT_EQ(form().TXT_gaugeResultUnit->text(), name);
        page.showDownloadResult("95270000", "90000000", "-", "-", "-");
        page.showUploadResult("41000000", "40000000", "-", "-");
        for (QLabel* label : {form().TXT_resultsDownPeakUnit, form().TXT_resultsUpPeakUnit}) {
            EXPECT_EQ(label->text(), name) << label->objectName().toStdString();
        }
        // The average has no unit label of its own and carries the unit in its text, unlike the
        // peak above.
        for (QLabel* label : {form().TXT_resultsDownAvg, form().TXT_resultsUpAvg}) {
            EXPECT_TRUE(label->text().endsWith(" " + name)) << label->text().toStdString();
        }
        ASSERT_TRUE(window->showPage(app::PageCode::Browse));
    }
}

// Large figures fit their labels whole, and the live one stands clear of the
// waiting ring round it, however many figures the unit gives them.
TEST_F(SpeedPage, LargeFiguresFitTheirLabelsInEachUnit) {
    struct Case {
        const char* unit;
        const char* rate;  // bit/s
    };
    // In kbps 66365000000 bit/s becomes 66365000, eight figures, while in Mbps it is only 66365.
    // 92030000 bit/s is 92.03 Mbps, the short end of the range.
    for (const Case& c :
         {Case{"kbps", "66365000000"}, Case{"kbps", "99999999999"}, Case{"kbps", "37000000000"},
          Case{"Mbps", "66365000000"}, Case{"Mbps", "92030000"}, Case{"kiops", "99999999999"}}) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.rate);
        PageSpeedTest& page = openPage();
        window->show();
        controller().appSettings->setUnit(c.unit);
        page.startTransfer(10000, "download");
        page.addBitrateSamples(samples(std::string(R"({"bitrate":)") + c.rate +
                                       R"(,"timeProgressExcludingSlowStart":40})"));
        page.showDownloadResult(c.rate, c.rate, "-", "-", "-");
        page.showUploadResult(c.rate, c.rate, "-", "-");
        for (QLabel* label :
             {form().TXT_gaugeResult, form().TXT_resultsDownPeak, form().TXT_resultsDownAvg,
              form().TXT_resultsUpPeak, form().TXT_resultsUpAvg}) {
            SCOPED_TRACE(label->objectName().toStdString() + " " + label->text().toStdString());
            // Keeps a blank or shortened text from passing the width check; "92.03" just reaches
            // the five characters.
            EXPECT_GE(label->text().trimmed().size(), 5);
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                      label->contentsRect().width());
        }

        const QLabel* figure = form().TXT_gaugeResult;
        const QString text = figure->text();
        const QFontMetrics metrics(figure->font());
        const int margin = figure->margin();
        // Rebuilds the box in which the label lays out its line: the text's size, aligned as the
        // label aligns it, inside the contents area less the margin.
        const QRect line =
            QStyle::alignedRect(Qt::LeftToRight, figure->alignment(),
                                QSize(metrics.horizontalAdvance(text), metrics.height()),
                                figure->contentsRect().adjusted(margin, margin, -margin, -margin));
        // tightBoundingRect measures from the baseline, so its top is negative. Adding the ascent
        // to the top of the line moves the rectangle to where the glyphs are drawn.
        const QRect ink =
            metrics.tightBoundingRect(text).translated(line.left(), line.top() + metrics.ascent());
        const QWidget* ring = form().GRAPH_waiting;
        // Ring and figure are both expressed in their common parent's coordinates. With the form's
        // geometry the ring starts at (107, 136) and is 188 wide and high, so its centre is (201,
        // 230).
        const QPointF centre = QPointF(ring->mapTo(figure->parentWidget(), QPoint(0, 0))) +
                               QPointF(ring->width(), ring->height()) / 2.0;
        const double arc = ring->width() - 2;  // the arc is two pixels smaller than its view
        // Radius of the free space inside the ring. A view 188 wide has an arc of 186, so this is
        // 93 less the pen's width.
        const double inner = arc / 2 - shell::waitingArcPenWidth(arc);
        // A circle is convex, so when all four corners lie inside it the whole rectangle does.
        for (const QPoint corner :
             {ink.topLeft(), ink.topRight(), ink.bottomLeft(), ink.bottomRight()}) {
            const QPointF at = QPointF(figure->mapTo(figure->parentWidget(), corner)) - centre;
            // Leaves at least three pixels between the digits and the ring.
            EXPECT_LE(std::hypot(at.x(), at.y()), inner - 3)
                << text.toStdString() << " touches the ring at " << corner.x() << "," << corner.y();
        }
        ASSERT_TRUE(window->showPage(app::PageCode::Browse));
    }
}

TEST_F(SpeedPage, AStoppedTestBringsTheStartScreenBackAndCanBeStartedAgain) {
    bindEngine();
    openPage();
    window->show();
    QTest::mouseClick(form().BUTTON_launch, Qt::LeftButton);
    ASSERT_EQ(engine->startedTests.size(), 1u);
    // Put in place before the events, which carry no data here: what the page shows for them comes
    // from this record. It holds the interruption from the start, yet the running view must still
    // appear first.
    engine->testRecord = zelto_gui_test::RecordedEngine::fromJson<zelto::Test>(
        R"({"config":{"type":4},"interruptEvent":21100,"interruptStep":32100,)"
        R"("speed":{"download":{"samples":[{"bitrate":52500000,)"
        R"("timeProgressExcludingSlowStart":29}]}}})");
    engine->infoRecord =
        zelto_gui_test::RecordedEngine::fromJson<zelto::Info>(R"({"testsActive":true})");
    controller().receiveFromEngine(zelto::ZeltoEventTestConfigAnalysis);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedDownloadConnect);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedDownloadNewSample);
    // Without this the later check that the figure is gone could pass on a run that never showed
    // it.
    ASSERT_TRUE(form().TXT_gaugeResult->isVisible());

    // While a test runs this button stops it, and afterwards it is the menu again.
    QTest::mouseClick(topBar().findChild<QPushButton*>("BUTTON_rootMenu"), Qt::LeftButton);
    controller().receiveFromEngine(zelto::ZeltoEventTestInterrupt);
    // What the cancelled run still reports changes nothing.
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedDownloadStats);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedDownloadNewSample);

    EXPECT_EQ(overlay().text(), "TestCanceled");
    EXPECT_TRUE(form().BUTTON_launch->isVisible());
    EXPECT_TRUE(form().ZONE_homePage->isVisible());
    EXPECT_FALSE(form().ZONE_results->isVisible());
    EXPECT_FALSE(form().TXT_gaugeResult->isVisible());
    EXPECT_FALSE(form().LOADER_result->isStarted());
    // The late statistics event would have filled this label had it been accepted.
    EXPECT_EQ(form().TXT_resultsDownPeak->text(), "");
    const auto* stop = topBar().findChild<QPushButton*>("BUTTON_rootMenu");
    EXPECT_EQ(stop->text(), QString(QChar(0xE001)));  // the menu's glyph, no longer the stop

    // Being last in the list, the stop was followed by no other command, even after the late
    // events.
    EXPECT_EQ(engine->commands.back(), "stopTests(force cancel)");

    // The engine now reports no active test, and the event tells the controller that the queue is
    // empty, before the button is clicked again. startedTests was not cleared, so the second start
    // brings it to 2.
    engine->infoRecord = {};
    controller().receiveFromEngine(zelto::ZeltoEventTestNoMoreTests);
    QTest::mouseClick(form().BUTTON_launch, Qt::LeftButton);
    EXPECT_EQ(engine->startedTests.size(), 2u);
    EXPECT_FALSE(form().ZONE_homePage->isVisible());
    EXPECT_TRUE(form().LOADER_result->isStarted());
}

TEST_F(SpeedPage, TheStripKeepsThePhaseTextsAndRedrawsThemInTheChosenUnit) {
    PageSpeedTest& page = openPage();
    page.retranslate();
    // A retranslation before any result fills titles and "soon" texts only; values and the
    // captions that go with them stay empty.
    EXPECT_EQ(form().TXT_resultsDownPeak->text(), "");
    EXPECT_EQ(form().TXT_resultsLatJitterTitle->text(), "");
    EXPECT_EQ(form().TXT_resultsDownTitle->text(), "Download");
    EXPECT_EQ(form().TXT_resultsUpSoon->text(), "TestComingSoon");

    page.showDownloadResult("95270000", "90000000", "-", "-", "-");
    EXPECT_EQ(form().TXT_resultsDownPeak->text(), "95.27");
    EXPECT_EQ(form().TXT_resultsDownPeakUnit->text(), "Mbps");
    EXPECT_EQ(form().TXT_resultsDownAvg->text(), "90.00 Mbps");
    EXPECT_EQ(form().TXT_resultsDownAvgTitle->text(), "average");
    // A download result leaves the upload panel alone.
    EXPECT_EQ(form().TXT_resultsUpPeak->text(), "");
    EXPECT_EQ(form().TXT_gaugePhase->text(), "Closing");

    page.showLatencyResult("9.9600", "12.3457", "0.50000");
    EXPECT_EQ(form().TXT_resultsLatMin->text(), "9.96");
    EXPECT_EQ(form().TXT_resultsLatAvg->text(), "12.35 ms");
    EXPECT_EQ(form().TXT_resultsLatJitter->text(), "0.500 ms");

    controller().appSettings->setUnit("kbps");
    // The page redraws from the figures it was given, not from the rounded text: 95270000 bit/s
    // turns into 95270 kbps. Latency does not depend on the unit and stays as it was.
    page.retranslate();
    EXPECT_EQ(form().TXT_resultsDownPeak->text(), "95270");
    EXPECT_EQ(form().TXT_resultsDownPeakUnit->text(), "kbps");
    EXPECT_EQ(form().TXT_resultsLatAvg->text(), "12.35 ms");
}

TEST_F(SpeedPage, TcpFiguresReachTheResultPageUnlessAllAreMissing) {
    PageSpeedTest& page = openPage();
    // Created before the figures are sent, as the checks read them from this page.
    window->newResultsPage();
    PageResults& results = *objects().resultsPage;
    const Ui::PageResults& tcp = results.form();
    // "-" marks a missing figure. After peak and average come loss, latency and jitter for a
    // download, but only latency and jitter for an upload.
    page.showDownloadResult("1", "1", "-", "-", "-");
    page.showUploadResult("1", "1", "-", "-");
    EXPECT_TRUE(tcp.BUTTON_tcpDown->isHidden());
    EXPECT_TRUE(tcp.BUTTON_tcpUp->isHidden());
    // One known figure is enough to offer the button; the missing ones keep their dash without a
    // unit. The digits are passed on as given, so "20.000" becomes "20.000 ms".
    page.showDownloadResult("1", "1", "-", "20.000", "-");
    page.showUploadResult("1", "1", "-", "3.0000");
    EXPECT_FALSE(tcp.BUTTON_tcpDown->isHidden());
    EXPECT_EQ(tcp.TXT_val_downLost->text(), "-");
    EXPECT_EQ(tcp.TXT_val_downLat->text(), "20.000 ms");
    EXPECT_EQ(tcp.TXT_val_downJit->text(), "-");
    EXPECT_FALSE(tcp.BUTTON_tcpUp->isHidden());
    EXPECT_EQ(tcp.TXT_val_upLat->text(), "-");
    EXPECT_EQ(tcp.TXT_val_upJit->text(), "3.0000 ms");
}

TEST_F(SpeedPage, LatencyProgressFollowsTheExpectedSamples) {
    window->windowActive = true;
    PageSpeedTest& page = openPage();
    // Before startLatency there is no expected count: no percentage, the arc
    // stays, the value and the chart still follow.
    page.showLatencyProgress({12.0, 14.5});
    EXPECT_EQ(form().TXT_gaugeProgress->text(), "");
    EXPECT_EQ(form().GRAPH_waiting->currentFraction(), 0);
    EXPECT_EQ(form().TXT_gaugeResult->text(), "14.50");
    EXPECT_EQ(form().GRAPH_latency->samples().size(), 2);

    page.startLatency(8);
    EXPECT_EQ(form().TXT_gaugePhase->text(), "Ping");
    EXPECT_EQ(form().TXT_gaugeResultUnit->text(), "ms");
    EXPECT_TRUE(form().GRAPH_curve->isHidden());
    // The list is the whole series so far and not an addition to the earlier call: 3 of 8 samples
    // give 0.375, shown as 38%, where adding them up would give 5 of 8. The figure shows the last
    // value, not the lowest.
    page.showLatencyProgress({12.0, 14.5, 11.25});
    EXPECT_EQ(form().TXT_gaugeProgress->text(), " 38%");
    EXPECT_FLOAT_EQ(form().GRAPH_waiting->currentFraction(), 0.375f);
    EXPECT_EQ(form().TXT_gaugeResult->text(), "11.25");
}

TEST_F(SpeedPage, TheLaunchTypeNamesTheButtonAndEndsTheLatencyPhase) {
    struct Case {
        const char* launch;
        const char* button;
        const char* description;  // what the start screen says the test does
        const char* status;
        bool arcShown;
    };
    for (const Case& c : {Case{"Speed", "StartSpeedTest", "OptimizeInfo", "ResultsLoading", true},
                          Case{"Full", "StartFullTest", "OptimizeInfoFull", "...", false}}) {
        SCOPED_TRACE(c.launch);
        PageSpeedTest& page = openPage(c.launch);
        // The window has to be shown for the check of the arc below, since isVisible() is false as
        // long as a parent is not on screen.
        window->show();
        EXPECT_EQ(form().BUTTON_launch->text(), c.button);
        EXPECT_EQ(form().TXT_homePage->text(), c.description);
        page.showLatencyResult("1", "2", "3");
        EXPECT_EQ(form().TXT_gaugePhase->text(), c.status);
        EXPECT_EQ(form().GRAPH_waiting->isVisible(), c.arcShown);
        EXPECT_FALSE(form().LOADER_result->isStarted());
        ASSERT_TRUE(window->showPage(app::PageCode::Browse));
    }
}

TEST_F(SpeedPage, PhasesMoveTheLoaderOverTheirResultZone) {
    PageSpeedTest& page = openPage();
    page.retranslate();
    // The loader sits in the middle of its zone: with the zones at 90, 400 and 710, each 277 wide,
    // and the loader 50 wide, the offset is 113, which gives 203, 513 and 823.
    struct Case {
        const char* phase;
        int x;
        const char* header;
    };
    for (const Case& c :
         {Case{"down", 203, "Download"}, Case{"up", 513, "Upload"}, Case{"lat", 823, "Latency"}}) {
        SCOPED_TRACE(c.phase);
        page.setCurrentPhase(c.phase);
        EXPECT_EQ(form().LOADER_result->x(), c.x);
        EXPECT_TRUE(form().LOADER_result->isStarted());
        EXPECT_EQ(form().TXT_current->text(), c.header);
    }
    EXPECT_TRUE(form().TXT_resultsLatSoon->isHidden());
    // An unknown phase hides the loader but leaves the last header in place.
    page.setCurrentPhase("other");
    EXPECT_TRUE(form().LOADER_result->isHidden());
    EXPECT_EQ(form().TXT_current->text(), "Latency");
}

TEST_F(SpeedPage, TheServerDescriptionShowsThePoolOrTheAutomaticChoice) {
    PageSpeedTest& page = openPage();
    // The web service gives the code in capitals; the flag is found all the same.
    page.setServerDisplay("cs", "Paris, IDF", "10 Gb/s Hoster", "FR", "", "https://hoster.example",
                          true);
    EXPECT_EQ(form().TXT_serverDescCountry->text(), "FR");
    EXPECT_EQ(form().TXT_serverDescAdd->text(), "Paris, IDF");
    EXPECT_EQ(form().FLAG_server->pixmap().toImage(), QImage(":/src/flags/flag_fr.png"));
    // Two null images compare equal, so this proves that the flag was really loaded.
    EXPECT_FALSE(form().FLAG_server->pixmap().isNull());
    EXPECT_EQ(form().PICTO_serverType->pixmap().toImage(), fittedPicture(":/src/server_cs.png"));
    EXPECT_FALSE(form().BUTTON_launchSponsor->isHidden());
    EXPECT_FALSE(form().LOGO_IPv6_Server->isHidden());

    // An empty type selects the basic picture and the text for the automatic choice.
    page.setServerDisplay("", "", "", "", "", "", false);
    EXPECT_EQ(form().PICTO_serverType->pixmap().toImage(), fittedPicture(":/src/server_basic.png"));
    EXPECT_EQ(form().TXT_serverDescName->text(), "AutomaticServerSelection");
    EXPECT_EQ(form().TXT_serverDescCountry->text(), "");
    EXPECT_TRUE(form().BUTTON_launchSponsor->isHidden());
    EXPECT_TRUE(form().LOGO_IPv6_Server->isHidden());
    EXPECT_EQ(form().FLAG_server->styleSheet(), "color:#FFF");
    // The empty address did not replace the earlier one; the button that opens it is hidden in the
    // meantime.
    EXPECT_EQ(page.sponsorAddress(), "https://hoster.example");
}

// The IPv6 sign belongs to a pool the user chose: a page built after a test
// on an IPv6 pool keeps it for that pool only, never beside the automatic choice.
TEST_F(SpeedPage, TheIpv6SignFollowsTheChosenPoolOnly) {
    // Set before the page is opened, because the page takes the pool of the last test while it is
    // being built.
    engine->testRecord = zelto_gui_test::RecordedEngine::fromJson<zelto::Test>(
        R"({"config":{"type":4},"speed":{"pool":{"type":"fiber","locationCity":"Lyon",)"
        R"("locationCountry":"FR","ipV6":true}}})");
    struct Case {
        bool automatic;
        bool signShown;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.automatic);
        controller().poolAutomatic = c.automatic;
        openPage();
        window->show();
        EXPECT_EQ(form().LOGO_IPv6_Server->isVisible(), c.signShown);
        // Compares two truth values, so it also fails when the automatic text appears beside a
        // chosen pool.
        EXPECT_EQ(form().TXT_serverDescName->text() == "AutomaticServerSelection", c.automatic);
        ASSERT_TRUE(window->showPage(app::PageCode::Browse));
    }
}

TEST_F(SpeedPage, OnlyAWebAddressOfTheHosterIsOpened) {
    // Declared before the first click so that it collects what the page opens during the test.
    OpenedAddresses opened;
    PageSpeedTest& page = openPage();
    for (const char* address :
         {"javascript:alert(1)", "file:///etc/passwd", "https://hoster.example/about"}) {
        page.setServerDisplay("ps", "", "", "fr", "", address, false);
        QTest::mouseClick(form().BUTTON_launchSponsor, Qt::LeftButton);
    }
    // The exact list shows both that the web address was opened once and that the script and file
    // addresses were not opened at all.
    EXPECT_EQ(opened.opened, QStringList{"https://hoster.example/about"});
}

TEST_F(SpeedPage, TheStartButtonStartsOnlyATestFromTheMenuAndOnlyOnce) {
    struct Case {
        app::ApplicationController::AppType action;
        bool running;
        bool shown;
        std::size_t starts;
    };
    using App = app::ApplicationController;
    bindEngine();
    // The second case shows the button but refuses the click because a test is running; in the
    // third the page is opened for another action and the button stays hidden.
    for (const Case& c : {Case{App::Gui, false, true, 1}, Case{App::Gui, true, true, 0},
                          Case{App::Test, false, false, 0}}) {
        // Builds one number from both inputs, since the first two cases share the same action.
        SCOPED_TRACE(static_cast<int>(c.action) * 10 + c.running);
        // The engine outlives the turns of the loop, so the starts of the case before must not
        // count.
        engine->startedTests.clear();
        PageSpeedTest& page = openPage("Speed", c.action);
        controller().testRunning = c.running;
        EXPECT_EQ(!form().BUTTON_launch->isHidden(), c.shown);
        QTest::mouseClick(form().BUTTON_launch, Qt::LeftButton);
        EXPECT_EQ(engine->startedTests.size(), c.starts);
        // A started test leaves the start screen for the running one.
        EXPECT_EQ(form().ZONE_homePage->isHidden(), c.starts == 1);
        EXPECT_EQ(form().ZONE_results->isHidden(), c.starts == 0);
        // Cleared before leaving the page so that the next case opens it with no test running.
        controller().testRunning = false;
        (void)page;
        ASSERT_TRUE(window->showPage(app::PageCode::Browse));
    }
}

TEST_F(SpeedPage, ALongButtonTextIsElidedAtThreeButtonWidths) {
    QPushButton button;
    button.resize(20, 20);
    const QString text(200, QChar('W'));
    // The factor applies to the button's width: 20 pixels times 3 allows 60 pixels of text, far
    // less than 200 letters need, so the end is replaced by an ellipsis.
    setElidedButtonText(&button, text, 3.0f);
    EXPECT_TRUE(button.text().endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(button.font()).horizontalAdvance(button.text()), 60);
    // A text within the limit must come through unchanged, with no ellipsis.
    setElidedButtonText(&button, "W", 3.0f);
    EXPECT_EQ(button.text(), "W");
}

}  // namespace
