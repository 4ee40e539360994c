// The result page: which tab a test type opens and what it rebuilds, the
// tabs' looks, the TCP frames' texts and places, the value the comparison
// is handed, the server description and the sponsor button.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <limits>

#include "apps/support/opened_addresses.h"
#include "apps/support/qt_printers.h"
#include "engine/api/record/record_access.h"
#include "engine/api/test_result/test_result_data.h"
#include "pages/page_speed_test.h"
#include "pages/page_speed_test_form.h"
#include "results/anal_browse.h"
#include "results/anal_speed.h"
#include "results/anal_stream.h"
#include "results/compare_view.h"
#include "results/share_view.h"
#include "results_page_fixture.h"
#include "shell/hover_sensitive_button.h"
#include "shell/picture.h"

namespace {

using zelto_gui_test::RecordedEngine;
using zelto_gui_test::ResultsPageFixture;
namespace result_json = zelto_gui_test::result_json;

// The page's looks are compared as whole style sheet strings, so a change of spacing or order
// there fails these tests as well.
const QString kNormal = "QPushButton{background-color:rgb(246,246,246);border-radius: 10px;}";
const QString kHovered = "QPushButton{background-color:rgb(224,234,244);border-radius: 10px;}";
const QString kSelected =
    "QPushButton{color:rgb(245,249,252);background-color:rgb(148,193,28);border-radius: 10px;}";

class ResultsPage : public ResultsPageFixture {
protected:
    QWidget* content() const {
        // Only direct children are counted, because every view has many widgets inside it.
        // Anything but exactly one view gives null, so an old view left behind when tabs change is
        // noticed too.
        const QList<QWidget*> views = form().ZONE_result_encapsuler->findChildren<QWidget*>(
            QString(), Qt::FindDirectChildrenOnly);
        return views.size() == 1 ? views.front() : nullptr;
    }
    // What the comparison was handed as the result's own value, read from its
    // "your test" line once the last result has figures to compare with.
    QString compareValue() {
        // The stored result is edited in place after the page has been set up. This works because
        // the comparison is only built at the click below; a result must be present, as the
        // pointer is followed unchecked.
        zelto::pimpl::TestResult* data = zelto::pimpl::editable_data_of(*engine->resultRecord);
        zelto::pimpl::TestResultStat stat;
        // One named row in each list and two empty records are the least the comparison needs;
        // without them it would leave the value out.
        stat.samples = 1;
        stat.isp = "A";
        data->localStats.push_back(stat);
        data->countryStats.push_back(stat);
        data->localRecord.emplace();
        data->countryRecord.emplace();
        page().mouseClick("BUTTON_result_compare");
        auto* compare = qobject_cast<Compare*>(content());
        const QString line = compare ? compare->form().TXT_score_full->text() : QString();
        const QString prefix = window->translateKey("YourTest") + " : <b>";
        // Cuts the value out from between the fixed prefix and the closing tag of four characters.
        // A line of another shape gives "none", which no test expects, so a missing comparison
        // fails with a readable text.
        return line.startsWith(prefix) && line.endsWith("</b>") ? line.mid(prefix.size()).chopped(4)
                                                                : QString("none");
    }
};

TEST_F(ResultsPage, ASpeedResultOpensItsAnalysisOnceAndHidesTheScoreTab) {
    newPage(result_json::speed);
    // Handing over the result shows nothing by itself; setTestType has to follow newPage before
    // the tabs can be checked.
    EXPECT_TRUE(form().ZONE_all->isHidden()) << "nothing shows before the test type";
    page().setTestType(app::PageCode::Speed);
    EXPECT_FALSE(form().ZONE_all->isHidden());
    auto* analysis = qobject_cast<AnalSpeed*>(content());
    ASSERT_NE(analysis, nullptr);
    EXPECT_FALSE(analysis->isHidden());
    for (QWidget* score :
         std::initializer_list<QWidget*>{form().BUTTON_result_score, form().TXT_result_score,
                                         form().LOGO_result_score, form().ZONE_result_full}) {
        EXPECT_TRUE(score->isHidden()) << score->objectName().toStdString();
    }
    EXPECT_FALSE(form().ZONE_result_serverDesc->isHidden());

    page().setTestType(app::PageCode::Speed);
    // The same pointer proves that the view was kept. A rebuilt one would lose whatever the user
    // had done in it.
    EXPECT_EQ(content(), analysis) << "the selected tab is not rebuilt";
}

TEST_F(ResultsPage, AFullTestWithoutBrowsingAndStreamingReadsNaWithoutShareOrCompare) {
    // The flags are set before the page is made and the type chosen, so they are in place when the
    // score is written.
    controller().browseDisabled = true;
    controller().streamDisabled = true;
    newPage(result_json::full);
    page().setTestType(app::PageCode::FullResults);
    // The score tab opens all the same, with "na" in place of the number, although the recorded
    // result has a score.
    EXPECT_EQ(page().currentTab(), "BUTTON_result_score");
    EXPECT_FALSE(form().ZONE_result_full->isHidden());
    EXPECT_EQ(form().TXT_result_full_score->text(), window->translateKey("na"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             form().BUTTON_result_share, form().BUTTON_result_compare, form().LOGO_result_compare,
             form().LOGO_result_share, form().TXT_result_share, form().TXT_result_compare}) {
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    }
    EXPECT_EQ(form().TXT_result_full_title->text(), window->translateKey("YourScore"));
}

TEST_F(ResultsPage, AFullTestShowsItsScoreInTheLocalesGrouping) {
    newPage(result_json::full);
    page().setTestType(app::PageCode::FullResults);
    EXPECT_EQ(form().TXT_result_full_score->text(), "12,345");
    EXPECT_FALSE(form().BUTTON_result_share->isHidden());
}

TEST_F(ResultsPage, TabsLookNormalHoveredOrSelected) {
    newPage(result_json::speed);
    // No tab is selected until a test type is set, so every button starts with the normal look.
    EXPECT_EQ(form().BUTTON_result_share->styleSheet(), kNormal);
    page().setTestType(app::PageCode::Speed);
    EXPECT_EQ(form().BUTTON_result_analyse->styleSheet(), kSelected);
    EXPECT_EQ(form().TXT_result_analyse->styleSheet(), "color:rgb(245,249,252);");

    // The page is told of mouse moves by the button's object name, which is why the names are
    // passed as text and an unknown one can be tried below.
    page().mouseEnter("BUTTON_result_share");
    EXPECT_EQ(form().BUTTON_result_share->styleSheet(), kHovered);
    page().mouseLeave("BUTTON_result_share");
    EXPECT_EQ(form().BUTTON_result_share->styleSheet(), kNormal);
    // Leaving a tab resets the label's colour too, and not just the button's background.
    EXPECT_EQ(form().TXT_result_share->styleSheet(), "color:rgb(35,35,35);border:0px;");
    // The selected tab keeps its look; unknown names are ignored.
    page().mouseEnter("BUTTON_result_analyse");
    page().mouseEnter("BUTTON_elsewhere");
    EXPECT_EQ(form().BUTTON_result_analyse->styleSheet(), kSelected);
}

TEST_F(ResultsPage, TheMouseOnATabsLabelsReachesItsButton) {
    newPage(result_json::speed);
    page().setTestType(app::PageCode::Speed);
    // Real mouse events and positions need a laid-out window on the screen, so the page is resized
    // and shown before anything is clicked.
    page().resize(1000, 550);
    page().window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page().window()));

    // The text and icon labels lie over the button but let the mouse through.
    QLabel* label = form().TXT_result_share;
    // childAt passes over widgets that are transparent to the mouse, so it names the widget that
    // would receive a click at the label's centre.
    QWidget* under = form().ZONE_result_tabs->childAt(label->geometry().center());
    ASSERT_EQ(under, form().BUTTON_result_share);
    EXPECT_EQ(form().ZONE_result_tabs->childAt(form().LOGO_result_share->geometry().center()),
              form().BUTTON_result_share);
    // The point is turned into the button's own coordinates, so the click lands exactly where the
    // label is drawn.
    QTest::mouseClick(under, Qt::LeftButton, {},
                      under->mapFrom(form().ZONE_result_tabs, label->geometry().center()));
    EXPECT_EQ(page().currentTab(), "BUTTON_result_share");
    EXPECT_NE(qobject_cast<ShareView*>(content()), nullptr);
    EXPECT_TRUE(form().ZONE_result_serverDesc->isHidden());

    // Press, move off, release: still a click for the page.
    QPushButton* compare = form().BUTTON_result_compare;
    // Qt keeps sending a pressed widget's mouse events to it until the release. The button's own
    // clicked signal would not come for a release outside it, so the page has to react in another
    // way here.
    QTest::mousePress(compare, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(compare, QPoint(-300, 200));
    QTest::mouseRelease(compare, Qt::LeftButton, {}, QPoint(-300, 200));
    EXPECT_EQ(page().currentTab(), "BUTTON_result_compare");
}

TEST_F(ResultsPage, TcpFramesShowTheirValuesWithUnitsAtTheCallersPlace) {
    newPage();
    const QString ms = " " + window->translateKey("ms");
    struct Case {
        bool full;
        QPoint downButton;
        QRect downFrame;
        QPoint upButton;
        QRect upFrame;
    };
    // The first argument chooses between two layouts. In the full one the frames are 173 wide
    // instead of 260 and both buttons stand further left.
    for (const Case& c :
         {Case{false, {343, 440}, {107, 356, 260, 73}, {650, 440}, {417, 381, 260, 48}},
          Case{true, {180, 440}, {27, 356, 173, 73}, {378, 440}, {224, 381, 173, 48}}}) {
        SCOPED_TRACE(c.full);
        // A dash means no value, so it is written without a unit; the numbers given further down
        // get theirs, such as 35 with ms.
        page().setTcpDownload(c.full, "-", "-", "-");
        page().setTcpUpload(c.full, "-", "-");
        for (QLabel* value : {form().TXT_val_downLost, form().TXT_val_downLat,
                              form().TXT_val_downJit, form().TXT_val_upLat, form().TXT_val_upJit}) {
            EXPECT_EQ(value->text(), "-");
        }
        EXPECT_EQ(form().BUTTON_tcpDown->pos(), c.downButton);
        EXPECT_EQ(form().ZONE_tcpDown->geometry(), c.downFrame);
        EXPECT_EQ(form().BUTTON_tcpUp->pos(), c.upButton);
        EXPECT_EQ(form().ZONE_tcpUp->geometry(), c.upFrame);
        // Setting the values shows the button but leaves its frame closed, in both layouts.
        EXPECT_FALSE(form().BUTTON_tcpDown->isHidden());
        EXPECT_TRUE(form().ZONE_tcpDown->isHidden()) << "the frame waits for its button";
    }
    page().setTcpDownload(false, "1.2", "35", "-");
    page().setTcpUpload(false, "-", "4");
    EXPECT_EQ(form().TXT_val_downLost->text(), "1.2 %");
    EXPECT_EQ(form().TXT_val_downLat->text(), "35" + ms);
    EXPECT_EQ(form().TXT_val_upJit->text(), "4" + ms);

    form().BUTTON_tcpDown->click();
    EXPECT_FALSE(form().ZONE_tcpDown->isHidden());
    // The same button opens and closes the frame, so a second click hides it again.
    form().BUTTON_tcpDown->click();
    EXPECT_TRUE(form().ZONE_tcpDown->isHidden());
}

TEST_F(ResultsPage, TheComparisonIsHandedTheResultsOwnValue) {
    controller().appSettings->setUnit("Mbps");
    struct Case {
        const std::string* json;
        app::PageCode type;
        QString expected;
    };
    using enum app::PageCode;
    // Each type takes its own figure: the average speed in the chosen unit, the score in the
    // locale's grouping, and the rates with two decimals here.
    for (const Case& c : {Case{&result_json::speed, Speed, "95.27 Mbps"},
                          Case{&result_json::full, FullResults, "12,345 zPoints"},
                          Case{&result_json::browse, Browse, "87.25 %"},
                          Case{&result_json::stream, Streaming, "64.50 %"}}) {
        SCOPED_TRACE(c.type);
        // A new page for each case keeps the tab and the view of the previous one from being
        // reused.
        newPage(*c.json);
        page().setTestType(c.type);
        EXPECT_EQ(compareValue(), c.expected);
    }
}

TEST_F(ResultsPage, TheComparedSpeedCarriesTheChosenUnit) {
    const zelto_gui_test::KeyTexts units{{{"kbps", "kbit/s"}, {"Mbps", "Mbit/s"}}};
    app::ApplicationSetting& settings = *controller().appSettings;
    // Has to follow the replaced unit texts, or unitName() would still give the earlier names.
    settings.translate();
    struct Case {
        const char* unit;
        QString figure;
    };
    for (const Case& c : {Case{"kbps", "95270"}, Case{"Mbps", "95.27"}}) {
        SCOPED_TRACE(c.unit);
        settings.setUnit(c.unit);
        // An empty name would make the expected text end in a bare space, so the comparison below
        // would say nothing about the unit.
        ASSERT_FALSE(settings.unitName().isEmpty());
        newPage(result_json::speed);
        page().setTestType(app::PageCode::Speed);
        EXPECT_EQ(compareValue(), c.figure + " " + settings.unitName());
    }
}

TEST_F(ResultsPage, ARateThatIsNoNumberIsNeverFormatted) {
    // Nothing was tested: the engine's average is 0/0, which JSON cannot carry.
    auto result =
        RecordedEngine::fromJson<zelto::TestResult>(R"({"config":{"type":5},"browse":{}})");
    // The value is written straight into the result's data, after the JSON has created the
    // browsing part that it belongs to.
    zelto::pimpl::editable_data_of(result)->browse->performanceRateAverage =
        std::numeric_limits<double>::quiet_NaN();
    engine->resultRecord = result;
    newPage();
    page().setTestType(app::PageCode::Browse);
    EXPECT_EQ(compareValue(), window->translateKey("na"));
}

TEST_F(ResultsPage, WithoutALastResultTheComparisonStaysHidden) {
    // Made without a result, so the page has nothing to fill the comparison from.
    newPage();
    page().setTestType(app::PageCode::Speed);
    page().mouseClick("BUTTON_result_compare");
    ASSERT_NE(qobject_cast<Compare*>(content()), nullptr);
    // The view is still created and sits in the zone, so the tab counts as opened; it is merely
    // hidden. Its text is the form's own starting text.
    EXPECT_TRUE(content()->isHidden());
    EXPECT_EQ(static_cast<Compare*>(content())->form().TXT_score_full->text(), "...")
        << "never filled";
}

TEST_F(ResultsPage, AnalysesOfBrowsingAndStreamingGetTheirPartAndFlag) {
    // The disabled flag does not hide the streaming analysis, as long as the result has a
    // streaming part.
    controller().streamDisabled = true;
    newPage(result_json::stream);
    page().setTestType(app::PageCode::Streaming);
    auto* stream = qobject_cast<AnalStream*>(content());
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->isHidden());
    EXPECT_TRUE(form().ZONE_result_serverDesc->isHidden());

    // A browsing page over a result without a browsing part: an empty zone.
    newPage(result_json::stream);
    page().setTestType(app::PageCode::Browse);
    auto* browse = qobject_cast<AnalBrowse*>(content());
    ASSERT_NE(browse, nullptr);
    // The view exists but stays hidden, because there is no browsing part to hand to it.
    EXPECT_TRUE(browse->isHidden());
}

TEST_F(ResultsPage, RestartRunsTheSameTestAgainUnlessTestsRun) {
    bindEngine();
    newPage(result_json::browse);
    // The window has to be on the result page first, since the restart leaves from there and the
    // page code is checked afterwards.
    window->showResults(app::PageCode::Browse);
    controller().testRunning = true;
    form().BUTTON_result_restart->click();
    // The zone's position is unchanged, with its negative x, and no test was started: the click is
    // ignored and not put off until later.
    EXPECT_EQ(form().ZONE_misery->pos(), QPoint(-330, 29)) << "nothing while tests run";
    EXPECT_TRUE(engine->startedTests.empty());

    controller().testRunning = false;
    form().BUTTON_result_restart->click();
    EXPECT_EQ(window->currentPageCode(), app::PageCode::Browse);
    ASSERT_EQ(engine->startedTests.size(), 1u);
}

// Each kind starts again at the first click, the speed and full tests too
// (their page is not left on its start screen for a second click).
TEST_F(ResultsPage, RestartStartsEachKindAtOnce) {
    bindEngine();
    // The result type and the page can differ: a full test has its own result type but runs on the
    // speed page, so the two are listed apart.
    struct Case {
        const std::string* result;
        app::PageCode results;
        app::PageCode page;
        zelto::TestType type;
    };
    const Case cases[] = {
        {&result_json::speed, app::PageCode::Speed, app::PageCode::Speed, zelto::TestType::Speed},
        {&result_json::full, app::PageCode::FullResults, app::PageCode::Speed,
         zelto::TestType::Full},
        {&result_json::browse, app::PageCode::Browse, app::PageCode::Browse,
         zelto::TestType::Browse},
        {&result_json::stream, app::PageCode::Streaming, app::PageCode::Streaming,
         zelto::TestType::Streaming},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.results));
        // The list of started tests grows over the cases, so it is emptied for the count of one
        // below to mean this case alone.
        engine->startedTests.clear();
        // The start in the previous case may have left this set, and a click while tests run is
        // ignored.
        controller().testRunning = false;
        newPage(*c.result);
        window->showResults(c.results);
        form().BUTTON_result_restart->click();
        EXPECT_EQ(window->currentPageCode(), c.page);
        ASSERT_EQ(engine->startedTests.size(), 1u);
        // Guards the next line, which reads the first entry of the first start.
        ASSERT_FALSE(engine->startedTests.front().empty());
        EXPECT_EQ(engine->startedTests.front().front().type(), c.type);
        // Speed and full tests share this page, and reaching it is not enough: its start screen
        // must already be gone.
        if (c.page == app::PageCode::Speed) {
            ASSERT_NE(objects().speedPage, nullptr);
            EXPECT_TRUE(objects().speedPage->form().ZONE_homePage->isHidden())
                << "the running screen, not the start screen";
        }
    }
}

TEST_F(ResultsPage, AnUnknownTypeShowsThePageWithNoTab) {
    newPage(result_json::speed);
    // History is a valid page code but no kind of test, so the page appears with no tab chosen and
    // no view in its zone.
    page().setTestType(app::PageCode::History);
    EXPECT_FALSE(form().ZONE_all->isHidden());
    EXPECT_TRUE(page().currentTab().isEmpty());
    EXPECT_TRUE(form().BUTTON_result_score->isHidden());
    EXPECT_EQ(content(), nullptr);
}

TEST_F(ResultsPage, TheServerDescriptionAndItsSponsorOpenOnlyWebPages) {
    // Has to exist before the first click, so that addresses are recorded instead of being opened
    // on the machine running the tests.
    zelto_gui_test::OpenedAddresses catcher;
    newPage();
    // The first argument is empty, so the whole call is dropped and the place keeps the form's
    // dots, although every other text is given.
    page().setServerDisplay({}, "Lyon", "1 Gbps Host", "fr", {}, "https://host.example/", false);
    EXPECT_EQ(form().TXT_serverDescAdd->text(), "...") << "no kind, no change";

    page().setServerDisplay("fiber", "Lyon, Rhone", "1 Gbps Host", "FR", {},
                            "https://host.example/", true);
    EXPECT_EQ(form().TXT_serverDescAdd->text(), "Lyon, Rhone");
    EXPECT_EQ(form().TXT_serverDescCountry->text(), "FR");
    EXPECT_FALSE(form().FLAG_server->pixmap().isNull()) << "a code in capitals finds its flag";
    // The picture is compared with the lower-case resource, so the code's case is changed for the
    // look-up only; the country label still reads FR.
    EXPECT_EQ(form().FLAG_server->pixmap().toImage(), QImage(":/src/flags/flag_fr.png"));
    EXPECT_FALSE(form().LOGO_IPv6_Server->isHidden());
    EXPECT_TRUE(form().PICTO_result_serverLogo->isHidden()) << "no logo address";
    form().BUTTON_result_launchSponsor->click();
    EXPECT_EQ(catcher.opened, QStringList{"https://host.example/"});

    for (const QString& address : {QString("file:///etc/passwd"), QString("javascript:alert(1)")}) {
        // Emptied each time, so an address caught earlier cannot hide or fake a result for this
        // one.
        catcher.opened.clear();
        page().setServerDisplay("fiber", "Lyon", "Host", "fr", {}, address, false);
        // The button may be clicked for these addresses, yet nothing is opened: the scheme
        // decides, and file and javascript are turned away.
        form().BUTTON_result_launchSponsor->click();
        EXPECT_TRUE(catcher.opened.isEmpty()) << address.toStdString();
    }
    // Without an address there is nothing to open, so the button goes away, even though the calls
    // before this one had given it one.
    page().setServerDisplay("fiber", "Lyon", "Host", "fr", {}, {}, false);
    EXPECT_TRUE(form().BUTTON_result_launchSponsor->isHidden());
}

}  // namespace
