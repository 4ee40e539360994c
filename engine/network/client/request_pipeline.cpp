/*
 * Sends HTTP requests as coroutines and turns a failure into an error value for the caller. A
 * request is built from the URL, given the session's version and headers, and handed to
 * sendWithRetry, the loop around attemptOnce in which the GET and POST paths meet. The GET paths
 * reach it through execute, while postBody builds its own request around a stream. Request, stream
 * and response live in the awaiting coroutine's frame, so the references passed down stay valid
 * until the nested task ends.
 */
#include "engine/network/client/request_pipeline.h"

#include <sstream>

#include "engine/network/client/exchange.h"
#include "engine/network/url/url_reference.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace network::http {

namespace {

void apply_options(BaseRequest& request, const SessionOptions& options) {
    if (!request.applySessionOptions(static_cast<std::uint32_t>(options.version_major),
                                     static_cast<std::uint32_t>(options.version_minor),
                                     options.headers)) {
        logging::loggers::http()->warn(
            "a session header that would break the request was left out");
    }
}

}  // namespace

// Other 3xx answers, such as 304, count as final and go back to the caller as they are.
bool is_redirect_status(std::uint16_t status) {
    switch (status) {
        case 301:
        case 302:
        case 303:
        case 307:
        case 308:
            return true;
        default:
            return false;
    }
}

utils::async::Task<std::optional<Error>> sendWithRetry(BaseRequest& request, BaseResponse& response,
                                                       SessionOptions options,
                                                       utils::event_loop::AsyncContext* context) {
    // A retry_count of 2 gives 3 attempts: failures 1 and 2 may loop, failure 3 returns below.
    // With 0 the first failure is final.
    const std::uint32_t attempts = static_cast<std::uint32_t>(options.retry_count) + 1;
    for (std::uint32_t attempt = 1;; ++attempt) {
        AttemptResult result = co_await attemptOnce(request, response, &options, context);
        if (!result.error || result.error->code == ErrorCode::Cancelled) {
            co_return std::move(result.error);
        }
        if (attempt >= attempts) {
            logging::loggers::http()->warn("max request retry count reached ({})",
                                           options.retry_count);
            co_return std::move(result.error);
        }
        if (result.request_written) {
            // The peer may have acted on it (stored a result, say) before the
            // answer failed to come: sending it again could do that twice.
            logging::loggers::http()->warn("request not sent again, it went out before failing: {}",
                                           result.error->message);
            co_return std::move(result.error);
        }
        // Both objects are reused by the next attempt. A refused write may come after the request
        // was already read into a buffer, so without the rewind the next attempt would start in
        // the middle of it.
        request.rewind();
        response.reset();
    }
}

utils::async::Task<std::optional<Error>> execute(const Url& url, BaseResponse& response,
                                                 const SessionOptions& options,
                                                 utils::event_loop::AsyncContext* context) {
    BaseRequest request(Method::Get, url);
    apply_options(request, options);
    co_return co_await sendWithRetry(request, response, options, context);
}

ResponseTask perform(const Url& url, const SessionOptions& options,
                     utils::event_loop::AsyncContext* context) {
    Response response;
    if (std::optional<Error> error = co_await execute(url, response, options, context)) {
        co_return std::unexpected(std::move(*error));
    }
    co_return std::move(response);
}

ResponseTask postBody(const Url& url, std::string body, const SessionOptions& options,
                      utils::event_loop::AsyncContext* context) {
    // The stream holds its own copy of the text, so body is still whole when its size is taken
    // below.
    std::istringstream stream(body);
    BodyRequest request(Method::Post, url, stream);
    apply_options(request, options);
    // Set after apply_options, since the session headers would otherwise overwrite it.
    request.setHeader("Content-Length", std::to_string(body.size()));
    Response response;
    if (std::optional<Error> error = co_await sendWithRetry(request, response, options, context)) {
        co_return std::unexpected(std::move(*error));
    }
    co_return std::move(response);
}

ResponseTask followRedirects(Url url, const SessionOptions& options,
                             utils::event_loop::AsyncContext* context) {
    Response response;
    // Counts requests, not redirects: if the tenth answer is a redirect too, its location is still
    // resolved but not asked, and the loop ends in the error below.
    for (std::uint16_t hops = 0; hops < max_redirect_requests; ++hops) {
        if (std::optional<Error> error = co_await execute(url, response, options, context)) {
            co_return std::unexpected(std::move(*error));
        }
        if (!is_redirect_status(response.status())) {
            co_return std::move(response);
        }
        const std::optional<std::string_view> location = response.header("Location");
        if (!location) {
            co_return std::unexpected(Error(ErrorCode::RedirectError, "location not found"));
        }
        // location is a view that owns no text, so it is resolved before the response is reset.
        // The result stays apart from url, which is the base for resolving.
        std::expected<Url, std::string> next = resolve_reference(url, *location);
        if (!next) {
            co_return std::unexpected(Error(ErrorCode::RedirectError, "location url invalid"));
        }
        url = std::move(*next);
        response.reset();
    }
    co_return std::unexpected(Error(ErrorCode::RedirectError, "exceeded max redirect"));
}

}  // namespace network::http
