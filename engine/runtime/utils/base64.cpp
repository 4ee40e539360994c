#include "engine/runtime/utils/base64.h"

#include <openssl/evp.h>

namespace utils {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trim_space(std::string_view text) {
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string base64_encode(std::string_view bytes) {
    // The block encoder also writes a terminating NUL.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::optional<std::string> base64_decode(std::string_view text) {
    // The block decoder decodes "=" like a letter and counts three bytes for
    // every four characters, so the padding is found here: one or two "=" that
    // end the text once the white space around it is gone, and nowhere else.
    text = trim_space(text);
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
