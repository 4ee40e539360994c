/*
 * Builds 32-byte key blocks from raw bytes or hexadecimal text, combines them and hands them back
 * as bytes. Bytes enter and leave the word array by plain memory copies, so they come out in the
 * order they went in, whatever the machine's byte order.
 */
#include "engine/runtime/utils/key256.h"

#include <cstring>

namespace utils {

namespace {

constexpr std::size_t kHalf = Key256::kSize / 2;

// Gives 0 to 15 for a hexadecimal digit and -1 for any other character, which lets from_hex reject
// bad input by sign.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

Key256::Key256(std::span<const std::uint8_t, kSize> bytes) {
    std::memcpy(words_.data(), bytes.data(), kSize);
}

std::optional<Key256> Key256::from_hex(std::string_view hex) {
    if (hex.size() != 2 * kSize) {
        return std::nullopt;
    }
    Bytes bytes{};
    for (std::size_t i = 0; i < kSize; ++i) {
        const int high = hex_value(hex[2 * i]);
        const int low = hex_value(hex[2 * i + 1]);
        // Both digits are checked before they are combined, because a -1 would otherwise turn into
        // a plausible byte.
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For the digits "a7", high is 10 and low is 7, which gives 10 * 16 + 7 = 167.
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return Key256(bytes);
}

Key256 Key256::operator^(const Key256& other) const {
    Key256 result;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        result.words_[i] = words_[i] ^ other.words_[i];
    }
    return result;
}

void Key256::copy_to(std::span<std::uint8_t, kSize> out) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(words_.data());
    std::memcpy(out.data(), bytes, kHalf);
    std::memcpy(out.data() + kHalf, bytes + kHalf, kHalf);
}

Key256::Bytes Key256::bytes() const {
    Bytes out{};
    copy_to(out);
    return out;
}

}  // namespace utils
