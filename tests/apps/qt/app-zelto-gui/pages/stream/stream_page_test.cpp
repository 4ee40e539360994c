// The streaming page as the user sees it: its two modes and the start
// button, the result zones labelled, the progress, each video graded in its
// zone with the loader moving on, the disabled test, the status overlay,
// and the live view it lends the controller. Texts read as their keys.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <memory>

#include "app/bridge/delegate.h"
#include "app/bridge/live_view.h"
#include "apps/qt/app-zelto-gui/shell/bars/bars_fixture.h"
#include "pages/streaming_test_texts.h"
#include "shell/display_helpers.h"
#include "shell/gauges/curve_progress_bar.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/loader.h"
#include "shell/progress_bar.h"
#include "stream_page_fixture.h"

namespace {

using zelto_gui_test::stacking;
using zelto_gui_test::StreamPageFixture;
using App = app::ApplicationController;

using StreamPage = StreamPageFixture;

// Drives the page through its public calls and reads the outcome from widget texts, style sheets,
// stacking and one pixel of a card's picture. setStreams labels and empties the zones,
// showVideoSample grades one zone and sends the loader to the next, setProgress feeds the bar and
// the curve, and setStatus puts the overlay over or under the rest. These calls build on the state
// left by earlier ones, so their order inside a test matters. The last test checks the text and
// colour helpers directly, without a window.
const QString kStartButtonStyle =
    "QPushButton{border:0px;        color:rgb(245,249,252);background-color:rgb(35,35,35);"
    "outline: none;}QPushButton::hover{background-color:rgb(93,93,93);}"
    "QPushButton{border-radius: 86px;outline: none;}QPushButton:pressed{border-radius: 86px;}";

// Both conditions are needed for the waiting mode: the Gui action and the "Stream" launch. The
// second and third cases each break one of them.
TEST_F(StreamPage, OnlyATestChosenAloneFromTheMenuWaitsForTheStartButton) {
    struct Case {
        App::AppType action;
        const char* launch;
        bool interactive;
    };
    bindEngine();
    for (const Case& c : {Case{App::Gui, "Stream", true}, Case{App::Gui, "Full", false},
                          Case{App::Test, "Stream", false}}) {
        SCOPED_TRACE(c.launch + std::string(c.interactive ? " interactive" : " automatic"));
        // The engine is shared by all cases, so starts counted in an earlier one must go.
        engine->startedTests.clear();
        openStreamPage(c.action, c.launch);
        EXPECT_EQ(form().BUTTON_launch->isHidden(), !c.interactive);
        EXPECT_EQ(form().GRAPH_gauge->isHidden(), !c.interactive);
        EXPECT_EQ(form().GRAPH_waiting->isHidden(), !c.interactive);
        EXPECT_EQ(form().ZONE_stream->isHidden(), c.interactive);
        // The radius of 86 in the style is half the button's 172 pixels, which makes it a circle.
        // An automatic page leaves the style empty.
        EXPECT_EQ(form().BUTTON_launch->styleSheet(), c.interactive ? kStartButtonStyle : "");
        EXPECT_EQ(form().BUTTON_launch->text(), "BStartTest");
        // The page has 17 child widgets, so mid(14) leaves the topmost three. The form alone puts
        // the button under the turning arc; the page has to raise it.
        if (c.interactive) {
            // The button lies over the turning arc, both over the gauge.
            EXPECT_EQ(stacking(page()).mid(14),
                      (QStringList{"GRAPH_gauge", "GRAPH_waiting", "BUTTON_launch"}));
        }

        // An automatic page's button is not wired.
        Q_EMIT form().BUTTON_launch->released();
        // One press starts exactly one test. After it both modes look alike, with the start
        // widgets hidden and the video frame shown, so the checks below need no condition.
        EXPECT_EQ(engine->startedTests.size(), c.interactive ? 1u : 0u);
        EXPECT_TRUE(form().BUTTON_launch->isHidden());
        EXPECT_TRUE(form().GRAPH_gauge->isHidden());
        EXPECT_TRUE(form().GRAPH_waiting->isHidden());
        EXPECT_FALSE(form().ZONE_stream->isHidden());
        // Leaving for another page discards the streaming page, so the next case opens a fresh one
        // in its own mode.
        ASSERT_TRUE(window->showPage(app::PageCode::Speed));
    }
}

TEST_F(StreamPage, APressWhileASeriesRunsDoesNothing) {
    bindEngine();
    openStreamPage();
    // Set once the page is open, so only the press meets a running series. The press must neither
    // start a test nor leave the waiting view.
    controller().testRunning = true;
    Q_EMIT form().BUTTON_launch->released();
    EXPECT_TRUE(engine->startedTests.empty());
    EXPECT_FALSE(form().BUTTON_launch->isHidden());
    EXPECT_TRUE(form().ZONE_stream->isHidden());
}

TEST_F(StreamPage, BeforeTheConfigurationTheCardsAreFaintAndEmpty) {
    openStreamPage(App::Test);
    // The faint outline is the state before setStreams; the same kind of card turns black once
    // streams are known.
    EXPECT_EQ(cardOutline(form().GRAPH_results_0), "#f5f8fa");
    EXPECT_TRUE(form().TXT_IndTitle_2->isHidden());
    EXPECT_TRUE(form().LOGO_results_1->isHidden());
    EXPECT_EQ(form().TXT_IndValue_0->text(), "");
    EXPECT_EQ(form().TXT_globalProgress->text(), "");
    EXPECT_TRUE(form().GRAPH_progressBar->isHidden());
    EXPECT_TRUE(form().LOADER_video->isHidden());
    // Even while hidden, the loader is already placed for the first zone: the zone's x of 30 plus
    // 185.
    EXPECT_EQ(form().LOADER_video->x(), 215);
    // The titles have their texts from the start and are merely hidden, so setStreams has only to
    // show them.
    EXPECT_EQ(form().TXT_IndTitle_0->text(), "PerfRate");
    EXPECT_EQ(form().TXT_PreTitle_0->text(), "PreLoadingTime");
    EXPECT_EQ(form().TXT_TampTitle_0->text(), "LoadingTime");
    // The back curve is sent to its full length at once and does not depend on progress.
    EXPECT_EQ(form().GRAPH_globalProgressBar_back->animation().endValue().toDouble(), 1.0);
}

TEST_F(StreamPage, StreamsLabelTheFirstThreeZonesAndShowThem) {
    openStreamPage(App::Test);
    struct Case {
        QList<std::uint16_t> resolutions;
        std::array<const char*, 3> labels;
    };
    // The order of cases matters: after three labels, a single resolution must blank the other
    // two, and an empty list must blank all. With four resolutions the last one is dropped.
    const Case cases[] = {
        {{240, 480, 1080}, {"240p", "480p", "1080p"}},
        {{720}, {"720p", "", ""}},
        {{}, {"", "", ""}},
        {{144, 240, 360, 480}, {"144p", "240p", "360p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels[0]);
        // Fills zone 0 first, so the empty values checked below prove that setStreams clears old
        // results.
        page().showVideoSample(0, videoSample(80, 1, 1), false);
        page().setStreams(c.resolutions);
        EXPECT_EQ(form().TXT_res_0->text(), c.labels[0]);
        EXPECT_EQ(form().TXT_res_1->text(), c.labels[1]);
        EXPECT_EQ(form().TXT_res_2->text(), c.labels[2]);
        EXPECT_EQ(form().TXT_IndValue_0->text(), "");
        EXPECT_EQ(form().TXT_PreValue_0->text(), "");
        EXPECT_EQ(form().TXT_TampValue_0->text(), "");
    }
    // A zone's card and labels are shown even when an earlier list gave it no resolution; these
    // checks follow the last case, which fills all three.
    EXPECT_EQ(cardOutline(form().GRAPH_results_2), "#000000");
    EXPECT_FALSE(form().TXT_res_2->isHidden());
    EXPECT_FALSE(form().LOADER_video->isHidden());
    EXPECT_FALSE(form().GRAPH_progressBar->isHidden());
    EXPECT_TRUE(form().ZONE_disappear->isHidden());
    EXPECT_TRUE(form().ZONE_background->isHidden());
}

TEST_F(StreamPage, ProgressFillsTheBarMovesTheCurveAndReadsWholePercents) {
    openStreamPage(App::Test);
    struct Case {
        double playing, global;
        double barWidth;
        float curve;
        const char* text;
    };
    // The bar takes the playing percentage of 611 pixels, held at 100 and cut to whole pixels: 50
    // gives 305, not 305.5, and 150 gives 611. The curve takes global / 100 and stops at 1, while
    // the text is not limited: 120 ends the curve at 1 but reads "120%". Going from 100 back to 5
    // shows that both can also fall.
    for (const Case& c : {Case{150, 42.4, 611, 0.424f, " 42%"}, Case{0, 100, 0, 1.0f, "100%"},
                          Case{50, 5, 305, 0.05f, "  5%"}, Case{100, 120, 611, 1.0f, "120%"}}) {
        SCOPED_TRACE(c.text);
        page().setProgress(c.playing, c.global);
        EXPECT_EQ(form().GRAPH_progressBar->barItem()->rect().width(), c.barWidth);
        const QPropertyAnimation& curve = form().GRAPH_globalProgressBar->animation();
        // Only the animation's target is compared, because the curve is still on its way when
        // setProgress returns.
        EXPECT_EQ(curve.state(), QAbstractAnimation::Running);
        EXPECT_FLOAT_EQ(curve.endValue().toFloat(), c.curve);
        EXPECT_EQ(form().TXT_globalProgress->text(), c.text);
    }
}

TEST_F(StreamPage, EachVideoGradesItsZoneAndTheLoaderMovesOn) {
    openStreamPage(App::Test);
    page().setStreams({240, 480, 1080});
    page().showVideoSample(0, videoSample(87.25, 850, 0), false);
    // Rates keep four significant digits, trailing zeros included: 87.25, 100.0 and 5.050.
    EXPECT_EQ(form().TXT_IndValue_0->text(), "87.25%");
    EXPECT_EQ(form().TXT_PreValue_0->text(), "<font size='5'>850 </font>ms");
    EXPECT_EQ(form().TXT_TampValue_0->text(), "<font size='5'>0 </font>ms");
    EXPECT_EQ(form().TXT_IndValue_0->styleSheet(), "color:rgb(46,178,36)");
    EXPECT_EQ(cardOutline(form().GRAPH_results_0), "#2eb224");
    // The loader goes to the zone after the graded one, always 185 pixels right of that zone's
    // edge: 350 + 185 = 535 here, then 680 + 185 = 865.
    EXPECT_EQ(form().LOADER_video->pos(), QPoint(535, 472));

    page().showVideoSample(1, videoSample(100, 1234, 56), false);
    EXPECT_EQ(form().TXT_IndValue_1->text(), "100.0%");
    EXPECT_EQ(form().LOADER_video->pos(), QPoint(865, 472));
    EXPECT_TRUE(form().LOADER_video->isStarted());

    page().showVideoSample(2, videoSample(5.05, 10, 20), false);
    EXPECT_EQ(form().TXT_IndValue_2->text(), "5.050%");
    // After the third video there is no next zone, so the loader stops and hides.
    EXPECT_TRUE(form().LOADER_video->isHidden());
    EXPECT_FALSE(form().LOADER_video->isStarted());

    // Out of range: nothing changes.
    const auto values = [this] {
        QStringList texts;
        for (const QLabel* label : {form().TXT_IndValue_0, form().TXT_IndValue_1,
                                    form().TXT_IndValue_2, form().TXT_PreValue_2}) {
            // Text and style are joined, so a change of either one breaks the comparison.
            texts.append(label->text() + label->styleSheet());
        }
        return texts;
    };
    const QStringList before = values();
    // 3 is the first index past the last zone and -1 the first before it. Such a sample is ignored
    // while the disabled flag is false.
    for (const int index : {5, 3, -1}) {
        page().showVideoSample(index, videoSample(10, 1, 1), false);
    }
    EXPECT_EQ(values(), before);
    // The third sample hid the loader without moving it, so it still stands at the last zone.
    EXPECT_EQ(form().LOADER_video->pos(), QPoint(865, 472));
}

TEST_F(StreamPage, RatesTakeTheirClassColourAndAZeroRateItsStatus) {
    openStreamPage(App::Test);
    page().setStreams({240, 480, 1080});
    struct Case {
        double rate;
        int status;
        const char* text;
        const char* colour;
    };
    // The values sit on the limits: below 50 is red, 50 up to just under 75 orange, 75 and above
    // green. A rate of 0 shows the text for the sample's status in place of a percentage, still in
    // red.
    for (const Case& c :
         {Case{49.9, 1001, "49.90%", "#e20722"}, Case{50, 1001, "50.00%", "#f39100"},
          Case{74.99, 1001, "74.99%", "#f39100"}, Case{75, 1001, "75.00%", "#2eb224"},
          Case{0, 1008, "Skip", "#e20722"}}) {
        SCOPED_TRACE(c.text);
        // All cases reuse zone 1, so each one also has to overwrite the colour and text of the one
        // before.
        page().showVideoSample(1, videoSample(c.rate, 3, 4, c.status), false);
        EXPECT_EQ(form().TXT_IndValue_1->text(), c.text);
        EXPECT_EQ(form().TXT_IndValue_1->styleSheet(),
                  "color:" + shell::colorToRgbText(QColor(c.colour)));
        EXPECT_EQ(cardOutline(form().GRAPH_results_1), c.colour);
    }
}

TEST_F(StreamPage, ADisabledTestFillsEveryZoneWithTheGreyFailure) {
    openStreamPage(App::Test);
    page().setStreams({240, 480, 1080});
    page().showVideoSample(0, videoSample(90, 850, 0), false);
    // With the disabled flag set, the index selects no zone: 7 is out of range, yet all three are
    // filled, including zone 0, which had a good grade.
    page().showVideoSample(7, videoSample(0, 0, 0, 1004), true);
    for (const auto& [rate, loading, buffering, card] :
         {std::tuple{form().TXT_IndValue_0, form().TXT_PreValue_0, form().TXT_TampValue_0,
                     form().GRAPH_results_0},
          std::tuple{form().TXT_IndValue_1, form().TXT_PreValue_1, form().TXT_TampValue_1,
                     form().GRAPH_results_1},
          std::tuple{form().TXT_IndValue_2, form().TXT_PreValue_2, form().TXT_TampValue_2,
                     form().GRAPH_results_2}}) {
        SCOPED_TRACE(rate->objectName().toStdString());
        EXPECT_EQ(rate->text(), "Failed");
        // Style strings are compared exactly: the rate's has no closing semicolon, the two time
        // values' do. The outline's #ababab is the same grey, 171 in each channel.
        EXPECT_EQ(rate->styleSheet(), "color:rgb(171,171,171)");
        EXPECT_EQ(loading->text(), "-");
        EXPECT_EQ(buffering->text(), "-");
        EXPECT_EQ(loading->styleSheet(), "color:rgb(171,171,171);");
        EXPECT_EQ(buffering->styleSheet(), "color:rgb(171,171,171);");
        EXPECT_EQ(cardOutline(card), "#ababab");
    }
    EXPECT_TRUE(form().LOADER_video->isHidden());
}

TEST_F(StreamPage, TheStatusOverlayCoversThePageOrGoesUnderIt) {
    openStreamPage(App::Test);
    // The first argument shows or hides the overlay. The second decides whether its white shapes
    // and loader come with it; without them just the zone and its text cover the page.
    page().setStatus(true, false, "");
    EXPECT_FALSE(form().ZONE_disappear->isHidden());
    EXPECT_EQ(stacking(page()).last(), "ZONE_disappear");
    for (QWidget* shape :
         {static_cast<QWidget*>(form().GRAPH_result_ZWRB_),
          static_cast<QWidget*>(form().GRAPH_result_ZWRT_),
          static_cast<QWidget*>(form().GRAPH_result_ZWL_), form().GRAPH_Line_misery_}) {
        EXPECT_TRUE(shape->isHidden()) << shape->objectName().toStdString();
    }
    EXPECT_TRUE(form().LOADER_->isHidden());

    page().setStatus(true, true, "streamtest_fetching_streams");
    EXPECT_EQ(form().TXT_loader->text(), "streamtest_fetching_streams");
    EXPECT_TRUE(form().LOADER_->isStarted());
    EXPECT_FALSE(form().GRAPH_result_ZWL_->isHidden());

    // Hiding also sends the overlay to the bottom of the stack, stops its loader and gives the
    // video frame its dark background.
    page().setStatus(false, true, "");
    EXPECT_TRUE(form().ZONE_disappear->isHidden());
    EXPECT_EQ(stacking(page()).first(), "ZONE_disappear");
    EXPECT_EQ(form().ZONE_stream->styleSheet(), "background-color:rgb(35,35,35);");
    EXPECT_FALSE(form().LOADER_->isStarted());

    // The overlay is shown again first, so disappearFinished has something to hide.
    page().setStatus(true, true, "");
    page().disappearFinished();
    EXPECT_TRUE(form().ZONE_disappear->isHidden());
}

// The controller's stream view and layout are the page's: once the page is
// gone, a view container the engine asks for draws on nothing.
TEST_F(StreamPage, TheLiveViewAndLayoutGoWithThePage) {
    openStreamPage(App::Test);
    controller().receiveFromEngine(zelto::ZeltoEventTestStreamGetConfig);
    // A QPointer turns null when its object is destroyed, so it can be asked about the view after
    // the page has gone.
    QPointer<ui::LiveView> view = controller().streamView;
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view->parentWidget(), form().ZONE_stream);
    // indexOf returns -1 for a widget that is not in the layout, so 0 proves the view is there and
    // comes first.
    EXPECT_EQ(form().ZONE_streamLayout->indexOf(view), 0);
    EXPECT_EQ(controller().streamLayout, form().ZONE_streamLayout);

    ASSERT_TRUE(window->showPage(app::PageCode::Speed));
    // Deferred deletions wait for an event loop, which the test does not run; they are delivered
    // by hand here, or the view would still be alive below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(controller().streamView.isNull());
    EXPECT_TRUE(controller().streamLayout.isNull());

    // A view container is given back through release() and not with delete. The deleter does so on
    // every way out of the test.
    struct Released {
        void operator()(zelto::ViewContainer* container) const { container->release(); }
    };
    const std::unique_ptr<zelto::ViewContainer, Released> container(
        window->engineDelegate()->createStreamViewContainer(0, 0));
    const std::vector<std::uint8_t> frame(4 * 2 * 3, 0x80);
    container->pushFrame(frame);  // must not reach a deleted view
    // The width stays 0 after a frame is pushed, since no view is left to give the container a
    // size.
    EXPECT_EQ(container->imageConfig().width, 0u);
}

TEST(StreamPageTexts, LabelsProgressRatesAndTimes) {
    using stream_page::resolutionLabels;
    // Fewer than three resolutions are padded with empty labels.
    EXPECT_EQ(resolutionLabels({1080, 720}), (std::array<QString, 3>{"1080p", "720p", ""}));
    struct ProgressCase {
        double percent;
        const char* text;
    };
    // Percentages are rounded to whole numbers and padded on the left to three characters, so 9.6
    // reads " 10%" and 99.5 already reads "100%".
    for (const ProgressCase& c :
         {ProgressCase{0, "  0%"}, ProgressCase{5, "  5%"}, ProgressCase{9.6, " 10%"},
          ProgressCase{57, " 57%"}, ProgressCase{99.5, "100%"}, ProgressCase{100, "100%"}}) {
        EXPECT_EQ(stream_page::globalProgressText(c.percent), c.text) << c.percent;
    }
    EXPECT_EQ(stream_page::rateText(87.25, "Ok"), "87.25%");
    EXPECT_EQ(stream_page::rateText(0, "Timeout"), "Timeout");
    EXPECT_EQ(stream_page::timeText(1234, "ms"), "<font size='5'>1234 </font>ms");
    // The disabled flag wins over the rate: 99 would be green otherwise.
    EXPECT_EQ(stream_page::videoColor(true, 99).name(), "#ababab");
    EXPECT_EQ(stream_page::videoColor(false, 49.99).name(), "#e20722");
}

}  // namespace
