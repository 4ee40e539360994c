// utils::Key256: a 32-byte key block held as eight 32-bit words. Keys are
// assembled at run time by combining blocks with exclusive or, and copied out
// as bytes for the cipher calls. A Key256 has no text form: keys are never
// logged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace utils {

class Key256 {
public:
    static constexpr std::size_t kSize = 32;
    using Bytes = std::array<std::uint8_t, kSize>;

    Key256() = default;  // all zero
    explicit Key256(std::span<const std::uint8_t, kSize> bytes);

    // Exactly 64 hexadecimal digits (either case), two per byte in order.
    static std::optional<Key256> from_hex(std::string_view hex);

    // Word-wise exclusive or of two blocks.
    Key256 operator^(const Key256& other) const;

    // Copies the block into a 32-byte buffer, as its two 16-byte halves.
    void copy_to(std::span<std::uint8_t, kSize> out) const;
    Bytes bytes() const;

    friend bool operator==(const Key256&, const Key256&) = default;

private:
    std::array<std::uint32_t, 8> words_{};
};

}  // namespace utils
