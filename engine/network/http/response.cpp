/*
 * Takes the pieces of a response body and, depending on the class, drops them, writes them to the
 * caller's stream or collects them as text. Each reset() calls its base first, so head, stream
 * state and collected text are all cleared before another attempt.
 */
#include "engine/network/http/response.h"

#include <utility>

namespace network::http {

using utils::event_loop::ResumeReason;

void BaseResponse::reset() {
    head_ = ResponseHead();
}

ResumeReason BaseResponse::onBody(std::string_view) {
    return ResumeReason::Ok;
}

ResumeReason BaseResponse::onHeaders(const ResponseHeaders&) {
    return ResumeReason::Ok;
}

void StreamResponse::reset() {
    BaseResponse::reset();
    out_->clear();
}

ResumeReason StreamResponse::onBody(std::string_view bytes) {
    out_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return ResumeReason::Ok;
}

// The stream pointer of the base is set to body_ before body_ is built; it is
// not used before the constructor ends.
Response::Response() : StreamResponse(body_) {}

// ate puts the write position at the end of the copied text; otherwise the next onBody would
// overwrite it from the start.
Response::Response(const Response& other)
    : StreamResponse(other), body_(other.body_.str(), std::ios_base::out | std::ios_base::ate) {
    // The copied base still points at other's body_, so it is redirected to this object's own
    // stream.
    set_stream(body_);
}

Response::Response(Response&& other) noexcept
    : StreamResponse(std::move(other)), body_(std::move(other.body_)) {
    set_stream(body_);
}

Response& Response::operator=(const Response& other) {
    if (this != &other) {
        StreamResponse::operator=(other);
        body_ = std::ostringstream(other.body_.str(), std::ios_base::out | std::ios_base::ate);
        set_stream(body_);
    }
    return *this;
}

Response& Response::operator=(Response&& other) noexcept {
    if (this != &other) {
        StreamResponse::operator=(std::move(other));
        body_ = std::move(other.body_);
        set_stream(body_);
    }
    return *this;
}

void Response::reset() {
    StreamResponse::reset();
    body_.str(std::string());
}

}  // namespace network::http
