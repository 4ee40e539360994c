// Request heads of the measurement peer.
#include "support/peers/measurement/request_head.h"

#include <algorithm>
#include <cctype>

#include "support/peers/measurement/measurement_target.h"

namespace zelto_test::peers::measurement {
namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool parse(std::string_view text, RequestHead& head) {
    const std::size_t line_end = text.find("\r\n");
    const std::string_view line = text.substr(0, line_end);
    const std::size_t first = line.find(' ');
    const std::size_t second = line.find(' ', first + 1);
    if (first == 0 || first == std::string_view::npos || second == std::string_view::npos) {
        return false;
    }
    head.method = line.substr(0, first);
    head.target = line.substr(first + 1, second - first - 1);
    head.version = line.substr(second + 1);
    head.headers.clear();
    std::string_view rest = line_end == std::string_view::npos ? "" : text.substr(line_end + 2);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view field = rest.substr(0, end);
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            return false;
        }
        head.headers.emplace_back(std::string(field.substr(0, colon)),
                                  std::string(trim(field.substr(colon + 1))));
        rest = end == std::string_view::npos ? "" : rest.substr(end + 2);
    }
    return !head.target.empty() && head.version.starts_with("HTTP/");
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::string> RequestHead::header(std::string_view name) const {
    for (const auto& [field, value] : headers) {
        if (equal_ignoring_case(field, name)) {
            return value;
        }
    }
    return std::nullopt;
}

bool RequestHead::header_has_token(std::string_view name, std::string_view token) const {
    const auto value = header(name);
    if (!value) {
        return false;
    }
    std::string_view rest = *value;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        if (equal_ignoring_case(trim(rest.substr(0, comma)), token)) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return false;
}

HeadStatus take_head(std::string& buffer, RequestHead& head) {
    const std::size_t end = buffer.find("\r\n\r\n");
    if (end == std::string::npos) {
        return buffer.size() > kMaxHead ? HeadStatus::too_large : HeadStatus::need_more;
    }
    if (end > kMaxHead) {
        return HeadStatus::too_large;
    }
    RequestHead parsed;
    if (!parse(std::string_view(buffer).substr(0, end), parsed)) {
        return HeadStatus::failed;
    }
    head = std::move(parsed);
    buffer.erase(0, end + 4);
    return HeadStatus::done;
}

std::optional<std::uint64_t> content_length(const RequestHead& head) {
    const auto value = head.header("Content-Length");
    return value ? parse_decimal(*value) : std::nullopt;
}

}  // namespace zelto_test::peers::measurement
