/*
 * Composes the head of a request and hands it out as bytes with a movable position, followed in
 * BodyRequest by the bytes of a stream. The first read, seek or unread_head call freezes the head,
 * so headers and version have to be set before it. From then on the head and body positions
 * together say what goes out next: reading advances them, seek steps back over bytes that were not
 * taken, and rewind starts the same bytes again.
 */
#include "engine/network/http/request.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/network/http/defaults.h"
#include "engine/network/http/header_names.h"
#include "engine/network/url/protocol.h"

namespace network::http {

namespace {

// "Host" as HTTP/1.1 wants it: the port unless it is the scheme's default, an
// IPv6 literal in brackets.
std::string host_header_value(const Url& url) {
    std::string value;
    // A colon marks the host as an IPv6 literal: "::1" with the non-default port 8080 becomes
    // "[::1]:8080".
    if (url.host().find(':') != std::string_view::npos) {
        value = fmt::format("[{}]", url.host());
    } else {
        value = url.host();
    }
    if (url.port() && url.port() != default_port(url.scheme())) {
        value += fmt::format(":{}", *url.port());
    }
    return value;
}

// Bytes that would end or split the request line are written as %XX.
void append_target(std::string& out, std::string_view target) {
    if (target.empty()) {
        out.push_back('/');
        return;
    }
    for (char c : target) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up and existing "%" signs pass unchanged, so "a b%20c" becomes
        // "a%20b%20c". Without the unsigned cast, high bytes could be negative and would meet the
        // <= 0x20 test.
        if (byte <= 0x20 || byte == 0x7f) {
            out += fmt::format("%{:02X}", byte);
        } else {
            out.push_back(c);
        }
    }
}

}  // namespace

BaseRequest::BaseRequest(Method method, Url url)
    : method_(method),
      url_(std::move(url)),
      version_major_(defaults::kVersionMajor),
      version_minor_(defaults::kVersionMinor) {
    // A host that cannot be written leaves the request without "Host"; the
    // server then refuses it instead of reading injected lines.
    setHeader(header_names::kHost, host_header_value(url_));
    setHeader(header_names::kAccept, "*/*");
    setHeader(header_names::kConnection, "keep-alive");
}

bool BaseRequest::setHeader(std::string_view name, std::string_view value) {
    if (!is_valid_header_name(name) || !is_valid_header_value(value)) {
        return false;
    }
    if (auto it = headers_.find(name); it != headers_.end()) {
        it->second = value;
    } else {
        headers_.emplace(std::string(name), std::string(value));
    }
    return true;
}

void BaseRequest::setVersion(std::uint32_t minor, std::uint32_t major) {
    version_minor_ = minor;
    version_major_ = major;
}

bool BaseRequest::applySessionOptions(std::uint32_t version_major, std::uint32_t version_minor,
                                      const HeaderMap& headers) {
    setVersion(version_minor, version_major);
    bool all_set = true;
    for (const auto& [name, value] : headers) {
        // setHeader stands first so that it still runs after a refusal; with the operands swapped,
        // && would skip the remaining headers.
        all_set = setHeader(name, value) && all_set;
    }
    return all_set;
}

std::string BaseRequest::head() const {
    const std::string_view method = httpMethodName(method_);
    // An estimate for reserve: the fixed text takes 14 bytes for HTTP/1.1, and percent-encoding
    // may still make the string grow.
    std::size_t size = url_.target().size() + method.size() + 16;
    for (const auto& [name, value] : headers_) {
        size += name.size() + value.size() + 4;
    }
    std::string out;
    out.reserve(size);
    out.append(method).push_back(' ');
    append_target(out, url_.target());
    out += fmt::format(" HTTP/{}.{}\r\n", version_major_, version_minor_);
    for (const auto& [name, value] : headers_) {
        out.append(name).append(": ").append(value).append("\r\n");
    }
    out.append("\r\n");
    return out;
}

void BaseRequest::build_head_once() {
    if (!head_) {
        head_ = head();
        head_position_ = 0;
    }
}

std::size_t BaseRequest::read(char* buffer, std::size_t capacity) {
    build_head_once();
    const std::size_t count = std::min(capacity, head_->size() - head_position_);
    std::copy_n(head_->data() + head_position_, count, buffer);
    head_position_ += count;
    return count;
}

void BaseRequest::seek(std::int64_t count) {
    seek_head(count);
}

void BaseRequest::seek_head(std::int64_t count) {
    build_head_once();
    // Signed arithmetic lets a step back pass zero before the clamp: at position 30, a count of
    // -50 gives -20 and then 0.
    const auto target = static_cast<std::int64_t>(head_position_) + count;
    head_position_ = static_cast<std::size_t>(
        std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(head_->size())));
}

void BaseRequest::rewind() {
    head_position_ = 0;
}

std::size_t BaseRequest::pieces(std::span<std::string_view> /*out*/, std::size_t /*limit*/) {
    return 0;
}

std::string_view BaseRequest::unread_head() {
    build_head_once();
    return std::string_view(*head_).substr(head_position_);
}

BodyRequest::BodyRequest(Method method, Url url, std::istream& body)
    : BaseRequest(method, std::move(url)), body_(&body), body_start_(body.tellg()) {
    if (body_start_ == std::istream::pos_type(-1)) {
        body_start_ = 0;
    }
}

std::size_t BodyRequest::read(char* buffer, std::size_t capacity) {
    std::size_t count = BaseRequest::read(buffer, capacity);
    // BaseRequest::read returns less than capacity only when the head is used up, so body bytes
    // cannot go out ahead of head bytes.
    if (count < capacity) {
        body_->read(buffer + count, static_cast<std::streamsize>(capacity - count));
        const std::streamsize got = body_->gcount();
        body_position_ += got;
        count += static_cast<std::size_t>(got);
        // The end of the body sets eof and fail; later seeks must still work.
        body_->clear();
    }
    return count;
}

void BodyRequest::seek(std::int64_t count) {
    // With the head handed out and 20 body bytes read, seek(-50) gives -30: the body returns to
    // its start and the head goes back 30 bytes.
    const std::int64_t position = body_position_ + count;
    if (position >= 0) {
        place_body(position);
        return;
    }
    place_body(0);
    seek_head(position);
}

void BodyRequest::rewind() {
    BaseRequest::rewind();
    place_body(0);
}

void BodyRequest::place_body(std::int64_t position) {
    // seekg does nothing on a stream whose fail bit is set, so the state is cleared first.
    body_->clear();
    // Positions count from where the stream stood at construction, so a stream handed over
    // part-way through restarts there and not at its beginning.
    body_->seekg(body_start_ + static_cast<std::streamoff>(position));
    body_position_ = position;
}

}  // namespace network::http
