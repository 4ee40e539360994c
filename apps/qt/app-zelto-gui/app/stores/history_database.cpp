/*
 * Stores test results as JSON rows in an SQLite history table, through a Qt connection of its own.
 * The constructor has openSound check the file, then uses it, leaves it alone after a failure that
 * may pass, or moves a damaged one aside and starts afresh. The other methods run their statements
 * on the shared database_; one that fails is logged or leaves the result short, and is not
 * reported as an error. storeResults chooses between update and insert by result id, while
 * selectAfterId and updateRow read and rewrite records by row id.
 */
#include "app/stores/history_database.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtDebug>
#include <string>
#include <utility>

#include "app/data_folders/app_paths.h"

namespace app {
namespace {

// What a row is bound from. The JSON carries the record; the other fields repeat parts of it as
// columns, so a statement can match on the type or the result id without parsing.
struct RowValues {
    QString json;
    int type;
    qulonglong startDate;
    qulonglong resultId;
};

RowValues valuesOf(const zelto::TestResult& result) {
    return {QString::fromStdString(result.toJson()), static_cast<int>(result.config().type()),
            static_cast<qulonglong>(result.dateStart()),
            static_cast<qulonglong>(result.resultId())};
}

// Insert and update share this function, so a placeholder renamed here has to change in both
// statements.
void bindRow(QSqlQuery& query, const RowValues& values) {
    query.bindValue(QStringLiteral(":result_id"), values.resultId);
    query.bindValue(QStringLiteral(":type"), values.type);
    query.bindValue(QStringLiteral(":start_date"), values.startDate);
    query.bindValue(QStringLiteral(":result"), values.json);
}

// Renames `path` to "<path>.foreign-<UTC time>" (a number after it when that is
// taken), its journal with it; the new name, empty when the rename failed.
QString setAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString("yyyyMMdd'T'HHmmss'Z'");
    QString aside;
    // The second try ends in "-2", the third in "-3". The journal's name has to be free as well,
    // so that the two files can move as a pair.
    for (int n = 1;; ++n) {
        aside = path + ".foreign-" + stamp + (n == 1 ? QString() : "-" + QString::number(n));
        if (!QFileInfo::exists(aside) && !QFileInfo::exists(aside + "-journal")) {
            break;
        }
    }
    // The database goes first: if this fails, its journal still lies beside it under the matching
    // name.
    if (!QFile::rename(path, aside)) {
        return {};
    }
    // A journal left by the old file would be played into the new one.
    const QString journal = path + "-journal";
    if (QFileInfo::exists(journal)) {
        QFile::rename(journal, aside + "-journal");
    }
    return aside;
}

}  // namespace

// The path doubles as the connection's name. Qt drops an existing connection when the same name is
// added again, so two objects for one path must not live at the same time.
HistoryDatabase::HistoryDatabase(const QString& path) : connectionName_(path) {
    database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    database_.setDatabaseName(path);
    if (!database_.isValid()) {
        qDebug() << "Invalid database driver";
        return;
    }
    const Opening opening = openSound(path);
    // Without a regular file at the path there are no rows to save, so nothing is moved and no
    // second attempt follows.
    if (opening == Opening::Open || !QFileInfo(path).isFile()) {
        return;
    }
    if (opening == Opening::Failed) {
        // Busy, locked, unreadable: the rows may be sound, so the file stays.
        qWarning().noquote() << "The history database" << path
                             << "cannot be opened and is kept:" << failure_;
        database_.close();
        return;
    }
    // A file cut short or overwritten would refuse every new result: it is
    // kept beside under a name of its own and a new history starts.
    database_.close();
    // Comes after close(), because an open connection would go on working on the renamed file.
    const QString aside = setAside(path);
    if (aside.isEmpty()) {
        qWarning().noquote() << "The history database" << path
                             << "is damaged and cannot be moved aside";
        return;
    }
    qWarning().noquote() << "The history database" << path
                         << "was damaged (" + failure_ + "): moved to" << aside
                         << "and a new one started";
    // The path is free now, so SQLite creates an empty file there. A second failure is logged and
    // not followed by another move.
    if (openSound(path) != Opening::Open) {
        qWarning().noquote() << "The new history database" << path
                             << "cannot be opened:" << failure_;
    }
}

// Records the error text in failure_ and sorts the error. SQLite's extended codes carry the
// primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xFF is 11 (SQLITE_CORRUPT). An error
// without a numeric code counts as Failed, the careful choice, since Damaged makes the constructor
// move the file away.
HistoryDatabase::Opening HistoryDatabase::failed(const QSqlError& error, const char* what) {
    failure_ = QString::fromLatin1(what) + ": " + error.text();
    bool known = false;
    const int primary = error.nativeErrorCode().toInt(&known) & 0xFF;
    return known && (primary == kSqliteCorrupt || primary == kSqliteNotADatabase) ? Opening::Damaged
                                                                                  : Opening::Failed;
}

// Opens the file and runs its checks from cheap to costly: sizes, then content, then the table.
// failure_ is set on each path that does not return Open, and the constructor's messages rely on
// it.
HistoryDatabase::Opening HistoryDatabase::openSound(const QString& path) {
    if (!database_.open()) {
        qDebug().noquote() << "Can't open sqlite history db: " + path;
        return failed(database_.lastError(), "open");
    }
    // Checked before anything is written. SQLite reads a missing end as zeros
    // and the schema alone can be read from a file cut after its first pages.
    QSqlQuery query(database_);
    qint64 pageSize = 0;
    qint64 pageCount = 0;
    for (const auto& [pragma, value] :
         {std::pair{"PRAGMA page_size;", &pageSize}, std::pair{"PRAGMA page_count;", &pageCount}}) {
        if (!query.exec(QString::fromLatin1(pragma)) || !query.next()) {
            return failed(query.lastError(), pragma);
        }
        *value = query.value(0).toLongLong();
    }
    // With pages of 4096 bytes and a count of 10 the file needs 40960 bytes; one of 36864 lacks
    // its last page and is damaged. A new file has 0 pages and 0 bytes and passes.
    if (QFileInfo(path).size() < pageSize * pageCount) {
        failure_ = QStringLiteral("the file holds %1 bytes of its %2 pages' %3")
                       .arg(QFileInfo(path).size())
                       .arg(pageCount)
                       .arg(pageSize * pageCount);
        return Opening::Damaged;
    }
    // quick_check leaves out the comparison of indexes with their tables, which makes it faster
    // than integrity_check. A sound file gives the single row "ok", otherwise the rows describe
    // problems, so the first row is enough.
    if (!query.exec(QStringLiteral("PRAGMA quick_check;")) || !query.next()) {
        return failed(query.lastError(), "quick check");
    }
    if (const QString verdict = query.value(0).toString(); verdict != QLatin1String("ok")) {
        failure_ = "quick check: " + verdict;
        return Opening::Damaged;
    }
    // Runs on existing files too, so the statement has to accept a table that is already there.
    if (!query.exec(QString::fromLatin1(kCreateTable))) {
        qDebug() << "Can't create history table";
        return failed(query.lastError(), "create table");
    }
    query.finish();
    // Done after the table is created, when a new file is sure to exist on disk.
    restrictToOwner(path);
    open_ = true;
    return Opening::Open;
}

HistoryDatabase::~HistoryDatabase() {
    database_.close();
    // removeDatabase() expects no handle to the connection to be left, so the member is replaced
    // by an empty one first.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

std::vector<zelto::TestResult> HistoryDatabase::load(int type) {
    std::vector<zelto::TestResult> results;
    QSqlQuery query(database_);
    query.prepare(QString::fromLatin1(kLoad));
    query.bindValue(QStringLiteral(":type"), type);
    if (!query.exec()) {
        return results;
    }
    int rows = 0;
    while (query.next()) {
        ++rows;
        zelto::TestResult result;
        // A row whose JSON does not parse is left out but was counted: ten rows with one
        // unreadable are logged as 10 and 9.
        if (result.fromJson(query.value(QStringLiteral("result")).toString().toStdString())) {
            results.push_back(result);
        }
    }
    qInfo().noquote() << "Database data count: " + QString::number(rows);
    qInfo().noquote() << "History data count: " + QString::number(results.size());
    return results;
}

std::vector<std::uint64_t> HistoryDatabase::resultIds() {
    std::vector<std::uint64_t> ids;
    QSqlQuery query(database_);
    if (!query.exec(QString::fromLatin1(kResultIds))) {
        return ids;
    }
    while (query.next()) {
        bool ok = false;
        const qulonglong id = query.value(0).toULongLong(&ok);
        // Rows whose id is zero or not a number are left out, so the list can be shorter than the
        // table.
        if (ok && id != 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

void HistoryDatabase::insertResult(const zelto::TestResult& result) {
    QSqlQuery query(database_);
    query.prepare(QString::fromLatin1(kInsert));
    bindRow(query, valuesOf(result));
    if (!query.exec()) {
        qDebug() << "Can't add result to hsitory table";
    }
}

void HistoryDatabase::updateResult(const zelto::TestResult& result) {
    QSqlQuery query(database_);
    query.prepare(QString::fromLatin1(kUpdate));
    bindRow(query, valuesOf(result));
    if (!query.exec()) {
        qDebug() << "Can't update result in hsitory table";
    }
}

void HistoryDatabase::storeResults(const std::vector<zelto::TestResult>& results) {
    // Each result is looked up just before it is written, so an id that comes twice in the list is
    // inserted the first time and updated the second.
    for (const zelto::TestResult& result : results) {
        QSqlQuery exists(database_);
        exists.prepare(QString::fromLatin1(kExists));
        exists.bindValue(QStringLiteral(":result_id"), static_cast<qulonglong>(result.resultId()));
        const bool stored = exists.exec() && exists.next() && exists.value(0).toBool();
        if (stored) {
            updateResult(result);
        } else {
            insertResult(result);
        }
    }
}

// Returns the ids whose statement ran without error. That includes an id with no row, since
// deleting nothing succeeds in SQL.
std::vector<std::uint64_t> HistoryDatabase::removeResults(const std::vector<std::uint64_t>& ids) {
    std::vector<std::uint64_t> removed;
    for (const std::uint64_t id : ids) {
        QSqlQuery query(database_);
        query.prepare(QString::fromLatin1(kRemove));
        query.bindValue(QStringLiteral(":result_id"), static_cast<qulonglong>(id));
        if (query.exec()) {
            removed.push_back(id);
        } else {
            qDebug() << "Can't update result in hsitory table";
        }
    }
    return removed;
}

void HistoryDatabase::clear() {
    QSqlQuery query(database_);
    if (!query.exec(QString::fromLatin1(kClear))) {
        qDebug() << "Can't update result in hsitory table";
    }
}

// The statement is the caller's: it has to contain :id and return the columns "id" and "result".
// Order and limit are up to it as well; nothing is sorted or cut here.
std::vector<HistoryDatabase::Row> HistoryDatabase::selectAfterId(const QString& text,
                                                                 std::int64_t id) {
    std::vector<Row> rows;
    QSqlQuery query(database_);
    if (!query.prepare(text)) {
        return rows;
    }
    query.bindValue(QStringLiteral(":id"), static_cast<qlonglong>(id));
    if (!query.exec()) {
        return rows;
    }
    while (query.next()) {
        const std::int64_t rowId = query.value(QStringLiteral("id")).toLongLong();
        const std::string json = query.value(QStringLiteral("result")).toString().toStdString();
        // A record that does not parse is logged and skipped, so a short or empty result does not
        // prove that the statement found no more rows.
        try {
            rows.emplace_back(rowId, nlohmann::json::parse(json));
        } catch (const nlohmann::json::exception& error) {
            qDebug().noquote() << QStringLiteral("Can't parse json string: ") +
                                      QString::fromUtf8(error.what());
        }
    }
    return rows;
}

void HistoryDatabase::updateRow(const std::vector<Row>& rows) {
    // One transaction for the batch: a statement that fails still fails
    // alone, but the disk is synchronised once instead of once per row (the
    // upgrade rewrites 500 rows at a time).
    const bool batched = database_.transaction();
    QSqlQuery query(database_);
    // Prepared once and bound anew for each row, which spares parsing the SQL again.
    query.prepare(QString::fromLatin1(kUpdateRow));
    for (const auto& [id, record] : rows) {
        query.bindValue(QStringLiteral(":id"), static_cast<qlonglong>(id));
        query.bindValue(QStringLiteral(":result"), QString::fromStdString(record.dump()));
        if (!query.exec()) {
            qDebug() << "Can't update result in hsitory table";
        }
    }
    // If no transaction could be started, each update has already been committed by itself.
    if (batched) {
        database_.commit();
    }
}

}  // namespace app
