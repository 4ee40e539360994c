#include "engine/web_service/database/results_table.h"

#include <SQLiteCpp/Statement.h>

#include "engine/web_service/database/guarded.h"

namespace database {

std::expected<std::int64_t, Error> push_result(Database& database, std::string_view document) {
    return detail::guarded([&]() -> std::expected<std::int64_t, Error> {
        SQLite::Statement insert(database.connection(),
                                 "INSERT INTO results (data) VALUES ($data)");
        insert.bind("$data", std::string(document));
        if (insert.exec() != 1) {
            return detail::unexpected_change_count(database);
        }
        return database.connection().getLastInsertRowid();
    });
}

std::expected<std::int32_t, Error> count_results(Database& database) {
    return detail::guarded([&]() -> std::expected<std::int32_t, Error> {
        SQLite::Statement query(database.connection(), "SELECT count(id) FROM results");
        query.executeStep();
        return query.getColumn("count(id)").getInt();
    });
}

std::expected<QueuedResult, Error> front_result(Database& database,
                                                std::optional<std::int64_t> skip) {
    return detail::guarded([&]() -> std::expected<QueuedResult, Error> {
        // No ORDER BY: a plain scan of the table meets the lowest id first.
        SQLite::Statement query(database.connection(),
                                skip ? "SELECT * FROM results WHERE id<>$skip LIMIT 1"
                                     : "SELECT * FROM results LIMIT 1");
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

std::expected<void, Error> remove_result(Database& database, std::int64_t id) {
    return detail::guarded([&]() -> std::expected<void, Error> {
        SQLite::Statement remove(database.connection(), "DELETE FROM results WHERE id=$id");
        remove.bind("$id", id);
        if (remove.exec() != 1) {
            return detail::unexpected_change_count(database);
        }
        return {};
    });
}

}  // namespace database
