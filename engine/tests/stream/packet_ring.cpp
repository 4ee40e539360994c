/*
 * Instantiates the packet ring template, with its members, for one slot type.
 */
#include "engine/tests/stream/packet_ring.h"

namespace test_manager::stream {

template class BasicPacketRing<Packet>;

}  // namespace test_manager::stream
