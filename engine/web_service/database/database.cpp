#include "engine/web_service/database/database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdint>
#include <exception>
#include <string>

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

std::unexpected<Error> open_failure(const std::filesystem::path& path, std::string message) {
    return std::unexpected(Error{
        .code = 0,
        .message = std::move(message),
        .foreign_file = check_file_header(path) == FileHeaderCheck::Foreign,
    });
}

}  // namespace

std::expected<Database, Error> initDatabase(const std::filesystem::path& path) {
    // The result is not needed: without the layer the open below fails with
    // SQLite's "no such vfs".
    register_encrypted_vfs();

    // The layer reads the key again at every open; a key setting that is not a
    // key is reported by its own text rather than as SQLite's "unknown error".
    if (auto key = settings::database_key(); !key) {
        return open_failure(path, std::move(key.error()));
    }
    try {
        const std::u8string utf8_path = path.u8string();
        SQLite::Database connection(reinterpret_cast<const char*>(utf8_path.c_str()),
                                    SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 0,
                                    kEncryptedVfsName);
        if (connection.tryExec(fmt::format(kSchemaScript, kSchemaVersion)) != SQLITE_OK) {
            return open_failure(
                path, fmt::format("database initialization failed: {}", connection.getErrorMsg()));
        }
        return Database(std::move(connection));
    } catch (const std::exception& error) {
        return open_failure(path, error.what());
    }
}

}  // namespace database
