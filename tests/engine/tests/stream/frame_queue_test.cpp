// The two-frame queue between the player's decoder and the engine loop.
#include "engine/tests/stream/frame_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <stop_token>
#include <thread>

namespace test_manager::stream {
namespace {

// Runs the frame queue with a decoder thread that acquires, fills and commits slots while the test
// thread reads the front and pops it. Frames must arrive complete and in order although far more
// pass through than the queue can hold, and a decoder blocked on a full queue must wake when room
// appears or a stop is requested.
TEST(FrameQueue, HandsFramesOverInOrder) {
    FrameQueue queue;
    queue.allocate(16);
    std::stop_source stop;
    std::atomic<bool> decoderEnded{false};
    std::thread decoder([&] {
        // ASSERT macros return from the enclosing function, so the inner lambda confines that
        // return and decoderEnded is still set after a failure.
        [&] {
            for (std::int64_t pts = 0; pts < 50; ++pts) {
                FrameSlot* slot = queue.acquire(stop.get_token());
                ASSERT_NE(slot, nullptr);
                ASSERT_EQ(slot->pixels.size(), 16U);
                slot->pts = pts;
                slot->pixels.data()[0] = static_cast<std::uint8_t>(pts);
                EXPECT_LE(queue.commit(), FrameQueue::kCapacity);
            }
        }();
        decoderEnded.store(true);
    });
    for (std::int64_t expected = 0; expected < 50;) {
        if (FrameSlot* front = queue.front()) {
            EXPECT_EQ(front->pts, expected);
            EXPECT_EQ(front->pixels.data()[0], static_cast<std::uint8_t>(expected));
            queue.pop();
            ++expected;
        } else if (decoderEnded.load() && queue.front() == nullptr) {
            // The front is looked at again after decoderEnded was read: the last commit may fall
            // between the first look and the flag.
            ADD_FAILURE() << "the decoder ended after " << expected << " frames";
            break;
        } else {
            std::this_thread::yield();
        }
    }
    decoder.join();
    EXPECT_EQ(queue.front(), nullptr);
}

// A missed wake shows as a hang in waiting.get(), which has no deadline.
TEST(FrameQueue, ADecoderWaitingForRoomWakesOnPopClearOrStop) {
    struct Case {
        const char* name;
        std::function<void(FrameQueue&, std::stop_source&)> wake;
        bool gets_slot;
    };
    const Case cases[] = {
        {"pop", [](FrameQueue& queue, std::stop_source&) { queue.pop(); }, true},
        {"clear", [](FrameQueue& queue, std::stop_source&) { queue.clear(); }, true},
        {"stop", [](FrameQueue&, std::stop_source& stop) { stop.request_stop(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameQueue queue;
        queue.allocate(4);
        std::stop_source stop;
        for (std::size_t i = 0; i < FrameQueue::kCapacity; ++i) {
            ASSERT_NE(queue.acquire(stop.get_token()), nullptr);
            queue.commit();
        }
        ASSERT_TRUE(queue.full());
        std::future<FrameSlot*> waiting =
            std::async(std::launch::async, [&] { return queue.acquire(stop.get_token()); });
        // The wake may run before the other thread reaches acquire; the outcome must be the same,
        // because the room or the stop request persists.
        c.wake(queue, stop);
        EXPECT_EQ(waiting.get() != nullptr, c.gets_slot);
    }
}

}  // namespace
}  // namespace test_manager::stream
