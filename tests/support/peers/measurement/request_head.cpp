// Request heads of the measurement peer.
#include "support/peers/measurement/request_head.h"

#include <algorithm>
#include <cctype>

#include "support/peers/header_fields.h"
#include "support/peers/measurement/measurement_target.h"

namespace zelto_test::peers::measurement {
namespace {

// Takes request heads off the front of a byte buffer and answers questions about their header
// fields. take_head looks for the empty line and passes the text before it to parse; after
// need_more the caller can append bytes and call again with the same buffer. content_length and
// header_has_token both work on the value that header returns.
bool parse(std::string_view text, RequestHead& head) {
    detail::HeadParts parts;
    if (!detail::split_request_head(text, parts) || parts.method.empty()) {
        return false;
    }
    head.method = std::move(parts.method);
    head.target = std::move(parts.target);
    head.version = std::move(parts.version);
    head.headers = std::move(parts.headers);
    return !head.target.empty() && head.version.starts_with("HTTP/");
}

}  // namespace

std::optional<std::string> RequestHead::header(std::string_view name) const {
    return detail::find_header(headers, name);
}

bool RequestHead::header_has_token(std::string_view name, std::string_view token) const {
    const auto value = header(name);
    return value && detail::has_token(*value, token);
}

HeadStatus take_head(std::string& buffer, RequestHead& head) {
    const std::size_t end = buffer.find("\r\n\r\n");
    if (end == std::string::npos) {
        return buffer.size() > kMaxHead ? HeadStatus::too_large : HeadStatus::need_more;
    }
    // A head that arrives complete can still be over the limit, so the size is tested on this path
    // as well.
    if (end > kMaxHead) {
        return HeadStatus::too_large;
    }
    // parse moves fields in before its last checks, so it fills a local; a bad version would
    // otherwise leave the caller's head half replaced.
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
