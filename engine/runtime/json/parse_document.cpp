// The engine's parse of received JSON text, with its nesting limit.
#include "engine/runtime/json/parse_document.h"

#include <fmt/format.h>

namespace utils::json {
namespace {

[[noreturn]] void throw_too_deep(std::size_t offset, std::size_t line, std::size_t line_start) {
    nlohmann::detail::position_t position;
    position.chars_read_total = offset + 1;
    position.chars_read_current_line = offset - line_start + 1;
    position.lines_read = line;
    throw nlohmann::json::parse_error::create(
        101, position, fmt::format("nesting deeper than {} levels", kMaxNestingDepth), nullptr);
}

// Counts brackets outside strings. Only text the library would also read as
// strings is skipped: up to the first syntax error the two agree on where
// strings start and end, and past it the library refuses the text anyway, so
// the library never builds a level that this scan has not counted.
void check_nesting(std::string_view text) {
    std::size_t depth = 0;
    std::size_t line = 0;
    std::size_t line_start = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                in_string = true;
                break;
            case '[':
            case '{':
                if (++depth > kMaxNestingDepth) {
                    throw_too_deep(i, line, line_start);
                }
                break;
            case ']':
            case '}':
                if (depth > 0) {
                    --depth;
                }
                break;
            case '\n':
                ++line;
                line_start = i + 1;
                break;
            default:
                break;
        }
    }
}

}  // namespace

nlohmann::json parse_document(std::string_view text) {
    check_nesting(text);
    return nlohmann::json::parse(text, nullptr, true, false);
}

}  // namespace utils::json
