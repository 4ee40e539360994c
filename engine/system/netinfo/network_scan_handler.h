// network::NetworkScanHandler: what the engine does with each network scan
// that changed the interface or its address families (the detection
// manager's network-change hook), in order:
//   1. fresh connection pools for the web-service client, so the next
//      requests connect over the new network;
//   2. a new IP-family check from the local families;
//   3. a new network-information refresh for the default interface's
//      families (it cancels and awaits the one before);
//   4. a detached wait for that refresh's own result (even when it has
//      already ended): 0 releases the engine's start latch with
//      ResumeReason::Ok, so hello follows the first complete refresh; 1
//      (replaced) or 3 (no request) leaves it closed for a later scan to open.
//
// Loop thread only. The handler holds references: the client, the refresh and
// the latch must outlive it and every detached wait it started (the engine
// process awaits NetInfoRequest::wait before it lets them go).
#pragma once

#include "engine/runtime/async/async_context.h"
#include "engine/system/detection/detection_types.h"
#include "engine/system/netinfo/net_info_request.h"
#include "engine/web_service/client/web_service_client.h"

namespace network {

class NetworkScanHandler {
public:
    // `start_latch` is cancelled with ResumeReason::Ok to release it (an
    // AsyncLatch<ResumeReason> or any context a start sequence waits under).
    NetworkScanHandler(web_service::WebServiceClient& client, NetInfoRequest& net_info,
                       utils::event_loop::AsyncContext& start_latch)
        : client_(&client), net_info_(&net_info), start_latch_(&start_latch) {}

    // Fits detection::network::Manager::NetworkChanged.
    void operator()(detection::network::IpFamilies local,
                    detection::network::IpFamilies default_interface) const;

private:
    web_service::WebServiceClient* client_;
    NetInfoRequest* net_info_;
    utils::event_loop::AsyncContext* start_latch_;
};

}  // namespace network
