// test_manager::download::DownloadTestManager: one download phase of the
// speed test.
//
// The download step builds the manager when it executes and awaits run():
//
//   DownloadTestManager manager(this, data(), run_state(), events());
//   run_state().downloadConnectionId.value = std::string(manager.connection_id());
//   const common::TransferOutcome result = co_await manager.run(Mode::Duration, on_first_byte);
//
// Construction reads the live test of `data` (its configuration's speed
// settings and its speed part, both required) and replaces the speed part's
// download record with a fresh one holding one per-server statistics entry
// per server of `run_state.servers`, in list order. run() spreads
// `threads` transfer tasks over the servers (task i uses server i mod n),
// each on a thread and event loop of its own, waits for the phase's first
// connection and first byte, samples the tasks' counters every 100 ms, then
// stops and joins every task before it returns.
//
// What the phase leaves in the live test's download record: threads,
// connectionTime, handshakeTime, slowStartDuration, duration,
// bytesTransferred, both averages, peak, samples, serversStats (figures,
// samples and the servers' "Server" tags) and serverIdentifiers; the test's
// globalBytesTransferred grows by the bytes of the phase. A file test that
// runs out of time sets the speed part's status to 1005.
//
// Interrupting: cancel the step (or this manager) with ResumeReason 1. The
// waits of the phase end, the tasks are terminated and joined, and run()
// yields Cancelled. The manager must outlive run().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/speed/transfer/connection_id.h"
#include "engine/tests/speed/transfer/transfer_outcome.h"

namespace core {
struct EngineData;
}
namespace event {
class EventManager;
}
namespace test {
struct RunState;
}
namespace zelto::pimpl {
struct TestConfigSpeedDownload;
struct TestSpeedDownload;
struct Test;
}  // namespace zelto::pimpl

namespace test_manager::download {

// Duration: every task downloads again and again until the time is up.
// File: every task downloads once; the phase ends when as many body bytes
// arrived as the first reply announced in "Content-Length".
enum class Mode : std::uint8_t { Duration, File };

class DownloadTestManager : public utils::event_loop::AsyncContext {
public:
    // `step` is the running step (the parent context). `data`, `run_state`
    // and `events` outlive the manager. Throws std::logic_error when the
    // live test has no speed part.
    DownloadTestManager(utils::event_loop::AsyncContext* step, core::EngineData& data,
                        test::RunState& run_state, event::EventManager& events);
    ~DownloadTestManager() override;

    // Runs the phase on the calling loop. Done: ran to its end; Cancelled:
    // before the first byte or while sampling; Failed: no task could be started
    // (a download URL does not parse, no thread or no server), logged as
    // "error creating tasks and threads: {}". `on_first_byte` is called once,
    // on this loop, when the first reply of the phase arrived.
    utils::async::Task<common::TransferOutcome> run(Mode mode,
                                                    std::function<void()> on_first_byte = {});

    // The identifier every task of this phase sends.
    std::string_view connection_id() const { return common::to_text(connection_id_); }
    // After run(): whether the last reply of every task echoed the identifier.
    bool connection_id_matched() const { return connection_id_matched_; }

    const zelto::pimpl::TestConfigSpeedDownload& settings() const;
    zelto::pimpl::TestSpeedDownload& record() const;
    zelto::pimpl::Test& test() const;
    event::EventManager& events() const;

private:
    struct Phase;

    core::EngineData& data_;
    test::RunState& run_state_;
    event::EventManager& events_;
    common::ConnectionId connection_id_;
    bool connection_id_matched_ = false;
};

}  // namespace test_manager::download
