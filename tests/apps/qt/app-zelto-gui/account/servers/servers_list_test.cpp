// The server choice page's list as the controller fills it: the lazy listing,
// the filter and a new pool list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <numeric>

#include "account/pool_cell_view.h"
#include "servers_fixture.h"

namespace {

using zelto_gui_test::numberedPools;
using zelto_gui_test::PoolSpec;
using zelto_gui_test::ServersFixture;

// Pools arrive through the controller's event, and the tests read back two sets of rows: those
// holding a cell widget and those the filter leaves visible. Both are ascending vectors, compared
// with half-open ranges: range(0, 11) is rows 0 to 10, and `end` must not be below `first`. The
// choice is opened before pools are sent, because the list belongs to its page. Once the pools are
// in, the page waits and undoes typing, so the filter tests call setWaiting(false) before they
// type.
std::vector<int> range(int first, int end) {
    std::vector<int> rows(static_cast<std::size_t>(end - first));
    std::iota(rows.begin(), rows.end(), first);
    return rows;
}

class ServersList : public ServersFixture {
protected:
    // Null for a row whose cell has not been built; cellName() needs a row that has one.
    PoolCellView* cell(int row) {
        return qobject_cast<PoolCellView*>(list().itemWidget(list().item(row)));
    }
    QString cellName(int row) { return cell(row)->form().TXT_chooseServer->text(); }
    QLineEdit& filter() { return *serversList()->form().EDIT_filter; }
};

TEST_F(ServersList, ListsEveryPoolButBuildsCellsOnlyForTheRowsInView) {
    PageServersList& page = openChoice();
    poolsReady(numberedPools(250));

    EXPECT_EQ(page.count(), 250);
    EXPECT_EQ(rowsWithCells(), range(0, 11));
    for (int row : {0, 10}) {
        EXPECT_EQ(cellName(row), "Pool " + QString::number(row));
        EXPECT_EQ(cell(row)->row(), row);
    }
    // Having the pools does not end the wait; their number is already shown as the last line of
    // the loading text.
    EXPECT_TRUE(page.waiting());
    EXPECT_FALSE(page.form().TXT_filter_loading->isHidden());
    EXPECT_TRUE(page.form().TXT_loading->text().endsWith("\n250"));

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The scroll bar counts rows, so 120 puts row 120 at the top. Cells are added for the ten rows
    // now in view, and the eleven built earlier are kept.
    list().verticalScrollBar()->setValue(120);
    EXPECT_EQ(rowsWithCells(), [] {
        std::vector<int> rows = range(0, 11);
        const std::vector<int> scrolled = range(120, 130);
        rows.insert(rows.end(), scrolled.begin(), scrolled.end());
        return rows;
    }());
    EXPECT_EQ(cellName(129), "Pool 129");
}

TEST_F(ServersList, ReturnFiltersAtOnceByNameInAnyCaseTheKeypadEnterDoesNot) {
    std::vector<PoolSpec> pools = numberedPools(20);
    // Both matches lie beyond the first eleven rows, so the filter has to build their cells as
    // well as show the rows.
    pools[15].name = "Paris 2";
    pools[18].name = "PARMA";
    PageServersList& page = openChoice();
    poolsReady(pools);
    page.setWaiting(false);

    QTest::keyClicks(&filter(), "pAr");
    EXPECT_EQ(shownRows(), range(0, 20));  // deferred
    QTest::keyRelease(window.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(shownRows(), range(0, 20));

    // Whichever widget has the key.
    QTest::keyRelease(window.get(), Qt::Key_Return);
    EXPECT_EQ(shownRows(), (std::vector<int>{15, 18}));
    EXPECT_TRUE(hasCell(15));
    EXPECT_TRUE(hasCell(18));
    EXPECT_FALSE(page.form().CELL_auto->isHidden());

    filter().clear();
    QTest::keyRelease(&filter(), Qt::Key_Return);
    EXPECT_EQ(shownRows(), range(0, 20));
    // Clearing the filter leaves all twenty rows with cells, not just the first eleven.
    EXPECT_EQ(rowsWithCells(), range(0, 20));
}

TEST_F(ServersList, TypingFiltersOnceTheTypingPauses) {
    std::vector<PoolSpec> pools = numberedPools(5);
    pools[3].name = "Berlin";
    openChoice();
    poolsReady(pools);
    serversList()->setWaiting(false);

    QTest::keyClicks(&filter(), "berl");
    // No Return is pressed: waiting turns the event loop, which lets the deferred filter run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownRows() == std::vector<int>{3}; }));
}

TEST_F(ServersList, TypingWhileThePoolsAreAwaitedIsUndone) {
    PageServersList& page = openChoice();
    poolsReady(numberedPools(3));

    QTest::keyClicks(&filter(), "p");
    EXPECT_EQ(filter().text(), "");
    page.setWaiting(false);
    QTest::keyClicks(&filter(), "p");
    EXPECT_EQ(filter().text(), "p");
}

TEST_F(ServersList, ANewPoolListIsListedAgainRowForPool) {
    PageServersList& page = openChoice();
    poolsReady({{1, "Alpha"}, {2, "Bravo"}, {3, "Charlie"}});
    poolsReady({{4, "Delta"}, {5, "Echo"}});
    ASSERT_EQ(page.count(), 2);
    EXPECT_EQ(cellName(0), "Delta");
    EXPECT_EQ(cellName(1), "Echo");

    // Growing again starts the lazy listing over: the first eleven rows get cells for the new
    // pools, including rows 0 and 1 that held others.
    poolsReady(numberedPools(30));
    EXPECT_EQ(page.count(), 30);
    EXPECT_EQ(rowsWithCells(), range(0, 11));
    EXPECT_EQ(cellName(0), "Pool 0");
}

}  // namespace
