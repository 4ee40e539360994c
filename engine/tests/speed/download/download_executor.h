// The download task: its executor (built on the task's own thread) and one
// download request; the two task bodies are the common ones.
//
// download_iteration sends one GET with "Connection: close" on a connection
// of its own, counts every byte the socket reads into `wire` and every body
// byte into `content`, reports the reply headers (status 200 only) and the
// connection to the delegate, then closes the connection within 5000 ms.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/network/http/headers.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/speed/transfer/task_config.h"
#include "engine/tests/speed/transfer/task_executor.h"
#include "engine/tests/speed/transfer/transfer_events.h"
#include "engine/tests/speed/transfer/transfer_socket.h"
#include "engine/tests/speed/transfer/transfer_stats.h"

namespace test_manager::download::pimpl {

class TaskExecutorBase
    : public common::executor::TaskExecutor<common::TaskConfig, TaskStats, EventDelegate> {
public:
    // Done: status 200, read to its end; StreamError: any failure, or a
    // status other than 200 (a download never gives WriteError or ReadError).
    using Result = common::executor::RequestResult;

    TaskExecutorBase(const common::TaskConfig& config, TaskStats& stats, EventDelegate& delegate);

    utils::async::Task<Result> download_iteration();
    utils::async::Task<Result> iteration() { return download_iteration(); }
    // Every request closed its own connection.
    utils::async::Task<void> finish_loop() { co_return; }

    const network::http::HeaderMap& headers() const { return headers_; }
    // Empty when the task URL did not parse; every request then fails.
    const std::optional<network::Url>& url() const { return url_; }
    using TaskExecutor::delegate;
    using TaskExecutor::terminated;

private:
    network::http::HeaderMap headers_;
    std::optional<network::Url> url_;
    common::TransferSocketHooks hooks_;
};

// Duration mode: downloads until terminated; a failed request is reported
// and retried after 100 ms. File mode: one request.
using common::executor::taskLoop;
using common::executor::taskOnce;
using LoopExecutor = common::executor::LoopExecutor<TaskExecutorBase>;
using OnceExecutor = common::executor::OnceExecutor<TaskExecutorBase>;

}  // namespace test_manager::download::pimpl
