// The history database: newest results by type, the oldest ids for the
// synchronisation, update-or-insert, deletions, damaged rows and the
// upgrade's row access.
#include "app/stores/history_database.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <cstdint>
#include <string>
#include <vector>

#include "app/data_folders/app_paths.h"
#include "apps/support/qt_warnings.h"
#include "engine/api/test_result/test_result.h"

namespace {

// The result is built through the JSON reader. The key is pasted in unescaped, so it must hold no
// quotes or backslashes. The check is an EXPECT because gtest's fatal ASSERT cannot be used in a
// function that returns a value.
zelto::TestResult resultOf(std::uint64_t id, std::uint64_t start, int type = 4,
                           const std::string& key = "") {
    zelto::TestResult result;
    const bool read = result.fromJson(
        "{\"resultId\":" + std::to_string(id) + ",\"dateStart\":" + std::to_string(start) +
        ",\"resultKey\":\"" + key + "\",\"config\":{\"type\":" + std::to_string(type) + "}}");
    EXPECT_TRUE(read);
    return result;
}

// The data folder is created first, as SQLite creates a missing database file but not the folder
// around it.
QString historyPath() {
    app::AppPaths::instance().ensureDataDir();
    return app::AppPaths::instance().historyPath();
}

// Many rows at once, in one transaction of a connection of its own, with the
// program's insert statement (one transaction per row would make the test
// wait on the disk).
void insertMany(const QString& path, const std::vector<zelto::TestResult>& results) {
    {
        // The connection and its query live in a block of their own: Qt wants every object using a
        // connection gone before removeDatabase is called with its name.
        QSqlDatabase bulk =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bulk"));
        bulk.setDatabaseName(path);
        ASSERT_TRUE(bulk.open());
        bulk.transaction();
        QSqlQuery query(bulk);
        query.prepare(QString::fromLatin1(app::HistoryDatabase::kInsert));
        for (const zelto::TestResult& result : results) {
            // The casts are needed because std::uint64_t is unsigned long on 64-bit Linux, a type
            // that QVariant has no constructor for.
            query.bindValue(QStringLiteral(":result_id"),
                            static_cast<qulonglong>(result.resultId()));
            query.bindValue(QStringLiteral(":type"), static_cast<int>(result.config().type()));
            query.bindValue(QStringLiteral(":start_date"),
                            static_cast<qulonglong>(result.dateStart()));
            query.bindValue(QStringLiteral(":result"), QString::fromStdString(result.toJson()));
            ASSERT_TRUE(query.exec());
        }
        bulk.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bulk"));
}

// Row ids start at 1, so asking for those after 0 covers the whole table. Rows whose text is not
// JSON are skipped by selectAfterId and so are not counted.
std::int64_t countRows(app::HistoryDatabase& history) {
    return static_cast<std::int64_t>(
        history.selectAfterId(QStringLiteral("SELECT * FROM history WHERE id > :id"), 0).size());
}

TEST(HistoryDatabase, UsesTheStatementsAsWritten) {
    const std::pair<const char*, const char*> statements[] = {
        {app::HistoryDatabase::kCreateTable,
         "CREATE TABLE IF NOT EXISTS history (id INTEGER, result_id INTEGER, type INTEGER, "
         "start_date INT8, result TEXT, PRIMARY KEY(id AUTOINCREMENT));"},
        {app::HistoryDatabase::kLoad,
         "SELECT * FROM history WHERE type=:type ORDER BY start_date DESC LIMIT 500;"},
        {app::HistoryDatabase::kResultIds,
         "SELECT result_id FROM history ORDER BY start_date LIMIT 500;"},
        {app::HistoryDatabase::kInsert,
         "INSERT INTO history (result_id, type, start_date, result) VALUES(:result_id, :type, "
         ":start_date, :result);"},
        {app::HistoryDatabase::kUpdate,
         "UPDATE history SET type = :type, start_date = :start_date, result = :result WHERE "
         "result_id = :result_id;"},
        {app::HistoryDatabase::kRemove, "DELETE FROM history WHERE result_id = :result_id;"},
        {app::HistoryDatabase::kClear, "DELETE FROM history"},
        {app::HistoryDatabase::kUpdateRow, "UPDATE history SET result = :result WHERE id = :id;"},
    };
    // The texts are compared character by character, so even a rewording that means the same
    // fails. The insert, update and remove statements also fix the placeholder names that callers
    // bind, as insertMany does.
    for (const auto& [used, written] : statements) {
        EXPECT_STREQ(used, written);
    }
    app::HistoryDatabase history(historyPath());
    EXPECT_TRUE(history.isOpen());
}

TEST(HistoryDatabase, LoadGivesTheNewestFiveHundredOfOneType) {
    const QString path = historyPath();
    { app::HistoryDatabase create(path); }
    std::vector<zelto::TestResult> results;
    // 7919 and 600 share no factor, so the remainders run through 0 to 599 once each, out of
    // order: i = 1 gives 119, i = 2 gives 238. The 600 dates are therefore distinct, and the
    // newest 500 end in 599 down to 100.
    for (std::uint64_t i = 1; i <= 600; ++i) {
        // Inserted in an order unlike their dates.
        results.push_back(resultOf(i, 1'700'000'000 + (i * 7919) % 600));
    }
    // This one is newer than all the others but of another type. Were the type not filtered, it
    // would come first in load(4).
    results.push_back(resultOf(9001, 1'800'000'000, 5));
    insertMany(path, results);

    app::HistoryDatabase history(path);
    const std::vector<zelto::TestResult> speed = history.load(4);
    ASSERT_EQ(speed.size(), 500u);
    EXPECT_EQ(speed.front().dateStart(), 1'700'000'599u);
    EXPECT_EQ(speed.back().dateStart(), 1'700'000'100u);
    for (std::size_t i = 1; i < speed.size(); ++i) {
        EXPECT_GT(speed[i - 1].dateStart(), speed[i].dateStart());
    }
    ASSERT_EQ(history.load(5).size(), 1u);
    EXPECT_TRUE(history.load(6).empty());
}

TEST(HistoryDatabase, ResultIdsAreTheOldestWithoutZeros) {
    app::HistoryDatabase history(historyPath());
    history.insertResult(resultOf(30, 300));
    history.insertResult(resultOf(0, 100));  // not saved at the web service
    history.insertResult(resultOf(20, 200));
    history.insertResult(resultOf(10, 400, 7));
    // By date the ids are 0, 20, 30 and 10. The zero is dropped, and 10 stays although its type is
    // 7, as the statement does not filter by type.
    EXPECT_EQ(history.resultIds(), (std::vector<std::uint64_t>{20, 30, 10}));
}

TEST(HistoryDatabase, StoreResultsRewritesKnownIdsAndAddsNewOnes) {
    app::HistoryDatabase history(historyPath());
    history.insertResult(resultOf(42, 100, 4, "old"));
    // Id 42 has a row, which is rewritten with its new date and key; 43 has none and is inserted.
    // Loading gives the newest first, so 43 with date 160 comes before 42 with 150, and a size of
    // 2 shows that 42 was not added twice.
    history.storeResults({resultOf(42, 150, 4, "new"), resultOf(43, 160, 4, "added")});
    const auto loaded = history.load(4);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].resultKey(), "added");
    EXPECT_EQ(loaded[1].resultKey(), "new");
    EXPECT_EQ(loaded[1].dateStart(), 150u);

    // Id 99 has no row and comes first in the list, so it must not keep 43 from being removed.
    history.removeResults({99, 43});
    ASSERT_EQ(history.load(4).size(), 1u);
    EXPECT_EQ(history.load(4)[0].resultId(), 42u);
}

TEST(HistoryDatabase, RemoveResultsReportsTheIdsWhoseRowsWent) {
    const QString path = historyPath();
    app::HistoryDatabase history(path);
    for (const std::uint64_t id : {1, 2, 3}) {
        history.insertResult(resultOf(id, 100 * id));
    }
    {
        // Another connection refuses to let row 2 go.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "keeper");
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        // A trigger is stored in the database file, so it also acts on the history's own
        // connection after this one has closed. The ABORT makes the delete of row 2 fail and
        // leaves the others to go through.
        ASSERT_TRUE(QSqlQuery(other).exec(
            "CREATE TRIGGER keep_two BEFORE DELETE ON history WHEN old.result_id = 2 "
            "BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
        other.close();
    }
    QSqlDatabase::removeDatabase("keeper");

    // An id without a row counts as gone.
    EXPECT_EQ(history.removeResults({3, 2, 7, 1}), (std::vector<std::uint64_t>{3, 7, 1}));
    ASSERT_EQ(history.load(4).size(), 1u);
    EXPECT_EQ(history.load(4)[0].resultId(), 2u);
}

TEST(HistoryDatabase, ADamagedRowHidesNothingElse) {
    const QString path = historyPath();
    app::HistoryDatabase history(path);
    history.insertResult(resultOf(1, 100));
    history.insertResult(resultOf(2, 200));
    // updateRow goes by the row id, not the result id; the two agree here because these are the
    // first rows of the table. The stored text is valid JSON, a plain string, but not a result.
    history.updateRow({{1, nlohmann::json("not a result")}});
    {
        QSqlDatabase raw =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        raw.open();
        // updateRow takes a JSON value that is already parsed, so text that does not parse has to
        // be written by SQL. A QSqlQuery constructed with a statement runs it at once.
        QSqlQuery(QStringLiteral("UPDATE history SET result = '{broken' WHERE id = 2"), raw);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    history.insertResult(resultOf(3, 300));
    const auto loaded = history.load(4);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].resultId(), 3u);
    // The upgrade's reading skips the row that is not JSON at all.
    const auto rows =
        history.selectAfterId(QStringLiteral("SELECT * FROM history WHERE id > :id"), 0);
    // Rows 1 and 3 come back: the string in row 1 is valid JSON, although load could not make a
    // result of it, and row 2 does not parse.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, 1);
    EXPECT_EQ(rows[0].second, "not a result");
}

// The pattern also takes in SQLite's side files and the files set aside in an earlier round, which
// would otherwise upset the count of those set aside in the next.
void removeHistoryFiles(const QDir& folder) {
    for (const QString& name : folder.entryList({"history.db*"})) {
        ASSERT_TRUE(QFile::remove(folder.filePath(name)));
    }
}

// A file cut short or overwritten refused every new result and showed none:
// it goes aside under a name of its own, with a warning, and the new history
// keeps what comes. A sound file stays where it is, rows and all.
TEST(HistoryDatabase, ADamagedFileGoesAsideAndTheNewResultsAreKept) {
    enum class Damage { None, CutInHalf, CutByOneByte, Garbage };
    const QString path = historyPath();
    const QDir folder = QFileInfo(path).dir();
    for (const Damage damage :
         {Damage::None, Damage::CutInHalf, Damage::CutByOneByte, Damage::Garbage}) {
        SCOPED_TRACE(static_cast<int>(damage));
        removeHistoryFiles(folder);
        { app::HistoryDatabase create(path); }
        std::vector<zelto::TestResult> earlier;
        for (std::uint64_t i = 1; i <= 100; ++i) {
            // The key of 2000 characters makes the file grow to some 200 kB over many pages, so
            // that cutting it in half loses rows and not merely unused space.
            earlier.push_back(resultOf(i, 1000 + i, 4, std::string(2000, 'k')));
        }
        insertMany(path, earlier);
        const qint64 size = QFileInfo(path).size();
        if (damage == Damage::CutInHalf) {
            ASSERT_TRUE(QFile::resize(path, size / 2));
        } else if (damage == Damage::CutByOneByte) {
            // An SQLite file is a whole number of pages, so even one missing byte leaves the last
            // page incomplete.
            ASSERT_TRUE(QFile::resize(path, size - 1));
        } else if (damage == Damage::Garbage) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The size stays the same, but the header that marks an SQLite file is gone, so this
            // damage cannot be told by length.
            file.write(QByteArray(size, '\x5a'));
        }
        // Taken after the damage and before the database opens the file, to show later that the
        // file set aside still has the length it was found with.
        const qint64 damagedSize = QFileInfo(path).size();

        // The capture has to exist before the database is opened, since the warning is expected
        // from the opening.
        zelto_gui_test::WarningCapture warnings;
        app::HistoryDatabase history(path);
        EXPECT_TRUE(history.isOpen());
        history.insertResult(resultOf(9001, 5000));
        const std::vector<zelto::TestResult> shown = history.load(4);
        ASSERT_FALSE(shown.empty());
        // The new result has date 5000 and the earlier ones 1001 to 1100, so it comes first
        // whether or not the old rows are still there.
        EXPECT_EQ(shown.front().resultId(), 9001u);

        const QStringList aside = folder.entryList({"history.db.foreign-*"});
        if (damage == Damage::None) {
            // The hundred earlier rows and the new one: a sound file must lose nothing, nor raise
            // a warning.
            EXPECT_EQ(shown.size(), 101u);
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(warnings.lines().isEmpty());
            continue;
        }
        EXPECT_EQ(shown.size(), 1u);
        ASSERT_EQ(aside.size(), 1);
        // The name ends with a time stamp of eight digits, a T, six digits and a Z, as in
        // 20240131T120000Z.
        EXPECT_TRUE(
            QRegularExpression(R"(^history\.db\.foreign-\d{8}T\d{6}Z$)").match(aside[0]).hasMatch())
            << aside[0].toStdString();
        EXPECT_EQ(QFileInfo(folder.filePath(aside[0])).size(), damagedSize);
        ASSERT_EQ(warnings.lines().size(), 1);
        EXPECT_TRUE(warnings.lines()[0].contains(folder.filePath(aside[0])))
            << warnings.lines()[0].toStdString();
    }
}

// Another connection's lock (a second program, a backup) says nothing of the
// file: it stays where it is with its rows, with a warning, and opens once the
// lock is gone.
TEST(HistoryDatabase, ALockedFileIsKeptWithItsRows) {
    const QString path = historyPath();
    const QDir folder = QFileInfo(path).dir();
    removeHistoryFiles(folder);
    {
        app::HistoryDatabase create(path);
        create.insertResult(resultOf(1, 100));
    }
    {
        QSqlDatabase holder =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(path);
        ASSERT_TRUE(holder.open());
        QSqlQuery lock(holder);
        // The exclusive transaction keeps the other connection out until the ROLLBACK below. The
        // file itself is sound, so the failed opening must not be taken for damage.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        zelto_gui_test::WarningCapture warnings;
        {
            app::HistoryDatabase locked(path);
            EXPECT_FALSE(locked.isOpen());
        }
        // The lock is released after the refused database object is gone, so the later opening
        // starts afresh with a new object.
        EXPECT_TRUE(lock.exec(QStringLiteral("ROLLBACK")));
        EXPECT_TRUE(folder.entryList({"history.db.foreign-*"}).isEmpty());
        ASSERT_EQ(warnings.lines().size(), 1);
        EXPECT_TRUE(warnings.lines()[0].contains("database is locked"))
            << warnings.lines()[0].toStdString();
    }
    // The query and the connection have left their block by now, as Qt requires before the name is
    // removed.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    app::HistoryDatabase reopened(path);
    ASSERT_TRUE(reopened.isOpen());
    const auto shown = reopened.load(4);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].resultId(), 1u);
}

// AUTOINCREMENT makes SQLite remember the highest id it gave, even when the table is emptied. Ids
// 1 and 2 are used and cleared, so the next row gets 3. Without it the count would start at 1
// again, and a reader going on after its last id with selectAfterId would miss the new rows.
TEST(HistoryDatabase, ClearedRowsNeverGiveTheirIdsAgain) {
    app::HistoryDatabase history(historyPath());
    history.insertResult(resultOf(1, 100));
    history.insertResult(resultOf(2, 200));
    history.clear();
    EXPECT_TRUE(history.load(4).empty());
    EXPECT_EQ(countRows(history), 0);
    history.insertResult(resultOf(3, 300));
    const auto rows =
        history.selectAfterId(QStringLiteral("SELECT * FROM history WHERE id > :id"), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, 3);
}

}  // namespace
