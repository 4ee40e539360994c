// Table `auth`: the stored web-service token and its timing, one row. Times are
// whole seconds since 1970-01-01 UTC.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "engine/web_service/database/database.h"

namespace database {

struct AuthRow {
    std::string token;
    std::int64_t expiration_time = 0;  // end of the token's validity
    std::int64_t safety_interval = 0;  // seconds before expiry at which it is renewed
    std::int64_t retry_interval = 0;   // seconds between renewal attempts
};

// The first row; code 2 "no authentication data found" when the table is empty.
std::expected<AuthRow, Error> read_auth(Database& database);

// Overwrites every row; when there is none yet, inserts one (which must add
// exactly one row, else code 0 with SQLite's message).
std::expected<void, Error> write_auth(Database& database, const AuthRow& row);

}  // namespace database
