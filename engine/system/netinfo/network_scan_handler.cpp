/*
 * Puts a scan into effect in a fixed order: connections are reset before new requests start, and
 * the awaited result is the new refresh's.
 */
#include "engine/system/netinfo/network_scan_handler.h"

#include "engine/runtime/async/run_detached.h"

namespace network {

void NetworkScanHandler::operator()(detection::network::IpFamilies local,
                                    detection::network::IpFamilies default_interface) const {
    client_->reset_connections();
    client_->restart_ip_family_check(local);
    net_info_->restart(default_interface);
    utils::async::run_detached(net_info_->last_result(), *start_latch_);
}

}  // namespace network
