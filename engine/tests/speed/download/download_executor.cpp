/*
 * Carries out the requests of one download task and sorts how each ended into a task result. The
 * constructor prepares the headers, the URL and the socket hooks once, and later requests reuse
 * them. During a request the socket hook counts what arrives on the wire, while the response
 * object counts body bytes and passes the reply headers to the delegate. Both counters live in the
 * task's stats, which must outlive the executor's sockets.
 */
#include "engine/tests/speed/download/download_executor.h"

#include "engine/network/client/request_pipeline.h"
#include "engine/network/http/response.h"
#include "engine/network/socket/socket_factory.h"
#include "engine/runtime/utils/time.h"
#include "engine/tests/speed/transfer/request_identity.h"
#include "engine/tests/speed/transfer/shutdown_connections.h"

namespace test_manager::download::pimpl {

namespace {

using utils::event_loop::ResumeReason;

// Counts the body and drops it; stops reading a reply whose status is not 200.
class CountingResponse final : public network::http::BaseResponse {
public:
    CountingResponse(TaskStats& stats, EventDelegate& delegate)
        : stats_(&stats), delegate_(&delegate) {}

    // Runs before the first body byte, so an error page adds nothing to `content` and its headers
    // never reach the delegate.
    ResumeReason onHeaders(const network::http::ResponseHeaders& headers) override {
        if (status() != 200) {
            return ResumeReason::Error;
        }
        delegate_->on_headers_complete(common::parseServerReply(headers));
        return ResumeReason::Ok;
    }
    ResumeReason onBody(std::string_view bytes) override {
        // Relaxed order is enough because the counter is a plain sum and no other data is
        // published through it.
        stats_->content.fetch_add(bytes.size(), std::memory_order_relaxed);
        return ResumeReason::Ok;
    }

private:
    TaskStats* stats_;
    EventDelegate* delegate_;
};

}  // namespace

TaskExecutorBase::TaskExecutorBase(const common::TaskConfig& config, TaskStats& stats,
                                   EventDelegate& delegate)
    : TaskExecutor(config, stats, delegate),
      headers_(common::build_request_headers(config, "close", "Download")) {
    // The URL is built once, with the time of construction, so a looping task sends the same URL
    // in each request. On failure `url_` stays empty.
    if (auto url = common::build_task_url(config, utils::system_seconds_now())) {
        url_ = std::move(*url);
    }
    hooks_.read_counter = &stats.wire;
    // The capture refers to the delegate object itself, not to the constructor's parameter, so it
    // holds after construction as long as the delegate lives.
    hooks_.on_connection = [&delegate](const common::Connection& connection) {
        delegate.on_connection(connection);
    };
}

utils::async::Task<TaskExecutorBase::Result> TaskExecutorBase::download_iteration() {
    if (!url_) {
        co_return Result::StreamError;
    }
    // A pool of this request's own, so that its connection is closed here.
    network::WrappingSocketFactory factory(common::transfer_socket_wrapper(hooks_));
    network::http::SessionOptions options;
    options.read_buffer_size = common::kTransferPieceSize;
    options.family = config.family;
    options.connect_timeout_ms = config.connect_timeout.count();
    options.transfer_timeout_ms = config.transfer_timeout.count();
    options.headers = headers_;
    options.factory = &factory;

    CountingResponse response(stats, delegate);
    const auto error = co_await network::http::execute(*url_, response, options, this);
    Result result = Result::Done;
    if (error) {
        // A stop is kept apart from a failure, so that ending the phase is not taken for a stream
        // error.
        result = error->code == network::http::ErrorCode::Cancelled ? Result::Cancelled
                                                                    : Result::StreamError;
    } else if (response.status() != 200) {
        // Catches a refused status, such as 404, when execute itself returned no error.
        result = Result::StreamError;
    }
    // After a StreamError there is no orderly shutdown to wait for.
    if (result == Result::Done || result == Result::Cancelled) {
        // Under the loop's own context: a stopped executor ends its waits at once.
        static_cast<void>(co_await common::shutdown_connections(
            factory, common::ShutdownDirection::Both, utils::event_loop::AsyncContext::current()));
    }
    co_return result;
}

}  // namespace test_manager::download::pimpl
