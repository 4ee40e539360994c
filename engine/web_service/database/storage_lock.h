// The exclusive use of one engine database path by one opener, from its first
// open through its checks, setting aside and creation to the close of its
// database.
//
// The lock is an open file description locked for writing (an OFD lock) on
// "<database>-lock", a file beside the database that holds nothing and is
// never moved or removed: it stays the same file while the database is set
// aside and made again, which a lock on the database file itself would not.
// OFD locks belong to the open file description, not to the process, so two
// openers exclude each other within one process as well as across processes;
// they are apart from SQLite's own POSIX locks, and the system lets go when
// the last descriptor closes, also when the process dies.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>

#include "engine/web_service/database/error.h"

namespace database {

class StorageLock {
public:
    // Takes the lock for `database` without waiting. Errors have code 0: with
    // `in_use` set when another opener holds it ("storage in use by another
    // program"), else the system's text for a lock file that cannot be opened
    // or locked.
    static std::expected<StorageLock, Error> take(const std::filesystem::path& database);

    // The database path the lock is for.
    const std::filesystem::path& database() const { return database_; }

private:
    class Descriptor;

    StorageLock(std::filesystem::path database, std::shared_ptr<const Descriptor> held)
        : database_(std::move(database)), held_(std::move(held)) {}

    std::filesystem::path database_;
    // Copies share the one lock, which ends with the last of them.
    std::shared_ptr<const Descriptor> held_;
};

}  // namespace database
