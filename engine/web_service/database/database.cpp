#include "engine/web_service/database/database.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include "engine/runtime/settings/settings.h"
#include "engine/web_service/database/encrypted_vfs.h"
#include "engine/web_service/database/file_header.h"

namespace database {

namespace {

constexpr std::uint64_t kSchemaVersion = 0;

constexpr char kSchemaScript[] =
    "PRAGMA user_version = {};"
    "CREATE TABLE IF NOT EXISTS auth ("
    "token TEXT NOT NULL, "
    "expiration_time BIG INT NOT NULL, "
    "safety_interval BIG INT NOT NULL, "
    "retry_interval BIG INT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS results ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "data STRING NOT NULL);";

std::unexpected<Error> open_failure(const std::filesystem::path& path, std::string message,
                                    bool damaged = false) {
    const bool foreign = check_file_header(path) == FileHeaderCheck::Foreign;
    return std::unexpected(Error{
        .code = 0,
        .message = std::move(message),
        .foreign_file = foreign,
        .damaged = damaged && !foreign,
    });
}

// What SQLite says of a file whose content is not a database it can read: damaged pages, or a
// first page that does not decipher to SQLite's header (a changed nonce, a changed byte of that
// header, another key). A lock, a permission or an I/O error says nothing of the content.
bool reports_damage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite reads a short last page as zeros and trusts the page count in its
// header, so a file that lost its end opens and reads without an error: rows
// come back cut or empty. The stored size must hold every page (a write-ahead
// log, which the engine does not use, may hold the last ones instead), and
// the pages must pass SQLite's quick check. Gives what is wrong, if anything.
std::optional<std::string> find_damage(SQLite::Database& connection,
                                       const std::filesystem::path& path, bool existed) {
    const std::int64_t page_size = connection.execAndGet("PRAGMA page_size").getInt64();
    const std::int64_t page_count = connection.execAndGet("PRAGMA page_count").getInt64();
    // The layer's header alone reads as a new database: a file that lost its pages (or, rarely, a
    // creation cut between the header and the first pages, which cannot be told apart) must not
    // pass for one.
    if (existed && page_count == 0) {
        return std::string("the file holds its header and no pages");
    }
    const bool logged = connection.execAndGet("PRAGMA journal_mode").getString() == "wal";
    std::error_code error;
    const std::uintmax_t stored = std::filesystem::file_size(path, error);
    const auto wanted = static_cast<std::uintmax_t>(page_size * page_count) + kFileHeaderSize;
    if (!logged && !error && stored < wanted) {
        return fmt::format("the file holds {} bytes of its {} pages' {}", stored, page_count,
                           wanted);
    }
    std::string verdict = connection.execAndGet("PRAGMA quick_check").getString();
    if (verdict != "ok") {
        return "quick check: " + verdict;
    }
    return std::nullopt;
}

// A queue whose rows cannot be read as the engine reads them (a table of another shape) would
// fail every flush: every row is read once. Gives what is wrong, if anything; a lock or an I/O
// error is thrown on.
std::optional<std::string> find_unreadable_queue(SQLite::Database& connection) {
    if (!connection.tableExists("results")) {
        return std::nullopt;
    }
    try {
        SQLite::Statement rows(connection, "SELECT id, data FROM results");
        while (rows.executeStep()) {
            rows.getColumn("id").getInt64();
            rows.getColumn("data").getString();
        }
    } catch (const SQLite::Exception& error) {
        if (const int primary = error.getErrorCode() & 0xFF;
            primary != SQLITE_ERROR && !reports_damage(primary)) {
            throw;
        }
        return std::string("its queue cannot be read: ") + error.what();
    }
    return std::nullopt;
}

// A missing file is made empty with the owner's permissions only, before
// SQLite creates it with its default mode; the layer makes an empty file its
// own. Failures are left to the open, which reports them.
void create_private(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

// Moves `from` to `to` unless `to` exists, where a rename would replace it.
// Gives 0, or the errno value (EEXIST: `to` is taken).
int move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the flag: a new link fails on a taken name as well.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    if (::unlink(from.c_str()) != 0) {
        const int failure = errno;
        ::unlink(to.c_str());
        return failure;
    }
    return 0;
}

}  // namespace

std::expected<std::filesystem::path, std::string> set_aside(const StorageLock& lock) {
    const std::filesystem::path& path = lock.database();
    const std::string stamp = fmt::format("{:%Y%m%dT%H%M%SZ}", fmt::gmtime(std::time(nullptr)));
    const std::filesystem::path journal = path.string() + "-journal";
    std::error_code error;
    const auto taken = [&error](const std::filesystem::path& name) {
        return std::filesystem::exists(std::filesystem::symlink_status(name, error));
    };
    for (int n = 1;; ++n) {
        std::filesystem::path aside = path;
        aside += ".foreign-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n));
        const std::filesystem::path aside_journal = aside.string() + "-journal";
        // A taken journal name would part the file from its journal.
        if (taken(aside_journal)) {
            continue;
        }
        if (const int failure = move_without_replacing(path, aside); failure == EEXIST) {
            continue;
        } else if (failure != 0) {
            return std::unexpected(std::system_category().message(failure));
        }
        // A journal left by the file would otherwise be played into the new database.
        if (taken(journal)) {
            move_without_replacing(journal, aside_journal);
        }
        return aside;
    }
}

std::expected<Database, Error> initDatabase(const std::filesystem::path& path) {
    auto lock = StorageLock::take(path);
    if (!lock) {
        return std::unexpected(std::move(lock.error()));
    }
    return initDatabase(*lock);
}

std::expected<Database, Error> initDatabase(const StorageLock& lock) {
    const std::filesystem::path& path = lock.database();
    // The result is not needed: without the layer the open below fails with
    // SQLite's "no such vfs".
    register_encrypted_vfs();

    // The layer reads the key again at every open; a key setting that is not a
    // key is reported by its own text rather than as SQLite's "unknown error".
    if (auto key = settings::database_key(); !key) {
        return open_failure(path, std::move(key.error()));
    }
    // An empty file is what an interrupted creation leaves: it is taken as new.
    std::error_code size_error;
    const bool existed = std::filesystem::is_regular_file(path, size_error) &&
                         std::filesystem::file_size(path, size_error) > 0 && !size_error;
    create_private(path);
    try {
        const std::u8string utf8_path = path.u8string();
        SQLite::Database connection(reinterpret_cast<const char*>(utf8_path.c_str()),
                                    SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                    static_cast<int>(kBusyTimeout.count()), kEncryptedVfsName);
        // Checked before anything is written: a damaged file is kept as it was found.
        try {
            auto damage = find_damage(connection, path, existed);
            if (!damage) {
                damage = find_unreadable_queue(connection);
            }
            if (damage) {
                return open_failure(path, "database is damaged: " + *damage, true);
            }
        } catch (const SQLite::Exception& error) {
            return open_failure(path,
                                fmt::format("database initialization failed: {}", error.what()),
                                reports_damage(error.getErrorCode()));
        }
        if (const int rc = connection.tryExec(fmt::format(kSchemaScript, kSchemaVersion));
            rc != SQLITE_OK) {
            return open_failure(
                path, fmt::format("database initialization failed: {}", connection.getErrorMsg()),
                reports_damage(rc));
        }
        return Database(std::move(connection), lock);
    } catch (const SQLite::Exception& error) {
        return open_failure(path, error.what(), reports_damage(error.getErrorCode()));
    } catch (const std::exception& error) {
        return open_failure(path, error.what());
    }
}

}  // namespace database
