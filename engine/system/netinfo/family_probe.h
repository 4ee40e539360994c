// network::FamilyProbeTargets and network::FamilyProbe: what the
// network-information request probes per address family. Each family has a
// test host that answers over that family only (settings::probe_host_ipv4,
// settings::probe_host_ipv6) and a fixed list of ports to try on it. The
// family's context keeps the ports its last completed probe found open, which
// each netInfo exchange copies into the family's openedPorts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/network/socket/address_family.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace network {

struct FamilyProbeTargets {
    std::vector<std::uint16_t> allPorts;    // 80, 8080, 8081, 443, 8443
    std::vector<std::uint16_t> httpPorts;   // 80, 8080, 8081
    std::vector<std::uint16_t> httpsPorts;  // 443, 8443
    Url httpUrl;                            // "http://<host>"
    Url httpsUrl;                           // "https://<host>"
    utils::network::AddressFamily family = utils::network::AddressFamily::Any;  // IPv4 or IPv6

    // The targets of `host` over `family`.
    static FamilyProbeTargets make(utils::network::AddressFamily family, const std::string& host);
};

// The targets of the built-in test host of a family: IPv4 the IPv4 host, any
// other value the IPv6 host.
FamilyProbeTargets familyProbeTargets(utils::network::AddressFamily family);

// The context of one family's probing, child of its owner: cancelling it
// cancels the probe that runs under it. Loop thread only.
class FamilyProbe : public utils::event_loop::AsyncContext {
public:
    FamilyProbe(utils::event_loop::AsyncContext* owner, FamilyProbeTargets targets)
        : AsyncContext(owner), targets_(std::move(targets)), ports_(targets_.allPorts) {}

    const FamilyProbeTargets& targets() const { return targets_; }

    // The ports the last completed probe found open; until one has completed,
    // every port of the targets (none has been ruled out yet).
    const std::vector<std::uint16_t>& ports() const { return ports_; }
    void set_ports(std::vector<std::uint16_t> ports) { ports_ = std::move(ports); }

    // Set once a probe has been started on this context.
    bool started() const { return started_; }
    // Keeps the probe's task (replacing, not cancelling, the previous one).
    void keep(utils::async::Task<void> probe) {
        probe_ = std::move(probe);
        started_ = true;
    }
    utils::async::Task<void>* probe() { return probe_ ? &*probe_ : nullptr; }

private:
    FamilyProbeTargets targets_;
    std::vector<std::uint16_t> ports_;
    bool started_ = false;
    std::optional<utils::async::Task<void>> probe_;
};

}  // namespace network
