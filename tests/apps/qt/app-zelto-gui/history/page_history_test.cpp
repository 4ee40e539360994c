// The history page: loading in batches with progress and the skip button,
// the header by test type, restarting on a tab switch, an unusable history
// file, opening and closing entries, checks and deletion through the
// controller (with the web service told when an account is stored).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

#include "account/map/map.h"
#include "app/auth/string_scrambler.h"
#include "app/data_folders/app_paths.h"
#include "app/stores/settings_database.h"
#include "history/history_map.h"
#include "history_fixture.h"
#include "shell/style/style_sheets.h"
#include "support/peers/app_service/app_service_peer.h"

namespace {

using nlohmann::json;
using zelto_gui_test::HistoryFixture;
using zelto_gui_test::historyResult;

// Merged over a result, this gives it a position and so a marker; results stored without it are
// listed but not marked.
const json kPlace = {{"locationStart", {{"latitude", 45.0}, {"longitude", 5.0}}}};

class HistoryPage : public HistoryFixture {
protected:
    // `count` results of engine type `type`, ids from `firstId`, newest
    // first by id order.
    void storeMany(int count, int type, std::uint64_t firstId = 1) const {
        // Starts count down from 10000, so the first id is the newest: 30 results get ids 1 to 30
        // and starts 10000 to 9971, and newest first equals ascending ids.
        for (int i = 0; i < count; ++i) {
            store(historyResult(firstId + i, type, 10000 - i, kPlace));
        }
    }
    // Ids in row order, so a comparison checks the sorting as well as the contents.
    static std::vector<std::uint64_t> listedIds() {
        std::vector<std::uint64_t> ids;
        for (int row = 0; row < list().count(); ++row) {
            ids.push_back(cellAt(row)->resultId());
        }
        return ids;
    }
};

TEST_F(HistoryPage, TheHeaderFollowsTheTestType) {
    openHistory();
    ASSERT_TRUE(waitFilled());
    struct Case {
        int code;
        const char* latOrScoreLogo;
        bool latOrScoreShown;
        const char* speedLogo;
        const char* speedTitle;
        const char* latOrScoreTitle;
    };
    // The codes are those of the page's tabs, not engine types: the load tests below show 10
    // listing type 4 and 20 listing type 5.
    const Case cases[] = {
        {10, "&#xe00d;", true, "&#xe000;", "SpeedTest", "Latency"},
        {20, "", false, "&#xe002;", "PerfRate", ""},
        {30, "", false, "&#xe016;", "PerfRate", ""},
        {40, "&#xe00e;", true, "&#xe000;", "SpeedTest", "Score"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case loads again on the same page, so a logo or title left over from the previous
        // tab would show up here.
        ASSERT_TRUE(showFilled(c.code));
        EXPECT_EQ(form().LOGO_latOrScore->text(), c.latOrScoreLogo);
        EXPECT_EQ(form().ZONE_title_latOrScore->isHidden(), !c.latOrScoreShown);
        EXPECT_EQ(form().LOGO_speed->text(), c.speedLogo);
        EXPECT_EQ(form().TXT_speed->text(), c.speedTitle);
        EXPECT_EQ(form().TXT_latOrScore->text(), c.latOrScoreTitle);
        // An empty history: the cover goes, nothing is listed or checked.
        EXPECT_TRUE(form().ZONE_loading->isHidden());
        EXPECT_EQ(list().count(), 0);
        EXPECT_FALSE(form().BOX_selected->isChecked());
    }
    EXPECT_EQ(form().TXT_suppr->text(),
              "<span style=\"font-size: 23px\">&#xe054;&nbsp;</span>"
              "<span style=\"font-size: 20px\">BRemove</span>");
    EXPECT_EQ(form().BUTTON_skip->text(), "skip_button");
}

// The slots one by one, as their timers would run them.
TEST_F(HistoryPage, BatchesOfFiveShowProgressAndASkipKeepsWhatIsBuilt) {
    storeMany(30, 4);
    openHistory();
    // The opening load of the full tests has to end first, or its own pending steps would mix with
    // the calls made by hand below.
    ASSERT_TRUE(waitFilled());
    page().showType(10);
    page().temporizeListTraitment();
    // No event loop runs between these calls, so the timers can't add a batch of their own and the
    // counts stay exact.
    page().constructListWithTemporisation();
    EXPECT_EQ(list().count(), 5);
    // 5 of 30 is 16.7 percent, rounded to 17 and padded to three places, hence the space that the
    // 100% of a finished load lacks.
    EXPECT_EQ(form().TXT_loading->text(), "ResultsLoading\n 17%");
    EXPECT_FALSE(form().ZONE_loading->isHidden());

    // Batches two to four bring the list to 10, 15 and 20. The button is checked before each one,
    // so it must still be hidden at 15 and appear at 20.
    for (int batch = 0; batch < 3; ++batch) {
        EXPECT_TRUE(form().BUTTON_skip->isHidden());
        page().constructListWithTemporisation();
    }
    EXPECT_EQ(list().count(), 20);
    EXPECT_FALSE(form().BUTTON_skip->isHidden());
    page().constructListWithTemporisation();

    page().skipFill(true);
    EXPECT_FALSE(page().filling);
    EXPECT_TRUE(form().BUTTON_skip->isHidden());
    EXPECT_TRUE(form().ZONE_loading->isHidden());
    // A batch call that arrives after the skip must add nothing: the list stays at 25 and does not
    // reach 30.
    page().constructListWithTemporisation();
    EXPECT_EQ(list().count(), 25);
    EXPECT_EQ(page().markedEntries().size(), 25u);
}

TEST_F(HistoryPage, ALoadListsNewestFirstInStripesAndLiftsTheCover) {
    storeMany(6, 4);
    store(historyResult(99, 4, 20000));  // the newest, without a place
    store(historyResult(98, 5, 30000));  // another type
    openHistory();
    ASSERT_TRUE(waitFilled());
    ASSERT_TRUE(showFilled(10));
    // Id 99 started at 20000, after the others' 10000 and below, so it leads. Id 98 is newer still
    // but of type 5, which this tab leaves out.
    EXPECT_EQ(listedIds(), (std::vector<std::uint64_t>{99, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(form().TXT_loading->text(), "ResultsLoading\n100%");
    EXPECT_TRUE(form().BUTTON_skip->isHidden());
    EXPECT_TRUE(form().ZONE_loading->isHidden());
    // Seven entries but six markers, since id 99 has no position.
    EXPECT_EQ(page().markedEntries().size(), 6u);
    EXPECT_EQ(list().item(3)->sizeHint().height(), CellHistory::closedHeight);
    EXPECT_EQ(cellAt(0)->form().ZONE_history->styleSheet(),
              shell::styleBackgroundWhite + shell::styleTextDark);
    EXPECT_EQ(cellAt(1)->form().ZONE_history->styleSheet(), shell::styleLightBlock);
}

// The first load's own end, still to come when the tab changes, must not
// end the second load.
TEST_F(HistoryPage, SwitchingTabsDuringALoadRestartsWithTheNewType) {
    storeMany(2, 4);
    storeMany(3, 5, 100);
    openHistory();
    ASSERT_TRUE(waitFilled());
    page().showType(10);
    // Both entries are built while the load still counts as running; the assertion after this
    // makes sure that the switch falls into that gap.
    ASSERT_TRUE(QTest::qWaitFor([] { return list().count() == 2; }, kWaitMs));
    ASSERT_TRUE(page().filling);
    page().showType(20);
    // The old entries go at once, before the new load has built its first batch.
    EXPECT_EQ(list().count(), 0);
    ASSERT_TRUE(waitFilled());
    EXPECT_EQ(listedIds(), (std::vector<std::uint64_t>{100, 101, 102}));
    // Three and not five: the first tab's entries must leave this list too, or it would keep
    // pointers to deleted cells.
    EXPECT_EQ(page().markedEntries().size(), 3u);
}

TEST_F(HistoryPage, OpeningAndClosingEntriesKeepsOneCurrent) {
    storeMany(3, 4);
    openHistory();
    ASSERT_TRUE(waitFilled());
    ASSERT_TRUE(showFilled(10));
    CellHistory* a = cellAt(0);
    CellHistory* b = cellAt(1);
    // The height is read from the item's size hint, which the list uses to lay out its rows.
    const auto height = [](const CellHistory* cell) { return cell->item()->sizeHint().height(); };

    a->form().BUTTON_history_open->click();
    b->form().BUTTON_history_open->click();
    EXPECT_EQ(height(a), CellHistory::openedHeight);
    // Several entries may be open, but one is current. The earlier one keeps its height and turns
    // pale blue, while the current one is blue.
    EXPECT_TRUE(a->isOpened() && !a->isCurrent());
    EXPECT_EQ(a->form().ZONE_history->styleSheet(), shell::stylePaleBlueBlock);
    EXPECT_TRUE(b->isCurrent());
    EXPECT_EQ(page().tooltipEntry(), b);

    // Clicking the current entry closes it; the one opened before is current.
    b->form().BUTTON_history_open->click();
    EXPECT_EQ(height(b), CellHistory::closedHeight);
    EXPECT_FALSE(b->isOpened());
    EXPECT_FALSE(b->form().LINE_cellHistory->isHidden());
    // Closing restores the stripe of the entry's row: b is in row 1, a light one.
    EXPECT_EQ(b->form().ZONE_history->styleSheet(), shell::styleLightBlock);
    EXPECT_TRUE(a->isCurrent());
    EXPECT_EQ(a->form().ZONE_history->styleSheet(), shell::styleBlueBlock);
    EXPECT_EQ(page().openedItems(), QList<QListWidgetItem*>{a->item()});
    EXPECT_EQ(page().tooltipEntry(), a);

    a->form().BUTTON_history_open->click();
    EXPECT_EQ(height(a), CellHistory::closedHeight);
    EXPECT_TRUE(page().openedItems().isEmpty());
    EXPECT_EQ(page().tooltipEntry(), nullptr);

    // A marker's click opens its entry, also the current one.
    b->openFromMap();
    // At this point b is already current. A click would close it, whereas this call has to leave
    // it open.
    b->openIt(true);
    EXPECT_TRUE(b->isCurrent());
    EXPECT_EQ(height(b), CellHistory::openedHeight);
}

TEST_F(HistoryPage, ChecksShowTheDeleteControlsAndTheirQuestion) {
    storeMany(3, 7);
    openHistory();
    ASSERT_TRUE(waitFilled());
    struct Case {
        std::vector<bool> checks;
        bool controls;
        const char* question;
    };
    const Case cases[] = {
        {{true, false, false}, true, "HistoryDeleteConfirm"},
        {{true, true, false}, true, "HistoriesDeleteConfirm"},
        {{true, true, true}, true, "HistoriesDeleteConfirm"},
        {{false, false, false}, false, "HistoryDeleteConfirm"},
    };
    for (const Case& c : cases) {
        // The cases run on the same three entries, so each starts from the checks of the one
        // before. The last one clears them, and the question returns to its singular form.
        for (int row = 0; row < 3; ++row) {
            cellAt(row)->form().BOX_selected->setChecked(c.checks[row]);
        }
        EXPECT_EQ(form().BUTTON_suppr->isHidden(), !c.controls);
        EXPECT_EQ(form().TXT_suppr->isHidden(), !c.controls);
        EXPECT_EQ(form().TXT_sure->text(), c.question);
    }
    // The box in the header passes its state on to every listed entry, in both directions.
    form().BOX_selected->setChecked(true);
    EXPECT_TRUE(std::ranges::all_of(std::vector{0, 1, 2},
                                    [](int row) { return cellAt(row)->isChecked(); }));
    form().BOX_selected->setChecked(false);
    EXPECT_TRUE(std::ranges::none_of(std::vector{0, 1, 2},
                                     [](int row) { return cellAt(row)->isChecked(); }));
    EXPECT_TRUE(form().BUTTON_suppr->isHidden());

    // A confirmation after every check went deletes nothing.
    form().BUTTON_suppr->click();
    // click() also works on a hidden button as long as it is enabled, so the question opens
    // although nothing is checked.
    EXPECT_FALSE(form().ZONE_sure->isHidden());
    form().BUTTON_sure_yes->click();
    EXPECT_TRUE(form().ZONE_sure->isHidden());
    EXPECT_EQ(list().count(), 3);
    // The list alone would not show a row lost from the file, so the database is read again.
    EXPECT_EQ(window->historyDatabase()->load(7).size(), 3u);
}

class HistoryDeletion : public HistoryPage {
protected:
    // The peer comes first because the two settings below take their values from it. Members are
    // destroyed in reverse, so the environment is restored before the peer goes.
    zelto_test::peers::AppServicePeer peer;
    zelto_test::ScopedEnv url_{"ZELTO_WEB_SERVICE_URL", peer.base_url()};
    zelto_test::ScopedEnv trust_{"ZELTO_EXTRA_CA_FILE", peer.ca_pem_path()};
};

TEST_F(HistoryDeletion, ConfirmingDeletesTheRowsTellsTheServiceAndRestripes) {
    controller().settingsStore->setValue("Identity", "ann@example");
    // The credential is stored in scrambled form, as the program expects to read it back.
    controller().settingsStore->setValue("Credential", app::scrambleSecret("s3cret"));
    storeMany(4, 7);
    openHistory();
    ASSERT_TRUE(waitFilled());
    // The second entry stays open; the first, current, goes.
    cellAt(1)->form().BUTTON_history_open->click();
    // The order of the clicks matters: the last one opened is current, so row 0 is current and row
    // 1 merely open.
    cellAt(0)->form().BUTTON_history_open->click();
    cellAt(0)->setChecked(true);
    cellAt(2)->setChecked(true);
    form().BUTTON_suppr->click();
    form().BUTTON_sure_yes->click();

    // Rows 0 and 2 held ids 1 and 3. The list is checked without waiting, as the removal is
    // complete when the click returns.
    EXPECT_EQ(listedIds(), (std::vector<std::uint64_t>{2, 4}));
    std::vector<std::uint64_t> stored;
    for (const zelto::TestResult& result : window->historyDatabase()->load(7)) {
        stored.push_back(result.resultId());
    }
    EXPECT_EQ(stored, (std::vector<std::uint64_t>{2, 4}));
    EXPECT_EQ(cellAt(0)->form().ZONE_history->styleSheet(), shell::styleBlueBlock);
    // The entry that was open before becomes current, yet the card is not moved to it. Closing an
    // entry by a click, by contrast, does give the previous one its card.
    EXPECT_TRUE(cellAt(0)->isCurrent());
    EXPECT_EQ(cellAt(1)->form().ZONE_history->styleSheet(), shell::styleLightBlock);
    // The deleted entry's card leaves the map with it; the markers follow the list.
    EXPECT_EQ(page().tooltipEntry(), nullptr);
    EXPECT_EQ(page().map().tooltipLayer()->countItems(), 0);
    EXPECT_EQ(page().map().markersLayer()->countItems(), 2);
    EXPECT_TRUE(form().BUTTON_suppr->isHidden());

    // The request to the service travels asynchronously, unlike the deletion itself, so it needs
    // the event loop to run.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !peer.requests_of("synchronizeHistory").empty(); },
                                kWaitMs));
    const json request = peer.requests_of("synchronizeHistory")[0].body;
    EXPECT_EQ(request["action"], "delete");
    EXPECT_EQ(request["ids"], json::array({1, 3}));
}

TEST_F(HistoryPage, AnEntryWhoseRowStaysStaysListedAndChecked) {
    storeMany(3, 7);
    {
        // A second, named connection to the same file adds the trigger. It makes SQLite refuse to
        // delete result 2 while the other rows can still go.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "keeper");
        other.setDatabaseName(app::AppPaths::instance().historyPath());
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(QSqlQuery(other).exec(
            "CREATE TRIGGER keep_two BEFORE DELETE ON history WHEN old.result_id = 2 "
            "BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
        other.close();
    }
    // Qt wants no connection object or query left when a connection is removed, which is why both
    // live in the block above.
    QSqlDatabase::removeDatabase("keeper");
    openHistory();
    ASSERT_TRUE(waitFilled());
    form().BOX_selected->setChecked(true);
    form().BUTTON_sure_yes->click();

    // Only ids whose rows really went are recorded; the refused 2 is absent although its entry was
    // checked.
    EXPECT_EQ(controller().deletedResultIds, (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(listedIds(), (std::vector<std::uint64_t>{2}));
    EXPECT_TRUE(cellAt(0)->isChecked());
    EXPECT_FALSE(form().BUTTON_suppr->isHidden());
    EXPECT_EQ(window->historyDatabase()->load(7).size(), 1u);

    // The service's reply asks again: what the database kept stays.
    page().removeCheckedCells();
    // Entry 2 is still checked, so the checks alone don't decide what is removed: its id must also
    // be among the deleted ones.
    EXPECT_EQ(listedIds(), (std::vector<std::uint64_t>{2}));
}

// history.db is a folder: the database never opens.
struct HistoryFileTaken {
    HistoryFileTaken() { QDir().mkpath(app::AppPaths::instance().historyPath()); }
};

// The order of the bases is essential: HistoryFileTaken is constructed first, so the folder
// occupies the path before the fixture can create a database there.
class HistoryWithoutDatabase : public HistoryFileTaken, public HistoryPage {};

TEST_F(HistoryWithoutDatabase, TheLoadEndsWithAnEmptyList) {
    ASSERT_FALSE(window->historyDatabase()->isOpen());
    openHistory();
    // Without a database the load must still clear its running flag, or this wait would fail after
    // ten seconds with the cover still up.
    ASSERT_TRUE(waitFilled());
    EXPECT_TRUE(form().ZONE_loading->isHidden());
    EXPECT_EQ(list().count(), 0);
}

}  // namespace
