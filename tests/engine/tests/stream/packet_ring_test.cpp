#include "engine/tests/stream/packet_ring.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

// A packet of the ring's tests; an empty one is the end marker.
struct Packet {
    std::vector<std::uint8_t> data;
    std::int64_t pts = 0;

    bool empty() const { return data.empty(); }
};
using PacketRing = test_manager::stream::BasicPacketRing<Packet>;

constexpr auto kDeadline = std::chrono::seconds(10);

Packet make_packet(std::int64_t number) {
    Packet packet;
    packet.data = {static_cast<std::uint8_t>(number & 0xff), 1};
    packet.pts = number;
    return packet;
}

// The reader loop of the stream player: waits for a free slot, reads the next
// packet into it and publishes it; when the stream has no packet left, the
// emptied slot becomes the end marker. Returns how many packets it published.
std::int64_t read_packets(PacketRing& ring, std::int64_t count, std::stop_token stop,
                          bool fail_at_end = false) {
    for (std::int64_t published = 0;; ++published) {
        Packet* slot = ring.waitForSpace(stop);
        if (slot == nullptr) {
            return published;
        }
        if (published == count) {
            ring.pushEndMarker(fail_at_end);
            return published;
        }
        *slot = make_packet(published);
        ring.publish();
    }
}

struct Decoded {
    std::vector<std::int64_t> pts;
    bool saw_end_marker = false;
};

// The decoder loop: takes slots in order until the end marker, a stop, or
// `limit` packets (a decoder that fails early); then the end-of-decoder release.
Decoded decode_packets(PacketRing& ring, std::stop_token stop, std::int64_t limit = -1) {
    Decoded decoded;
    while (Packet* slot = ring.waitForData(stop)) {
        if (slot->empty()) {
            decoded.saw_end_marker = true;
            ring.releaseSlot();
            break;
        }
        decoded.pts.push_back(slot->pts);
        ring.releaseSlot();
        if (limit >= 0 && static_cast<std::int64_t>(decoded.pts.size()) >= limit) {
            break;
        }
    }
    ring.decoderFinished();
    return decoded;
}

std::vector<std::int64_t> sequence(std::int64_t count) {
    std::vector<std::int64_t> out;
    for (std::int64_t i = 0; i < count; ++i) {
        out.push_back(i);
    }
    return out;
}

TEST(PacketRingTest, ReaderAndDecoderHandOverEveryPacketInOrder) {
    struct Case {
        std::size_t capacity;
        std::int64_t packets;
    };
    for (const Case& c : {Case{1, 50}, Case{3, 500}, Case{8, 2000}, Case{16, 0}}) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", " << c.packets);
        PacketRing ring(c.capacity);
        std::stop_source stop;
        auto decoder =
            std::async(std::launch::async, [&] { return decode_packets(ring, stop.get_token()); });
        auto reader = std::async(std::launch::async,
                                 [&] { return read_packets(ring, c.packets, stop.get_token()); });

        ASSERT_EQ(reader.wait_for(kDeadline), std::future_status::ready);
        ASSERT_EQ(decoder.wait_for(kDeadline), std::future_status::ready);
        EXPECT_EQ(reader.get(), c.packets);
        const Decoded decoded = decoder.get();
        EXPECT_EQ(decoded.pts, sequence(c.packets));
        EXPECT_TRUE(decoded.saw_end_marker);
        EXPECT_EQ(ring.read(), ring.written());
    }
}

TEST(PacketRingTest, DecoderStoppingEarlyWakesAReaderBlockedOnAFullRing) {
    PacketRing ring(2);
    std::stop_source stop;
    // The decoder gives up after 3 packets; the reader wants 100 and blocks on
    // the full ring soon after.
    auto decoder =
        std::async(std::launch::async, [&] { return decode_packets(ring, stop.get_token(), 3); });
    auto reader =
        std::async(std::launch::async, [&] { return read_packets(ring, 100, stop.get_token()); });

    ASSERT_EQ(decoder.wait_for(kDeadline), std::future_status::ready);
    ASSERT_EQ(reader.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(decoder.get().pts, sequence(3));
    EXPECT_LT(reader.get(), 100);
    EXPECT_EQ(ring.read(), ring.written());
}

TEST(PacketRingTest, ReaderFailureDropsPendingPacketsAndEndsTheDecoder) {
    PacketRing ring(4);
    std::stop_source stop;
    // Three packets are published before the decoder starts; the reader then
    // fails and drops them.
    EXPECT_EQ(read_packets(ring, 3, stop.get_token(), /*fail_at_end=*/true), 3);
    EXPECT_EQ(ring.read(), 3u);
    EXPECT_EQ(ring.written(), 4u) << "exactly the end marker is published";

    auto decoder =
        std::async(std::launch::async, [&] { return decode_packets(ring, stop.get_token()); });
    ASSERT_EQ(decoder.wait_for(kDeadline), std::future_status::ready);
    const Decoded decoded = decoder.get();
    EXPECT_TRUE(decoded.pts.empty());
    EXPECT_TRUE(decoded.saw_end_marker);
}

TEST(PacketRingTest, StopRequestEndsBothWaits) {
    PacketRing ring(1);
    std::stop_source stop;
    Packet* slot = ring.waitForSpace(stop.get_token());
    ASSERT_NE(slot, nullptr);
    ring.publish();  // the ring is now full and nobody decodes

    auto reader = std::async(std::launch::async,
                             [&] { return ring.waitForSpace(stop.get_token()) == nullptr; });
    PacketRing empty_ring(1);
    auto decoder = std::async(std::launch::async,
                              [&] { return empty_ring.waitForData(stop.get_token()) == nullptr; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop.request_stop();

    ASSERT_EQ(reader.wait_for(kDeadline), std::future_status::ready);
    ASSERT_EQ(decoder.wait_for(kDeadline), std::future_status::ready);
    EXPECT_TRUE(reader.get());
    EXPECT_TRUE(decoder.get());
}

// Counting rules, on one thread.
TEST(PacketRingTest, ReleaseSlotNeverPassesWritten) {
    PacketRing ring(4);
    ring.releaseSlot();
    EXPECT_EQ(ring.read(), 0u);
    ASSERT_NE(ring.waitForSpace({}), nullptr);
    ring.publish();
    ring.releaseSlot();
    ring.releaseSlot();
    EXPECT_EQ(ring.read(), 1u);
    EXPECT_EQ(ring.written(), 1u);
}

// The decoder holds slot 0 while the reader fails with two packets pending:
// read jumps to 2; the marker goes to a slot that was free before the drop,
// never over the held one; the decoder's release then moves read past the
// marker, and the decoder still ends.
TEST(PacketRingTest, DropWhileTheDecoderHoldsASlotStillEndsTheDecoder) {
    struct Case {
        std::size_t capacity;
        std::uint64_t written_after_drop;
    };
    for (const Case& c : {Case{3, 3}, Case{2, 2}}) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity);
        PacketRing ring(c.capacity);
        std::stop_source stop;
        for (int i = 0; i < 2; ++i) {
            *ring.waitForSpace(stop.get_token()) = make_packet(i);
            ring.publish();
        }
        Packet* held = ring.waitForData(stop.get_token());
        ASSERT_NE(held, nullptr);
        ring.pushEndMarker(true);
        EXPECT_EQ(ring.read(), 2u);
        EXPECT_EQ(ring.written(), c.written_after_drop);
        EXPECT_EQ(held->pts, 0) << "the held packet was not overwritten";
        EXPECT_FALSE(held->empty());
        ring.releaseSlot();
        EXPECT_EQ(ring.read(), ring.written());
        // Without the reader's end the decoder would now wait for ever.
        EXPECT_EQ(ring.waitForData(stop.get_token()), nullptr);
    }
}

TEST(PacketRingTest, EndMarkerOnAFullRingIsNotWrittenOverAPendingPacket) {
    PacketRing ring(2);
    std::stop_source stop;
    for (int i = 0; i < 2; ++i) {
        *ring.waitForSpace(stop.get_token()) = make_packet(10 + i);
        ring.publish();
    }
    ring.pushEndMarker(false);
    EXPECT_EQ(ring.written(), 2u);
    const Decoded decoded = decode_packets(ring, stop.get_token());
    EXPECT_EQ(decoded.pts, (std::vector<std::int64_t>{10, 11}));
}

}  // namespace
