// database::Error: the failure value of every operation on the engine
// database, returned in the error side of an expected value, never thrown.
#pragma once

#include <cstdint>
#include <string>

namespace database {

struct Error {
    // 0: SQLite or its wrapper failed (message: SQLite's or the exception's text);
    // 1: a value could not be converted to or from its stored text;
    // 2: the requested row does not exist ("no authentication data found",
    //    "no more result in the queue"); callers treat it as an empty store.
    std::int32_t code = 0;
    std::string message;
    // Set only by initDatabase, and only when the file at the path provably is
    // not an engine database (its header is not ours): the one case in which
    // the caller may remove the file and create a new database. A lock, a
    // permission or an I/O error leaves it false, because the file holds the
    // token and the unsent results.
    bool foreign_file = false;
    // Set only by initDatabase: the file has our header but does not read as
    // an engine database: no page behind the header, fewer bytes than its
    // pages, a first page that does not decipher to SQLite's (a changed nonce
    // or header byte, another key), pages failing SQLite's quick check or
    // reported corrupt, or a queue whose rows cannot be read. Its rows cannot
    // be trusted, nor the file written; like a foreign file it may be moved
    // aside (never deleted). A lock, a permission or an I/O error sets neither.
    bool damaged = false;
    // Set only by StorageLock::take (so by initDatabase): another opener, in
    // this process or another, uses the database at the path. The file was
    // not looked at: neither flag above is set.
    bool in_use = false;
};

}  // namespace database
