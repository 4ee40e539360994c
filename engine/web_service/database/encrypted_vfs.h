// The encrypting SQLite file layer (a VFS named "zelto_encrypted_database")
// that every file of the engine database goes through: the database, its
// journals and SQLite's temporary files. Each file gets the header of
// file_header.h and its bytes behind it are enciphered with the positional
// keystream of file_keystream.h under the key of settings::database_key(),
// read when the file is opened. Locking, syncing, deleting, paths, time and
// randomness are the platform's default VFS, reached by forwarding.
//
// Opening a file: an existing file must start with the magic (a plain SQLite
// file, one of 2 to 19 bytes, or any other header fails with SQLITE_NOTADB);
// an empty file opened for writing gets a fresh header with 16 random nonce
// bytes; an empty file opened read-only is an empty view. The default VFS
// reports a 1-byte file as empty, so such a file counts as empty.
//
// Memory mapping never hands SQLite the enciphered bytes: fetching a page
// always answers "not mapped", so every page passes through read and write.
#pragma once

namespace database {

inline constexpr char kEncryptedVfsName[] = "zelto_encrypted_database";

// Registers the layer with SQLite, not as the default VFS. Only the first call
// of the process registers (a once-flag guards it, so any thread may call);
// every call returns that first call's SQLite result code.
int register_encrypted_vfs();

}  // namespace database
