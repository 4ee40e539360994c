/*
 * Keeps a queue of documents in the results table: push appends, front reads without removing, and
 * remove deletes by id. A delete that fails while its row may still exist puts the id in the
 * database's unwritten_removals set. Counting and reading leave those ids out, so a finished
 * result is not handed out twice, and retry_removals later tries to delete them for good.
 */
#include "engine/web_service/database/results_table.h"

#include <SQLiteCpp/Statement.h>

#include <exception>
#include <iterator>
#include <string>

#include "engine/web_service/database/guarded.h"

namespace database {

namespace {

// The condition that leaves out the hidden rows ("1" when there are none).
std::string visible_rows(Database& database) {
    const auto& hidden = database.unwritten_removals();
    if (hidden.empty()) {
        return "1";
    }
    // Hidden ids 3 and 7 build "id NOT IN (3,7," and the last comma is then overwritten, giving
    // "id NOT IN (3,7)". The ids are integers, so joining them into the SQL text needs no quoting.
    std::string condition = "id NOT IN (";
    for (const std::int64_t id : hidden) {
        condition += std::to_string(id) + ",";
    }
    condition.back() = ')';
    return condition;
}

// Throws when the query itself fails; both callers catch that and treat the row as possibly still
// there.
bool row_exists(Database& database, std::int64_t id) {
    SQLite::Statement query(database.connection(), "SELECT 1 FROM results WHERE id=$id");
    query.bind("$id", id);
    return query.executeStep();
}

}  // namespace

std::expected<std::int64_t, Error> push_result(Database& database, std::string_view document) {
    return detail::guarded([&]() -> std::expected<std::int64_t, Error> {
        SQLite::Statement insert(database.connection(),
                                 "INSERT INTO results (data) VALUES ($data)");
        insert.bind("$data", std::string(document));
        if (insert.exec() != 1) {
            return detail::unexpected_change_count(database);
        }
        // This rowid is the id that front_result reports and remove_result expects.
        return database.connection().getLastInsertRowid();
    });
}

std::expected<std::int32_t, Error> count_results(Database& database) {
    return detail::guarded([&]() -> std::expected<std::int32_t, Error> {
        SQLite::Statement query(database.connection(),
                                "SELECT count(id) FROM results WHERE " + visible_rows(database));
        // An aggregate without GROUP BY yields exactly one row, even for an empty table, so the
        // step's result needs no check.
        query.executeStep();
        return query.getColumn(0).getInt();
    });
}

std::expected<QueuedResult, Error> front_result(Database& database,
                                                std::optional<std::int64_t> skip) {
    return detail::guarded([&]() -> std::expected<QueuedResult, Error> {
        // No ORDER BY: a plain scan of the table meets the lowest id first.
        SQLite::Statement query(database.connection(),
                                "SELECT * FROM results WHERE " + visible_rows(database) +
                                    (skip ? " AND id<>$skip LIMIT 1" : " LIMIT 1"));
        // Bound only when the text contains $skip, because binding an unknown parameter throws.
        // With nothing hidden the condition reads "1 AND id<>$skip", which is why visible_rows
        // returns "1" and not an empty string.
        if (skip) {
            query.bind("$skip", *skip);
        }
        if (!query.executeStep()) {
            return std::unexpected(Error{.code = 2, .message = "no more result in the queue"});
        }
        return QueuedResult{
            .id = query.getColumn("id").getInt64(),
            .data = query.getColumn("data").getString(),
        };
    });
}

// The error is returned even when the id gets hidden, so the caller learns that the row was not
// deleted.
std::expected<void, Error> remove_result(Database& database, std::int64_t id) {
    auto removed = detail::guarded([&]() -> std::expected<void, Error> {
        SQLite::Statement remove(database.connection(), "DELETE FROM results WHERE id=$id");
        remove.bind("$id", id);
        // An id that is not in the table changes 0 rows and is an error too, but the row check
        // below then finds nothing to hide.
        if (remove.exec() != 1) {
            return detail::unexpected_change_count(database);
        }
        return {};
    });
    if (removed) {
        database.unwritten_removals().erase(id);
        return removed;
    }
    try {
        if (row_exists(database, id)) {
            database.unwritten_removals().insert(id);
        }
    } catch (const std::exception&) {
        // Unreadable too: hidden all the same, as the caller is done with it.
        database.unwritten_removals().insert(id);
    }
    return removed;
}

// Each id gets its own try block, so one failing delete does not stop the rest.
std::size_t retry_removals(Database& database) {
    auto& hidden = database.unwritten_removals();
    for (auto id = hidden.begin(); id != hidden.end();) {
        try {
            SQLite::Statement remove(database.connection(), "DELETE FROM results WHERE id=$id");
            remove.bind("$id", *id);
            remove.exec();
            // The row's absence decides, not the delete's change count, so an id whose row had
            // already gone is dropped as well. Erasing returns the next iterator, which keeps the
            // loop valid.
            id = row_exists(database, *id) ? std::next(id) : hidden.erase(id);
        } catch (const std::exception&) {
            // Stays hidden for a later call; the returned size counts such ids, and 0 means none
            // are left.
            ++id;
        }
    }
    return hidden.size();
}

}  // namespace database
