/*
 * Takes latency samples one after another on the task's thread and reports each to the delegate.
 * run() builds the headers once, paces the samples with a repeating timer and stops at the first
 * interrupt. iteration() makes one request under a context of its own, which a deadline timer can
 * cancel without cancelling the task. The connection hook splits each sample into connection
 * set-up and exchange, and sampleLatency picks the value.
 */
#include "engine/tests/speed/latency/latency_task.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "engine/network/client/request_pipeline.h"
#include "engine/network/client/session_options.h"
#include "engine/network/socket/socket_factory.h"
#include "engine/runtime/async/async_awaiter.h"
#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/runtime/utils/time.h"
#include "engine/tests/speed/transfer/request_identity.h"
#include "engine/tests/speed/transfer/transfer_socket.h"

namespace test_manager::latency {

// A connect of 18000 us and an exchange of 21000 us give 18000; a connect of 30000 us with the
// same exchange gives 21000.
std::int64_t sampleLatency(std::optional<std::int64_t> connect_us, std::int64_t exchange_us) {
    return connect_us ? std::min(*connect_us, exchange_us) : exchange_us;
}

namespace pimpl {

namespace {

using Clock = std::chrono::steady_clock;
using utils::event_loop::ResumeReason;

}  // namespace

utils::async::Task<common::TransferOutcome> OpenCloseExecutor::run() {
    const network::http::HeaderMap headers =
        common::build_request_headers(config, "close", "Latency");
    utils::event_loop::AsyncRepeatTimer pace(std::chrono::milliseconds(config.samples_interval),
                                             this);
    for (std::uint32_t count = 0; count < config.samples; ++count) {
        // Only an interrupt ends the loop; after a timed-out sample the next one still follows.
        if (co_await iteration(headers) == ResumeReason::Interrupted) {
            co_return common::TransferOutcome::Cancelled;
        }
        // The wait also follows the last sample, so Done comes only after it.
        if (co_await pace == ResumeReason::Interrupted) {
            co_return common::TransferOutcome::Cancelled;
        }
    }
    co_return common::TransferOutcome::Done;
}

utils::async::Task<ResumeReason> OpenCloseExecutor::iteration(
    const network::http::HeaderMap& headers) {
    // The sample's own context: its time-out cancels the sample's waits with
    // Timeout, while an interrupt of the task reaches them through it with
    // Interrupted.
    utils::event_loop::AsyncContext sample(this);
    const std::chrono::milliseconds limit(config.samples_timeout);
    std::shared_ptr<zelto::Timer> deadline = zelto::Timer::singleShot(limit, [this, &sample] {
        delegate.on_sample_timeout();
        sample.cancel(ResumeReason::Timeout);
    });

    // Serves as the start of the exchange if no new connection is reported.
    Clock::time_point start = Clock::now();
    std::optional<std::int64_t> connect_us;
    common::TransferSocketHooks hooks;
    // With a limit of 1000 ms, a connection that took 800 ms still leaves the full 1000 ms for the
    // exchange. Resetting `start` keeps connect and TLS time out of the exchange time.
    hooks.on_connection = [&](const common::Connection& connection) {
        // The time-out starts again for the exchange, and so does the clock.
        deadline->start();
        connect_us = connection.connect_time;
        start = Clock::now();
    };
    network::WrappingSocketFactory factory(common::transfer_socket_wrapper(hooks));

    network::http::SessionOptions options;
    options.family = config.family;
    options.connect_timeout_ms = config.connect_timeout.count();
    options.transfer_timeout_ms = config.transfer_timeout.count();
    // A retry would put a second request's time into the same sample.
    options.retry_count = 0;
    options.headers = headers;
    options.factory = &factory;

    auto reply = co_await network::http::perform(config.url, options, &sample);
    if (reply) {
        delegate.on_sample(common::parseServerReply(reply->headers()),
                           sampleLatency(connect_us, utils::elapsed_microseconds(start)));
        co_return ResumeReason::Ok;
    }

    const network::http::Error& error = reply.error();
    // Interrupted makes run() stop, whereas the Timeout returned below lets it go on to the next
    // sample.
    if (error.code == network::http::ErrorCode::Cancelled) {
        co_return ResumeReason::Interrupted;
    }
    spdlog::info("{}", error.message);
    delegate.on_sample_error();
    if (error.code == network::http::ErrorCode::Timeout) {
        co_return ResumeReason::Timeout;
    }
    // The sample still ends only when its time-out does (or an interrupt).
    utils::event_loop::AsyncAwaiter<void> rest(&sample);
    // Nothing resumes `rest` directly, so the result is the reason with which its context was
    // cancelled.
    co_return co_await rest;
}

}  // namespace pimpl

}  // namespace test_manager::latency
