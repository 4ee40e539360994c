// The top bar: its form, the progress icons of each test type and engine
// event, the root-menu button as menu and stop button, the history tabs and
// the pointer entries it drops.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "bars_fixture.h"
#include "history/page_history.h"
#include "history/page_history_form.h"
#include "shell/root_menu_top.h"
#include "shell/style/style_sheets.h"

namespace {

using zelto_gui_test::BarsFixture;
using zelto_gui_test::FormRow;
using zelto_gui_test::KeyTexts;
using zelto_gui_test::RecordedEngine;

// A private-use code point: it has a picture only in an icon font, so the tests compare the raw
// character and never what is drawn.
const QString kMenuGlyph(QChar(0xE001));
const QString kStopGlyph(QChar(0xE065));

// The mode test collects the icons that are not hidden by walking this array, so its expected
// lists must name them in this same order.
const char* const kProgressIcons[] = {"LOGO_down", "LOGO_up", "LOGO_lat", "LOGO_browse",
                                      "LOGO_stream"};

TEST(TopBarForm, WidgetsSitWhereTheFormPutsThemAndStackInItsOrder) {
    // With null for its three arguments the bar can still build its form, which is what this test
    // reads.
    const RootMenuTop bar(nullptr, nullptr, nullptr);
    // A row gives name, class, parent and the rectangle inside that parent. The four tabs repeat
    // at a step of 151: buttons at x 378, 529, 680 and 831, icons one pixel further right, labels
    // 31 further. Moving a tab means changing all three rows.
    zelto_gui_test::checkForm(
        bar, {
                 {"RootMenuTop", "RootMenuTop", "", {0, 0, 1000, 80}},
                 {"ZONE_menuTop_title", "QWidget", "RootMenuTop", {0, 0, 1000, 50}},
                 {"BUTTON_rootMenu", "QPushButton", "ZONE_menuTop_title", {0, 0, 50, 50}, 26},
                 {"TXT_menuTop_title", "QLabel", "ZONE_menuTop_title", {64, 0, 781, 50}, 20},
                 {"TXT_menuTop_version", "QLabel", "ZONE_menuTop_title", {924, 35, 61, 13}, 9},
                 {"PICT_menuTop_logo", "QPushButton", "ZONE_menuTop_title", {880, 4, 111, 41}},
                 {"ZONE_menuTop_progress", "QWidget", "RootMenuTop", {850, 52, 140, 24}},
                 {"LOGO_down", "QLabel", "ZONE_menuTop_progress", {}, 15},
                 {"LOGO_up", "QLabel", "ZONE_menuTop_progress", {}, 15},
                 {"LOGO_lat", "QLabel", "ZONE_menuTop_progress", {}, 15},
                 {"LOGO_browse", "QLabel", "ZONE_menuTop_progress", {}, 15},
                 {"LOGO_stream", "QLabel", "ZONE_menuTop_progress", {}, 15},
                 {"ZONE_menuTop_subtitle", "QWidget", "RootMenuTop", {0, 50, 1000, 30}},
                 {"TXT_menuTop_subtitle", "QLabel", "ZONE_menuTop_subtitle", {64, 0, 601, 31}, 14},
                 {"ZONE_history_tabs", "QWidget", "RootMenuTop", {0, 50, 1001, 30}},
                 {"BACK_history", "QWidget", "ZONE_history_tabs", {370, 0, 631, 30}},
                 {"BUTTON_history_full", "QPushButton", "ZONE_history_tabs", {378, 3, 150, 41}},
                 {"BUTTON_history_speed", "QPushButton", "ZONE_history_tabs", {529, 3, 150, 41}},
                 {"BUTTON_history_browse", "QPushButton", "ZONE_history_tabs", {680, 3, 150, 41}},
                 {"BUTTON_history_stream", "QPushButton", "ZONE_history_tabs", {831, 3, 150, 41}},
                 {"LOGO_history_full", "QLabel", "ZONE_history_tabs", {379, 5, 25, 25}, 15},
                 {"LOGO_history_speed", "QLabel", "ZONE_history_tabs", {530, 5, 25, 25}, 15},
                 {"LOGO_history_browse", "QLabel", "ZONE_history_tabs", {681, 5, 25, 25}, 15},
                 {"LOGO_history_stream", "QLabel", "ZONE_history_tabs", {832, 5, 25, 25}, 15},
                 {"TXT_history_full", "QLabel", "ZONE_history_tabs", {409, 2, 120, 30}, 13},
                 {"TXT_history_speed", "QLabel", "ZONE_history_tabs", {560, 2, 120, 30}, 13},
                 {"TXT_history_browse", "QLabel", "ZONE_history_tabs", {711, 2, 120, 30}, 13},
                 {"TXT_history_stream", "QLabel", "ZONE_history_tabs", {862, 2, 120, 30}, 13},
                 {"LINE_history_tabs", "QFrame", "ZONE_history_tabs", {0, 27, 1000, 3}},
                 {"ZONE_progress_background", "QWidget", "RootMenuTop", {170, 60, 120, 32}},
             });

    // These siblings overlap, so their order decides which one is seen and which gets the pointer:
    // the subtitle and the history tabs both start at y 50 over the bar's width, and the progress
    // zone at y 52 lies within that band.
    EXPECT_EQ(zelto_gui_test::stacking(bar),
              (QStringList{"ZONE_menuTop_subtitle", "ZONE_menuTop_progress", "ZONE_history_tabs",
                           "ZONE_menuTop_title", "ZONE_progress_background"}));
    EXPECT_EQ(zelto_gui_test::stacking(*bar.findChild<QWidget*>("ZONE_menuTop_title")),
              (QStringList{"TXT_menuTop_title", "BUTTON_rootMenu", "PICT_menuTop_logo",
                           "TXT_menuTop_version"}));
    // A tab's icon and label lie over its button, so in this list both must come after the button
    // they belong to. The tabs themselves need not follow one another from left to right.
    EXPECT_EQ(zelto_gui_test::stacking(*bar.findChild<QWidget*>("ZONE_history_tabs")),
              (QStringList{"BACK_history", "BUTTON_history_stream", "BUTTON_history_browse",
                           "BUTTON_history_full", "LOGO_history_full", "BUTTON_history_speed",
                           "LOGO_history_speed", "TXT_history_full", "TXT_history_speed",
                           "LINE_history_tabs", "TXT_history_stream", "LOGO_history_browse",
                           "TXT_history_browse", "LOGO_history_stream"}));
    // Clicks and entries on the tab icons and labels reach the buttons.
    for (const char* name : {"LOGO_history_full", "TXT_history_stream"}) {
        // Qt passes mouse events on such a widget through to what lies beneath it. Without the
        // attribute, the part of a button under its icon or label would not react.
        EXPECT_TRUE(bar.findChild<QWidget*>(name)->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

TEST(TopBarForm, ItStartsWithTheMenuGlyphOnAnEmptySubtitle) {
    // No mode or button state is set here, so the checks read what the constructor leaves: the
    // look that the "wait" state gives later.
    const RootMenuTop bar(nullptr, nullptr, nullptr);
    const auto* button = bar.findChild<QPushButton*>("BUTTON_rootMenu");
    EXPECT_EQ(button->text(), kMenuGlyph);
    EXPECT_EQ(button->styleSheet(), shell::styleLimeBlock);
    EXPECT_EQ(bar.findChild<QWidget*>("ZONE_menuTop_subtitle")->styleSheet(),
              shell::styleBackgroundLight);
}

// The zone grows to the left: n icons take 24 * n + 2 pixels and x is 985 minus that width. Three
// icons give 74 and x 911; none still leaves a strip 2 wide at x 983.
TEST(TopBarModes, EachTestTypeShowsItsIconsInARowEndingAtX985) {
    struct Case {
        // A plain number, cast to TestType at the call, so that the table can also hold 0 and 8,
        // the values that show no icon.
        int type;
        QStringList icons;
        QRect zone;
    };
    const Case cases[] = {
        {0, {}, {983, 53, 2, 24}},
        {1, {"LOGO_down"}, {959, 53, 26, 24}},
        {2, {"LOGO_up"}, {959, 53, 26, 24}},
        {3, {"LOGO_lat"}, {959, 53, 26, 24}},
        {4, {"LOGO_down", "LOGO_up", "LOGO_lat"}, {911, 53, 74, 24}},
        {5, {"LOGO_browse"}, {959, 53, 26, 24}},
        {6, {"LOGO_stream"}, {959, 53, 26, 24}},
        {7, {"LOGO_down", "LOGO_up", "LOGO_lat", "LOGO_browse", "LOGO_stream"}, {863, 53, 122, 24}},
        {8, {}, {983, 53, 2, 24}},
    };
    // One bar goes through all the rows, so a mode must also hide the icons that the row before
    // has shown.
    RootMenuTop bar(nullptr, nullptr, nullptr);
    auto* subtitle = bar.findChild<QWidget*>("ZONE_menuTop_subtitle");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The rectangle is checked on the function alone first and on the two zones later, so a
        // failure tells whether the arithmetic or its use in setMode is wrong.
        EXPECT_EQ(shell::progressZoneGeometry(static_cast<int>(c.icons.size()), 24), c.zone);

        // Each row starts from the same state. The tabs are shown on purpose: only then does the
        // later check prove that setMode puts them away.
        bar.setMode(zelto::TestType::Full);
        bar.setSubtitle(QString());
        bar.showHistoryTabs(true);
        bar.setMode(static_cast<zelto::TestType>(c.type));
        QStringList shown;
        for (const char* icon : kProgressIcons) {
            // isHidden reads the widget's own flag. The bar is never shown in this test, so
            // isVisible would be false for every icon.
            if (!bar.findChild<QWidget*>(icon)->isHidden()) {
                shown.append(icon);
            }
        }
        EXPECT_EQ(shown, c.icons);
        // The background zone has to follow the progress zone exactly, although the form first
        // places it elsewhere, at x 170.
        EXPECT_EQ(bar.findChild<QWidget*>("ZONE_menuTop_progress")->geometry(), c.zone);
        EXPECT_EQ(bar.findChild<QWidget*>("ZONE_progress_background")->geometry(), c.zone);
        EXPECT_FALSE(bar.historyTabsShown());
        // Without icons the subtitle band keeps the page's background.
        EXPECT_EQ(subtitle->styleSheet(),
                  c.icons.isEmpty() ? shell::styleBackgroundLight : shell::styleBackgroundWhite);
    }
}

TEST(TopBarButton, StatesGiveTheMenuOrTheStopGlyph) {
    struct Case {
        const char* state;
        // References to the shared constants: the table copies no strings, and a changed style
        // sheet needs no change here.
        const QString& glyph;
        const QString& style;
    };
    // The last row fixes what an unlisted state name does: it is not refused but gives the look of
    // "stopOver". A misspelt name would therefore show the stop glyph.
    const Case cases[] = {
        {"stop", kStopGlyph, shell::styleRedOnClear},
        {"wait", kMenuGlyph, shell::styleLimeBlock},
        {"stopOver", kStopGlyph, shell::styleRedOnGrey},
        {"anything", kStopGlyph, shell::styleRedOnGrey},
    };
    RootMenuTop bar(nullptr, nullptr, nullptr);
    const auto* button = bar.findChild<QPushButton*>("BUTTON_rootMenu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        bar.setMenuButtonState(c.state);
        EXPECT_EQ(button->text(), c.glyph);
        EXPECT_EQ(button->styleSheet(), c.style);
    }
}

class TopBar : public BarsFixture {
protected:
    QWidget* topPart(const char* name) const { return part(topBar(), name); }
    // The tests tell the button's state by its style: styleLimeBlock is the menu, styleRedOnClear
    // is stop, and styleRedOnGrey is stop with the pointer on it.
    QString buttonStyle() const { return topPart("BUTTON_rootMenu")->styleSheet(); }
    QString subtitle() const { return part<QLabel>(topBar(), "TXT_menuTop_subtitle")->text(); }
};

TEST_F(TopBar, PhaseEventsTurnTheirIconLimeThenBlueAndNameTheTest) {
    // The expected subtitles are these mapped texts, so a match shows that the bar looked the name
    // up by its key. The object stays alive to the end of the test.
    const KeyTexts texts(
        {{"SpeedTest", "Speed test"}, {"Browsing", "Browsing"}, {"Streaming", "Streaming"}});
    struct Case {
        unsigned code;
        const char* icon;  // restyled icon, or null
        const QString* style;
        const char* subtitle;
    };
    // Three kinds of event: a start turns one icon lime and names the test, 33100 only sets the
    // subtitle, and the last two turn their icon blue and empty the subtitle. For 33400 that means
    // LOGO_up blue and "before" replaced by "".
    const Case cases[] = {
        {32030, "LOGO_down", &shell::styleLightBlockLime, "Speed test"},
        {33100, nullptr, nullptr, "Speed test"},
        {35010, "LOGO_browse", &shell::styleLightBlockLime, "Browsing"},
        {36010, "LOGO_stream", &shell::styleLightBlockLime, "Streaming"},
        {34410, "LOGO_lat", &shell::styleLightBlockBlue, ""},
        {33400, "LOGO_up", &shell::styleLightBlockBlue, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this reset LOGO_down would still be lime from the first row when the second is
        // checked, and the subtitle "Speed test" would prove nothing there.
        topBar().resetProgressIcons();
        topBar().setSubtitle("before");
        topBar().showTestEvent(c.code);
        for (const char* icon : kProgressIcons) {
            // Compared as QString because == on two const char pointers compares addresses, not
            // text.
            const bool restyled = c.icon != nullptr && QString(icon) == c.icon;
            EXPECT_EQ(topPart(icon)->styleSheet(), restyled ? *c.style : shell::styleLightBlock)
                << icon;
        }
        EXPECT_EQ(subtitle(), c.subtitle);
    }

    // An unlisted event outside a test changes nothing.
    topBar().setSubtitle("kept");
    // The same code shows the stop button in the next test, where the engine has a test record.
    // Here there is none, so the button must stay the menu.
    topBar().showTestEvent(32500);
    EXPECT_EQ(subtitle(), "kept");
    EXPECT_EQ(buttonStyle(), shell::styleLimeBlock);
}

TEST_F(TopBar, AnyEventDuringATestShowsStopAndTheRunningTestsIcons) {
    // Type 5 in the record is Browse. The bar is set to Speed next, so the Browse mode found after
    // the event can only come from the record.
    engine->testRecord = RecordedEngine::fromJson<zelto::Test>(R"({"config":{"type":5}})");
    topBar().setMode(zelto::TestType::Speed);
    topBar().showTestEvent(32500);
    // topPart returns a plain QWidget, which has no text(), so the glyph is read through Qt's
    // property system.
    EXPECT_EQ(topPart("BUTTON_rootMenu")->property("text").toString(), kStopGlyph);
    EXPECT_EQ(buttonStyle(), shell::styleRedOnClear);
    EXPECT_EQ(topBar().mode(), zelto::TestType::Browse);

    // 20000: no event any more, the button is the menu again.
    topBar().setSubtitle("Browsing");
    // The engine still holds its record at this point: the event code alone brings the menu back.
    // The mode stays Browse, so the icons of the ended test remain.
    topBar().showTestEvent(20000);
    EXPECT_EQ(buttonStyle(), shell::styleLimeBlock);
    EXPECT_EQ(subtitle(), "");
    EXPECT_EQ(topBar().mode(), zelto::TestType::Browse);
}

// Counts the style changes, shows and hides of the widgets it watches.
class Restyles : public QObject {
public:
    // One sum over all the watched widgets, since a single object serves as the filter for them
    // all.
    int count = 0;

protected:
    // Returning false lets the event go on to its widget; true would swallow it and change the
    // behaviour being measured.
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The comparison adds 1 or 0. Other events, such as moves or paints, are let through
        // uncounted.
        count += type == QEvent::StyleChange || type == QEvent::Show || type == QEvent::Hide;
        return false;
    }
};

TEST_F(TopBar, AnEventThatChangesNothingShownLeavesTheBarAlone) {
    // A test's events come several a second and most repeat what the bar
    // shows: restyling or hiding and showing again repaints it each time.
    engine->testRecord = RecordedEngine::fromJson<zelto::Test>(R"({"config":{"type":4}})");
    // One code of each kind: 32030 restyles an icon, 33100 sets only the subtitle, and 32500 is
    // unlisted and brings just the stop button and the mode.
    for (const unsigned code : {32030u, 33100u, 32500u}) {
        SCOPED_TRACE(code);
        // The first sending may change the bar and is not counted. Only the repeat below has to
        // leave everything as it is.
        topBar().showTestEvent(code);
        const QString icons = topPart("LOGO_down")->styleSheet();
        // A new counter for each code. Qt drops an event filter when the filter object is
        // destroyed, so those of the previous round do not pile up.
        Restyles restyles;
        // findChildren goes down through all levels but leaves out the bar itself, so only its
        // descendants are watched.
        for (QWidget* widget : topBar().findChildren<QWidget*>()) {
            widget->installEventFilter(&restyles);
        }
        topBar().showTestEvent(code);
        EXPECT_EQ(restyles.count, 0);
        EXPECT_EQ(topPart("LOGO_down")->styleSheet(), icons);
        EXPECT_EQ(buttonStyle(), shell::styleRedOnClear);
        EXPECT_EQ(topBar().mode(), zelto::TestType::Speed);
    }
}

TEST_F(TopBar, EntriesOnTheMenuButtonLessThan300msApartOpenTheMenuOnce) {
    // The three functions enter the button, ask whether the main menu is open, and report it
    // closed. The sequence of entries and waits is in the fixture's check.
    checkRepeatedEntries([this] { topBar().hoverChanged("BUTTON_rootMenu"); },
                         [this] { return window->isMainMenuOpen(); },
                         [this] { window->mainMenuClosed(); });
}

TEST_F(TopBar, CancelStopsOnlyARunningTestAndHoldsTheMenuBackForASecond) {
    // The spy records from its creation on, so it has to exist before the first cancel.
    QSignalSpy cancels(window.get(), &app::MainWindow::forceCancelSignal);
    setTestsActive(false);
    // The stop look is set although no test runs. If cancel acted here, the style would change to
    // the menu as well as the signal being counted.
    topBar().setMenuButtonState("stop");
    topBar().cancel(true);
    EXPECT_EQ(cancels.count(), 0);
    EXPECT_EQ(buttonStyle(), shell::styleRedOnClear);

    setTestsActive(true);
    // While tests are active, entering the button marks it as stop under the pointer; cancel then
    // puts the menu look back at once, without waiting for the test to end.
    topBar().hoverChanged("BUTTON_rootMenu");
    EXPECT_EQ(buttonStyle(), shell::styleRedOnGrey);
    topBar().cancel(true);
    EXPECT_EQ(cancels.count(), 1);
    EXPECT_EQ(buttonStyle(), shell::styleLimeBlock);

    // The test has stopped; the pointer is still on the button.
    setTestsActive(false);
    // The clock counts from the cancel: 400 + 599 makes 999 ms, where the entry must still be
    // dropped. The next two steps lead to 1001 ms, where it opens the menu. That entry comes only
    // 2 ms after the dropped one, so a dropped entry does not start the 300 ms wait between
    // entries.
    advance(400);
    topBar().hoverChanged("ZONE_menuTop_title");
    advance(599);
    topBar().hoverChanged("BUTTON_rootMenu");
    EXPECT_FALSE(window->isMainMenuOpen());
    advance(1);
    topBar().hoverChanged("ZONE_menuTop_title");
    advance(1);
    topBar().hoverChanged("BUTTON_rootMenu");
    EXPECT_TRUE(window->isMainMenuOpen());
}

TEST_F(TopBar, LeavingTheButtonShowsStopOrMenuAgain) {
    setTestsActive(true);
    topBar().hoverChanged("BUTTON_rootMenu");
    topBar().hoverChanged("ZONE_menuTop_subtitle");
    EXPECT_EQ(buttonStyle(), shell::styleRedOnClear);
    // The test ends while the pointer is off the button. The next entry on another part is enough
    // to correct the look; the button need not be entered again.
    setTestsActive(false);
    topBar().hoverChanged("ZONE_menuTop_title");
    EXPECT_EQ(buttonStyle(), shell::styleLimeBlock);
}

class TopBarHistory : public TopBar {
protected:
    TopBarHistory() {
        // The texts are in place before the page opens, so that the tabs can be labelled with
        // them.
        texts_ = std::make_unique<KeyTexts>(QHash<QString, QString>{{"FullTests", "Full tests"},
                                                                    {"SpeedTests", "Speed tests"},
                                                                    {"BrowseTests", "Browsing"},
                                                                    {"StreamTests", "Streaming"}});
        // Opening the page starts a load that goes on after the call returns. The wait runs the
        // event loop until it ends, for up to 10 seconds. It uses EXPECT because googletest's
        // ASSERT macros return from the function, which a constructor does not allow.
        window->openMenuPage("history");
        // The tabs light up once the page's first load has ended.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !history().filling; }, 10000));
    }

    PageHistory& history() const { return *objects().historyPage; }
    // Takes only the last part of the name: "full" stands for BUTTON_history_full here and for
    // TXT_history_full in labelStyleOf.
    QString buttonStyleOf(const char* tab) const {
        return topPart(qPrintable(QString("BUTTON_history_") + tab))->styleSheet();
    }
    QString labelStyleOf(const char* tab) const {
        return topPart(qPrintable(QString("TXT_history_") + tab))->styleSheet();
    }

    // A pointer, as the texts are made in the constructor's body, and a member, as they must
    // outlast it into the test.
    std::unique_ptr<KeyTexts> texts_;
};

TEST_F(TopBarHistory, TheHistoryPageShowsTheFullTabSelectedAndTranslated) {
    EXPECT_TRUE(topBar().historyTabsShown());
    // Tabs and progress icons exclude each other: here the page hides both progress zones, just as
    // setMode hides the tabs.
    EXPECT_TRUE(topPart("ZONE_menuTop_progress")->isHidden());
    EXPECT_TRUE(topPart("ZONE_progress_background")->isHidden());
    EXPECT_EQ(topBar().selectedHistoryTab(), "BUTTON_history_full");
    EXPECT_EQ(buttonStyleOf("full"), shell::styleTabLime);
    EXPECT_EQ(labelStyleOf("full"), shell::styleTextLight);
    EXPECT_EQ(buttonStyleOf("speed"), shell::styleTabLightGrey);
    EXPECT_EQ(labelStyleOf("speed"), shell::styleTextDark);
    EXPECT_EQ(part<QLabel>(topBar(), "TXT_history_speed")->text(), "Speed tests");
}

TEST_F(TopBarHistory, ClickingATabShowsItsHistoryOnce) {
    // The history shown, read from its column icons: the type's own icon and
    // the latency or score column of the speed and full tests.
    struct Case {
        void (RootMenuTop::*click)(bool);
        const char* tab;
        // The label's text exactly as it was set, with the character entity still written out.
        // Speed and full tests share the same one, so the second column is needed to tell them
        // apart.
        const char* icon;
        const char* latencyOrScore;
    };
    // Full is selected when the page opens and so comes last: that way each row really changes the
    // selection.
    const Case cases[] = {
        {&RootMenuTop::clicSpeed, "speed", "&#xe000;", "&#xe00d;"},
        {&RootMenuTop::clicBrowse, "browse", "&#xe002;", ""},
        {&RootMenuTop::clicStream, "stream", "&#xe016;", ""},
        {&RootMenuTop::clicFull, "full", "&#xe000;", "&#xe00e;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        (topBar().*c.click)(true);
        EXPECT_TRUE(history().filling);
        // The second click finds the page filling: it loads nothing more.
        (topBar().*c.click)(true);
        // ASSERT stops the test if the load never ends, since the labels read next belong to a
        // finished load.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !history().filling; }, 10000));
        EXPECT_EQ(history().form().LOGO_speed->text(), c.icon);
        EXPECT_EQ(history().form().LOGO_latOrScore->text(), c.latencyOrScore);
        EXPECT_EQ(buttonStyleOf(c.tab), shell::styleTabLime);
        for (const char* other : {"full", "speed", "browse", "stream"}) {
            if (QString(other) != c.tab) {
                EXPECT_EQ(buttonStyleOf(other), shell::styleTabLightGrey) << other;
            }
        }
    }

    // Hiding the tabs also forgets the selection, so the name comes back empty rather than as the
    // last tab clicked.
    topBar().showHistoryTabs(false);
    EXPECT_FALSE(topBar().historyTabsShown());
    EXPECT_TRUE(topBar().selectedHistoryTab().isEmpty());
}

TEST_F(TopBarHistory, ThePointerLightsTheTabUnderItUnlessTheListIsFilling) {
    topBar().hoverChanged("BUTTON_history_browse");
    EXPECT_EQ(buttonStyleOf("browse"), shell::styleTabPaleBlue);
    EXPECT_EQ(labelStyleOf("browse"), shell::styleTextDark);

    // Moving on to the selected tab or off the tabs puts the others back.
    topBar().hoverChanged("BUTTON_history_full");
    EXPECT_EQ(buttonStyleOf("browse"), shell::styleTabLightGrey);
    EXPECT_EQ(buttonStyleOf("full"), shell::styleTabLime);
    topBar().hoverChanged("BUTTON_history_stream");
    topBar().hoverChanged("BACK_history");
    EXPECT_EQ(buttonStyleOf("stream"), shell::styleTabLightGrey);

    // While the list fills, entries restyle nothing.
    topBar().hoverChanged("BUTTON_history_browse");
    // Set by hand, so the list counts as filling for as long as the test needs, with no real load
    // that might end in between.
    history().filling = true;
    // The entries come a full second after the last one, so they cannot have been dropped for
    // following too closely; the filling flag is what holds them back.
    advance(1000);
    topBar().hoverChanged("BUTTON_history_speed");
    topBar().hoverChanged("BACK_history");
    // Browse stays pale blue although the pointer has moved on: while the list fills, the old
    // highlight is not taken back either.
    EXPECT_EQ(buttonStyleOf("browse"), shell::styleTabPaleBlue);
    EXPECT_EQ(buttonStyleOf("speed"), shell::styleTabLightGrey);
}

}  // namespace
