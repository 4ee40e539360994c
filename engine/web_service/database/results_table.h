// Table `results`: the queue of result documents (compact save-result JSON
// texts) that have not reached the web service yet, read oldest first.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "engine/web_service/database/database.h"

namespace database {

struct QueuedResult {
    std::int64_t id = 0;  // queue position: grows with every push, never reused
    std::string data;
};

// Appends a document and gives its id; code 0 with SQLite's message unless
// exactly one row was added.
std::expected<std::int64_t, Error> push_result(Database& database, std::string_view document);

// The number of queued documents.
std::expected<std::int32_t, Error> count_results(Database& database);

// The oldest queued document, passing over `skip` (a row being sent by
// other means); code 2 "no more result in the queue" when there is none.
std::expected<QueuedResult, Error> front_result(Database& database,
                                                std::optional<std::int64_t> skip = std::nullopt);

// Removes the document `id`; code 0 with SQLite's message unless exactly one
// row went (an id not in the queue is such a failure).
std::expected<void, Error> remove_result(Database& database, std::int64_t id);

}  // namespace database
