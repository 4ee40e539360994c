// The bottom bar: its form, the network glyph and texts, the location, the
// look during a test, and the panels its pointer entries open and close.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "account/globe_window.h"
#include "account/page_servers_list.h"
#include "bars_fixture.h"
#include "pages/page_speed_test.h"
#include "shell/root_menu_bottom.h"
#include "shell/style/style_sheets.h"

namespace {

using zelto_gui_test::BarsFixture;

// Checks the bottom bar in two settings. The form and text tests build a bar alone, with null
// arguments, call one setter after another and read the child widgets by object name. The
// BottomBar tests use the bar of a whole window, report pointer entries through hoverChanged()
// with an element's name and look at the device panel and the location tooltip. The bar remembers
// the last element entered and when, so these tests move the clock between entries and put the
// panels back before the next case.
QString glyphText(const RootMenuBottom& bar) {
    return bar.findChild<QPushButton*>("LOGO_menuBottom_infos")->text();
}

TEST(BottomBarForm, WidgetsSitWhereTheFormPutsThemAndStackInItsOrder) {
    const RootMenuBottom bar(nullptr, nullptr, nullptr);
    // Positions are relative to the parent named in the row. The two zones share the bar's width,
    // 270 + 730 = 1000, while the location button belongs to the bar itself and covers the first
    // 61 px of the second zone, placemarker included.
    zelto_gui_test::checkForm(
        bar,
        {
            {"RootMenuBottom", "RootMenuBottom", "", {0, 0, 1000, 50}},
            {"ZONE_menuBottom", "QWidget", "RootMenuBottom", {0, 0, 1000, 50}},
            {"ZONE_menuBottom_infos", "QWidget", "ZONE_menuBottom", {0, 0, 270, 50}},
            {"TXT_menuBottom_infos_net", "QLabel", "ZONE_menuBottom_infos", {79, 0, 191, 20}, 9},
            {"TXT_menuBottom_infos_hard", "QLabel", "ZONE_menuBottom_infos", {79, 20, 191, 30}, 9},
            {"LINE_left", "QFrame", "ZONE_menuBottom_infos", {60, 10, 1, 30}},
            {"ZONE_menuBottom_coos", "QWidget", "ZONE_menuBottom", {270, 0, 730, 50}},
            {"PICT_menuBottom_placemarker", "SVG", "ZONE_menuBottom_coos", {20, 5, 25, 25}},
            {"TXT_menuBottom_coos", "QLabel", "ZONE_menuBottom_coos", {55, 0, 670, 50}, 12},
            {"TXT_menuBottom_coos_method", "QLabel", "ZONE_menuBottom_coos", {10, 30, 41, 17}, 9},
            {"LINE_top", "QFrame", "RootMenuBottom", {0, 0, 1000, 3}},
            {"BUTTON_menuBottom_coos", "QPushButton", "RootMenuBottom", {270, 0, 61, 50}},
            {"LOGO_menuBottom_infos", "QPushButton", "RootMenuBottom", {0, 0, 61, 50}, 26},
        });
    // Names run from the lowest widget to the topmost. Both buttons have to come after
    // ZONE_menuBottom, which fills the bar and would otherwise take the pointer from them.
    EXPECT_EQ(zelto_gui_test::stacking(bar),
              (QStringList{"ZONE_menuBottom", "LINE_top", "BUTTON_menuBottom_coos",
                           "LOGO_menuBottom_infos"}));

    // At start: no connection, no texts, no location button.
    EXPECT_EQ(glyphText(bar), QString(QChar(0xE069)));
    EXPECT_TRUE(bar.findChild<QLabel*>("TXT_menuBottom_infos_net")->text().isEmpty());
    EXPECT_TRUE(bar.findChild<QWidget*>("BUTTON_menuBottom_coos")->isHidden());
    EXPECT_EQ(bar.findChild<QWidget*>("LOGO_menuBottom_infos")->styleSheet(),
              shell::styleButtonLime);
}

// One bar goes through all the rows, so their order is part of the test. Type 7 shows 0xE045
// because 2010 put it there, and 2002 appears twice with different glyphs: 0xE022 left by 2001,
// then 0xE069 left by 2000.
TEST(BottomBarTexts, NetworkTypesWithoutAGlyphKeepTheOneShown) {
    struct Case {
        int type;
        char16_t glyph;
    };
    const Case cases[] = {
        {2001, 0xE022}, {2002, 0xE022}, {2003, 0xE009}, {2010, 0xE045},
        {7, 0xE045},    {2000, 0xE069}, {2002, 0xE069},
    };
    RootMenuBottom bar(nullptr, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The provider's name differs in each row, which shows that the text is replaced even when
        // the glyph stays.
        const QString provider = QString("provider %1").arg(c.type);
        bar.setNetworkInfo(c.type, provider, "fiber");
        EXPECT_EQ(glyphText(bar), QString(QChar(c.glyph)));
        EXPECT_EQ(bar.findChild<QLabel*>("TXT_menuBottom_infos_net")->text(), provider);
    }
}

// The version is trimmed, "Macos" is written macOS and gets its release name in brackets, and
// another system's name passes unchanged. An empty hashtag drops the " : " with it; as the bar is
// reused, the second row also shows that "#home" does not linger.
TEST(BottomBarTexts, TheDeviceLinesNameTheSystemAfterTheHashtag) {
    struct Case {
        const char* os;
        const char* version;
        const char* hashtag;
        const char* text;
    };
    const Case cases[] = {
        {"Macos", " 10.15.7 ", "#home", "#home : macOS 10.15.7 (Catalina)\nDarwin / 19.6"},
        {"Debian GNU/Linux", "12", "", "Debian GNU/Linux 12\nDarwin / 19.6"},
    };
    RootMenuBottom bar(nullptr, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        // The arguments do not follow the order on screen: the hashtag comes last here but first
        // in the text.
        bar.setHardwareInfo(c.os, c.version, "Darwin / 19.6", c.hashtag);
        EXPECT_EQ(bar.findChild<QLabel*>("TXT_menuBottom_infos_hard")->text(), c.text);
    }
}

TEST(BottomBarTexts, ALocationShowsItsSourceAndTheLocationButton) {
    RootMenuBottom bar(nullptr, nullptr, nullptr);
    // Before any location is set, the source reads as the placeholder.
    EXPECT_EQ(bar.locationSource(), "...");
    const QString shortAddress = "1 Main Street";
    bar.setLocationInfo(shortAddress, "GeoIp");
    EXPECT_EQ(bar.findChild<QLabel*>("TXT_menuBottom_coos")->text(), shortAddress);
    EXPECT_EQ(bar.locationSource(), "GeoIp");
    EXPECT_FALSE(bar.findChild<QWidget*>("BUTTON_menuBottom_coos")->isHidden());

    // Elided at the right to 2.5 times the label's 670 px.
    const QString longAddress = QString("Avenue ").repeated(200) + "end";
    bar.setLocationInfo(longAddress, "Human");
    const auto* address = bar.findChild<QLabel*>("TXT_menuBottom_coos");
    EXPECT_TRUE(address->text().endsWith(QChar(0x2026)));
    // The limit is 2.5 × 670 = 1675 px. The lower bound in the next check matters too: a text cut
    // to a single label width would also end in an ellipsis and pass the first two checks.
    EXPECT_LE(address->fontMetrics().horizontalAdvance(address->text()), 1675);
    EXPECT_GT(address->fontMetrics().horizontalAdvance(address->text()), 670);
}

TEST(BottomBarTexts, DuringATestTheNetworkGlyphStandsPlainOnTheBar) {
    RootMenuBottom bar(nullptr, nullptr, nullptr);
    const auto* button = bar.findChild<QWidget*>("LOGO_menuBottom_infos");
    bar.setTestRunning(true);
    EXPECT_TRUE(bar.testRunning());
    // Leaving the test look has to restore the lime button sheet as a whole, since this one
    // replaces it entirely and is not added to it.
    EXPECT_EQ(button->styleSheet(),
              shell::styleTransparent + "Text-align:left;margin-left:15px;" + shell::styleTextDark);
    bar.setTestRunning(false);
    EXPECT_EQ(button->styleSheet(), shell::styleButtonLime);
}

using BottomBar = BarsFixture;

TEST_F(BottomBar, EntriesOnTheNetworkButtonLessThan300msApartOpenThePanelOnce) {
    checkRepeatedEntries([this] { bottomBar().hoverChanged("LOGO_menuBottom_infos"); },
                         [this] { return window->hardwareInfoOpen(); },
                         // Clears the flag only: a second opening would set it again.
                         [this] { window->swapHardwareInfo(false, false); });
}

// Each panel has an open flag and a place on screen, and the two can differ. Leaving a button
// clears both flags but hides just the panel that belongs to that button.
TEST_F(BottomBar, LeavingAButtonClosesItsOwnPanelOnly) {
    // The other panel is open too (opened from elsewhere); leaving the
    // button clears its open flag but leaves it on screen.
    struct Case {
        const char* button;
        const char* leaveTo;
        bool infosHidden;
        bool tooltipHidden;
    };
    for (const Case& c : {Case{"LOGO_menuBottom_infos", "ZONE_menuBottom", true, false},
                          Case{"BUTTON_menuBottom_coos", "ZONE_encapsuler", false, true}}) {
        SCOPED_TRACE(c.button);
        // One second is well past the 300 ms within which a repeated entry is ignored.
        advance(1000);
        // The device panel covers the tooltip's zone when it opens.
        if (QString(c.button) == "BUTTON_menuBottom_coos") {
            // The order differs between the cases: the device panel has to open before the
            // tooltip, or it would cover it. Here it opens ahead of the entry; in the other case
            // the entry opens it and the tooltip follows.
            window->swapHardwareInfo(true, false);
        }
        bottomBar().hoverChanged(c.button);
        if (QString(c.button) == "LOGO_menuBottom_infos") {
            window->swapCoosTooltip(true, false);
        }
        // Both panels have to be on screen at this point, otherwise finding one hidden later would
        // prove nothing.
        ASSERT_FALSE(window->form().infos->isHidden());
        ASSERT_FALSE(window->form().coosTooltip->isHidden());

        bottomBar().hoverChanged(c.leaveTo);
        EXPECT_FALSE(window->hardwareInfoOpen());
        EXPECT_FALSE(window->coosTooltipOpen());
        EXPECT_EQ(window->form().infos->isHidden(), c.infosHidden);
        EXPECT_EQ(window->form().coosTooltip->isHidden(), c.tooltipHidden);
        // With true as the second argument the panel also leaves the screen, which the next case
        // needs for a clean start.
        window->swapHardwareInfo(false, true);
        window->swapCoosTooltip(false, true);
    }
}

TEST_F(BottomBar, EntriesAreIgnoredDuringATestUnderTheOverlayAndBesideTheGlobe) {
    struct Case {
        const char* condition;
        std::function<void()> set;
        std::function<void()> clear;
    };
    // The globe counts as present as long as its pointer is set; deleting the window is what ends
    // that condition.
    const Case cases[] = {
        {"test", [this] { setTestsActive(true); }, [this] { setTestsActive(false); }},
        {"overlay", [] { overlay().showPanel(OverlayMode::MessageBox, "message"); },
         [] { overlay().showPanel(OverlayMode::Closed, "test"); }},
        {"globe", [this] { objects().globeWindow = new NoBorder3D(window.get()); },
         [] { delete objects().globeWindow.data(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        c.set();
        // The clock moves before both entries, so that the first is ignored because of the
        // condition and not because it came too soon.
        advance(1000);
        bottomBar().hoverChanged("LOGO_menuBottom_infos");
        EXPECT_FALSE(window->hardwareInfoOpen());
        c.clear();
        advance(1000);
        // The same entry opens the panel once the condition is gone, which shows that the
        // condition alone had stopped it.
        bottomBar().hoverChanged("LOGO_menuBottom_infos");
        EXPECT_TRUE(window->hardwareInfoOpen());
        window->swapHardwareInfo(false, false);
    }
}

// If the ignored location button were remembered as the last element, leaving it would hide the
// tooltip and keep the device panel on screen.
TEST_F(BottomBar, TheLocationButtonBesideTheServerChoiceIsNotEvenRemembered) {
    window->showPage(app::PageCode::Speed);
    PageSpeedTest* speed = objects().speedPage;
    ASSERT_NE(speed, nullptr);
    // The server choice is put on the speed page by hand; its presence there is what makes the bar
    // ignore the location button.
    speed->serversList = new PageServersList(speed, window.get(), &controller());

    bottomBar().hoverChanged("LOGO_menuBottom_infos");
    bottomBar().hoverChanged("BUTTON_menuBottom_coos");
    EXPECT_FALSE(window->coosTooltipOpen());
    // The last entry is still the network button's, so leaving closes its
    // panel for good.
    bottomBar().hoverChanged("ZONE_menuBottom");
    EXPECT_TRUE(window->form().infos->isHidden());
}

}  // namespace
