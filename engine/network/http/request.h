// HTTP/1.1 requests: what the client sends, handed out as bytes.
//
//   network::http::BaseRequest request(network::http::Method::Get, url);
//   request.setHeader("Connection", "close");
//   n = request.read(buffer, sizeof buffer);   // "GET /x HTTP/1.1\r\n..."
//
// A request is built with "Host" (host[:port], IPv6 literals in brackets, the
// port left out when it is the scheme's default), "Accept: */*" and
// "Connection: keep-alive". Its head is composed on the first read from the
// headers present then and never rebuilt, so set every header before handing
// the request to the client. Header names ignore case (one value per name);
// names or values that would break a line are refused, never written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/network/http/headers.h"
#include "engine/network/http/method.h"
#include "engine/network/url/url.h"

namespace network::http {

class BaseRequest {
public:
    BaseRequest(Method method, Url url);
    BaseRequest(const BaseRequest&) = delete;
    BaseRequest& operator=(const BaseRequest&) = delete;
    virtual ~BaseRequest() = default;

    Method method() const { return method_; }
    const Url& url() const { return url_; }
    const HeaderMap& headers() const { return headers_; }
    std::uint32_t version_major() const { return version_major_; }
    std::uint32_t version_minor() const { return version_minor_; }

    // Inserts the header or replaces the value of the header of that name
    // (ignoring case; the spelling first set stays). Returns false and changes
    // nothing when the name is not valid (empty, or holding CR, LF, NUL, ":",
    // space or tab) or the value holds CR, LF or NUL.
    bool setHeader(std::string_view name, std::string_view value);

    void setVersion(std::uint32_t minor, std::uint32_t major);

    // Takes the session's version and sets each of its headers in map order
    // (replacing values of equal names). False when a header was refused; the
    // others are set all the same.
    bool applySessionOptions(std::uint32_t version_major, std::uint32_t version_minor,
                             const HeaderMap& headers);

    // "<METHOD> <target> HTTP/<major>.<minor>\r\n", one "<name>: <value>\r\n"
    // per header in map order, then "\r\n". The target is the URL's path and
    // query, "/" when both are empty; control characters and spaces in it are
    // percent-encoded so that they cannot end the request line.
    std::string head() const;

    // Copies up to `capacity` further bytes of the request into `buffer` and
    // returns their number, 0 once everything was handed out.
    virtual std::size_t read(char* buffer, std::size_t capacity);
    // Moves the read position by `count` bytes (negative: back), so that bytes
    // a socket did not take are read again.
    virtual void seek(std::int64_t count);
    // Back to the first byte, before a retry.
    virtual void rewind();
    // Views of the bytes that read() would hand out next, in order and at
    // most `limit` bytes in all, without moving the position (seek() moves
    // past what was sent); they hold until the request is read, moved or
    // asked again. Returns their number; 0 for a request whose bytes are not
    // in memory as they go out, which read() then copies.
    virtual std::size_t pieces(std::span<std::string_view> out, std::size_t limit);

protected:
    // The head position moved by `count`, kept within the head.
    void seek_head(std::int64_t count);
    // The head bytes not handed out yet (composing the head on first use).
    std::string_view unread_head();

private:
    void build_head_once();

    Method method_;
    Url url_;
    HeaderMap headers_;
    std::uint32_t version_major_;
    std::uint32_t version_minor_;
    std::optional<std::string> head_;  // composed on the first read
    std::size_t head_position_ = 0;
};

// A request whose body follows the head, read from a stream that the caller
// keeps alive for the whole exchange (retries included). No "Content-Length"
// is added: the caller sets it.
class BodyRequest : public BaseRequest {
public:
    BodyRequest(Method method, Url url, std::istream& body);

    // The end of the head and the start of the body can come in one read.
    std::size_t read(char* buffer, std::size_t capacity) override;
    // Moves within the body; a count that reaches back before the body puts the
    // body at its start and moves the head by the remainder.
    void seek(std::int64_t count) override;
    void rewind() override;

private:
    void place_body(std::int64_t position);

    std::istream* body_;
    std::istream::pos_type body_start_;
    std::int64_t body_position_ = 0;
};

}  // namespace network::http
