/*
 * Checks, trims and splits text. The splitting functions return views into the caller's characters
 * and shorten the caller's view as they go, so repeated calls walk through a text, and the
 * underlying storage must outlive the pieces.
 */
#include "engine/runtime/utils/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace utils {

bool is_all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string trim_right(const std::string& text) {
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::expected<std::string_view, std::string> split_at_token(std::string_view& text,
                                                            std::string_view token, bool consume) {
    const std::size_t position = text.find(token);
    if (position == std::string_view::npos) {
        return std::unexpected(fmt::format("Could not find expected token: {}", token));
    }
    const std::string_view head = text.substr(0, position);
    // With "a=b" and token "=", the head is "a"; text becomes "b" when consuming and "=b"
    // otherwise.
    text.remove_prefix(consume ? position + token.size() : position);
    return head;
}

std::string_view split_or_rest(std::string_view& text, std::string_view token, bool consume) {
    if (auto head = split_at_token(text, token, consume)) {
        return *head;
    }
    // The failed split left text untouched, so all of it can be handed out here while text is
    // emptied.
    return std::exchange(text, std::string_view{});
}

}  // namespace utils
