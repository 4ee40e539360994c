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

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <set>
#include <string>

#include "engine/web_service/database/error.h"
#include "engine/web_service/database/storage_lock.h"

namespace database {

// The one open connection and the storage's lock; destroying it closes the
// database, then lets the lock go.
class Database {
public:
    Database(SQLite::Database connection, StorageLock lock)
        : lock_(std::move(lock)), connection_(std::move(connection)) {}
    Database(Database&&) noexcept = default;
    // The old connection closes before the old lock goes.
    Database& operator=(Database&& other) noexcept {
        connection_ = std::move(other.connection_);
        lock_ = std::move(other.lock_);
        unwrittenRemovals_ = std::move(other.unwrittenRemovals_);
        return *this;
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    SQLite::Database& connection() { return connection_; }
    const SQLite::Database& connection() const { return connection_; }

    // Queued results taken out of the queue whose deletion could not be
    // written (results_table.h): hidden from the queue while this object
    // lives.
    std::set<std::int64_t>& unwritten_removals() { return unwrittenRemovals_; }

private:
    // Before the connection: destroyed after it.
    StorageLock lock_;
    SQLite::Database connection_;
    std::set<std::int64_t> unwrittenRemovals_;
};

// How long an open waits for another connection's lock on the file.
inline constexpr std::chrono::milliseconds kBusyTimeout{5000};

// Opens (creating when missing) the database that `lock` is for through the
// encrypting layer, read-write, and runs the schema script; the database keeps
// a copy of the lock. Another connection's lock on the file (a backup tool, a
// reader through plain SQLite) is waited out for up to kBusyTimeout before it
// fails the open. Never throws. Before the script, a file that was not empty
// is checked: it must hold pages, all of them, pass SQLite's quick check, and
// every queued row must read as the engine reads it. An empty file is taken as
// new. Errors have code 0: the wrapper's text for a failed open (a file with a
// foreign header: "file is not a database"), "database is damaged: <what is
// wrong>", "database initialization failed: <SQLite's message>" when the check
// or the script fails (a database locked beyond the time-out, or one written
// with another key), or the key setting's text; `foreign_file` and `damaged`
// as error.h says. Nothing is ever removed here. The file (and so SQLite's
// journal beside it, which takes the file's mode) is created readable by its
// owner only: it holds the token and the unsent results.
std::expected<Database, Error> initDatabase(const StorageLock& lock);

// Takes the lock of `path` (storage_lock.h), then opens as above. A caller
// that may set the file aside and open again takes the lock itself and keeps
// it between the two, so that no other opener finds the path empty or half
// made in the meantime.
std::expected<Database, Error> initDatabase(const std::filesystem::path& path);

// Moves the file that `lock` is for, not an engine database or a damaged one,
// out of the way, never deleting it and never replacing a file: to
// "<path>.foreign-<UTC time as 20240501T101500Z>" (with "-2", "-3"... when
// that name, or its journal's, is taken), its journal "<path>-journal", if
// any, beside it as "<new name>-journal". Gives the new path, or the failure's
// text (nothing was moved then).
std::expected<std::filesystem::path, std::string> set_aside(const StorageLock& lock);

}  // namespace database
