#include "engine/tests/speed/upload/upload_executor.h"

#include <algorithm>
#include <chrono>

#include "engine/network/client/request_pipeline.h"
#include "engine/network/http/response.h"
#include "engine/runtime/utils/time.h"
#include "engine/tests/speed/transfer/request_identity.h"
#include "engine/tests/speed/transfer/shutdown_connections.h"

namespace test_manager::upload::pimpl {

namespace {

// The client's default buffer: room for the reply to a part, and all that a
// part smaller than it needs to be written.
constexpr std::uint32_t kSmallBuffer = 4096;

network::http::HeaderMap upload_headers(const TaskConfig& config) {
    network::http::HeaderMap headers =
        common::build_request_headers(config, "keep-alive", "Upload");
    headers["Content-Type"] = uploadBodyTemplate::content_type(config.boundary);
    return headers;
}

}  // namespace

TaskExecutorBase::TaskExecutorBase(const TaskConfig& config, TaskStats& stats,
                                   EventDelegate& delegate)
    : TaskExecutor(config, stats, delegate),
      headers_(upload_headers(config)),
      body_prefix_(uploadBodyTemplate::prefix(config.boundary)),
      body_suffix_(uploadBodyTemplate::suffix(config.boundary)),
      part_size_(config.part_size),
      socket_factory_(common::transfer_socket_wrapper(hooks_)) {
    if (auto url = common::build_task_url(config, utils::system_seconds_now())) {
        url_ = std::move(*url);
    }
    hooks_.write_counter = &stats.wire;
    hooks_.on_first_send = [&delegate] { delegate.on_first_send(); };
    hooks_.on_connection = [&delegate](const common::Connection& connection) {
        delegate.on_connection(connection);
    };
}

// The pooled connections (and their sockets) go before the hooks they use.
TaskExecutorBase::~TaskExecutorBase() {
    socket_factory_.pool().clear();
}

utils::async::Task<TaskExecutorBase::Result> TaskExecutorBase::upload_iteration() {
    if (!url_ || config.data_buffer == nullptr) {
        co_return Result::StreamError;
    }
    const auto start = std::chrono::steady_clock::now();
    network::http::SessionOptions options;
    options.read_buffer_size = kSmallBuffer;
    options.family = config.family;
    options.connect_timeout_ms = config.connect_timeout.count();
    options.transfer_timeout_ms = config.transfer_timeout.count();
    options.retry_count = 0;
    options.headers = headers_;
    options.factory = &socket_factory_;

    const std::uint64_t size = part_size_;
    UploadRequest request(*url_, body_prefix_,
                          PartPayload(*config.data_buffer, size, config.block_size), body_suffix_,
                          &stats.content);
    // The client's send leaves the session headers to its callers.
    request.applySessionOptions(static_cast<std::uint32_t>(options.version_major),
                                static_cast<std::uint32_t>(options.version_minor), headers_);
    request.setHeader("Content-Length", std::to_string(request.body_size()));
    // The write buffer is allocated for every part: a small part gets no
    // more than it needs.
    options.write_buffer_size = static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(request.body_size(), kSmallBuffer, common::kTransferPieceSize));
    network::http::Response response;
    const auto error = co_await network::http::sendWithRetry(request, response, options, this);
    if (error) {
        co_return error->code == network::http::ErrorCode::Cancelled ? Result::Cancelled
                                                                     : Result::StreamError;
    }
    delegate.on_headers_complete(common::parseServerReply(response.headers()));
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    part_size_ = delegate.on_part_sent(response.status(), elapsed, size);
    co_return Result::Done;
}

utils::async::Task<void> TaskExecutorBase::finish_loop() {
    // Under the loop's own context: the stopped executor would end its waits
    // at once.
    static_cast<void>(
        co_await common::shutdown_connections(socket_factory_, common::ShutdownDirection::Sending,
                                              utils::event_loop::AsyncContext::current()));
}

}  // namespace test_manager::upload::pimpl
