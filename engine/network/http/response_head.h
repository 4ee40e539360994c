// network::http::ResponseHead: a received response head, parsed in place.
//
// The head text ("HTTP/1.1 200 OK\r\nName: value\r\n\r\n") is kept whole; the
// reason and every header name and value are views into it, rebuilt on every
// copy and move so that they never point into another object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/network/http/headers.h"

namespace network::http {

class ResponseHead {
public:
    ResponseHead() = default;
    ResponseHead(const ResponseHead& other);
    ResponseHead(ResponseHead&& other) noexcept;
    ResponseHead& operator=(const ResponseHead& other);
    ResponseHead& operator=(ResponseHead&& other) noexcept;
    ~ResponseHead() = default;

    // Parses a head that ends with its empty line. The text must begin with
    // "HTTP/"; the status line is "<major>.<minor> <status> <reason>" (the
    // reason may be empty, the space before it may not); each header line is
    // "<name>: <value>" (the value keeps any further blanks; folded lines are
    // not supported). Errors: "HTTP response has unsupported protocol",
    // "Could not find expected token: <token>", "Failed parse int: ...".
    static std::expected<ResponseHead, std::string> parse(std::string raw);

    const std::string& raw() const { return raw_; }
    std::uint16_t status() const { return status_; }
    std::uint16_t version_major() const { return version_major_; }
    std::uint16_t version_minor() const { return version_minor_; }
    std::string_view reason() const { return view(reason_); }
    // Every header line received; equal names (ignoring case) in the order
    // received.
    const ResponseHeaders& headers() const { return headers_; }
    // The value of the first header of that name, ignoring case.
    std::optional<std::string_view> header(std::string_view name) const;

private:
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    std::string_view view(Span span) const {
        return std::string_view(raw_).substr(span.offset, span.length);
    }
    Span span_of(std::string_view part) const;
    void rebuild_headers();

    std::string raw_;
    std::uint16_t status_ = 0;
    std::uint16_t version_major_ = 0;
    std::uint16_t version_minor_ = 0;
    Span reason_;
    std::vector<std::pair<Span, Span>> entries_;  // in the order received
    ResponseHeaders headers_;                     // views of entries_ into raw_
};

}  // namespace network::http
