/*
 * Parses the text of a response head and keeps it together with the positions of its parts.
 * parse() splits the status line, then the header lines, and records names and values as offset
 * and length in entries_. Offsets stay right when raw_ passes to another object, while the views
 * in headers_ may not, so copying, moving and parsing all rebuild those views. A change to raw_ or
 * entries_ needs rebuild_headers() after it.
 */
#include "engine/network/http/response_head.h"

#include "engine/runtime/utils/numbers.h"
#include "engine/runtime/utils/text.h"

namespace network::http {

namespace {

// Splits `text` at `token` (consumed) and reads the leading digits of the part
// before it.
std::expected<void, std::string> parse_uint16_until(std::string_view& text, std::string_view token,
                                                    std::uint16_t& value) {
    auto piece = utils::split_at_token(text, token, true);
    if (!piece) {
        return std::unexpected(std::move(piece.error()));
    }
    return utils::parse_int(*piece, value);
}

}  // namespace

ResponseHead::ResponseHead(const ResponseHead& other)
    : raw_(other.raw_),
      status_(other.status_),
      version_major_(other.version_major_),
      version_minor_(other.version_minor_),
      reason_(other.reason_),
      entries_(other.entries_) {
    // headers_ is not copied, since its views point into other.raw_.
    rebuild_headers();
}

// A moved string may keep its characters in a short-string buffer that moves
// with it, so the views are rebuilt here as well.
ResponseHead::ResponseHead(ResponseHead&& other) noexcept
    : raw_(std::move(other.raw_)),
      status_(other.status_),
      version_major_(other.version_major_),
      version_minor_(other.version_minor_),
      reason_(other.reason_),
      entries_(std::move(other.entries_)) {
    rebuild_headers();
    // Leaves the source as an empty head with status 0, through the move assignment below.
    other = ResponseHead();
}

ResponseHead& ResponseHead::operator=(const ResponseHead& other) {
    if (this != &other) {
        // The copy is finished before anything here changes, so an exception while copying leaves
        // this head as it was.
        ResponseHead copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ResponseHead& ResponseHead::operator=(ResponseHead&& other) noexcept {
    if (this != &other) {
        raw_ = std::move(other.raw_);
        status_ = other.status_;
        version_major_ = other.version_major_;
        version_minor_ = other.version_minor_;
        reason_ = other.reason_;
        entries_ = std::move(other.entries_);
        rebuild_headers();
        // A moved-from string has an unspecified value, and other.headers_ could still point into
        // text that other no longer owns.
        other.raw_.clear();
        other.status_ = other.version_major_ = other.version_minor_ = 0;
        other.reason_ = {};
        other.entries_.clear();
        other.headers_.clear();
    }
    return *this;
}

std::optional<std::string_view> ResponseHead::header(std::string_view name) const {
    const auto it = headers_.find(name);
    if (it == headers_.end()) {
        return std::nullopt;
    }
    return it->second;
}

ResponseHead::Span ResponseHead::span_of(std::string_view part) const {
    // An empty view may carry no pointer to subtract from; it becomes an empty span at the end of
    // raw_.
    if (part.data() == nullptr) {
        return {raw_.size(), 0};
    }
    // The part must lie inside raw_: in "HTTP/1.1 200 OK" the reason "OK" gives offset 13 and
    // length 2.
    return {static_cast<std::size_t>(part.data() - raw_.data()), part.size()};
}

void ResponseHead::rebuild_headers() {
    headers_.clear();
    for (const auto& [name, value] : entries_) {
        // multimap::insert places an equal name behind those already there.
        headers_.emplace(view(name), view(value));
    }
}

std::expected<ResponseHead, std::string> ResponseHead::parse(std::string raw) {
    ResponseHead head;
    head.raw_ = std::move(raw);
    // The view is taken from head.raw_, not from the parameter, because span_of measures from
    // raw_.
    std::string_view rest = head.raw_;

    constexpr std::string_view kProtocol = "HTTP/";
    if (!rest.starts_with(kProtocol)) {
        return std::unexpected(std::string("HTTP response has unsupported protocol"));
    }
    rest.remove_prefix(kProtocol.size());

    auto line = utils::split_at_token(rest, "\r\n", true);
    if (!line) {
        return std::unexpected(std::move(line.error()));
    }
    std::string_view status_line = *line;
    // From "1.1 200 OK" the three steps take 1, 1 and 200, which leaves "OK" for the reason.
    for (auto [token, target] :
         {std::pair{".", &head.version_major_}, std::pair{" ", &head.version_minor_},
          std::pair{" ", &head.status_}}) {
        if (auto parsed = parse_uint16_until(status_line, token, *target); !parsed) {
            return std::unexpected(std::move(parsed.error()));
        }
    }
    head.reason_ = head.span_of(status_line);

    // The final "\r\n" of the head ends the loop. A line without ": " runs on
    // into the next one, as the search spans the rest of the head.
    while (rest.size() > 2) {
        auto name = utils::split_at_token(rest, ": ", true);
        if (!name) {
            return std::unexpected(std::move(name.error()));
        }
        auto value = utils::split_at_token(rest, "\r\n", true);
        if (!value) {
            return std::unexpected(std::move(value.error()));
        }
        // After the status line "HTTP/1.1 200 OK" and its line end, the header "Age: 5" gives the
        // spans {17, 3} and {22, 1}.
        head.entries_.emplace_back(head.span_of(*name), head.span_of(*value));
    }
    head.rebuild_headers();
    return head;
}

}  // namespace network::http
