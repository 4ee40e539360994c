/*
 * Plays one stream at one resolution and measures it. run(), a coroutine on the event loop, has a
 * worker open the input, then starts a player worker that reads packets into packets_ and a
 * decoder thread that turns them into scaled pictures in frames_. The loop takes the pictures out,
 * shows each when it is due and counts stalls. The threads share positions, byte count and end of
 * reading through atomics and wake the loop by posting to it; refill_ decides when a full frame
 * queue may do so. stop_ ends them, and the player worker joins the decoder before run() joins it.
 */
#include "engine/tests/stream/stream_test_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/error.h>
}

#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/async/timed_wait.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/threads/worker_thread.h"
#include "engine/runtime/utils/time.h"
#include "engine/tests/common/view_release.h"
#include "engine/tests/stream/log_error_result.h"
#include "engine/tests/stream/media_time.h"
#include "engine/tests/stream/native_player_library.h"

namespace test_manager::stream {

namespace {

using namespace std::chrono_literals;
using utils::event_loop::AsyncAwaiter;
using utils::event_loop::ResumeReason;

// Inside run() only: playing reached the end marker or the duration limit.
constexpr ResumeReason kEndOfPlayback = ResumeReason::NoResult;
// After a stall, play on once this much is read ahead of what was shown.
constexpr std::int64_t kRefillAheadMicros = 200'000;
constexpr auto kProgressPeriod = 100ms;

using Outcome = std::expected<void, std::string>;
using OpenWorker = utils::event_loop::WorkerThread<Outcome>;
using PlayerWorker = utils::event_loop::WorkerThread<ResumeReason>;

// A limit already used up becomes a wait of 0 rather than a negative one: 5000 ms allowed with
// 5200 ms gone gives -200, hence 0.
std::chrono::milliseconds budget(std::int64_t milliseconds) {
    return std::chrono::milliseconds(std::max<std::int64_t>(0, milliseconds));
}

// The open worker's answer; then its thread is joined. The worker has no
// parent context, so only its answer ends this wait.
utils::async::Task<std::expected<Outcome, ResumeReason>> awaitOpenWorker(OpenWorker& worker) {
    std::expected<Outcome, ResumeReason> answer = co_await worker.latch();
    worker.join();
    co_return answer;
}

}  // namespace

// stop_ has to be declared ahead of input_ in the class, because members are built in that order
// and input_ takes its token from stop_.
StreamTestManager::StreamTestManager(event::EventManager& events, zelto::pimpl::Test& test,
                                     utils::event_loop::AsyncContext* parent)
    : AsyncContext(parent), events_(events), test_(test), input_(stop_.get_token()) {}

StreamTestManager::~StreamTestManager() = default;

// The stop goes first: it interrupts a media call that a worker is blocked in, and
// openInputAsync() looks at it after its wait to answer Interrupted whatever the worker returned.
void StreamTestManager::cancel(ResumeReason reason) {
    stop_.request_stop();
    AsyncContext::cancel(reason);
}

utils::async::Task<ResumeReason> StreamTestManager::run(std::string url,
                                                        std::chrono::milliseconds openLimit,
                                                        bool dropAtEnd,
                                                        zelto::pimpl::TestStreamSample& sample,
                                                        const ViewFactory& viewFactory) {
    zelto::EventLoopDelegate* loop = utils::event_loop::find_event_loop();
    if (loop == nullptr) {
        co_return utils::log_error_result(
            std::unexpected(std::string("No event loop in the current thread")));
    }
    if (interrupt_reason()) {
        co_return ResumeReason::Interrupted;
    }
    const zelto::pimpl::TestConfigStream& config = test_.config.stream;
    if (!test_.stream) {
        test_.stream.emplace();
    }
    // The loading time, the preload budget and the total behind the performance rate count from
    // here, so a slow opening shortens the preload: 10000 ms allowed and 3000 ms spent opening
    // leave 7000 ms.
    const auto t0 = std::chrono::steady_clock::now();

    ResumeReason reason = co_await openInputAsync(url, *loop, openLimit);
    if (reason != ResumeReason::Ok) {
        co_return reason;
    }

    const media::VideoStream& stream = *input_.videoStream();
    const test_manager::ViewRelease view{
        viewFactory(static_cast<unsigned>(stream.width), static_cast<unsigned>(stream.height))};
    if (view.view() == nullptr) {
        co_return utils::log_error_result(
            std::unexpected(std::string("Failed to get a view container")));
    }
    const zelto::ViewContainer::ImageConfig imageConfig = view.view()->imageConfig();
    const ImageLayout image = imageLayout(imageConfig);
    if (image.frameBytes == 0) {
        co_return utils::log_error_result(std::unexpected(fmt::format(
            "View container has no image size ({}x{})", imageConfig.width, imageConfig.height)));
    }

    // The player's threads hold references to the awaiter and the pool, so both must stay alive
    // until the worker is joined near the end of this method.
    AsyncAwaiter<void> awaiter(this);
    utils::event_loop::QueuedTaskPool pool(loop);
    std::unique_ptr<PlayerWorker> worker;
    try {
        worker = PlayerWorker::start(
            *loop,
            [this, &awaiter, &pool, image, dropAtEnd] {
                return run_impl(awaiter, pool, image, dropAtEnd);
            },
            nullptr);
    } catch (const std::system_error& error) {
        co_return utils::log_error_result(
            std::unexpected(fmt::format("Failed to start the player: {}", error.what())));
    }

    // Preloading shares the open time limit, counted from the start.
    reason = co_await utils::event_loop::wait_with_timeout(
        budget(static_cast<std::int64_t>(config.preloadingTimeout.value) -
               utils::elapsed_milliseconds(t0)),
        awaiter, this, ResumeReason::Timeout);
    // The preload can also end by timeout or because reading finished, with the gate still armed;
    // left so, the next full frame queue would post a resume that no wait asked for.
    refill_.disarm();
    sample.loadingTime = static_cast<std::uint32_t>(utils::elapsed_milliseconds(t0));

    // A context of its own lets the reporter be cancelled at the end without cancelling the
    // manager.
    utils::event_loop::AsyncContext reporterContext(this);
    bool finishing = false;
    utils::async::Task<void> reporter = reportProgress(sample, reporterContext, finishing);
    playStart_ = std::chrono::steady_clock::now();
    // p0 stays fixed while playStart_ moves on by each stall. The duration limit therefore counts
    // stalls and the frames' due times do not: a 10 s limit with one 2 s stall shows about 8 s of
    // media.
    const auto p0 = playStart_;

    // Each turn takes the first case that applies: limit reached, a frame to show, reading
    // finished, a leftover resume, and only then a stall. A reason other than Ok ends playing.
    while (reason == ResumeReason::Ok) {
        FrameSlot* front = frames_.front();
        if (utils::elapsed_microseconds(p0) >= durationLimit_) {
            reason = kEndOfPlayback;
        } else if (front != nullptr) {
            reason = co_await presentFrame(*front, image, *view.view());
        } else if (readingFinished_.load()) {
            // Not a stall: the decoder is on the last packets. It resumes the
            // awaiter after each frame and after the end marker; the limit
            // ends the wait otherwise.
            const std::int64_t left = durationLimit_ - utils::elapsed_microseconds(p0);
            // Rounded up so that a rest below one millisecond still waits: 400 us gives 1 ms,
            // where plain division would give 0 and spin. A timeout answers Ok here, and the limit
            // check of the next turn ends playing.
            reason = co_await utils::event_loop::wait_with_timeout(
                budget((left + 999) / 1000), awaiter, &awaiter, ResumeReason::Ok);
        } else if (awaiter.has_result()) {
            // A resume meant for an earlier wait (the gate can fire between
            // the arming below and its disarming): taken here, it would end
            // this stall at once and count a stall that never was.
            reason = co_await awaiter;
        } else {
            refill_.arm(kRefillAheadMicros);
            if (frames_.size() > 0) {
                // A frame came between the look and the arming.
                refill_.disarm();
                continue;
            }
            const auto stallStart = std::chrono::steady_clock::now();
            // The stalls of one sample share a single time limit: with 5000 ms allowed and 3000 ms
            // already spent buffering, this wait may take 2000 ms. Running out gives Timeout,
            // which ends the loop.
            reason = co_await utils::event_loop::wait_with_timeout(
                budget(static_cast<std::int64_t>(config.bufferingTimeout.value) -
                       sample.bufferingTime),
                awaiter, this, ResumeReason::Timeout);
            refill_.disarm();
            playStart_ += std::chrono::steady_clock::now() - stallStart;
            sample.bufferingTime +=
                static_cast<std::uint32_t>(utils::elapsed_milliseconds(stallStart));
            sample.bufferingCount += 1;
        }
        // The slot is given back only now because presentFrame() reads its pixels after waiting on
        // a timer; popped earlier, it could be overwritten by the decoder. An end marker is
        // removed here too.
        if (front != nullptr) {
            frames_.pop();
        }
    }

    // Has to come before the join, since the reader and the decoder may still have media left to
    // work through. Nothing here renews stop_, so opening another stream with this manager would
    // answer Interrupted.
    stop_.request_stop();
    // A time stamp can lie below 0, and converting that to unsigned would give a huge playing
    // time.
    sample.playingTime =
        static_cast<std::uint32_t>(std::max<std::int64_t>(0, playedPosition_.load() / 1000));
    sample.performanceRate =
        performanceRate(utils::elapsed_microseconds(t0), utils::elapsed_microseconds(p0));
    zelto::pimpl::TestStream& part = *test_.stream;
    part.timeElapsed = static_cast<std::uint32_t>(part.timeElapsed + sample.loadingTime +
                                                  utils::elapsed_milliseconds(p0));
    // Wakes a decoder waiting for room.
    frames_.clear();
    const ResumeReason played = co_await utils::event_loop::joinWorkerThread(worker);
    // Set after the join and before the cancel, so that the reporter's last update sees the final
    // byte count and positions. The reporter is awaited because it refers to locals of this
    // coroutine.
    finishing = true;
    reporterContext.cancel(ResumeReason::Interrupted);
    co_await reporter;
    // After a normal end the worker's result counts, so a read or decoding error still reaches the
    // caller; a timeout or an interruption takes precedence over it.
    co_return reason == kEndOfPlayback ? played : reason;
}

// Opens the input on a worker thread and, back on the loop, derives the duration limit and
// progress rate, creates the packet ring and opens the decoder. run_impl() uses the ring and the
// decoder unchecked, so it may start only after this has answered Ok.
utils::async::Task<ResumeReason> StreamTestManager::openInputAsync(
    const std::string& url, zelto::EventLoopDelegate& loop, std::chrono::milliseconds limit) {
    // The time limit only requests a stop: the wait goes on until the worker
    // has answered, which the interrupted FFmpeg call makes quick.
    utils::event_loop::StoppableContext opening(this);
    // Linked under the manager while the worker opens, so that a cancel from
    // above reaches the manager (whose stop interrupts the opening) even
    // though nothing below it waits on a context.
    opening.attach_to_parents();
    std::unique_ptr<OpenWorker> worker;
    try {
        worker = OpenWorker::start(
            loop, [this, url, token = opening.stop_token()] { return input_.open(url, token); },
            nullptr);
    } catch (const std::system_error& error) {
        co_return utils::log_error_result(
            std::unexpected(fmt::format("Failed to start opening the stream: {}", error.what())));
    }
    utils::async::Task<std::expected<Outcome, ResumeReason>> answer = awaitOpenWorker(*worker);
    const std::expected<Outcome, ResumeReason> opened =
        co_await utils::event_loop::wait_with_timeout(limit, answer, &opening,
                                                      ResumeReason::Timeout);
    // The manager's cancel stops the opening too; whatever it answered then,
    // the caller asked to stop.
    if (!opened || stop_.stop_requested() || interrupt_reason()) {
        co_return ResumeReason::Interrupted;
    }
    if (const ResumeReason failed = utils::log_error_result(*opened); failed != ResumeReason::Ok) {
        co_return failed;
    }

    const media::VideoStream& stream = *input_.videoStream();
    // The container's duration is in microseconds, hence the time base 1/AV_TIME_BASE: a limit of
    // 15000 ms and a container of 9500000 give 9500000 us.
    durationLimit_ = durationLimitMicros(test_.config.stream.durationLimit.value,
                                         input_.containerDuration(), AVRational{1, AV_TIME_BASE});
    // Percent per second of media: a limit of 10 s gives 10. A limit of 0 gives 0 instead of a
    // division by zero.
    rate_ = durationLimit_ > 0 ? 100.0 / (static_cast<double>(durationLimit_) / 1'000'000.0) : 0.0;
    packets_ = std::make_unique<PacketSlotRing>(
        packetQueueCapacity(stream.frameRate, stream.width, stream.height));
    co_return utils::log_error_result(decoder_.open(input_));
}

// Body of the player worker: it starts the decoder thread, reads packets on its own thread until
// the end, then joins the decoder, whose lambda refers to locals of this method.
ResumeReason StreamTestManager::run_impl(AsyncAwaiter<void>& awaiter,
                                         utils::event_loop::QueuedTaskPool& pool,
                                         const ImageLayout& image, bool dropAtEnd) {
    // Completing the awaiter is posted to the pool rather than done here, because run() tests and
    // awaits it on the loop while this is called from the reader and the decoder threads.
    const std::function<void()> resumeLoop = [&pool, &awaiter] {
        pool.post([&awaiter] { awaiter.complete(ResumeReason::Ok); });
    };
    const std::stop_token stop = stop_.get_token();
    // A plain bool suffices: the decoder thread writes it and this thread reads it only after the
    // join.
    bool decodeFailed = false;
    std::thread decoderThread;
    try {
        decoderThread = std::thread([&] {
            const Outcome decoded = decoder_.decodeAndScale(
                *packets_, frames_, image, stop, [&](std::size_t waiting, bool endMarker) {
                    // A full queue wakes the loop only through the gate. The end marker, or any
                    // frame after reading has finished, wakes it directly, because run() then
                    // waits with the gate disarmed.
                    if (waiting >= FrameQueue::kCapacity) {
                        checkRefill(packets_->full() || readingFinished_.load(), resumeLoop);
                    }
                    if (endMarker || readingFinished_.load()) {
                        resumeLoop();
                    }
                });
            decodeFailed = utils::log_error_result(decoded) != ResumeReason::Ok;
            // A reader waiting for room must not wait for a decoder that is gone.
            packets_->decoderFinished();
        });
    } catch (const std::system_error& error) {
        // Without a decoder nothing will be shown: end playing at once.
        if (FrameSlot* slot = frames_.acquire(stop)) {
            slot->endMarker = true;
            frames_.commit();
        }
        readingFinished_.store(true);
        resumeLoop();
        return utils::log_error_result(
            std::unexpected(fmt::format("Failed to start the decoder: {}", error.what())));
    }

    const Outcome read = readPackets(dropAtEnd, resumeLoop);
    // Set before the resume, so that the woken loop takes the branch for the last packets instead
    // of starting a stall.
    readingFinished_.store(true);
    resumeLoop();
    ResumeReason result = utils::log_error_result(read);
    decoderThread.join();
    return decodeFailed ? ResumeReason::Error : result;
}

// Fills the ring slot by slot until the stream ends, the limit is passed, a stop is requested or a
// read fails. A slot reaches the decoder only through publish(), so one holding another stream's
// packet is simply reused.
StreamTestManager::Outcome StreamTestManager::readPackets(bool dropAtEnd,
                                                          const std::function<void()>& resumeLoop) {
    const std::stop_token stop = stop_.get_token();
    const media::VideoStream& stream = *input_.videoStream();
    for (;;) {
        if (packets_->full() && frames_.full()) {
            // Both queues full: a stall cannot wait for more to be buffered.
            checkRefill(true, resumeLoop);
        }
        PacketSlot* slot = packets_->waitForSpace(stop);
        if (slot == nullptr) {
            return {};  // stopping, or the decoder has ended
        }
        if (!slot->packet) {
            slot->packet = input_.makePacket();
            if (!slot->packet) {
                packets_->pushEndMarker(true);
                return std::unexpected(playerErrorText("Failed to read frame", AVERROR(ENOMEM)));
            }
        }
        media::PacketInfo packet;
        const int result = input_.read(*slot->packet, packet);
        // Copied into an atomic because input_ belongs to this thread and the progress reporter
        // runs on the loop. Done before the result is checked, so the bytes of a failed read count
        // too.
        bytesRead_.store(input_.bytesRead());
        // A read that fails during a stop was most likely interrupted by it, so it counts as a
        // normal end and is not logged as an error.
        if (result == AVERROR_EOF || (result < 0 && stop.stop_requested())) {
            packets_->pushEndMarker(dropAtEnd);
            return {};
        }
        if (result < 0) {
            packets_->pushEndMarker(true);
            return std::unexpected(playerErrorText("Failed to read frame", result));
        }
        if (packet.streamIndex != stream.index) {
            continue;  // the slot is read into again
        }

        // This thread still holds a free slot, so more can be buffered, and a stall may be told to
        // wait for one more full frame queue.
        if (frames_.full()) {
            checkRefill(false, resumeLoop);
        }
        bool goOn = !stop.stop_requested();
        // A packet without a time stamp is passed on unchecked. With a time base of 1/90000, pts
        // 93000 and duration 3000 give 90000 units, or 1000000 us.
        if (goOn && packet.pts != AV_NOPTS_VALUE) {
            const std::int64_t position =
                utils::to_microseconds(packet.pts - packet.duration, stream.timeBase);
            // Packets come in decoding order, so time stamps can step back; the read position only
            // grows, and a packet behind it is not held against the limit.
            if (position > readPosition_.load()) {
                readPosition_.store(position);
                // The first packet past the limit is not decoded.
                goOn = position <= durationLimit_;
            }
        }
        if (!goOn) {
            packets_->pushEndMarker(dropAtEnd);
            return {};
        }
        packets_->publish();
    }
}

// Called from both threads; the gate answers true once per arming, so one wait gets one resume. In
// a stall at 5.0 s, reading up to 5.3 s is 300000 us ahead and resumes, while 5.1 s falls short of
// the 200000 us asked for.
void StreamTestManager::checkRefill(bool cannotBufferMore,
                                    const std::function<void()>& resumeLoop) {
    const std::int64_t ahead = readPosition_.load() - playedPosition_.load();
    if (refill_.onFramesFull(ahead, cannotBufferMore)) {
        resumeLoop();
    }
}

utils::async::Task<ResumeReason> StreamTestManager::presentFrame(const FrameSlot& slot,
                                                                 const ImageLayout& image,
                                                                 zelto::ViewContainer& view) {
    if (slot.endOfStream()) {
        co_return kEndOfPlayback;
    }
    // The media clock starts at 0 when playing starts and stands still during
    // stalls (playStart_ moves forward by each).
    const auto due = playStart_ + std::chrono::microseconds(slot.pts);
    // Cut to whole milliseconds: 33.9 ms waits 33. A frame due in under a millisecond, or already
    // late, is shown at once and not dropped.
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(
        due - std::chrono::steady_clock::now());
    if (delay.count() > 0) {
        utils::event_loop::AsyncTimer timer(delay, this);
        const ResumeReason woke = co_await timer;
        // An interrupted wait leaves the frame unshown and the played position where it was.
        if (woke != ResumeReason::Ok) {
            co_return woke;
        }
    }
    playedPosition_.store(slot.pts);
    // The view takes packed rows of its own size, not the scaler's padded ones.
    packFrame(image, slot.pixels.data(), shown_);
    view.pushFrame(shown_);
    co_return ResumeReason::Ok;
}

utils::async::Task<void> StreamTestManager::reportProgress(zelto::pimpl::TestStreamSample& sample,
                                                           utils::event_loop::AsyncContext& context,
                                                           const bool& finishing) {
    const zelto::pimpl::TestStream& part = *test_.stream;
    sample.progress = progressFigures(test_.config.stream.resolutions.value.size(),
                                      part.samples.size(), rate_, 0, 0)
                          .sampleProgress;
    std::uint64_t lastBytes = 0;
    utils::event_loop::AsyncRepeatTimer timer(kProgressPeriod, &context);
    for (;;) {
        const ResumeReason woke = co_await timer;
        // One last update after the cancel that ends the reporter.
        updateProgress(sample, lastBytes);
        if (finishing || (woke != ResumeReason::Ok && context.interrupt_reason())) {
            co_return;
        }
    }
}

void StreamTestManager::updateProgress(zelto::pimpl::TestStreamSample& sample,
                                       std::uint64_t& lastBytes) {
    zelto::pimpl::TestStream& part = *test_.stream;
    const std::uint64_t bytes = bytesRead_.load();
    // The counter is a running total, so only its growth is added to the test, the stream part and
    // the sample: 1500000 after 1200000 adds 300000.
    const std::uint64_t delta = bytes - lastBytes;
    lastBytes = bytes;
    test_.globalBytesTransferred += delta;
    part.bytesTransferred += delta;
    sample.bytesTransferred += delta;

    const ProgressFigures figures =
        progressFigures(test_.config.stream.resolutions.value.size(), part.samples.size(), rate_,
                        static_cast<double>(readPosition_.load()) / 1'000'000.0,
                        static_cast<double>(playedPosition_.load()) / 1'000'000.0);
    // Compared before the old figures are overwritten. Growth in bytes alone emits no event.
    const bool changed = figures.loading != part.currentLoadingProgress ||
                         figures.playing != part.currentPlayingProgress;
    part.globalProgress = figures.globalProgress;
    part.currentLoadingProgress = figures.loading;
    part.currentPlayingProgress = figures.playing;
    if (changed) {
        events_.emit(event::compact_index(zelto::ZeltoEventTestStreamVideoProgressUpdate));
    }
}

}  // namespace test_manager::stream
