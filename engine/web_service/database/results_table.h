// Table `results`: the queue of result documents (compact save-result JSON
// texts) that have not reached the web service yet, read oldest first.
//
// A row leaves the queue when remove_result is called for it, even when its
// deletion cannot be written (a full disk): the row stays in the file but is
// hidden from count_results and front_result for the life of the Database
// object, so that a document the service took is not sent again by this
// process. retry_removals tries those deletions again; a new process sees
// the rows whose deletion never got written.
#pragma once

#include <cstddef>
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

// The number of queued documents (hidden rows left out).
std::expected<std::int32_t, Error> count_results(Database& database);

// The oldest queued document, passing over `skip` (a row being sent by
// other means); code 2 "no more result in the queue" when there is none.
std::expected<QueuedResult, Error> front_result(Database& database,
                                                std::optional<std::int64_t> skip = std::nullopt);

// Removes the document `id`; code 0 with SQLite's message unless exactly one
// row went (an id not in the queue is such a failure). A row that is still
// there after a failure is hidden, as said above.
std::expected<void, Error> remove_result(Database& database, std::int64_t id);

// Deletes the hidden rows again where it can now be written; gives how many
// stay hidden.
std::size_t retry_removals(Database& database);

}  // namespace database
