/*
 * Splits a data: URL at its first comma into a header and a body, then turns the body into raw
 * bytes. Percent escapes are undone first in either form, so Base64 whose characters were escaped
 * still decodes. Only after that is white space stripped and padding restored for the Base64
 * decoder.
 */
#include "data_url.h"

#include <cctype>

#include "engine/runtime/utils/base64.h"

namespace headless_shell {
namespace {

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

// A '%' without two hex digits after it stays as written, so this cannot fail: "%41%4" gives
// "A%4".
std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high << 4 | low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool iequals_prefix(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<DataUrl> parse_data_url(std::string_view url) {
    if (!iequals_prefix(url, "data:")) {
        return std::nullopt;
    }
    url.remove_prefix(5);
    const std::size_t comma = url.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view header = url.substr(0, comma);
    std::string_view data = url.substr(comma + 1);
    // The fragment is cut before decoding, so an escaped "%23" survives in the body as '#'.
    if (const std::size_t hash = data.find('#'); hash != std::string_view::npos) {
        data = data.substr(0, hash);
    }

    bool base64 = false;
    // The marker counts only at the very end: "text/html;base64" leaves "text/html", and ";base64"
    // alone leaves an empty header, which gets the default type.
    if (header.size() >= 7 && iequals_prefix(header.substr(header.size() - 7), ";base64")) {
        base64 = true;
        header.remove_suffix(7);
    }
    DataUrl result;
    result.media_type = header.empty() ? "text/plain;charset=US-ASCII" : std::string(header);

    std::string decoded = percent_decode(data);
    if (!base64) {
        result.body = std::move(decoded);
        return result;
    }
    std::string compact;
    compact.reserve(decoded.size() + 3);
    for (char c : decoded) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            compact += c;
        }
    }
    // Ten characters get two '=' to make twelve; three is the most ever added, hence the reserve
    // above.
    while (compact.size() % 4 != 0) {
        compact += '=';
    }
    auto body = utils::base64_decode(compact);
    if (!body) {
        return std::nullopt;
    }
    result.body = std::move(*body);
    return result;
}

}  // namespace headless_shell
