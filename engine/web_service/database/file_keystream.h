// The keystream of a file written through the encrypting database layer:
// AES-256 in counter mode where every 16-byte block of the plain view has its
// own counter block, derived from the file's nonce and the block's absolute
// number. A byte therefore enciphers and deciphers the same way whatever I/O
// call covers it: SQLite writes a journal header in one call and reads it back
// field by field, and recovers a write-ahead log in whole frames it wrote in two
// pieces.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "engine/runtime/utils/cipher.h"

namespace database {

using FileNonce = std::array<std::uint8_t, 16>;

// The counter block of the plain view's block `block` (bytes 16 * block to
// 16 * block + 15): the nonce read as a 128-bit little-endian number, plus
// `block`, written back little-endian (wrapping at 2^128).
utils::CipherIv counter_block(const FileNonce& nonce, std::uint64_t block);

// Writes `input` XOR the file's keystream at plain offset `offset` into
// `output`, which has the same length and may be the same bytes. Error: the
// cipher routine's text, or "output buffer is too small".
std::expected<void, std::string> apply_keystream(std::span<const std::uint8_t> input,
                                                 std::span<std::uint8_t> output,
                                                 std::uint64_t offset, const FileNonce& nonce,
                                                 const utils::CipherKey& key);

}  // namespace database
