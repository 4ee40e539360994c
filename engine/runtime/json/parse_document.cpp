// The engine's parse of received JSON text, with its nesting and list limits.
#include "engine/runtime/json/parse_document.h"

#include <fmt/format.h>

#include <array>
#include <string>

namespace utils::json {
namespace {

[[noreturn]] void throw_at(std::size_t offset, std::size_t line, std::size_t line_start,
                           const std::string& message) {
    nlohmann::detail::position_t position;
    position.chars_read_total = offset + 1;
    position.chars_read_current_line = offset - line_start + 1;
    position.lines_read = line;
    throw nlohmann::json::parse_error::create(101, position, message, nullptr);
}

// One open array or object: for an array, its elements so far and whether the
// next token starts another one.
struct Level {
    bool array = false;
    bool awaits_element = false;
    std::size_t elements = 0;
};

// Counts brackets and list elements outside strings. Only text the library
// would also read as strings is skipped: up to the first syntax error the two
// agree on where strings and values start and end, and past it the library
// refuses the text anyway, so the library never builds a level or an element
// that this scan has not counted.
void check_limits(std::string_view text) {
    std::array<Level, kMaxNestingDepth + 1> levels{};  // [0]: outside every bracket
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
            case ' ':
            case '\t':
            case '\r':
            case ':':
                continue;
            case '\n':
                ++line;
                line_start = i + 1;
                continue;
            case ',':
                levels[depth].awaits_element = levels[depth].array;
                continue;
            case ']':
            case '}':
                if (depth > 0) {
                    --depth;
                }
                continue;
            default:
                break;
        }
        // A value (or an object's key) starts here.
        Level& level = levels[depth];
        if (level.awaits_element) {
            level.awaits_element = false;
            if (++level.elements > kMaxListElements) {
                throw_at(i, line, line_start,
                         fmt::format("list of more than {} elements", kMaxListElements));
            }
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNestingDepth) {
                throw_at(i, line, line_start,
                         fmt::format("nesting deeper than {} levels", kMaxNestingDepth));
            }
            levels[depth] = Level{c == '[', c == '[', 0};
        }
    }
}

}  // namespace

nlohmann::json parse_document(std::string_view text) {
    check_limits(text);
    return nlohmann::json::parse(text, nullptr, true, false);
}

}  // namespace utils::json
