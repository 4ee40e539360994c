/*
 * Converts between bytes and padded base64 text, three bytes to four characters. Both directions
 * treat the final group apart from the main loop, since only it may carry padding. The decoder
 * looks characters up in a table built at compile time from the encoder's alphabet, so the two
 * cannot drift apart, and it returns no value for malformed text.
 */
#include "base64.h"

#include <array>
#include <cstdint>

namespace headless_shell {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet keep -1, and '=' is one of them, so padding anywhere but the end
// is rejected by the ordinary lookup.
constexpr std::array<std::int8_t, 256> make_reverse() {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kReverse = make_reverse();

}  // namespace

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts keep bytes above 127 from being sign-extended over their neighbours. "Man"
        // becomes 0x4D616E and comes out as "TWFu".
        const std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16 |
                                static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                                static_cast<std::uint8_t>(bytes[i + 2]);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: "M" gives "TQ==" and "Ma" gives "TWE=".
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (rest == 2) {
            n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        }
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    if (text.empty()) {
        return std::string();
    }
    // Every quad but the last has no padding: the hot loop of a frame.
    const std::size_t body = text.size() - 4;
    std::string out(body / 4 * 3, '\0');
    char* to = out.data();
    const auto* from = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < body; i += 4) {
        const int a = kReverse[from[i]];
        const int b = kReverse[from[i + 1]];
        const int c = kReverse[from[i + 2]];
        const int d = kReverse[from[i + 3]];
        // A -1 has its sign bit set and the OR keeps it, so one test covers all four lookups.
        if ((a | b | c | d) < 0) {
            return std::nullopt;
        }
        const std::uint32_t n = static_cast<std::uint32_t>(a) << 18 |
                                static_cast<std::uint32_t>(b) << 12 |
                                static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
        *to++ = static_cast<char>(n >> 16);
        *to++ = static_cast<char>(n >> 8);
        *to++ = static_cast<char>(n);
    }
    // The last quad: "xx==", "xxx=" or "xxxx".
    const std::string_view last = text.substr(body);
    // "TQ==" counts 2 and "TWE=" counts 1. "T===" also counts 2, and its second character then
    // fails the lookup below.
    const int padding = last[3] != '=' ? 0 : last[2] != '=' ? 1 : 2;
    std::uint32_t n = 0;
    for (int j = 0; j < 4 - padding; ++j) {
        const int value = kReverse[static_cast<unsigned char>(last[j])];
        if (value < 0) {
            return std::nullopt;
        }
        // The shifts are 18, 12, 6 and 0, which puts the values where the main loop puts them.
        n |= static_cast<std::uint32_t>(value) << (18 - 6 * j);
    }
    // Appending may move the string's buffer, so the write pointer from the main loop must not be
    // used from here on.
    out += static_cast<char>(n >> 16);
    if (padding < 2) {
        out += static_cast<char>((n >> 8) & 0xff);
    }
    if (padding < 1) {
        out += static_cast<char>(n & 0xff);
    }
    return out;
}

}  // namespace headless_shell
