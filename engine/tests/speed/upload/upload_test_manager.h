// test_manager::upload::UploadTestManager: one upload phase of the speed
// test.
//
// The upload step builds the manager when it executes and awaits run():
//
//   UploadTestManager manager(this, data(), run_state(), events(), payload);
//   manager.set_part_size(startingPartSize(run_state().upload, settings, Mode::Duration));
//   run_state().uploadConnectionId.value = std::string(manager.connection_id());
//   const common::TransferOutcome result = co_await manager.run(Mode::Duration, on_first_byte);
//
// `payload` is the run's upload data (the bytes every part carries,
// repeated as needed); the caller keeps it alive and unchanged for the
// phase. Construction reads the live test of `data` and replaces its upload
// record with a fresh one holding one per-server statistics entry per server
// of `run_state.servers`. run() spreads `threads` tasks over the servers
// (task i uses server i mod n); each sends multipart POST parts over one
// kept-alive connection while the sampler reads the tasks' counters every
// 100 ms; then every task is stopped and joined before run() returns.
//
// What the phase leaves in the live test's upload record: as the download
// manager (threads in duration mode, connection and handshake times, the
// sampler's figures and samples, serversStats, serverIdentifiers), and the
// test's globalBytesTransferred.
//
// Part sizes and thread count: a task's first part has part_size() bytes
// (at construction: the tuning's global part size, else 16 KiB shared over
// the threads; a file phase sends one part per task, so its caller sets the
// file's size). After each part the task asks next_part_size() for the next
// one. In a duration phase the upload control (engine/tests/speed/params)
// answers and may ask for more tasks, which the manager then starts on the
// phase's loop; in a file phase the size stays. Interrupting: cancel the
// step (or this manager) with ResumeReason 1; run() then yields Cancelled after every
// task was joined.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/speed/params/upload_control.h"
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
namespace zelto {
class EventLoopDelegate;
}
namespace zelto::pimpl {
struct TestConfigSpeedUpload;
struct TestSpeedUpload;
struct Test;
}  // namespace zelto::pimpl

namespace test_manager::upload {

// Duration: every task sends part after part until the time is up.
// File: one part of the configured file size per task.
enum class Mode : std::uint8_t { Duration, File };

// The part size a phase starts with: the tuning's global part size when not
// 0; else the configured file size in a file phase; else 16 KiB shared over
// the configured threads (a count of 0 counts as 1).
std::uint64_t startingPartSize(const test::UploadTuning& tuning,
                               const zelto::pimpl::TestConfigSpeedUpload& settings, Mode mode);

class UploadTestManager : public utils::event_loop::AsyncContext {
public:
    // Answers the part size of a task's next part from the reply status,
    // the part's elapsed time in ms and its size. Called on task threads,
    // under the manager's mutex.
    using PartSizePolicy = std::function<std::uint64_t(
        std::uint16_t status, std::int64_t elapsed_ms, std::uint64_t part_size)>;

    // `step` is the running step (the parent context); `data`, `run_state`,
    // `events` and `payload` outlive the manager. Throws std::logic_error
    // when the live test has no speed part.
    UploadTestManager(utils::event_loop::AsyncContext* step, core::EngineData& data,
                      test::RunState& run_state, event::EventManager& events,
                      const std::string& payload);
    ~UploadTestManager() override;

    // As DownloadTestManager::run: Done, Cancelled, or Failed (no task started).
    // `on_first_byte` is called once when the first bytes of the phase were
    // sent.
    utils::async::Task<common::TransferOutcome> run(Mode mode,
                                                    std::function<void()> on_first_byte = {});

    std::string_view connection_id() const { return common::to_text(connection_id_); }
    bool connection_id_matched() const { return connection_id_matched_; }

    // The size of the first part of every task created from now on.
    std::uint64_t part_size() const;
    void set_part_size(std::uint64_t bytes);
    // Replaces the upload control's answer with `policy` (duration mode only).
    void set_part_size_policy(PartSizePolicy policy);
    // Task threads: the size of the next part after one that was sent.
    std::uint64_t next_part_size(std::uint16_t status, std::int64_t elapsed_ms,
                                 std::uint64_t part_size);

    // The smallest connect time of the phase's connections in ms; the
    // largest int64 until a task connected.
    std::int64_t min_connection_time_ms() const { return control_.minConnectionTimeMs(); }
    // Task threads: a connection came up after `connect_us` microseconds.
    void note_connection_time(std::int64_t connect_us) { control_.onConnection(connect_us); }

    // Any thread, while a duration phase samples: posts the start of `count`
    // more tasks to the phase's loop ("creating {} threads" on "upload").
    // Does nothing outside that window.
    void request_threads_creation(std::uint32_t count);
    // The number of tasks started in the running phase.
    std::size_t thread_count() const;

    const zelto::pimpl::TestConfigSpeedUpload& settings() const;
    zelto::pimpl::TestSpeedUpload& record() const;
    zelto::pimpl::Test& test() const;
    event::EventManager& events() const;
    const std::string& payload() const { return payload_; }

    // The running phase (internal to the manager's implementation).
    struct Phase;

private:
    core::EngineData& data_;
    test::RunState& run_state_;
    event::EventManager& events_;
    const std::string& payload_;
    common::ConnectionId connection_id_;
    bool connection_id_matched_ = false;

    // Guards the part size, the control, the policy and the running phase's
    // task creation context (`phase_`), which task threads reach through
    // next_part_size and request_threads_creation.
    mutable std::mutex mutex_;
    std::uint64_t part_size_ = 0;
    UploadControl control_;
    PartSizePolicy policy_;
    Phase* phase_ = nullptr;

    // With mutex_ held: posts the start of `count` tasks to the running phase.
    void post_threads_creation(std::uint32_t count);
};

}  // namespace test_manager::upload
