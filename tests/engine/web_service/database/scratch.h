// Helpers of the database tests: a scratch folder removed at the end of the
// test, whole-file reads and writes, and the fixed key the tests run under.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/utils/cipher.h"
#include "engine/runtime/utils/key256.h"
#include "support/scoped_env.h"

namespace database_test {

inline constexpr const char* kTestKeyHex =
    "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
inline constexpr const char* kOtherKeyHex =
    "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// The parse result is dereferenced unchecked, so kTestKeyHex must stay 64 valid hex digits, which
// make the 32 key bytes. The fixtures put the same constant in ZELTO_DATABASE_KEY.
inline utils::CipherKey test_key() {
    return utils::Key256::from_hex(kTestKeyHex)->bytes();
}

// Owns its folder, and is not copyable because two owners would both remove the same path.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and path_ is
        // taken after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelto-database-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        path_ = pattern;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        // The error_code overloads keep the destructor from throwing. Owner permissions are added
        // back first because a folder a test made read-only could not be emptied.
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held before; a failed write is not reported.
inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline bool contains(const std::vector<std::uint8_t>& haystack, std::string_view needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

}  // namespace database_test
