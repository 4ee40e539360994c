// The overlay's panels: its form, what each mode shows and where, which
// request replaces an open panel, the toast's slides, the message over a
// live view and what comes after it, the clicks that close a panel, and the
// consent panel.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QTest>
#include <optional>

#include "account/gdpr_ask.h"
#include "apps/support/form_check.h"
#include "apps/support/qt_printers.h"
#include "overlay_fixture.h"
#include "pages/page_browse_test.h"
#include "pages/page_streaming_test.h"
#include "shell/loader.h"
#include "shell/motion.h"
#include "shell/progress_bar.h"
#include "shell/style/style_sheets.h"

namespace {

using zelto_gui_test::OverlayFixture;

using zelto_gui_test::checkForm;
using zelto_gui_test::Face;
using zelto_gui_test::FormRow;
using zelto_gui_test::stacking;

// Builds the overlay on a bare container with null for the other two constructor arguments, so
// only what the constructor itself lays out is checked, with no window or controller behind it.
// The later tests compare against these places: a mode that does not move a part leaves it where
// this table has it.
TEST(OverlayForm, PartsPlacesFontsStylesAndStacking) {
    QWidget container;
    container.setObjectName("ZONE_FrontOfAll");
    FrontOfAll overlay(&container, nullptr, nullptr);
    // The geometry is relative to the parent named in the row. The cross ends at the right edge
    // (970 + 30 = 1000), the veil leaves 50 px free above and below (50 + 580 = 630 of 680), and
    // the glyph and the picture share one centred square (427 + 146 + 427 = 1000).
    const std::vector<FormRow> parts = {
        {"ZONE_alpha",
         "QWidget",
         "ZONE_FrontOfAll",
         {0, 50, 1000, 580},
         0,
         Face::any,
         &shell::styleBackgroundVeil},
        {"ZONE_background", "QFrame", "ZONE_FrontOfAll", {0, 0, 1000, 680}},
        {"ZONE_encapsuler", "QWidget", "ZONE_FrontOfAll", {0, 0, 1000, 680}},
        {"ZONE_frontOfAll", "QWidget", "ZONE_FrontOfAll", {0, 0, 1000, 680}},
        {"BUTTON_noInteract",
         "QPushButton",
         "ZONE_frontOfAll",
         {0, 50, 1000, 580},
         0,
         Face::any,
         &shell::styleButtonLink,
         ""},
        {"BUTTON_X_frontOfAll",
         "QPushButton",
         "ZONE_frontOfAll",
         {970, 0, 30, 30},
         15,
         Face::icons,
         &shell::styleButtonLime,
         QString(QChar(0xE039))},
        {"LOADER_frontOfAll", "Loader", "ZONE_frontOfAll", {0, 270, 1000, 80}},
        {"TXT_frontOfAll",
         "QLabel",
         "ZONE_frontOfAll",
         {205, 370, 591, 71},
         14,
         Face::regular,
         &shell::styleTextDark,
         "...<br>..."},
        {"TXT_frontOfAll_pourc",
         "QLabel",
         "ZONE_frontOfAll",
         {271, 405, 461, 20},
         10,
         Face::regular,
         &shell::styleTextDark,
         "..."},
        {"HLOADER_frontOfAll", "ProgressBar", "ZONE_frontOfAll", {50, 400, 901, 5}},
        {"BUTTON_continue",
         "QPushButton",
         "ZONE_frontOfAll",
         {310, 440, 381, 51},
         20,
         Face::regular,
         &shell::styleButtonLime,
         "."},
        {"LOGO_frontOfAll",
         "QLabel",
         "ZONE_frontOfAll",
         {427, 210, 146, 146},
         90,
         Face::icons,
         &shell::styleTextLime,
         "&#xe01f;"},
        {"PICT_frontOfAll", "QLabel", "ZONE_frontOfAll", {427, 210, 146, 146}},
    };
    checkForm(container, parts);
    // The typed lookup gives null for a part that is no push button, so labels, zones and bars are
    // passed over and the cursor is checked on the click absorber, the cross and the action
    // button.
    for (const FormRow& part : parts) {
        if (const auto* button = container.findChild<QPushButton*>(part.name)) {
            EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor) << part.name;
        }
    }
    // In Qt a later sibling is painted over an earlier one and gets the mouse first. The zone with
    // the controls must therefore come last, or the background would cover them.
    EXPECT_EQ(stacking(container),
              (QStringList{"ZONE_alpha", "ZONE_background", "ZONE_encapsuler", "ZONE_frontOfAll"}));
    // The click absorber has to be the lowest part: it spans 1000 x 580 px, so in any higher place
    // it would take the clicks meant for the cross or the action button wherever they overlap.
    EXPECT_EQ(stacking(*overlay.form().zone),
              (QStringList{"BUTTON_noInteract", "BUTTON_X_frontOfAll", "LOADER_frontOfAll",
                           "TXT_frontOfAll", "TXT_frontOfAll_pourc", "HLOADER_frontOfAll",
                           "BUTTON_continue", "LOGO_frontOfAll", "PICT_frontOfAll"}));

    EXPECT_EQ(container.objectName(), "ZONE_FrontOfAll") << "a named container keeps its name";
    EXPECT_EQ(container.size(), QSize(1000, 680));
    EXPECT_EQ(container.font().family(), "Webdings");
    for (const QWidget* square : {static_cast<QWidget*>(overlay.form().logo),
                                  static_cast<QWidget*>(overlay.form().picture)}) {
        // Equal minimum and maximum sizes fix the square, so that modes can move it without its
        // ever changing size.
        EXPECT_EQ(square->minimumSize(), square->maximumSize());
    }
    EXPECT_EQ(overlay.form().cross->minimumSize(), QSize(30, 30));
    EXPECT_EQ(overlay.form().cross->maximumSize(), QSize(30, 30));
    EXPECT_TRUE(overlay.form().percentage->isHidden());
    EXPECT_EQ(overlay.form().bar->direction(), "Center");
    // The scene is as large as the bar's widget, 901 x 5, so one scene unit is one pixel; the
    // download tests read the filled width from it directly.
    EXPECT_EQ(overlay.form().bar->scene()->sceneRect(), QRectF(0, 0, 901, 5));
    EXPECT_FALSE(overlay.form().loader->isInteractive());

    // A container without a name is given one by the constructor, while the named container above
    // keeps its own.
    QWidget unnamed;
    FrontOfAll other(&unnamed, nullptr, nullptr);
    EXPECT_EQ(unnamed.objectName(), "FrontOfAll");
}

using Panels = OverlayFixture;

// What one mode shows, opened over a closed overlay.
struct ModeLook {
    // The mode to open; the other fields are what must then be seen, and the loop below compares
    // them part by part.
    OverlayMode mode;
    std::optional<QRect> background;  // none: hidden
    std::optional<QPoint> cross;      // none: hidden (and no click absorber)
    // The picture and the glyph occupy the same square in the form, so no row sets both; the busy
    // loader shows neither.
    bool picture, glyph, loader, veil;
    QRect message;
    // True for the modes that take the whole window, bottom bar included; the others leave the bar
    // on top of the overlay.
    bool aboveBottomBar;
};

// The overlay is closed at the end of each round because most open panels refuse the next request,
// which would leave the first panel in place for all later rows. The live view's message is not in
// the table, as its place depends on the page under it; it has its own test below.
TEST_F(Panels, EachModeShowsItsPanel) {
    const QRect box(235, 367, 531, 181);
    // Where there is a cross, it sits in the top right corner of the background: for the message
    // box x = 200 + 600 - 30 = 770 and y = 180, for the panel below the top bar x = 0 + 1000 - 30
    // = 970 and y = 50.
    const ModeLook looks[] = {
        // The start-up screen keeps the background as the form has it.
        {OverlayMode::StartUpProgress,
         QRect(0, 0, 1000, 680),
         {},
         true,
         false,
         false,
         true,
         {205, 350, 591, 51},
         true},
        {OverlayMode::MessageBox, QRect(200, 180, 600, 270), QPoint(770, 180), false, true, false,
         true, box, false},
        {OverlayMode::PanelBelowTopBar, QRect(0, 50, 1000, 630), QPoint(970, 50), true, false,
         false, true, box, false},
        {OverlayMode::FullWindowError,
         QRect(0, 0, 1000, 680),
         {},
         false,
         true,
         false,
         true,
         box,
         true},
        {OverlayMode::Toast,
         QRect(100, 0, 800, 150),
         {},
         false,
         true,
         false,
         false,
         {250, 10, 500, 130},
         false},
        {OverlayMode::BusyLoader, {}, {}, false, false, true, true, box, false},
        {OverlayMode::Consent, QRect(0, 0, 1000, 680), {}, true, false, false, true, box, true},
    };
    for (const ModeLook& look : looks) {
        SCOPED_TRACE(look.mode);
        // The mode's number makes each text different, so a message left over from the previous
        // round cannot pass for the new one.
        const QString text = "Message <b>" + QString::number(static_cast<int>(look.mode)) + "</b>";
        overlay().showPanel(look.mode, text);
        EXPECT_EQ(overlay().mode(), look.mode);
        EXPECT_TRUE(shown(&container()));
        // Read before the event loop runs again, so a toast is still at the start of its slide, a
        // full window height down; the other modes are in place at once.
        EXPECT_EQ(container().pos(),
                  look.mode == OverlayMode::Toast ? QPoint(0, 680) : QPoint(0, 0));
        EXPECT_EQ(form().message->text(), text);
        EXPECT_EQ(form().message->geometry(), look.message);
        EXPECT_EQ(form().message->styleSheet(),
                  look.mode == OverlayMode::Toast ? shell::styleTextLight : shell::styleTextDark);
        EXPECT_EQ(shown(form().background), look.background.has_value());
        if (look.background) {
            EXPECT_EQ(form().background->geometry(), *look.background);
            EXPECT_EQ(form().background->styleSheet(), look.mode == OverlayMode::Toast
                                                           ? shell::styleBackdropDim
                                                           : shell::styleBackgroundLight);
        }
        EXPECT_EQ(shown(form().cross), look.cross.has_value());
        // The absorber comes and goes with the cross: a panel without a cross offers no click
        // beside it either.
        EXPECT_EQ(shown(form().noInteract), look.cross.has_value());
        if (look.cross) {
            EXPECT_EQ(form().cross->pos(), *look.cross);
        }
        EXPECT_EQ(shown(form().picture), look.picture);
        EXPECT_EQ(shown(form().logo), look.glyph);
        if (look.glyph) {
            EXPECT_EQ(form().logo->pos(),
                      look.mode == OverlayMode::Toast ? QPoint(100, 10) : QPoint(427, 210));
        }
        EXPECT_EQ(form().loader->isStarted(), look.loader);
        EXPECT_EQ(shown(form().alpha), look.veil);
        EXPECT_EQ(shown(form().bar), look.mode == OverlayMode::StartUpProgress);
        EXPECT_EQ(shown(form().encapsuler), look.mode == OverlayMode::Consent);
        EXPECT_FALSE(shown(form().action)) << "no action button until one is set";
        EXPECT_EQ(aboveBottomBar(), look.aboveBottomBar);

        // Closing both hides the container and parks it one window width to the right, at x =
        // 1000. It also has to stop the loader, which would otherwise go on turning behind a
        // hidden panel.
        overlay().showPanel(OverlayMode::Closed, "closed");
        EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
        EXPECT_TRUE(container().isHidden());
        EXPECT_EQ(container().pos(), QPoint(1000, 0));
        EXPECT_FALSE(form().loader->isStarted());
    }
}

// The start-up pulse used to step on behind the closed panel, at every frame,
// for as long as the program ran.
TEST_F(Panels, TheStartUpPulseHoldsOnceThePanelClosesAndGoesOnWhenItOpensAgain) {
    // The other checks use isHidden(), which answers from the widget's own flag even when its
    // window is not on screen; the pulse is followed with the window really shown.
    window->show();
    overlay().showPanel(OverlayMode::StartUpProgress, "starting");
    const QSequentialAnimationGroup* pulse = form().bar->pulseAnimation();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->state(), QAbstractAnimation::Running);

    overlay().showPanel(OverlayMode::Closed, "started");
    // The same group must still exist, only paused. This is asserted first because the next line
    // reads through the old pointer, which would dangle if closing had deleted the group.
    ASSERT_EQ(form().bar->pulseAnimation(), pulse);
    EXPECT_EQ(pulse->state(), QAbstractAnimation::Paused);

    overlay().showPanel(OverlayMode::StartUpProgress, "starting again");
    // The group is asked for again instead of using the old pointer, since reopening is free to
    // build a new one; what counts is that one is running.
    ASSERT_NE(form().bar->pulseAnimation(), nullptr);
    EXPECT_EQ(form().bar->pulseAnimation()->state(), QAbstractAnimation::Running);
}

TEST_F(Panels, OnlyTheStartUpScreenTheLoaderAndTheLiveViewMessageGiveWay) {
    using enum OverlayMode;
    // One request made over another: `replaced` tells whether the second takes over or the first
    // stays.
    struct Case {
        OverlayMode open;
        OverlayMode next;
        bool replaced;
    };
    // What decides is the open mode, not the next one. A start-up screen gives way to a message
    // box, but a message box does not give way to a start-up screen, and a toast does not even
    // give way to a second toast.
    const Case cases[] = {
        {StartUpProgress, MessageBox, true},      {BusyLoader, PanelBelowTopBar, true},
        {LiveViewMessage, FullWindowError, true}, {StartUpProgress, Toast, true},
        {MessageBox, StartUpProgress, false},     {PanelBelowTopBar, MessageBox, false},
        {FullWindowError, BusyLoader, false},     {Toast, Toast, false},
        {Consent, LiveViewMessage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << " then " << c.next);
        overlay().showPanel(c.open, "first");
        // Code 520 puts up a visible button, so the check below that it is hidden proves that the
        // second request hid it, even when that request was otherwise refused.
        overlay().setActionButton(520);
        overlay().showPanel(c.next, "second");
        // A refused request must leave no trace in mode, stored text or label: for a message box
        // followed by a start-up screen, the mode stays MessageBox and both texts stay "first".
        EXPECT_EQ(overlay().mode(), c.replaced ? c.next : c.open);
        EXPECT_EQ(overlay().text(), c.replaced ? "second" : "first");
        EXPECT_EQ(form().message->text(), c.replaced ? "second" : "first");
        EXPECT_TRUE(form().action->isHidden()) << "every request hides the action button";
        overlay().showPanel(OverlayMode::Closed, "closed");
    }

    // Closing a closed overlay only takes the return flag.
    overlay().showPanel(OverlayMode::Closed, "again", true);
    EXPECT_TRUE(overlay().returnAfterClose());
    EXPECT_TRUE(container().isHidden());
    EXPECT_EQ(container().pos(), QPoint(1000, 0));
}

// A slide of the whole container from `from` to `to` in 150 ms.
void expectToastSlide(const QPropertyAnimation* slide, QPoint from, QPoint to) {
    // A fatal assertion in a helper leaves only the helper, so the calling test goes on after a
    // null slide. Call this right after the slide starts, before the event loop can finish it.
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
    // Start and end differ in position only; the container keeps its 1000 x 680 size all the way.
    EXPECT_EQ(slide->startValue().toRect(), QRect(from, QSize(1000, 680)));
    EXPECT_EQ(slide->endValue().toRect(), QRect(to, QSize(1000, 680)));
    EXPECT_EQ(slide->duration(), 150);
}

// The toast's background is the top 150 px of the container, so with the container at y = 480 it
// covers 480 to 630 and leaves the last 50 px of the 680 px window free for the bottom bar. The
// test walks the whole cycle: slide in, rest, slide out, parked.
TEST_F(Panels, AToastSlidesUpRestsOnTheBottomBarAndSlidesAway) {
    overlay().showPanel(OverlayMode::Toast, "TestCanceled");
    EXPECT_EQ(container().pos(), QPoint(0, 680)) << "starts just below the window";
    expectToastSlide(overlay().toastSlideIn(), {0, 680}, {0, 480});
    EXPECT_FALSE(overlay().toastRestTimer().isActive()) << "the rest begins once it is up";
    // The wait runs the event loop that drives the animation; 10 s is only the upper limit for a
    // slide of 150 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return container().pos() == QPoint(0, 480); }, 10000));
    const QTimer& rest = overlay().toastRestTimer();
    EXPECT_TRUE(rest.isActive());
    EXPECT_TRUE(rest.isSingleShot());
    // The 3 s rest is checked by its timer's settings and not sat out; the test calls what follows
    // it directly.
    EXPECT_EQ(rest.interval(), 3000);

    overlay().showPanel(OverlayMode::Toast, "another toast");
    EXPECT_EQ(overlay().text(), "TestCanceled") << "a resting toast keeps out another";

    // What the end of its rest does.
    overlay().toastToClose();
    EXPECT_TRUE(form().alpha->isHidden());
    expectToastSlide(overlay().toastSlideOut(), {0, 480}, {0, 680});
    // Waits for the panel to be gone and not for a position: the end of the slide leads straight
    // to the parking place, so (0, 680) might never be seen between two polls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay().panelVisible(); }, 10000));
    EXPECT_EQ(overlay().toastSlideOut(), nullptr);
    EXPECT_EQ(container().pos(), QPoint(1000, 0));
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
}

// Either way of ending a toast must also end its slide, or the animation would go on moving the
// container that the next panel now uses.
TEST_F(Panels, APanelOpenedRightAfterAToastEndedStaysInPlace) {
    struct Case {
        const char* end;
        void (FrontOfAll::*call)();
    };
    // kill() has overloads, so qOverload<>() picks the one without arguments; toastClosed() can be
    // named directly.
    for (const Case& c : {Case{"kill", qOverload<>(&FrontOfAll::kill)},
                          Case{"toastClosed", &FrontOfAll::toastClosed}}) {
        SCOPED_TRACE(c.end);
        // No event is processed between here and the next panel, so the toast is ended while its
        // slide in has barely begun.
        overlay().showPanel(OverlayMode::Toast, "toast");
        (overlay().*c.call)();
        overlay().showPanel(OverlayMode::MessageBox, "box");
        // Longer than the toast's slide that was under way.
        QTest::qWait(300);
        // A slide in that lived on would have carried the message box to (0, 480) by now.
        EXPECT_EQ(container().pos(), QPoint(0, 0));
        EXPECT_EQ(overlay().mode(), OverlayMode::MessageBox);
        overlay().showPanel(OverlayMode::Closed, "closed");
    }
}

TEST_F(Panels, AToastOverAFullOrSpeedTestSlidesBackToItsPage) {
    using Type = app::ApplicationController::cliType;
    for (const Type type : {Type::Full, Type::Speed, Type::Browse, Type::None}) {
        SCOPED_TRACE(static_cast<int>(type));
        controller().requestedTestType = type;
        // The cache key identifies an image's data, so comparing keys shows whether a new snapshot
        // was taken without comparing any pixels. It is read before the toast opens.
        const qint64 before = window->motionController()->snapshot().cacheKey();
        overlay().showPanel(OverlayMode::Toast, "TestCanceled");
        ASSERT_TRUE(QTest::qWaitFor([&] { return container().pos() == QPoint(0, 480); }, 10000));
        // Lets what was queued when the slide ended run before the snapshot is compared.
        QCoreApplication::processEvents();
        const bool back = type == Type::Full || type == Type::Speed;
        // A slide takes a new snapshot of the page it leaves.
        EXPECT_EQ(window->motionController()->snapshot().cacheKey() != before, back);
        // Ends the toast now instead of after its 3 s rest, so the next type starts from a closed
        // overlay.
        overlay().toastClosed();
    }
}

TEST_F(Panels, TheLiveViewMessageCoversTheViewAndTheNextPanelTheWholeWindowAgain) {
    struct Case {
        bool streamingPage;
        QRect zone;
        QPoint glyph;
        QRect message;
    };
    // The glyph is centred in the zone and the message lies right under it at full width. Browse
    // page: (610 - 146) / 2 = 232, (355 - 146) / 2 = 104 rounded down, message at 104 + 146 = 250.
    // Streaming page: 231 and 98 in the same way, message at 244.
    const Case cases[] = {
        {false, {15, 125, 610, 355}, {232, 104}, {0, 250, 610, 50}},
        {true, {16, 126, 609, 342}, {231, 98}, {0, 244, 609, 50}},
    };
    objects().browsePage =
        new PageBrowseTest(window->form().encapsuler, window.get(), &controller());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streamingPage ? "streaming page" : "browse page");
        // The browse page is still there in this round, so it also shows that the streaming page's
        // view is the one covered when both exist. The order of the cases matters for that.
        if (c.streamingPage) {
            objects().streamingPage =
                new PageStreamingTest(window->form().encapsuler, window.get(), &controller());
        }
        overlay().showPanel(OverlayMode::LiveViewMessage, "testui_v2_test_disabled");
        EXPECT_EQ(form().zone->geometry(), c.zone);
        // The background frame is hidden in this mode, so the zone itself has to carry the light
        // background.
        EXPECT_EQ(form().zone->styleSheet(), shell::styleBackgroundLight);
        EXPECT_EQ(form().logo->pos(), c.glyph);
        EXPECT_EQ(form().logo->styleSheet(), shell::styleTextRed);
        EXPECT_FALSE(form().logo->isHidden());
        EXPECT_EQ(form().message->geometry(), c.message);
        EXPECT_TRUE(form().background->isHidden());
        EXPECT_TRUE(form().cross->isHidden());

        // The next panel of another mode is laid over the whole window with
        // the lime glyph.
        overlay().showPanel(OverlayMode::MessageBox, "CantSignIn");
        EXPECT_EQ(overlay().mode(), OverlayMode::MessageBox);
        // Without this reset the message box would be squeezed into the live view's rectangle,
        // since all its parts are children of the zone and placed relative to it.
        EXPECT_EQ(form().zone->geometry(), QRect(0, 0, 1000, 680));
        EXPECT_EQ(form().zone->styleSheet(), QString());
        EXPECT_EQ(form().logo->styleSheet(), shell::styleTextLime);
        EXPECT_EQ(form().logo->pos(), QPoint(427, 210));
        overlay().showPanel(OverlayMode::Closed, "closed");
    }
}

TEST_F(Panels, AClickBesideAMessageBoxClosesItButNotTheNewVersionOffer) {
    struct Case {
        OverlayMode mode;
        bool besideCloses;
    };
    // In turn, so that each mode follows the other.
    for (const Case& c :
         {Case{OverlayMode::MessageBox, true}, Case{OverlayMode::PanelBelowTopBar, false},
          Case{OverlayMode::MessageBox, true}}) {
        SCOPED_TRACE(c.mode);
        overlay().showPanel(c.mode, "message");
        form().noInteract->click();
        EXPECT_EQ(overlay().mode(), c.besideCloses ? OverlayMode::Closed : c.mode);

        // Reopens the message box that the click beside it closed. The offer is still open and
        // refuses the request, so it simply stays for the click on the cross.
        overlay().showPanel(c.mode, "message");
        topBar().setSubtitle("before");
        form().cross->click();
        EXPECT_EQ(overlay().mode(), OverlayMode::Closed) << "the cross closes either";
        // The top bar is back to no test event.
        EXPECT_EQ(topSubtitle(), "");
    }
}

TEST_F(Panels, TheConsentPanelIsMadeOnceAndToldWhetherItIsAnUpdate) {
    // For this mode the text is not a message but a flag: "true" gives the first-time header,
    // "false" the one for an update.
    overlay().showPanel(OverlayMode::Consent, "true");
    GDPRask* panel = overlay().gdprPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), form().encapsuler);
    EXPECT_FALSE(panel->isHidden());
    // Looks the label up at each call, so the second check reads the header as it is after the
    // panel was told of the update.
    const auto header = [panel] { return panel->findChild<QLabel*>("TXT_GDPR_header")->text(); };
    EXPECT_EQ(header(), "GDPR1_init");
    overlay().showPanel(OverlayMode::Closed, "consent given");

    overlay().showPanel(OverlayMode::Consent, "false");
    // The panel is reused, not rebuilt: pointers to it stay valid, and its header has to be set
    // again at each opening.
    EXPECT_EQ(overlay().gdprPanel, panel);
    EXPECT_EQ(header(), "GDPR1_update");
    overlay().showPanel(OverlayMode::Closed, "consent given");
    // The consent panel lives in the encapsulating zone, so another mode must hide that zone or
    // the panel would show through it.
    overlay().showPanel(OverlayMode::FullWindowError, "error");
    EXPECT_TRUE(form().encapsuler->isHidden());
}

}  // namespace
