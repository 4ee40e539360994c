// The engine-loop listeners of a download phase and the thread listener of
// its tasks (see phase_listener.h for the hand-offs).
//   duration:  errors are only recorded (events of status 1004)
//   file size: errors emit internal events that end the test, and cancel
//              the phase; the first reply must announce a length
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/api/event_type.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/tests/speed/transfer/phase_listener.h"

namespace test_manager::download {

struct EventTraits {
    static constexpr event::EventId read_error =
        event::compact_index(zelto::ZeltoEventTestSpeedDownloadStreamReadError);
    static constexpr event::EventId write_error =
        event::compact_index(zelto::ZeltoEventTestSpeedDownloadStreamWriteError);
    static constexpr event::EventId stream_error =
        event::compact_index(zelto::ZeltoEventTestSpeedDownloadStreamError);
    static constexpr bool cancels_phase = false;
};

struct FileEventTraits {
    static constexpr event::EventId read_error =
        event::compact_index(zelto::ZeltoEventInternalTestSpeedDownloadFileStreamReadError);
    static constexpr event::EventId write_error =
        event::compact_index(zelto::ZeltoEventInternalTestSpeedDownloadFileStreamWriteError);
    static constexpr event::EventId stream_error =
        event::compact_index(zelto::ZeltoEventInternalTestSpeedDownloadFileStreamError);
    static constexpr bool cancels_phase = true;
};

// Duration mode: the first reply of any task is the phase's first byte.
class BaseDownloadEventListener : public common::EventListener<EventTraits> {
public:
    using Traits = EventTraits;
    using EventListener::EventListener;

    // Task threads.
    void reply_received(const common::Headers&) {
        first_byte.resume(utils::event_loop::ResumeReason::Ok);
    }
    void connected(const common::Connection& connection) { first_connection.resume(connection); }
};

// File mode: the first reply must carry a non-zero "Content-Length", the
// size the phase waits for.
class DownloadFileEventListener : public common::EventListener<FileEventTraits> {
public:
    using Traits = FileEventTraits;
    using EventListener::EventListener;

    // Task threads.
    void reply_received(const common::Headers& reply);
    void connected(const common::Connection& connection) { first_connection.resume(connection); }

    // The length announced by a reply; read once sampling starts.
    std::uint64_t expected_length() const { return expected_length_.load(); }

private:
    std::atomic<std::uint64_t> expected_length_{0};
};

template <typename Listener>
using ThreadEventListener = common::ThreadEventListener<EventDelegate, Listener>;

}  // namespace test_manager::download
