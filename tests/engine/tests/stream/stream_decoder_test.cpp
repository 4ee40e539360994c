// The native player's decoding side on the test media, without the network:
// every picture in order, then the end marker that ends playing, also when
// decoding fails; a stop leaves a decoder waiting for room at once.
#include "engine/tests/stream/stream_decoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "engine/tests/stream/stream_input.h"

namespace test_manager::stream {
namespace {

// Reads every packet of the file's video stream into `ring`, then the end
// marker; the number of packets.
std::size_t queueAllVideoPackets(StreamInput& input, PacketSlotRing& ring) {
    std::size_t count = 0;
    for (;;) {
        PacketSlot* slot = ring.waitForSpace({});
        if (slot == nullptr) {
            return count;
        }
        if (!slot->packet) {
            slot->packet.reset(av_packet_alloc());
        }
        av_packet_unref(slot->packet.get());
        if (input.read(slot->packet.get()) < 0) {
            ring.pushEndMarker(false);
            return count;
        }
        if (slot->packet->stream_index == input.videoStream()->index) {
            ring.publish();
            ++count;
        }
    }
}

// What the loop's side of the frame queue saw.
struct ShownFrames {
    std::vector<std::int64_t> pts;
    int endMarkers = 0;
    bool lastWasEndMarker = false;
};

TEST(StreamDecoder, EndsWithTheEndMarkerWhateverEndsDecoding) {
    struct Case {
        const char* file;
        bool popFrames;  // false: the loop has stopped taking frames
        bool decodes;
        const char* error;  // the start of the error text, or null
        bool endMarker;
    };
    const Case cases[] = {
        {"clip_144.webm", true, true, nullptr, true},
        // Pictures that do not decode: the loop must still learn that nothing
        // more comes.
        {"corrupt.webm", true, false, "Failed to send packet to decoder: ", true},
        // A stop requested while the decoder waits for room: it returns, and
        // nobody is left to take an end marker.
        {"clip_144.webm", false, true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << (c.popFrames ? "" : ", stopped"));
        std::stop_source stop;
        StreamInput input(stop.get_token());
        ASSERT_TRUE(input.open(std::string(ZELTO_TEST_MEDIA_DIR) + "/" + c.file, {}));
        StreamDecoder decoder;
        ASSERT_TRUE(decoder.open(*input.videoStream()));
        PacketSlotRing packets(1024);
        const std::size_t queued = queueAllVideoPackets(input, packets);
        ASSERT_GT(queued, 0U);

        FrameQueue frames;
        std::atomic<bool> decoderDone{false};
        ShownFrames shown;
        std::thread loopSide([&] {
            while (!decoderDone.load() || frames.front() != nullptr) {
                FrameSlot* front = frames.front();
                if (front == nullptr || !c.popFrames) {
                    if (!c.popFrames && frames.full()) {
                        stop.request_stop();
                    }
                    std::this_thread::yield();
                    continue;
                }
                shown.lastWasEndMarker = front->endOfStream();
                if (front->endOfStream()) {
                    ++shown.endMarkers;
                } else {
                    shown.pts.push_back(front->pts);
                }
                frames.pop();
            }
        });
        const std::expected<void, std::string> decoded = decoder.decodeAndScale(
            packets, frames, imageLayout({0, 64, 36}), stop.get_token(), [](std::size_t, bool) {});
        decoderDone.store(true);
        if (!c.popFrames) {
            // What waits is left unread, as when the loop stops playing.
            frames.clear();
        }
        loopSide.join();

        EXPECT_EQ(decoded.has_value(), c.error == nullptr);
        if (c.error != nullptr && !decoded) {
            EXPECT_EQ(decoded.error().rfind(c.error, 0), 0U) << decoded.error();
        }
        EXPECT_EQ(shown.endMarkers, c.endMarker ? 1 : 0);
        EXPECT_EQ(shown.lastWasEndMarker, c.endMarker);
        if (c.popFrames && c.decodes) {
            // One picture per packet, in presentation order.
            EXPECT_EQ(shown.pts.size(), queued);
            for (std::size_t i = 1; i < shown.pts.size(); ++i) {
                EXPECT_LT(shown.pts[i - 1], shown.pts[i]) << i;
            }
        }
    }
}

}  // namespace
}  // namespace test_manager::stream
