// The engine's own SQLite database: the connection handle and the opening step
// that registers the encrypting file layer (encrypted_vfs.h) and puts the
// schema in place. The tables and their statements are in auth_table.h and
// results_table.h.
//
// Schema (user_version is always set to 0; tables are created only when
// missing, so opening an existing database keeps its rows):
//   auth    (token TEXT, expiration_time BIG INT, safety_interval BIG INT,
//            retry_interval BIG INT), every column NOT NULL, one row in practice
//   results (id INTEGER PRIMARY KEY AUTOINCREMENT, data STRING NOT NULL): the
//            queue of unsent result documents; ids only grow, never reused
//
// The database is used on the engine's loop thread only; each statement is
// prepared, run and finalised within one operation.
#pragma once

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <set>
#include <string>

#include "engine/web_service/database/error.h"

namespace database {

// The one open connection; destroying it closes the database.
class Database {
public:
    explicit Database(SQLite::Database connection) : connection_(std::move(connection)) {}
    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    SQLite::Database& connection() { return connection_; }
    const SQLite::Database& connection() const { return connection_; }

    // Queued results taken out of the queue whose deletion could not be
    // written (results_table.h): hidden from the queue while this object
    // lives.
    std::set<std::int64_t>& unwritten_removals() { return unwrittenRemovals_; }

private:
    SQLite::Database connection_;
    std::set<std::int64_t> unwrittenRemovals_;
};

// Opens (creating when missing) the database at `path` through the encrypting
// layer, read-write, without a busy time-out, and runs the schema script. Never
// throws. Before the script, a file that was not empty is checked: it must hold
// pages, all of them, pass SQLite's quick check, and every queued row must read
// as the engine reads it. An empty file is taken as new. Errors have code 0: the
// wrapper's text for a failed open (a file with a foreign header: "file is not a
// database"), "database is damaged: <what is wrong>", "database initialization
// failed: <SQLite's message>" when the check or the script fails (a locked
// database, or one written with another key), or the key setting's text;
// `foreign_file` and `damaged` as error.h says. Nothing is ever removed here. The
// file (and so SQLite's journal beside it, which takes the file's mode) is
// created readable by its owner only: it holds the token and the unsent results.
std::expected<Database, Error> initDatabase(const std::filesystem::path& path);

// Moves a file that is not an engine database, or a damaged one, out of the way, never deleting
// it: to "<path>.foreign-<UTC time as 20240501T101500Z>" (with "-2", "-3"...
// when that name is taken), its journal "<path>-journal", if any, beside it as
// "<new name>-journal". Gives the new path, or the failure's text (nothing was
// moved then).
std::expected<std::filesystem::path, std::string> set_aside(const std::filesystem::path& path);

}  // namespace database
