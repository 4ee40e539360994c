// Standard Base64 ("+", "/", "=" padding, no line breaks), the one codec of the
// engine and of the headless shell. Header only: the shell, which does not link
// the engine, reaches this header alone (headless/CMakeLists.txt).
#pragma once

#include <openssl/evp.h>

#include <optional>
#include <string>
#include <string_view>

namespace utils {

inline std::string base64_encode(std::string_view bytes) {
    // The block encoder also writes a terminating NUL.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The decoded bytes, or nothing when the text is not Base64. White space
// before and after the text is ignored (a web-service body may end in a line
// break); what remains must have a length that is a multiple of 4, characters
// of the alphabet, and "=" only as the last one or two characters.
inline std::optional<std::string> base64_decode(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    text = first == std::string_view::npos
               ? std::string_view()
               : text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    // The block decoder decodes "=" like a letter and counts three bytes for
    // every four characters, so the padding is found here: one or two "=" that
    // end the text, and nowhere else.
    const std::size_t data_end = text.find_last_not_of('=') + 1;  // 0 when all "="
    const std::size_t padding = text.size() - data_end;
    if (text.size() % 4 != 0 || padding > 2 ||
        text.substr(0, data_end).find('=') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

}  // namespace utils
