// The engine-loop listeners of an upload phase and the thread listener of
// its tasks (see phase_listener.h for the hand-offs). The first bytes sent
// by any task are the phase's first byte; every connection lowers the
// manager's minimum connect time; every sent part asks the manager for the
// next part size (duration mode) or keeps it (file mode).
#pragma once

#include <cstdint>

#include "engine/api/event_type.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/tests/speed/transfer/phase_listener.h"
#include "engine/tests/speed/upload/upload_test_manager.h"

namespace test_manager::upload {

struct EventTraits {
    static constexpr event::EventId read_error =
        event::compact_index(zelto::ZeltoEventTestSpeedUploadStreamReadError);
    static constexpr event::EventId write_error =
        event::compact_index(zelto::ZeltoEventTestSpeedUploadStreamWriteError);
    static constexpr event::EventId stream_error =
        event::compact_index(zelto::ZeltoEventTestSpeedUploadStreamError);
    static constexpr bool cancels_phase = false;
    static constexpr bool adapts_part_size = true;
};

struct FileEventTraits {
    static constexpr event::EventId read_error =
        event::compact_index(zelto::ZeltoEventInternalTestSpeedUploadFileStreamReadError);
    static constexpr event::EventId write_error =
        event::compact_index(zelto::ZeltoEventInternalTestSpeedUploadFileStreamWriteError);
    static constexpr event::EventId stream_error =
        event::compact_index(zelto::ZeltoEventInternalTestSpeedUploadFileStreamError);
    static constexpr bool cancels_phase = true;
    static constexpr bool adapts_part_size = false;
};

template <typename TraitsT>
class BasicUploadListener : public common::EventListener<TraitsT> {
public:
    using Traits = TraitsT;

    BasicUploadListener(UploadTestManager& manager, zelto::EventLoopDelegate& loop,
                        event::EventManager& events)
        : common::EventListener<TraitsT>(&manager, loop, events), manager_(&manager) {}

    // Task threads.
    void reply_received(const common::Headers&) {}
    void connected(const common::Connection& connection) {
        manager_->note_connection_time(connection.connect_time);
        this->first_connection.resume(connection);
    }
    void first_send() { this->first_byte.resume(utils::event_loop::ResumeReason::Ok); }
    std::uint64_t part_sent(std::uint16_t status, std::int64_t elapsed_us, std::uint64_t size) {
        if constexpr (Traits::adapts_part_size) {
            return manager_->next_part_size(status, elapsed_us / 1000, size);
        }
        return size;
    }

private:
    UploadTestManager* manager_;
};

using UploadEventListener = BasicUploadListener<EventTraits>;
using UploadFileEventListener = BasicUploadListener<FileEventTraits>;

// The delegate of one upload task.
template <typename Listener>
class ThreadEventListener : public common::ThreadEventListener<EventDelegate, Listener> {
public:
    using common::ThreadEventListener<EventDelegate, Listener>::ThreadEventListener;

    std::uint64_t on_part_sent(std::uint16_t status, std::int64_t elapsed_us,
                               std::uint64_t part_size) override {
        return this->listener().part_sent(status, elapsed_us, part_size);
    }
    void on_first_send() override { this->listener().first_send(); }
};

}  // namespace test_manager::upload
