// test_manager::stream::PacketSlot: one slot of the native player's packet
// ring (packet_ring.h), holding a demultiplexed packet of the selected
// stream.
#pragma once

#include <memory>

#include "engine/tests/stream/media_library.h"
#include "engine/tests/stream/packet_ring.h"

namespace test_manager::stream {

struct PacketSlot {
    // Allocated by the reader on first use and reused; null is the end marker
    // that tells the decoder to drain.
    std::unique_ptr<media::Packet> packet;

    bool empty() const { return packet == nullptr; }
};

extern template class BasicPacketRing<PacketSlot>;
using PacketSlotRing = BasicPacketRing<PacketSlot>;

}  // namespace test_manager::stream
