// system_probes::LinuxSystemProbe: the SystemProbe of the machine the engine
// runs on. Addresses from getifaddrs, the route check of
// detection::network::common::is_available, links and routes over rtnetlink
// (libnl-3) with /sys/class/net, Wi-Fi over nl80211 (libnl-genl, opened at
// run time), device facts from /proc, /sys and /etc.
#pragma once

#include "engine/system/probes/route_netlink.h"
#include "engine/system/probes/system_probe.h"

namespace system_probes {

class LinuxSystemProbe final : public SystemProbe {
public:
    // Opens the Wi-Fi library (once per process).
    void prepareScanning() override;

    std::vector<InterfaceAddress> interfaceAddresses() override;
    bool isUsable(const utils::network::IpAddress& local) override;
    std::optional<utils::network::IpAddress> defaultGateway(
        std::uint32_t index, utils::network::AddressFamily family) override;
    // The link's index from rtnetlink; speed, duplex, wireless flag and driver
    // from /sys/class/net; the link kind as controller when there is no driver.
    std::optional<LinkFacts> link(const std::string& name) override;
    bool wifiAvailable() override;
    std::optional<WifiLink> wifi(const std::string& name, std::uint32_t index) override;
    DeviceFacts device() override;

private:
    RouteNetlink routes_;
};

}  // namespace system_probes
