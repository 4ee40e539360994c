// The latency phase's task: its configuration, the delegate through which it
// reports, and the executor that takes the samples on the task's thread.
//
// Every sample opens a new connection to the latency URL, sends one GET with
// "Connection: close" and waits for the whole reply. Its value is the
// smaller of the TCP connect time and the time from the end of connection
// set-up (connect and TLS handshake) to the end of the reply. Each sample is
// bounded by the sample time-out, which starts again once the connection
// stands; a sample that runs out of time, or whose request failed, is
// reported as a time-out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/network/http/headers.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/speed/transfer/server_reply.h"
#include "engine/tests/speed/transfer/task_config.h"
#include "engine/tests/speed/transfer/task_executor.h"

namespace test_manager::latency {

struct TaskConfig : common::TaskConfig {
    std::uint8_t samples = 0;
    std::uint16_t samples_interval = 0;  // ms between sample starts
    std::int64_t samples_timeout = 0;    // ms, per sample
    // Passed through from the server's latency settings; no sample uses them.
    std::uint16_t minimal_window = 100;
    float tas_threshold = 0.0F;
};

// A sample's value in microseconds: the smaller of the TCP connect time and
// the exchange time; only the exchange when no new connection was timed.
std::int64_t sampleLatency(std::optional<std::int64_t> connect_us, std::int64_t exchange_us);

// Reports of the task, made on the task's thread.
class EventDelegate {
public:
    virtual ~EventDelegate() = default;
    virtual void on_sample(const common::Headers& headers, std::int64_t latency_us) = 0;
    // The request failed (not by an interrupt); a time-out report follows.
    virtual void on_sample_error() = 0;
    virtual void on_sample_timeout() = 0;
};

namespace pimpl {

struct TaskStats {};

class OpenCloseExecutor
    : public common::executor::TaskExecutor<TaskConfig, TaskStats, EventDelegate> {
public:
    using TaskExecutor::TaskExecutor;

protected:
    // Done when every sample was taken, Cancelled when interrupted.
    utils::async::Task<common::TransferOutcome> run() override;

private:
    // One sample: Ok once reported, Interrupted, or Timeout once the
    // time-out ended it (also after a failed request).
    utils::async::Task<utils::event_loop::ResumeReason> iteration(
        const network::http::HeaderMap& headers);
};

}  // namespace pimpl

}  // namespace test_manager::latency
