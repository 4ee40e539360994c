// The native player's decoding side on the test media, without the network:
// every picture in order, then the end marker that ends playing, also when
// decoding fails; a stop leaves a decoder waiting for room at once; at widths
// that are not whole blocks of 8 pixels the scaler writes nothing past a
// slot, and the view gets the picture's rows packed.
#include "engine/tests/stream/stream_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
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
            slot->packet = input.makePacket();
        }
        media::PacketInfo info;
        if (input.read(*slot->packet, info) < 0) {
            ring.pushEndMarker(false);
            return count;
        }
        if (info.streamIndex == input.videoStream()->index) {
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
        ASSERT_TRUE(decoder.open(input));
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

TEST(StreamDecoder, WritesNothingPastItsSlotsAndHandsTheViewPackedRows) {
    // libswscale's assembly writes whole 8-pixel blocks: a slot of exactly
    // the packed frame (426 x 3 x 240 bytes) took 18 bytes past its end and
    // corrupted the heap. ASan does not see writes made in assembly, so each
    // slot is followed by a guard the scaler must leave as it was.
    constexpr std::size_t kGuardBytes = 256;
    constexpr std::uint8_t kGuard = 0xa5;
    const char* const files[] = {"size_426x240.mp4",  "size_426x240.webm", "size_427x240.mp4",
                                 "size_427x240.webm", "size_854x480.mp4",  "size_854x480.webm",
                                 "size_321x241.mp4",  "size_321x241.webm"};
    for (const char* file : files) {
        for (const std::uint32_t pixelFormat : {0U, 3U}) {  // RGB24, BGRA
            SCOPED_TRACE(testing::Message() << file << ", view format " << pixelFormat);
            StreamInput input({});
            ASSERT_TRUE(input.open(std::string(ZELTO_TEST_MEDIA_DIR) + "/" + file, {}));
            const media::VideoStream& codec = *input.videoStream();
            StreamDecoder decoder;
            ASSERT_TRUE(decoder.open(input));
            PacketSlotRing packets(64);
            ASSERT_GT(queueAllVideoPackets(input, packets), 0U);
            const ImageLayout image =
                imageLayout({pixelFormat, static_cast<std::uint32_t>(codec.width),
                             static_cast<std::uint32_t>(codec.height)});
            ASSERT_GT(image.frameBytes, 0U);

            FrameQueue frames;
            frames.allocate(image.scaledBytes + kGuardBytes);
            auto guard = [&](FrameSlot& slot) {
                return std::span(slot.pixels.data() + image.scaledBytes, kGuardBytes);
            };
            for (std::size_t i = 0; i < FrameQueue::kCapacity; ++i) {
                FrameSlot* slot = frames.acquire({});
                ASSERT_NE(slot, nullptr);
                std::ranges::fill(guard(*slot), kGuard);
                frames.commit();
                frames.pop();
            }

            std::size_t pictures = 0;
            std::vector<std::uint8_t> shown;
            // Each slot is taken as soon as it is committed: the front is the
            // slot just written.
            const std::expected<void, std::string> decoded = decoder.decodeAndScale(
                packets, frames, image, {}, [&](std::size_t, bool endMarker) {
                    FrameSlot& slot = *frames.front();
                    EXPECT_EQ(std::ranges::count(guard(slot), kGuard), kGuardBytes)
                        << "after picture " << pictures;
                    if (!endMarker) {
                        ++pictures;
                        packFrame(image, slot.pixels.data(), shown);
                        ASSERT_EQ(shown.size(), static_cast<std::size_t>(image.bytesPerPixel) *
                                                    codec.width * codec.height);
                        for (int row = 0; row < image.height; ++row) {
                            const std::uint8_t* scaled =
                                slot.pixels.data() +
                                static_cast<std::size_t>(row) * image.scaledStride;
                            ASSERT_TRUE(std::equal(
                                scaled, scaled + image.stride,
                                shown.data() + static_cast<std::size_t>(row) * image.stride))
                                << "row " << row;
                        }
                    }
                    frames.pop();
                });
            EXPECT_TRUE(decoded.has_value()) << decoded.error();
            EXPECT_GT(pictures, 0U);
        }
    }
}

}  // namespace
}  // namespace test_manager::stream
