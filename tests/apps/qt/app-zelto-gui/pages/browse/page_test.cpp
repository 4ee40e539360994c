// The browsing page: how it starts (from the menu or by itself), its idle
// and running looks, the graded cards, the loader and the progress, the
// status overlay, the live view it lends the controller, and the
// controller's events driving it from recorded engine records.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "app/bridge/delegate.h"
#include "app/bridge/live_view.h"
#include "browse_page_fixture.h"
#include "shell/display_helpers.h"
#include "shell/gauges/curve_progress_bar.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/loader.h"
#include "shell/style/style_sheets.h"

namespace {

using zelto_gui_test::BrowsePageFixture;
using zelto_gui_test::RecordedEngine;

// Helpers for driving the page by two routes. firstSamples and show feed made-up samples straight
// to the page, while setTest plants an engine record that the controller reads when an event code
// is sent to it. startedSeries counts what reached the engine, so a test can tell a press that
// started a series from one that was ignored.
class BrowsePage : public BrowsePageFixture {
protected:
    // The engine's samples so far: the first `count` of five pages.
    struct Samples {
        // The four lists run in parallel: one index stands for one page in all of them, so they
        // must grow together.
        QList<std::uint64_t> bytes;
        QList<std::uint32_t> times;
        QList<double> rates;
        QStringList statuses;
    };
    // The values depend on the index, so a card drawn from the wrong sample shows. Index 4, the
    // fifth page, gets 400 + 100 * 4 = 800 ms and a rate of 64.
    static Samples firstSamples(int count) {
        Samples s;
        for (int i = 0; i < count; ++i) {
            s.bytes.append(1000u * static_cast<std::uint64_t>(i + 1));
            s.times.append(static_cast<std::uint32_t>(400 + 100 * i));
            s.rates.append(60.0 + i);
            s.statuses.append("Ok");
        }
        return s;
    }
    // Hands over the lists from the first page on, not just the newest sample, so their length
    // tells the page how many pages are done.
    void show(const Samples& s, bool disabled = false) {
        page().showUrlResults(s.bytes, s.times, s.rates, s.statuses, disabled);
    }
    static QStringList fiveUrls() {
        return {"https://a.example/", "https://b.example/", "https://c.example/",
                "https://d.example/", "https://e.example/"};
    }
    // Has to run before the matching receiveFromEngine, because an event carries only its code and
    // the samples come from this record.
    void setTest(const std::string& json) {
        engine->testRecord = RecordedEngine::fromJson<zelto::Test>(json);
    }
    int startedSeries() const { return static_cast<int>(engine->startedTests.size()); }
};

// The button needs both the Gui action and the Browse launch. Full with Gui and Browse with Test
// each change one of the two, and either change is enough to remove it.
TEST_F(BrowsePage, FromTheMenuTheStartButtonWaitsOtherwiseTheTestStartsAlone) {
    using C = app::ApplicationController;
    struct Case {
        const char* launchName;
        C::AppType action;
        C::cliType launch;
        bool button;
    };
    bindEngine();
    for (const Case& c :
         {Case{"Browse", C::Gui, C::Browse, true}, Case{"Full", C::Gui, C::Full, false},
          Case{"Browse", C::Test, C::Browse, false}}) {
        SCOPED_TRACE(std::string(c.launchName) + " " + std::to_string(c.action));
        ASSERT_TRUE(controller().launchTest(c.launchName));
        makePage(c.action, c.launch);
        // The cases share one engine, and the first case starts a series, so the later checks
        // compare with this count instead of with zero.
        const int before = startedSeries();
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 form().BUTTON_launch, form().GRAPH_gauge, form().GRAPH_waiting}) {
            // isHidden looks at the widget's own hidden flag, so the check doesn't depend on
            // whether the window around it is on screen.
            EXPECT_EQ(widget->isHidden(), !c.button) << widget->objectName().toStdString();
        }
        // Without a start button the overlay waits for the first status.
        EXPECT_EQ(form().ZONE_disappear->isHidden(), c.button);
        if (!c.button) {
            // Not connected: a release starts nothing.
            Q_EMIT form().BUTTON_launch->released();
            EXPECT_EQ(startedSeries(), before);
            continue;
        }
        EXPECT_EQ(form().BUTTON_launch->styleSheet(),
                  shell::styleButtonDark + shell::styleButtonRound);
        // The check above follows the shared style constants wherever they go. This one pins the
        // resulting text, so an edit to those constants shows up here too.
        EXPECT_EQ(form().BUTTON_launch->styleSheet(),
                  "QPushButton{border:0px;        color:rgb(245,249,252);background-color:rgb(35,"
                  "35,35);outline: none;}QPushButton::hover{background-color:rgb(93,93,93);}"
                  "QPushButton{border-radius: 86px;outline: none;}QPushButton:pressed{border-"
                  "radius: 86px;}");
        // A press while a series runs does nothing.
        controller().testRunning = true;
        Q_EMIT form().BUTTON_launch->released();
        EXPECT_EQ(startedSeries(), before);
        // An ignored press must leave the button in place, or the user could not start once the
        // running series ends.
        EXPECT_FALSE(form().BUTTON_launch->isHidden());
        // Cleared so that the second release differs from the first in this flag alone: the first
        // adds no series, the second adds exactly one.
        controller().testRunning = false;
        Q_EMIT form().BUTTON_launch->released();
        EXPECT_EQ(startedSeries(), before + 1);
        EXPECT_TRUE(form().BUTTON_launch->isHidden());
        EXPECT_TRUE(form().GRAPH_gauge->isHidden());
        EXPECT_TRUE(form().GRAPH_waiting->isHidden());
    }
}

// Covers the page before setUrls. The cards' texts are already set but their labels are hidden, so
// only the background shapes show.
TEST_F(BrowsePage, IdleCardsAreFaintShapesWithoutTexts) {
    makePage();
    EXPECT_EQ(page().objectName(), "BrowseTest");
    EXPECT_FALSE(page().testShown);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const Ui::BrowseCard c = card(n);
        for (QLabel* label :
             {c.title, c.logo, c.durationTitle, c.durationValue, c.durationUnit, c.weightTitle,
              c.weightValue, c.weightUnit, c.perfTitle, c.perfValue}) {
            EXPECT_TRUE(label->isHidden()) << label->objectName().toStdString();
        }
        EXPECT_FALSE(c.background->isHidden());
        // #f5f8fa is rgb(245,248,250), very close to the page's own background of
        // rgb(245,249,252), which is what makes the idle cards faint. Corner and outline share the
        // colour, so no border stands out.
        EXPECT_EQ(cornerColour(c).name(), "#f5f8fa");
        EXPECT_EQ(outlineColour(c).name(), "#f5f8fa");
        // Keys, as no translation is loaded; the weight stays empty.
        EXPECT_EQ(c.perfTitle->text(), "Perform");
        EXPECT_EQ(c.durationTitle->text(), "Duration");
        EXPECT_EQ(c.durationUnit->text(), "ms");
        EXPECT_EQ(c.weightTitle->text(), "");
        EXPECT_EQ(c.weightValue->text(), "");
        EXPECT_EQ(c.weightUnit->text(), "");
        EXPECT_EQ(c.title->styleSheet(), "color:rgb(35,35,35);border:0px;");
        EXPECT_EQ(c.perfValue->styleSheet(), "color:rgb(171,171,171);");
    }
    EXPECT_EQ(form().TXT_browseExplained->text(), "BrowseExplain");
    EXPECT_EQ(form().BUTTON_launch->text(), "BStartTest");
    EXPECT_EQ(form().TXT_globalProgress->text(), "");
    EXPECT_EQ(form().TXT_globalProgress->styleSheet(), "color:rgb(148,193,28);");
    EXPECT_EQ(form().ZONE_background->styleSheet(), "background-color:rgb(245,249,252);");
    EXPECT_EQ(form().GRAPH_Line_misery->styleSheet(), "background-color:#FFF");
    // The track fills at once; the arc waits for the first page.
    EXPECT_FLOAT_EQ(form().GRAPH_globalProgressBar_back->animation().endValue().toFloat(), 1.0f);
    // The track is checked by its animation's target, the arc by its current value: one is already
    // on its way to full, the other has not moved.
    EXPECT_FLOAT_EQ(form().GRAPH_globalProgressBar->val(), 0.0f);
    EXPECT_TRUE(form().LOADER_browser->isHidden());
    // The loader already runs while hidden. Once the addresses arrive it is shown at this first
    // position, and later steps change only x.
    EXPECT_TRUE(form().LOADER_browser->isStarted());
    EXPECT_EQ(form().LOADER_browser->pos(), QPoint(78, 481));
}

TEST_F(BrowsePage, TheLiveViewFillsTheBrowserZoneAndGoesWithThePage) {
    PageBrowseTest* first = &makePage();
    ui::LiveView* firstView = controller().browseView;
    ASSERT_NE(firstView, nullptr);
    // The view may sit deeper inside the zone, so ancestry is checked and not the direct parent.
    EXPECT_TRUE(first->form().ZONE_hide_scrolls->isAncestorOf(firstView));
    ASSERT_NE(controller().browseLayout, nullptr);
    EXPECT_EQ(controller().browseLayout->parentWidget(), first->form().ZONE_hide_scrolls);
    EXPECT_EQ(controller().browseLayout->contentsMargins(), QMargins());

    // A second page replaces the first, which the main window deletes later:
    // the controller keeps the view of the newer page.
    auto* second = new PageBrowseTest(window->form().encapsuler, window.get(), &controller());
    ui::LiveView* secondView = controller().browseView;
    ASSERT_NE(secondView, firstView);
    // The older page goes last-in-use first: its destructor must not clear the controller's
    // pointers, since by now they belong to the second page. Clearing them without checking whose
    // they are would leave the newer page without a live view.
    delete first;
    EXPECT_EQ(controller().browseView, secondView);
    EXPECT_EQ(controller().browseLayout, second->form().ZONE_hide_scrolls->layout());

    // Once the page is gone, a view container the engine asks for draws on
    // no view: its frames are dropped.
    delete second;
    // With no page left, both pointers must be null and not dangling, because the engine can still
    // ask for a container afterwards.
    EXPECT_EQ(controller().browseView, nullptr);
    EXPECT_EQ(controller().browseLayout, nullptr);
    zelto::ViewContainer* container = window->engineDelegate()->createBrowseViewContainer(4, 2);
    // A 4 by 2 frame at three bytes per pixel, 24 bytes in all. The test passes if pushing it
    // without a view does no harm.
    container->pushFrame(std::vector<std::uint8_t>(4 * 2 * 3, 0x80));
    // The container is given back through release and not deleted, and it isn't touched after this
    // call.
    container->release();
}

TEST_F(BrowsePage, AddressesShowWithoutSchemeOnWhiteCards) {
    makePage();
    const QString longUrl = "https://" + QString(80, 'w') + ".example/page";
    page().setUrls({"https://example.org/", "http://a.example/path", "no-scheme.example", longUrl});
    EXPECT_TRUE(page().testShown);
    EXPECT_EQ(card(0).title->text(), "example.org");
    EXPECT_EQ(card(1).title->text(), "a.example/path");
    EXPECT_EQ(card(2).title->text(), "no-scheme.example");
    // 0x2026 is the ellipsis character. The shortened title must end in it and, measured in the
    // label's own font, still fit the label's width.
    EXPECT_TRUE(card(3).title->text().endsWith(QChar(0x2026)));
    EXPECT_LE(card(3).title->fontMetrics().horizontalAdvance(card(3).title->text()),
              card(3).title->width());
    // Fewer than five addresses leave the placeholder.
    EXPECT_EQ(card(4).title->text(), "...");
    // The loop includes the fifth card, which got no address: it takes the same waiting look as
    // the others, with "..." for the rate and a black outline.
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(card(n).perfValue->isHidden());
        EXPECT_EQ(card(n).perfValue->text(), "...");
        EXPECT_TRUE(card(n).weightValue->text().isEmpty());
        EXPECT_EQ(cornerColour(card(n)).name(), "#e0e0e0");
        EXPECT_EQ(outlineColour(card(n)).name(), "#000000");
    }
    EXPECT_FALSE(form().LOADER_browser->isHidden());
}

TEST_F(BrowsePage, CardsTakeTheirTimeRateOrStatusAndGradeColour) {
    struct Case {
        std::uint32_t time;
        double rate;
        const char* status;
        bool disabled;
        const char* timeText;
        const char* rateText;
        const char* colour;
    };
    // The rates sit on both sides of each threshold: 49.99 is red and 50 orange, 74.99 orange and
    // 75 green. Disabled overrides the grade, so 90 turns grey, but only zeros become "-"; a
    // measured 850 still reads "850.0".
    const Case cases[] = {
        {850, 49.99, "Ok", false, "850.0", "49.99%", "#e20722"},
        {1234, 50, "Ok", false, " 1234", "50.00%", "#f39100"},
        {0, 74.99, "Ok", false, "0.000", "74.99%", "#f39100"},
        {850, 75, "Ok", false, "850.0", "75.00%", "#2eb224"},
        {850, 100, "Ok", false, "850.0", "100.0%", "#2eb224"},
        {0, 0, "Ok", true, "-", "-", "#ababab"},
        {850, 90, "Ok", true, "850.0", "90.00%", "#ababab"},
        // A status in place of the rate, still graded by the rate.
        {5000, 30, "Timeout", false, " 5000", "Timeout", "#e20722"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rateText) + (c.disabled ? " disabled" : ""));
        // A fresh page for each case, since a status changes the label's font and alignment and
        // those must not carry over to the next case.
        makePage();
        page().setUrls(fiveUrls());
        page().showUrlResults({10}, {c.time}, {c.rate}, {c.status}, c.disabled);
        const Ui::BrowseCard first = card(0);
        const QColor colour(c.colour);
        EXPECT_EQ(first.durationValue->text(), c.timeText);
        EXPECT_EQ(first.perfValue->text(), c.rateText);
        EXPECT_EQ(first.perfValue->styleSheet(), "color:" + shell::colorToRgbText(colour));
        EXPECT_EQ(cornerColour(first), colour);
        EXPECT_EQ(outlineColour(first), colour);
        const bool ok = QString(c.status) == "Ok";
        // The heading belongs to a rate. When a status such as "Timeout" takes the rate's place,
        // the heading is emptied.
        EXPECT_EQ(first.perfTitle->text(), ok ? "Perform" : "");
        if (!ok) {
            EXPECT_EQ(first.perfValue->alignment(), Qt::AlignHCenter);
            EXPECT_EQ(first.perfValue->font().pixelSize(), 12);
            EXPECT_EQ(first.perfValue->font().weight(), QFont::Normal);
        }
        // The next card is untouched.
        EXPECT_EQ(card(1).perfValue->text(), "...");
        EXPECT_EQ(cornerColour(card(1)).name(), "#e0e0e0");
    }
}

// The loader stands on the card that is being measured, 200 pixels further for each finished page:
// x = 78 + 200 * pages, so 3 pages give 678. After the fifth page there is no next card, so it
// stops and hides.
TEST_F(BrowsePage, TheLoaderStepsAlongTheCardsAndProgressGrowsByAFifth) {
    makePage();
    page().setUrls(fiveUrls());
    EXPECT_EQ(form().LOADER_browser->x(), 78);
    struct Step {
        int pages;
        int loaderX;  // 0: hidden
        const char* progress;
        float arc;
    };
    for (const Step& s :
         {Step{1, 278, " 20%", 0.2f}, Step{2, 478, " 40%", 0.4f}, Step{3, 678, " 60%", 0.6f},
          Step{4, 878, " 80%", 0.8f}, Step{5, 0, "100%", 1.0f}, Step{6, 0, "120%", 1.0f}}) {
        SCOPED_TRACE(s.pages);
        show(firstSamples(s.pages));
        // Results and progress are separate calls: the first moves the loader, this one sets the
        // text and the arc. Six pages give 6 * 100 / 5 = 120, which the text shows as it is while
        // the arc stays at 1.0.
        page().setProgress(s.pages * 100.0 / 5);
        EXPECT_EQ(form().LOADER_browser->isHidden(), s.loaderX == 0);
        if (s.loaderX != 0) {
            EXPECT_EQ(form().LOADER_browser->pos(), QPoint(s.loaderX, 481));
        } else {
            EXPECT_FALSE(form().LOADER_browser->isStarted());
        }
        EXPECT_EQ(form().TXT_globalProgress->text(), s.progress);
        // The arc moves by animation, so the target is compared; the value drawn at this moment
        // may still lag behind it.
        EXPECT_FLOAT_EQ(form().GRAPH_globalProgressBar->animation().endValue().toFloat(), s.arc);
    }
    // The sixth page drew nothing.
    EXPECT_EQ(card(4).durationValue->text(), "800.0");
    EXPECT_EQ(card(4).perfValue->text(), "64.00%");
}

TEST_F(BrowsePage, TheStatusOverlayShowsItsLoaderOnlyWithAText) {
    makePage(app::ApplicationController::Test);
    struct Case {
        bool overlay, masks;
        const char* text;
    };
    // Overlay, masks and text vary separately, because none of them may drive another: the masks
    // can be on while the overlay is hidden, and the overlay can show without masks or text.
    for (const Case& c : {Case{true, true, "GetServerConfig"}, Case{false, true, "GetServerConfig"},
                          Case{true, false, ""}, Case{true, true, ""}}) {
        SCOPED_TRACE(std::string(c.text) + (c.overlay ? " overlay" : "") +
                     (c.masks ? " masks" : ""));
        page().setStatus(c.overlay, c.masks, c.text);
        EXPECT_EQ(form().ZONE_disappear->isHidden(), !c.overlay);
        // Qt keeps sibling widgets in stacking order with the topmost last, so this checks that
        // the overlay lies above the page's other children, even when it is hidden.
        EXPECT_EQ(page().children().last(), form().ZONE_disappear);
        EXPECT_EQ(form().TXT_loader->text(), c.text);
        // The text alone decides. In the second case the overlay is hidden, yet its loader still
        // counts as started.
        const bool turning = !QString(c.text).isEmpty();
        EXPECT_EQ(form().LOADER_->isStarted(), turning);
        EXPECT_EQ(form().LOADER_->isHidden(), !turning);
        for (QWidget* mask :
             std::initializer_list<QWidget*>{form().GRAPH_result_ZWRB_, form().GRAPH_result_ZWRT_,
                                             form().GRAPH_result_ZWL_, form().GRAPH_Line_misery_}) {
            EXPECT_EQ(mask->isHidden(), !c.masks) << mask->objectName().toStdString();
        }
    }
}

TEST_F(BrowsePage, TheSeparateWindowIsAnchoredOnTheBrowserZone) {
    makePage();
    // A null window must be accepted without effect; the call is made before the real one and
    // passes by not crashing.
    page().placeExternalWindow(nullptr);
    QWidget window;
    page().placeExternalWindow(&window);
    // The zone's top left corner in screen coordinates, which is what a top-level window's
    // position is given in.
    EXPECT_EQ(window.pos(), form().ZONE_hide_scrolls->mapToGlobal(QPoint(0, 0)));
}

// Pages that never loaded: the engine reports the first two, then its time
// runs out and the last three are skipped without an event of their own.
// The end of the pages shows every card as it ended, with no loader left.
TEST_F(BrowsePage, TheEndOfThePagesShowsEveryFailedPageOnItsCard) {
    struct Case {
        unsigned end;  // the event that ends the pages
    };
    // Either event may be the one that closes the pages, so each must bring the cards up to date
    // by itself.
    for (const Case& c :
         {Case{zelto::ZeltoEventTestBrowseStats}, Case{zelto::ZeltoEventTestResultsPrepare}}) {
        SCOPED_TRACE(c.end);
        makePage(app::ApplicationController::Test);
        // The text leaves the outer object open after a comma. Each record below adds its own
        // "browse" member and the closing brace, so the addresses stay the same while the samples
        // grow.
        const std::string config =
            R"({"config":{"type":5,"browse":{"urls":["https://a.example/","https://b.example/",)"
            R"("https://c.example/","https://d.example/","https://e.example/"]}},)";
        setTest(config + R"("browse":{"samples":[]}})");
        controller().receiveFromEngine(zelto::ZeltoEventTestBrowseGetConfigReady);
        const std::string loaded = R"({"loadingTime":850,"performanceRate":80,"status":1001})";
        const std::string failed = R"({"loadingTime":0,"performanceRate":0,"status":1003})";
        // A skipped page has neither a time nor a rate in its record, only its status.
        const std::string skipped = R"({"status":1008})";
        setTest(config + R"("browse":{"samples":[)" + loaded + "," + loaded + "]}}");
        controller().receiveFromEngine(zelto::ZeltoEventTestBrowseUrlNewSample);
        setTest(config + R"("browse":{"samples":[)" + loaded + "," + loaded + "," + failed + "," +
                skipped + "," + skipped + "]}}");
        // The record has grown by three samples with no sample event in between, so only this
        // event can fill cards 2 to 4.
        controller().receiveFromEngine(c.end);

        const char* const shown[] = {"80.00%", "80.00%", "Error", "Skip", "Skip"};
        for (int index = 0; index < 5; ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(card(index).perfValue->text(), shown[index]);
            EXPECT_NE(card(index).durationValue->text(), "...");
        }
        // rgb(226,7,34) is #e20722, the colour for rates under 50: a skipped page without a rate
        // is graded like a zero.
        EXPECT_EQ(card(3).perfValue->styleSheet(), "color:rgb(226,7,34)");
        EXPECT_FALSE(form().LOADER_browser->isStarted());
        EXPECT_TRUE(form().LOADER_browser->isHidden());
    }
}

// The controller's rows, from recorded engine records.
TEST_F(BrowsePage, EngineEventsDriveThePageThroughTheController) {
    makePage(app::ApplicationController::Test);
    // The first event comes while there are no addresses yet, so the page covers itself and names
    // the step it waits for.
    controller().receiveFromEngine(zelto::ZeltoEventTestBrowseGetConfig);
    EXPECT_FALSE(form().ZONE_disappear->isHidden());
    EXPECT_FALSE(form().GRAPH_result_ZWL_->isHidden());
    EXPECT_EQ(form().TXT_loader->text(), "GetServerConfig");

    const std::string config =
        R"({"config":{"type":5,"browse":{"urls":["https://a.example/","https://b.example/",)"
        R"("https://c.example/","https://d.example/","https://e.example/"]}},)";
    setTest(config + R"("browse":{"samples":[]}})");
    controller().receiveFromEngine(zelto::ZeltoEventTestBrowseGetConfigReady);
    EXPECT_TRUE(form().ZONE_disappear->isHidden());
    EXPECT_TRUE(page().testShown);
    EXPECT_EQ(card(4).title->text(), "e.example");

    // Each sample event draws the newest card.
    const std::string first = R"({"loadingTime":850,"performanceRate":80,"status":1001})";
    setTest(config + R"("browse":{"samples":[)" + first + "]}}");
    controller().receiveFromEngine(zelto::ZeltoEventTestBrowseUrlNewSample);
    // One sample must leave the second card waiting, which shows that cards fill by the number of
    // samples and not by the number of addresses.
    EXPECT_EQ(card(1).durationValue->text(), "...");
    setTest(config + R"("browse":{"samples":[)" + first +
            R"(,{"loadingTime":1234,"performanceRate":40,"status":1005}]}})");
    controller().receiveFromEngine(zelto::ZeltoEventTestBrowseUrlNewSample);
    EXPECT_EQ(card(0).durationValue->text(), "850.0");
    EXPECT_EQ(card(0).perfValue->text(), "80.00%");
    EXPECT_EQ(card(1).durationValue->text(), " 1234");
    EXPECT_EQ(card(1).perfValue->text(), "Timeout");
    // The status replaces the rate's text only. The colour still comes from the rate of 40, which
    // is under 50 and so red.
    EXPECT_EQ(card(1).perfValue->styleSheet(), "color:rgb(226,7,34)");
    EXPECT_EQ(form().TXT_globalProgress->text(), " 40%");
    // Two of five pages are done: 40 percent, and the loader at 78 + 2 * 200 = 478.
    EXPECT_EQ(form().LOADER_browser->x(), 478);

    // The network went away: every card measured so far is drawn again.
    controller().requestedTestType = app::ApplicationController::Browse;
    // The text is spoilt by hand on the older of the two cards, so redrawing just the newest one
    // would not pass.
    card(0).durationValue->setText("...");
    controller().testAbortedNetworkUnavailable("NoConnection");
    EXPECT_EQ(card(0).durationValue->text(), "850.0");
    // Drawing the cards again must not count as progress: the loader stays where two finished
    // pages put it.
    EXPECT_EQ(form().LOADER_browser->x(), 478);

    // A disabled browsing test: grey cards, zeros read "-".
    controller().receiveFromEngine(zelto::ZeltoEventTestBrowseGetConfigReady);
    // Sent before the sample, because the sample is drawn by the state in force when it arrives.
    // Without it, the same zeros would read "0.000" and "0.000%" in red.
    controller().receiveFromEngine(zelto::ZeltoEventTestDisabled);
    setTest(R"({"config":{"type":5},"browse":{"samples":[{"loadingTime":0,"performanceRate":0,)"
            R"("status":1001}]}})");
    controller().receiveFromEngine(zelto::ZeltoEventTestBrowseUrlNewSample);
    EXPECT_EQ(card(0).durationValue->text(), "-");
    EXPECT_EQ(card(0).perfValue->text(), "-");
    EXPECT_EQ(cornerColour(card(0)).name(), "#ababab");

    // The results: the overlay with its masks and no loader.
    controller().receiveFromEngine(zelto::ZeltoEventTestResultsPrepare);
    EXPECT_FALSE(form().ZONE_disappear->isHidden());
    EXPECT_FALSE(form().GRAPH_result_ZWL_->isHidden());
    // Here the overlay comes with an empty text, so its loader is hidden, unlike during the wait
    // for the configuration.
    EXPECT_TRUE(form().LOADER_->isHidden());
    EXPECT_EQ(form().TXT_loader->text(), "");
}

}  // namespace
