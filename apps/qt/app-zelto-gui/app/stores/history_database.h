// app::HistoryDatabase: every finished test the program knows of, one row per
// result in history.db (data folder, 0600):
//   id          row number, AUTOINCREMENT (never reused)
//   result_id   the result's id at the web service
//   type        engine test type (4 speed, 5 browse, 6 stream, 7 full)
//   start_date  the result's start, seconds since the epoch
//   result      the whole result as TestResult::toJson writes it
// A file that SQLite calls damaged (not a database, corrupt, failing its quick
// check, shorter than its pages) is moved aside as
// "history.db.foreign-<UTC time>" and a new one started, with a warning in the
// log. A file that fails to open otherwise (busy, locked, unreadable) is kept
// with a warning, and the history stays closed for the session. Failures of
// the statements are debug lines only; rows whose JSON no longer reads are
// skipped.
// GUI thread only.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/api/test_result/test_result.h"

namespace app {

class HistoryDatabase {
public:
    static constexpr const char* kCreateTable =
        "CREATE TABLE IF NOT EXISTS history (id INTEGER, result_id INTEGER, type INTEGER, "
        "start_date INT8, result TEXT, PRIMARY KEY(id AUTOINCREMENT));";
    static constexpr const char* kLoad =
        "SELECT * FROM history WHERE type=:type ORDER BY start_date DESC LIMIT 500;";
    static constexpr const char* kResultIds =
        "SELECT result_id FROM history ORDER BY start_date LIMIT 500;";
    static constexpr const char* kInsert =
        "INSERT INTO history (result_id, type, start_date, result) VALUES(:result_id, :type, "
        ":start_date, :result);";
    static constexpr const char* kUpdate =
        "UPDATE history SET type = :type, start_date = :start_date, result = :result WHERE "
        "result_id = :result_id;";
    static constexpr const char* kExists =
        "SELECT EXISTS(SELECT 1 FROM history WHERE result_id = :result_id);";
    static constexpr const char* kRemove = "DELETE FROM history WHERE result_id = :result_id;";
    static constexpr const char* kClear = "DELETE FROM history";
    static constexpr const char* kUpdateRow = "UPDATE history SET result = :result WHERE id = :id;";

    using Row = std::pair<std::int64_t, nlohmann::json>;

    // Opens or creates the database at `path` (the program passes
    // AppPaths::historyPath()).
    explicit HistoryDatabase(const QString& path);
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;
    ~HistoryDatabase();

    bool isOpen() const { return open_; }

    // The newest 500 results of one test type, newest first.
    std::vector<zelto::TestResult> load(int type);
    // Result ids of the 500 oldest rows, oldest first, without zeros.
    std::vector<std::uint64_t> resultIds();
    void insertResult(const zelto::TestResult& result);
    void updateResult(const zelto::TestResult& result);
    // Rewrites the row of each result id already stored, adds the others.
    void storeResults(const std::vector<zelto::TestResult>& results);
    // The ids whose rows it deleted, in list order (a failing statement
    // leaves its id out).
    std::vector<std::uint64_t> removeResults(const std::vector<std::uint64_t>& ids);
    void clear();
    // Runs a caller's query with ":id" bound: (row id, parsed result) of each
    // row whose result is JSON.
    std::vector<Row> selectAfterId(const QString& query, std::int64_t id);
    // Rewrites the result of each row id.
    void updateRow(const std::vector<Row>& rows);

private:
    enum class Opening { Open, Damaged, Failed };
    // SQLite's primary result codes that speak of the file's content.
    static constexpr int kSqliteCorrupt = 11;
    static constexpr int kSqliteNotADatabase = 26;

    // Opens the file, checks the whole file and creates the table; on failure
    // `failure_` says why.
    Opening openSound(const QString& path);
    // Damaged when SQLite's code for `error` speaks of the content, failed
    // otherwise; keeps the reason.
    Opening failed(const QSqlError& error, const char* what);

    QString failure_;
    QString connectionName_;
    QSqlDatabase database_;
    bool open_ = false;
};

}  // namespace app
