// SHA-256 and the name-based identifier derived from it.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace utils {

using Sha256 = std::array<std::uint8_t, 32>;

// One-shot SHA-256 of the bytes; the error is "SHA256" when OpenSSL fails.
std::expected<Sha256, std::string> sha256_digest(std::string_view bytes);

// A 36-character identifier in UUID form (version digit 4, variant digit 8)
// made from the first 16 bytes of the text's SHA-256, read as eight
// little-endian 16-bit words: the same text always gives the same identifier.
// Empty when the digest fails.
std::string uuid_from_name(std::string_view text);

}  // namespace utils
