/*
 * Holds the ring's instantiation for PacketSlot, which the header's extern template tells other
 * sources not to repeat.
 */
#include "engine/tests/stream/packet_slot.h"

namespace test_manager::stream {

template class BasicPacketRing<PacketSlot>;

}  // namespace test_manager::stream
