// detection::network::toNetworkRecords: writes a scanned interface into the
// engine's Network record.
#pragma once

#include "engine/api/network/network_data.h"
#include "engine/system/detection/detection_types.h"

namespace detection::network {

// The Nic type becomes the interface type (0 none, 1 Wi-Fi, 2 Ethernet, 3
// other); speeds, duplex text, MAC text, controller and name are copied, the
// Wi-Fi block with its standard as text. A present address family makes its
// NetworkIp present and sets only its local and gateway addresses (the rest
// belongs to the network-information request); an absent one removes it. The
// interface name itself, typeSystem, ipDefaultStack, the mobile parts, vpns
// and the editable flag are left alone.
void toNetworkRecords(zelto::pimpl::Network& record, const CurrentInterface& interface);

}  // namespace detection::network
