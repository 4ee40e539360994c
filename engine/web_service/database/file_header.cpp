/*
 * Classifies a file from its size and first bytes without SQLite or the key. Doubt about access
 * yields Unknown, so that Foreign rests on bytes actually read.
 */
#include "engine/web_service/database/file_header.h"

#include <array>
#include <fstream>
#include <system_error>

namespace database {

FileHeaderCheck check_file_header(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || error) {
        return FileHeaderCheck::Unknown;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return FileHeaderCheck::Unknown;
    }
    if (size == 0) {
        return FileHeaderCheck::Ours;
    }
    std::ifstream file(path, std::ios::binary);
    std::array<char, kFileHeaderSize> header{};
    // A 7-byte file is still read, all 7 bytes, before being called Foreign: if that read fails
    // the answer is Unknown.
    const std::size_t wanted =
        size < header.size() ? static_cast<std::size_t>(size) : header.size();
    if (!file || !file.read(header.data(), static_cast<std::streamsize>(wanted))) {
        return FileHeaderCheck::Unknown;
    }
    if (wanted < kFileHeaderSize) {
        return FileHeaderCheck::Foreign;
    }
    std::uint32_t magic = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Without the unsigned step a signed char DB would widen to FFFFFFDB and spoil the upper
        // bytes.
        magic |= static_cast<std::uint32_t>(static_cast<unsigned char>(header[i])) << (8 * i);
    }
    return magic == kFileMagic ? FileHeaderCheck::Ours : FileHeaderCheck::Foreign;
}

}  // namespace database
