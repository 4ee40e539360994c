/*
 * Reads and replaces the stored token record, with the statements run inside detail::guarded and
 * failures returned as values. write_auth updates first and inserts only when the update touched
 * no row, so repeated writes do not pile up rows.
 */
#include "engine/web_service/database/auth_table.h"

#include <SQLiteCpp/Statement.h>

#include "engine/web_service/database/guarded.h"

namespace database {

namespace {

// Shared by the update and the insert, so both SQL texts must contain these four parameter names;
// binding a name the statement lacks throws.
void bind_row(SQLite::Statement& statement, const AuthRow& row) {
    statement.bind("$tk", row.token);
    statement.bind("$et", row.expiration_time);
    statement.bind("$si", row.safety_interval);
    statement.bind("$ri", row.retry_interval);
}

}  // namespace

std::expected<AuthRow, Error> read_auth(Database& database) {
    return detail::guarded([&]() -> std::expected<AuthRow, Error> {
        SQLite::Statement query(database.connection(), "SELECT * FROM auth LIMIT 1");
        if (!query.executeStep()) {
            return std::unexpected(Error{.code = 2, .message = "no authentication data found"});
        }
        // Columns are fetched by name, so their order in the table does not matter to SELECT *.
        return AuthRow{
            .token = query.getColumn("token").getString(),
            .expiration_time = query.getColumn("expiration_time").getInt64(),
            .safety_interval = query.getColumn("safety_interval").getInt64(),
            .retry_interval = query.getColumn("retry_interval").getInt64(),
        };
    });
}

std::expected<void, Error> write_auth(Database& database, const AuthRow& row) {
    return detail::guarded([&]() -> std::expected<void, Error> {
        SQLite::Statement update(database.connection(),
                                 "UPDATE auth SET token = $tk, expiration_time = $et, "
                                 "safety_interval = $si, retry_interval = $ri");
        bind_row(update, row);
        // SQLite counts matched rows even when the new values equal the old ones, so 0 means the
        // table is empty.
        if (update.exec() != 0) {
            return {};
        }
        SQLite::Statement insert(database.connection(),
                                 "INSERT INTO auth (token, expiration_time, safety_interval, "
                                 "retry_interval) VALUES ($tk, $et, $si, $ri)");
        bind_row(insert, row);
        if (insert.exec() != 1) {
            return detail::unexpected_change_count(database);
        }
        return {};
    });
}

}  // namespace database
