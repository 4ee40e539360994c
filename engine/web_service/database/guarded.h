// Internal to the table operations: runs one operation and turns the SQLite
// wrapper's exceptions into database::Error code 0 with the exception's text.
// The operations run inside coroutines, where an escaping exception would end
// the process.
#pragma once

#include <exception>
#include <expected>

#include "engine/web_service/database/database.h"

namespace database::detail {

template <class Operation>
auto guarded(Operation&& operation) -> decltype(operation()) {
    try {
        return operation();
    } catch (const std::exception& error) {
        return std::unexpected(Error{.code = 0, .message = error.what()});
    }
}

// A statement changed another number of rows than the caller expects: SQLite's
// current message for the connection.
inline std::unexpected<Error> unexpected_change_count(const Database& database) {
    return std::unexpected(Error{.code = 0, .message = database.connection().getErrorMsg()});
}

}  // namespace database::detail
