// The globe window's form and button, and the compact list of the pools under
// the cursor: its size per row count, where it goes above a pin, its pointer
// and how it hides.
#include "account/globe_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "account/globe/compact_list_server.h"
#include "account/globe/globe.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/opened_addresses.h"
#include "shell/svg_view.h"
#include "support/scoped_env.h"

namespace {

using zelto_gui_test::WindowFixture;

// Runs the globe window against the fixture's main window, without a real globe except in the last
// test. The constructor opens the window over an anchor widget, whose offset and width reappear in
// the expected positions. The compact list must get its rows before it is placed, because its
// height decides how far above the pin it goes, and it is shown after that. Visibility is asked
// relative to the globe window, so most tests need not show it. Qt parents own the widgets, and
// guarded pointers reveal when one has been deleted.
class GlobeWindowTest : public WindowFixture {
protected:
    GlobeWindowTest() {
        anchor = new QWidget(window.get());
        anchor->setGeometry(0, 50, 571, 551);
        window->openGlobeWindow(window.get(), anchor);
        globeWindow = objects().globeWindow;
        window->serverChoiceOpen = true;
    }
    // A test may delete the window itself. The guarded pointer is then null, and deleting null
    // does nothing.
    ~GlobeWindowTest() override { delete globeWindow.data(); }

    CompactListServer& list() const { return *globeWindow->compactList(); }
    QWidget& host() const { return *list().host(); }

    QWidget* anchor = nullptr;
    QPointer<NoBorder3D> globeWindow;
};

TEST_F(GlobeWindowTest, FormTextsAndTheHostServerButton) {
    ASSERT_TRUE(globeWindow);
    EXPECT_TRUE(globeWindow->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Window lists show the page's title, not the form's name.
    EXPECT_EQ(globeWindow->windowTitle(), "BChooseYourServer");
    EXPECT_EQ(globeWindow->size(), anchor->size());
    EXPECT_EQ(globeWindow->globeZone()->objectName(), "ZONE_3D");
    EXPECT_EQ(globeWindow->globeZone()->geometry(), QRect(0, -60, 549, 549));
    // Nothing to list before the globe reports a cluster.
    EXPECT_FALSE(host().isVisibleTo(globeWindow));
    const struct {
        const char* name;
        const char* key;
    } texts[] = {
        {"TXT_desc_subTitle", "SelectServerPoolContent"},
        {"TXT_desc_title", "BChooseYourServer"},
        {"TXT_desc_FAI", "WannaHostServer"},
    };
    for (const auto& t : texts) {
        // Looked up by object name, so renaming a label in the form breaks this test. The expected
        // text is the translation key itself, which shows which key each label uses.
        const auto* label = globeWindow->findChild<QLabel*>(t.name);
        ASSERT_NE(label, nullptr) << t.name;
        EXPECT_EQ(label->text(), t.key) << t.name;
    }
    auto* button = globeWindow->findChild<QPushButton*>("BUTTON_FAI");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "ButtonHostServer");

    // The site address and the catcher must both be in place before the click, so that the button
    // builds its address from the test value and the catcher records it.
    zelto_test::ScopedEnv site{"ZELTO_SITE_URL", "https://site.test"};
    zelto_gui_test::OpenedAddresses catcher;
    const QRect before = globeWindow->geometry();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(catcher.opened, QStringList{"https://site.test/fr/host-server/"});
    // Clicking the button must neither move nor resize the frameless window.
    EXPECT_EQ(globeWindow->geometry(), before);
}

// The zone is 33 pixels per row less 1, so 4 rows give 131, and the list is 13 higher, 144. Going
// from 10 rows to 1 and then to 4 checks that the sizes shrink as well as grow.
TEST_F(GlobeWindowTest, RowsSizeTheHostTheListAndItsZone) {
    const struct {
        int rows;
        int zone;
        int list;
    } cases[] = {{10, 329, 342}, {1, 32, 45}, {4, 131, 144}};
    for (const auto& c : cases) {
        list().setRows(c.rows);
        EXPECT_EQ(host().size(), QSize(400, c.zone)) << c.rows;
        EXPECT_EQ(list().zone()->size(), QSize(400, c.zone)) << c.rows;
        EXPECT_EQ(list().size(), QSize(400, c.list)) << c.rows;
    }
}

// The list is 400 wide and centred on the pin, then held inside the anchor's 571: a pin at 300
// gives 300 - 200 = 100, one at 50 would give -150 and stops at 0, and one at 560 would give 360
// and stops at 571 - 400 = 171.
TEST_F(GlobeWindowTest, ListStaysWithinTheAnchorAndItsPointerAtThePin) {
    list().setRows(3);  // the list 111 high
    const struct {
        const char* name;
        QPoint pin;
        int hostX;
    } cases[] = {
        {"centred on the pin", {300, 400}, 100},
        {"held at the left edge", {50, 400}, 0},
        {"held at the right edge", {560, 400}, 171},
    };
    SVG* pointer = globeWindow->bubbleLabel();
    for (const auto& c : cases) {
        list().placeAt(anchor, c.pin);
        list().setShown(true);
        // The anchor starts at y = 50 in the window, and the list's 111 pixels end at the pin. For
        // a pin at y = 400 the host goes to 339.
        EXPECT_EQ(host().pos(), QPoint(c.hostX, 50 + c.pin.y() - 111)) << c.name;
        EXPECT_TRUE(host().isVisibleTo(globeWindow)) << c.name;
        // The pointer follows the pin and is not held at the edges with the list. It starts 13
        // pixels above the pin, where the host, 98 high for three rows, ends.
        EXPECT_EQ(pointer->pos(), QPoint(c.pin.x() - 8, 50 + c.pin.y() - 13)) << c.name;
        EXPECT_TRUE(pointer->isVisibleTo(globeWindow)) << c.name;
    }
}

TEST_F(GlobeWindowTest, LeavingTheListHidesItAndItsPointer) {
    list().setRows(2);
    list().placeAt(anchor, {200, 300});
    list().setShown(true);
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once, so the effect can be checked without running the event loop. The
    // event goes to the list, not to its host, yet the host and the pointer must hide too.
    QCoreApplication::sendEvent(&list(), &leave);
    EXPECT_FALSE(host().isVisibleTo(globeWindow));
    EXPECT_FALSE(globeWindow->bubbleLabel()->isVisibleTo(globeWindow));
}

TEST_F(GlobeWindowTest, ClearDeletesTheCells) {
    QPointer<QWidget> first = new QWidget;
    QPointer<QWidget> second = new QWidget;
    list().addCell(first);
    list().addCell(second);
    // Adding a cell reparents it to the zone, which makes the zone its owner.
    EXPECT_EQ(first->parentWidget(), list().zone());
    // No event loop runs before the checks, so the cells must be deleted directly; a deferred
    // deletion would leave the pointers set.
    list().clear();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

// Offscreen there is no OpenGL: a GL widget in the shown window would break
// its flush, so the globe stays out of it, still clusters, and goes with it.
TEST_F(GlobeWindowTest, WithoutOpenGlTheGlobeStaysOutOfTheShownWindow) {
    std::vector<zelto::InfoPool> pools{zelto_gui_test::RecordedEngine::fromJson<zelto::InfoPool>(
        R"({"poolId":7,"locationLatitude":48.85,"locationLongitude":2.35})")};
    QPointer<GLsphere> globe = new GLsphere(window.get(), pools, globeWindow->globeZone(), nullptr);
    EXPECT_EQ(globe->compactList, globeWindow->compactList());
    // The globe takes the zone as an argument but must not become part of its window. Its lifetime
    // is still tied to that window, as the end of the test shows.
    EXPECT_NE(globe->window(), globeWindow.data());
    globeWindow->update();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(globeWindow));
    QCoreApplication::processEvents();

    // The first highlight finds no cluster yet, then builds them.
    globe->highlightPool(0);
    ASSERT_EQ(globe->clusters().size(), 1);
    globe->highlightPool(0);
    EXPECT_EQ(globe->selected, 0);

    delete globeWindow.data();
    EXPECT_TRUE(globe.isNull());
}

}  // namespace
