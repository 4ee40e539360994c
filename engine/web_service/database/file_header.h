// The 20-byte header in front of every file of the encrypting database layer,
// and the check that tells an existing file of another kind from one of ours.
//
//   offset 0, 4 bytes:  magic 0xAE5000DB, little-endian (DB 00 50 AE)
//   offset 4, 16 bytes: nonce, random bytes drawn when the file was created
//   offset 20:          SQLite's bytes, enciphered (plain offset o at o + 20)
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace database {

inline constexpr std::uint32_t kFileMagic = 0xAE5000DBu;
inline constexpr std::size_t kFileHeaderSize = 20;

enum class FileHeaderCheck {
    Ours,     // starts with the magic, or is empty (the layer makes an empty file its own)
    Foreign,  // a readable regular file of 1 to 19 bytes, or one whose first 4 bytes are not the
              // magic: no page of ours can be in it
    Unknown,  // missing, not a regular file, or unreadable: nothing is proven
};

// Reads the first bytes of the file at `path`; never throws.
FileHeaderCheck check_file_header(const std::filesystem::path& path);

}  // namespace database
