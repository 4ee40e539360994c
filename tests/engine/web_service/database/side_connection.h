// A connection of its own to an engine database file, as another program (a
// backup tool, a reader) would open it beside the engine that holds it:
// through the encrypting layer, without the engine's storage lock. SQLite's
// own locks keep the two apart.
#pragma once

#include <SQLiteCpp/Database.h>

#include <filesystem>

#include "engine/web_service/database/encrypted_vfs.h"

namespace database_test {

inline SQLite::Database side_connection(const std::filesystem::path& path) {
    database::register_encrypted_vfs();
    return SQLite::Database(path.string(), SQLite::OPEN_READWRITE, 0, database::kEncryptedVfsName);
}

}  // namespace database_test
