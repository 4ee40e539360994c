// test_manager::stream::StreamTestManager: the native player. It plays one
// resolution of the streaming test once and measures it: loading time, stalls
// (count and time), media time played, performance rate, bytes read, and the
// progress figures of the stream part (36410 while playing).
//
// Threads and hand-offs:
//   engine loop    run(): opens through the open worker, presents frames at
//                  their timestamps to the host's view, counts stalls and
//                  reports progress every 100 ms;
//   open worker    StreamInput::open (a stop of the open time limit or of
//                  the manager interrupts it);
//   player worker  reads packets into the packet ring (packet_ring.h) and
//                  starts, then joins, the decoder thread;
//   decoder        decodes and scales into the two-frame queue
//                  (frame_queue.h), ending with an end marker.
// The workers reach the loop only through a QueuedTaskPool that resumes the
// loop's awaiter: when the refill gate (refill_gate.h) lets a preload or a
// stall end, when reading has ended, and after each frame once it has.
//
// run() ends playing at the first of: the duration limit (wall time since
// playing began), the end marker, a stall longer than the buffering budget
// (2), the preload (two frames decoded) not done within preloadingTimeout
// counted from the start of run() (2), a cancel of the manager (its reason, 1
// for the step's interruption). Finishing stops the workers (reads on a
// stalled server are interrupted too), joins them and gives the view back.
// Result: 0 played, 1 interrupted, 2 timed out, 3 failed (the error text is
// logged on "test_manager.stream"): the input did not open, the host gave no
// usable view, reading or decoding failed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/api/engine/view_container.h"
#include "engine/api/test/test_data.h"
#include "engine/runtime/async/async_awaiter.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/stream/frame_queue.h"
#include "engine/tests/stream/packet_slot.h"
#include "engine/tests/stream/player_figures.h"
#include "engine/tests/stream/refill_gate.h"
#include "engine/tests/stream/stream_decoder.h"
#include "engine/tests/stream/stream_input.h"

namespace event {
class EventManager;
}
namespace zelto {
class EventLoopDelegate;
}
namespace utils::event_loop {
class QueuedTaskPool;
}

namespace test_manager::stream {

class StreamTestManager : public utils::event_loop::AsyncContext {
public:
    // The host's view for a picture of width x height (the stream's coded
    // size); null when it has none.
    using ViewFactory = std::function<zelto::ViewContainer*(unsigned width, unsigned height)>;

    // On the engine loop. `events` and `test` outlive the manager; the test's
    // stream part and its TestConfigStream are read and written by run().
    StreamTestManager(event::EventManager& events, zelto::pimpl::Test& test,
                      utils::event_loop::AsyncContext* parent);
    ~StreamTestManager() override;

    // Requests the players' stop first, then ends the manager's waits.
    void cancel(utils::event_loop::ResumeReason reason) override;

    // Plays `url` once, on the engine loop. `openLimit` bounds the opening
    // (the step passes preloadingTimeout); `dropAtEnd` drops the packets still
    // queued when reading ends. Fills the sample's measures from the loading
    // time on (nothing when opening fails) and the stream part's progress,
    // time and bytes.
    utils::async::Task<utils::event_loop::ResumeReason> run(std::string url,
                                                            std::chrono::milliseconds openLimit,
                                                            bool dropAtEnd,
                                                            zelto::pimpl::TestStreamSample& sample,
                                                            const ViewFactory& viewFactory);

private:
    using ResumeReason = utils::event_loop::ResumeReason;
    using Outcome = std::expected<void, std::string>;

    utils::async::Task<ResumeReason> openInputAsync(const std::string& url,
                                                    zelto::EventLoopDelegate& loop,
                                                    std::chrono::milliseconds limit);
    // Player worker: reads, with the decoder on a thread of its own.
    ResumeReason run_impl(utils::event_loop::AsyncAwaiter<void>& awaiter,
                          utils::event_loop::QueuedTaskPool& pool, const ImageLayout& image,
                          bool dropAtEnd);
    Outcome readPackets(bool dropAtEnd, const std::function<void()>& resumeLoop);
    // Reader or decoder, on a full frame queue: resumes the loop when the
    // refill gate says so.
    void checkRefill(bool cannotBufferMore, const std::function<void()>& resumeLoop);
    utils::async::Task<ResumeReason> presentFrame(const FrameSlot& slot, const ImageLayout& image,
                                                  zelto::ViewContainer& view);
    utils::async::Task<void> reportProgress(zelto::pimpl::TestStreamSample& sample,
                                            utils::event_loop::AsyncContext& context,
                                            const bool& finishing);
    void updateProgress(zelto::pimpl::TestStreamSample& sample, std::uint64_t& lastBytes);

    event::EventManager& events_;
    zelto::pimpl::Test& test_;
    std::stop_source stop_;

    StreamInput input_;
    std::unique_ptr<PacketSlotRing> packets_;
    std::atomic<std::uint64_t> bytesRead_{0};
    StreamDecoder decoder_;
    FrameQueue frames_;
    std::vector<std::uint8_t> shown_;  // the frame handed to the view, reused

    double rate_ = 0;  // percent of the duration limit per second of media
    std::chrono::steady_clock::time_point playStart_;  // moved forward by each stall
    std::int64_t durationLimit_ = 0;                   // microseconds
    std::atomic<std::int64_t> playedPosition_{0};      // pts of the last presented frame
    std::atomic<std::int64_t> readPosition_{0};        // furthest packet position read
    RefillGate refill_;
    std::atomic<bool> readingFinished_{false};
};

}  // namespace test_manager::stream
