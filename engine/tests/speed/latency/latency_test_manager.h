// test_manager::latency::LatencyTestManager and runLatencyTest: the latency
// phase of the speed test, run from the engine loop.
//
// The phase measures the first server of the run only: one task on a thread
// of its own takes the configured number of samples (latency_task.h) and
// reports each to the engine loop, where it is appended to the live test's
// latency record and announced (ZeltoEventTestSpeedLatencyNewSample).
//
// Threads and hand-offs:
//   engine loop  runs runLatencyTest, owns the manager, writes the live test;
//   task thread  builds the executor in the manager's slot, runs the samples
//                and posts each report through the manager's pool.
// The task thread ends by resuming the worker's latch with the task's result;
// the pool and that latch post to the same loop in order, so every report
// is recorded before runLatencyTest returns. The manager's cancel (an
// interrupt of the owning step) stops the task through its slot first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/test_status_type.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/runtime/threads/executor_slot.h"
#include "engine/tests/speed/latency/latency_task.h"
#include "engine/web_service/replies/pool_and_server.h"

namespace core {
struct EngineData;
}
namespace event {
class EventManager;
}

namespace test_manager::latency {

// The server's latency settings handed through to the task.
struct LatencyExtras {
    float tas_threshold = 0.0F;
    std::uint16_t minimal_window = 100;
};

// What runLatencyTest yields.
enum class LatencyOutcome : std::int32_t {
    Done = 0,         // every sample was taken
    Interrupted = 1,  // the phase was cut short
    NoTask = 3,       // no server, an unusable latency URL, or the task failed
    NoResult = 4,     // the task's loop ended before the samples did
};

class LatencyTestManager : public utils::event_loop::AsyncContext {
public:
    // On the engine loop. `parent` is the latency step; `events` and `data`
    // outlive the manager.
    LatencyTestManager(utils::event_loop::AsyncContext* parent, event::EventManager& events,
                       core::EngineData& data);
    ~LatencyTestManager() override;

    // Stops the running task (through its slot), then ends the manager's
    // own waits.
    void cancel(utils::event_loop::ResumeReason reason) override;

    // Engine loop: an answered sample; the reply's "Server" becomes the first
    // server's tag, its identifier the phase's only server identifier.
    void recordSample(std::optional<std::string> server,
                      std::optional<std::string> serverIdentifier, std::int64_t latencyUs);
    // Engine loop: appends a sample to the phase and to the first server's
    // list, with progress (position × 100 / samples), and announces it.
    void appendLatencySample(std::int64_t latencyUs, zelto::TestStatusType status);
    // Engine loop: a sample's request failed.
    void reportSampleError();

    // Any thread: runs `job` on the engine loop, in posting order.
    void post(std::move_only_function<void()> job);

private:
    friend utils::async::Task<LatencyOutcome> runLatencyTest(
        LatencyTestManager&, const std::vector<web_service::Server>&, LatencyExtras);

    using Slot = utils::event_loop::ExecutorSlot<pimpl::OpenCloseExecutor>;

    event::EventManager& events_;
    core::EngineData& data_;
    double progressStep_ = 0;
    std::optional<TaskConfig> config_;
    std::unique_ptr<Slot> slot_;
    pimpl::TaskStats stats_;
    utils::event_loop::QueuedTaskPool pool_;
};

// The whole phase, awaited on the engine loop: resets the live latency
// record (one stats entry per server), then samples the first server.
utils::async::Task<LatencyOutcome> runLatencyTest(LatencyTestManager& manager,
                                                  const std::vector<web_service::Server>& servers,
                                                  LatencyExtras extras);

}  // namespace test_manager::latency
