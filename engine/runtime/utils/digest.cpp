/*
 * Hashes a text with SHA-256 and shapes the front half of that digest into an identifier in UUID
 * form.
 */
#include "engine/runtime/utils/digest.h"

#include <fmt/format.h>
#include <openssl/sha.h>

namespace utils {

std::expected<Sha256, std::string> sha256_digest(std::string_view bytes) {
    Sha256 digest{};
    if (SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data()) ==
        nullptr) {
        return std::unexpected(std::string("SHA256"));
    }
    return digest;
}

std::string uuid_from_name(std::string_view text) {
    const auto digest = sha256_digest(text);
    if (!digest) {
        return {};
    }
    // The low byte comes first: digest bytes 12 34 (hex) give the word 0x3412, printed as 3412.
    const auto word = [&d = *digest](int i) {
        return static_cast<unsigned>(d[2 * i] | (d[2 * i + 1] << 8));
    };
    // Words 3 and 4 lose their top four bits, so three digits of each follow the fixed 4 and 8.
    return fmt::format("{:04x}{:04x}-{:04x}-4{:03x}-8{:03x}-{:04x}{:04x}{:04x}", word(0), word(1),
                       word(2), word(3) & 0xfff, word(4) & 0xfff, word(5), word(6), word(7));
}

}  // namespace utils
