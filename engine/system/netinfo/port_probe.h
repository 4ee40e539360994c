// network::port_probe: the connectivity probe that the network-information
// request starts on a family's context after each netInfo exchange: which
// ports of the family's test host answer over that family.
//
// It sweeps the test host's HTTP ports over http, then its HTTPS ports over
// https (connectivity_sweep.h), under a child of the family's context, so
// cancelling the family's pending work ends it. A sweep that ends stores the
// ports that answered, in the targets' order, as the family's measured ports
// and as the openedPorts of the family's block of `network` when the family
// still has one; a cancelled sweep changes neither.
#pragma once

#include <cstdint>

#include "engine/api/network/network_data.h"
#include "engine/system/netinfo/net_info_request.h"

namespace network {

// `network` (the engine's current record) must outlive every probe started;
// `timeout_ms` bounds the name resolution, the connect and the exchange of
// each port's attempt.
NetInfoRequest::ConnectivityProbe port_probe(zelto::pimpl::Network& network,
                                             std::int64_t timeout_ms);

}  // namespace network
