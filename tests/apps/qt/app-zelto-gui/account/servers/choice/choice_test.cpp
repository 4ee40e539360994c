// The server choice once it opens with the globe: facing the first pool, the
// delayed turns of the globe to the row under the mouse, and the compact list
// of the cluster under the cursor. The globe draws with OpenGL, so these run
// on a virtual X display.
#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include "account/globe/compact_list_server.h"
#include "account/globe/globe.h"
#include "account/globe_window.h"
#include "account/pool_cell_view.h"
#include "app/startup/application.h"
#include "apps/qt/app-zelto-gui/account/servers/servers_fixture.h"

namespace {

using zelto_gui_test::numberedPools;
using zelto_gui_test::PoolSpec;
using zelto_gui_test::ServersFixture;

class ServerChoice : public ServersFixture {
protected:
    PoolCellView* cell(int row) {
        return qobject_cast<PoolCellView*>(list().itemWidget(list().item(row)));
    }
    // The choice opened on `pools`, as the controller opens it; null when no
    // globe came with it.
    GLsphere* openWithGlobe(const std::vector<PoolSpec>& pools) {
        openChoice();
        poolsReady(pools);
        poolsReset();
        return serversList()->globe();
    }
    void closeChoice() {
        objects().speedPage->closeServerChoice();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ServerChoice, TheChoiceOpensFacingTheFirstPoolOrLatitudeAndLongitude0) {
    struct Case {
        const char* name;
        std::vector<PoolSpec> pools;
        float angleX;
        float angleY;
    };
    const Case cases[] = {
        {"no pools", {}, 2880.0F, 4320.0F},
        {"Paris first",
         {{1, "Paris", "cs", "fr", 48.85, 2.35}, {2, "Oslo", "os", "no", 59.9, 10.7}},
         2098.4F,
         4357.6F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLsphere* globe = openWithGlobe(c.pools);
        ASSERT_NE(globe, nullptr);
        PageServersList& page = *serversList();
        EXPECT_FLOAT_EQ(globe->angleX, c.angleX);
        EXPECT_FLOAT_EQ(globe->targetX, c.angleX);
        EXPECT_FLOAT_EQ(globe->angleY, c.angleY);
        EXPECT_FLOAT_EQ(globe->targetY, c.angleY);
        EXPECT_TRUE(page.form().ZONE_loading->isHidden());
        EXPECT_TRUE(window->serverChoiceOpen);
        EXPECT_FALSE(page.waiting());
        closeChoice();
    }
}

TEST_F(ServerChoice, HoveringRowsTurnsTheGlobeOnceToTheLastRowHovered) {
    std::vector<PoolSpec> pools = numberedPools(10);
    pools[7].latitude = 48.85;
    pools[7].longitude = 2.35;
    GLsphere* globe = openWithGlobe(pools);
    ASSERT_NE(globe, nullptr);
    const float startX = globe->targetX;
    const float startY = globe->targetY;

    cell(3)->mouseEnter(QString());
    cell(3)->mouseLeave(QString());
    cell(7)->mouseEnter(QString());
    // Row 3's turn was dropped: the first turn seen is row 7's.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return globe->targetX != startX || globe->targetY != startY; }));
    EXPECT_FLOAT_EQ(globe->targetX, 2098.4F);
    EXPECT_FLOAT_EQ(globe->targetY, 4357.6F);
}

TEST_F(ServerChoice, ATurnAskedForARowOfAnEarlierListNeverReachesTheGlobe) {
    GLsphere* globe = openWithGlobe(numberedPools(10));
    ASSERT_NE(globe, nullptr);
    PageServersList& page = *serversList();
    const float startX = globe->targetX;

    page.scheduleRing(8);
    poolsReady(numberedPools(3));
    ASSERT_TRUE(QMetaObject::invokeMethod(&page, "temporizeRing"));
    EXPECT_FLOAT_EQ(globe->targetX, startX);
}

TEST_F(ServerChoice, AClusterUnderTheCursorShowsAtMostTenOfItsPools) {
    GLsphere* globe = openWithGlobe(numberedPools(14));
    ASSERT_NE(globe, nullptr);
    PageServersList& page = *serversList();
    CompactListServer* compact = globe->compactList;
    ASSERT_NE(compact, nullptr);
    QList<zelto::InfoPool> cluster;
    for (const PoolSpec& pool : numberedPools(14)) {
        cluster.append(zelto_gui_test::infoPool(pool));
    }

    globe->selected = 0;
    page.showCompactList(true, 200, 300, true, cluster);
    const QList<PoolCellView*> cells = compact->findChildren<PoolCellView*>();
    ASSERT_EQ(cells.size(), 10);
    for (int i = 0; i < 10; ++i) {
        PoolCellView* named =
            compact->findChild<PoolCellView*>("compactList_" + QString::number(i));
        ASSERT_NE(named, nullptr) << i;
        EXPECT_EQ(named->form().TXT_chooseServer->text(), "Pool " + QString::number(i));
        EXPECT_EQ(named->row(), -1);
    }
    EXPECT_EQ(compact->host()->height(), 329);
    EXPECT_EQ(compact->height(), 342);
    EXPECT_TRUE(compact->host()->isVisibleTo(compact->host()->parentWidget()));

    // The same cluster again only moves the list.
    page.showCompactList(true, 210, 300, false, cluster);
    EXPECT_EQ(compact->findChildren<PoolCellView*>(), cells);

    page.showCompactList(false, 0, 0, false, {});
    EXPECT_TRUE(compact->host()->isHidden());
    page.setWaiting(true);
    page.showCompactList(true, 200, 300, false, cluster);
    EXPECT_TRUE(compact->host()->isHidden());
}

// The user's road: the cursor rests on a pin and the mouse moves over the
// globe window; the program's application hands the window system's move on
// (the globe has no mouse tracking of its own), the globe repaints, picks the
// cluster under the cursor and the compact list shows its pools.
TEST_F(ServerChoice, TheMouseMovingOverAPinShowsItsPoolsAndOffTheGlobeHidesThem) {
    GLsphere* globe = openWithGlobe({{1, "Paris", "cs", "fr", 48.85, 2.35},
                                     {2, "Versailles", "os", "fr", 48.8, 2.13},
                                     {3, "Madrid", "os", "es", 40.4, -3.7}});
    ASSERT_NE(globe, nullptr);
    NoBorder3D* globeWindow = objects().globeWindow;
    ASSERT_NE(globeWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(globeWindow));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !globe->clusters().isEmpty(); }));
    globe::sharedVelocity() = {};
    CompactListServer* compact = globe->compactList;
    ASSERT_NE(compact, nullptr);
    ASSERT_TRUE(compact->host()->isHidden());

    const auto moveTo = [&](QPoint onGlobe) {
        QCursor::setPos(globe->mapToGlobal(onGlobe));
        const QPointF inWindow = globeWindow->mapFromGlobal(globe->mapToGlobal(onGlobe));
        QMouseEvent move(QEvent::MouseMove, inWindow, globe->mapToGlobal(QPointF(onGlobe)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        app::Application::route(globeWindow->windowHandle(), &move,
                                [](QObject*, QEvent*) { return true; });
    };
    // Paris faces the viewer: its pin is at the globe's centre.
    moveTo({275, 275});
    ASSERT_TRUE(QTest::qWaitFor([&] { return compact->host()->isVisible(); }, 3000));
    QStringList names;
    for (const PoolCellView* shown : compact->findChildren<PoolCellView*>()) {
        names.append(shown->form().TXT_chooseServer->text());
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"Paris", "Versailles"}));
    EXPECT_EQ(globe->selected, 0);

    // Off the globe's disc, still inside the picking band.
    moveTo({12, 275});
    EXPECT_TRUE(QTest::qWaitFor([&] { return compact->host()->isHidden(); }, 3000));
}

}  // namespace
