// The upload task: its executor (built on the task's own thread) and one
// part sent as a multipart POST; the two task bodies are the common ones.
//
// The executor keeps one socket factory for the task's life, so that
// consecutive parts reuse one kept-alive connection. Its sockets count
// every sent byte into `wire` and report the first one; the body counts its
// payload into `content`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/network/http/headers.h"
#include "engine/network/socket/socket_factory.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/speed/transfer/task_executor.h"
#include "engine/tests/speed/transfer/transfer_events.h"
#include "engine/tests/speed/transfer/transfer_socket.h"
#include "engine/tests/speed/transfer/transfer_stats.h"
#include "engine/tests/speed/upload/upload_task_config.h"

namespace test_manager::upload::pimpl {

class TaskExecutorBase
    : public common::executor::TaskExecutor<TaskConfig, TaskStats, EventDelegate> {
public:
    // An upload request gives Done, Cancelled or StreamError.
    using Result = common::executor::RequestResult;

    TaskExecutorBase(const TaskConfig& config, TaskStats& stats, EventDelegate& delegate);
    ~TaskExecutorBase() override;

    // Sends one part of part_size() bytes; the delegate's answer becomes
    // the next part size. A reply of any status counts as sent.
    utils::async::Task<Result> upload_iteration();
    utils::async::Task<Result> iteration() { return upload_iteration(); }
    // At the end of the duration loop: shuts the sending side of the kept
    // connection down (file mode leaves it to the pool's release).
    utils::async::Task<void> finish_loop();

    std::uint64_t part_size() const { return part_size_; }
    const network::http::HeaderMap& headers() const { return headers_; }
    const std::string& body_prefix() const { return body_prefix_; }
    const std::string& body_suffix() const { return body_suffix_; }
    const std::optional<network::Url>& url() const { return url_; }
    using TaskExecutor::delegate;
    using TaskExecutor::terminated;

private:
    network::http::HeaderMap headers_;
    std::string body_prefix_;
    std::string body_suffix_;
    std::optional<network::Url> url_;
    std::uint64_t part_size_;
    common::TransferSocketHooks hooks_;
    network::WrappingSocketFactory socket_factory_;
};

// Duration mode: part after part until terminated; a failed part is
// reported and retried after 100 ms. File mode: one part.
using common::executor::taskLoop;
using common::executor::taskOnce;
using LoopExecutor = common::executor::LoopExecutor<TaskExecutorBase>;
using OnceExecutor = common::executor::OnceExecutor<TaskExecutorBase>;

}  // namespace test_manager::upload::pimpl
