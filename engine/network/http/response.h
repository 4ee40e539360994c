// HTTP responses: what the client fills from the bytes it receives.
//
// The parser (response_parser.h) sets the head, then calls onHeaders once and
// onBody for every piece of the body as it arrives. Both return a wait reason:
// Ok lets the exchange go on, anything else ends it with that reason (the
// client turns Error into a socket error). Derive to count, refuse or keep the
// body in another way.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/network/http/headers.h"
#include "engine/network/http/response_head.h"
#include "engine/runtime/async/resume_reason.h"

namespace network::http {

// Keeps the head and ignores the body.
class BaseResponse {
public:
    BaseResponse() = default;
    BaseResponse(const BaseResponse&) = default;
    BaseResponse(BaseResponse&&) noexcept = default;
    BaseResponse& operator=(const BaseResponse&) = default;
    BaseResponse& operator=(BaseResponse&&) noexcept = default;
    virtual ~BaseResponse() = default;

    // 0 until a head was set.
    std::uint16_t status() const { return head_.status(); }
    std::uint16_t version_major() const { return head_.version_major(); }
    std::uint16_t version_minor() const { return head_.version_minor(); }
    std::string_view reason() const { return head_.reason(); }
    // The head as received, with its final empty line.
    const std::string& raw_head() const { return head_.raw(); }
    const ResponseHeaders& headers() const { return head_.headers(); }
    // The value of the first header of that name, ignoring case.
    std::optional<std::string_view> header(std::string_view name) const {
        return head_.header(name);
    }

    const ResponseHead& head() const { return head_; }
    void setHead(ResponseHead head) { head_ = std::move(head); }

    // Forgets the head before the response is filled again (a retry or a
    // redirect).
    virtual void reset();
    virtual utils::event_loop::ResumeReason onBody(std::string_view bytes);
    virtual utils::event_loop::ResumeReason onHeaders(const ResponseHeaders& headers);

private:
    ResponseHead head_;
};

// Writes the body into a stream that the caller keeps alive.
class StreamResponse : public BaseResponse {
public:
    explicit StreamResponse(std::ostream& out) : out_(&out) {}

    // Also clears the stream's error state.
    void reset() override;
    utils::event_loop::ResumeReason onBody(std::string_view bytes) override;

protected:
    void set_stream(std::ostream& out) { out_ = &out; }

private:
    std::ostream* out_;
};

// Collects the body as text.
class Response : public StreamResponse {
public:
    Response();
    Response(const Response& other);
    Response(Response&& other) noexcept;
    Response& operator=(const Response& other);
    Response& operator=(Response&& other) noexcept;

    std::string body() const { return body_.str(); }

    // Also discards the body collected so far, so that a retried or
    // redirected exchange does not append to an earlier attempt's body.
    void reset() override;

private:
    std::ostringstream body_;
};

}  // namespace network::http
