/*
 * Measures which ports answer for one family and publishes them in two places. port_probe returns
 * the function that fetch_family calls, and that function starts sweep_family under the family's
 * context. The ports go to the current record and to the FamilyProbe, from which the next
 * fetch_family copies them into a block that detection rebuilt.
 */
#include "engine/system/netinfo/port_probe.h"

#include <utility>

#include "engine/network/probes/connectivity_sweep.h"
#include "engine/network/socket/address_family.h"
#include "engine/system/connection/connectivity_probe.h"

namespace network {

namespace {

using utils::async::Task;
using ProbeContext = ConnectivityProbeContext<FamilyProbeTargets>;

Task<void> sweep_family(ProbeContext& probe, FamilyProbe& family, zelto::pimpl::Network& network,
                        std::int64_t timeout_ms) {
    const FamilyProbeTargets& targets = probe.value;
    ConnectivityProber prober{
        .first = {targets.httpUrl, targets.httpPorts},
        .second = {targets.httpsUrl, targets.httpsPorts},
        .openPorts = targets.allPorts,
        .options = probe.options,
        .context = &probe,
    };
    // Ties the sweep to one family, so an answer over the other one is not counted.
    prober.options.family = targets.family;
    prober.options.resolve_timeout_ms = timeout_ms;
    prober.options.connect_timeout_ms = timeout_ms;
    // A host that accepts and never answers would hold the sweep for ever.
    prober.options.transfer_timeout_ms = timeout_ms;
    if (co_await connectivity_probe_sweep(prober) != utils::event_loop::ResumeReason::Ok) {
        co_return;
    }
    // Looked up now: detection may have rewritten the record meanwhile.
    auto& block =
        targets.family == utils::network::AddressFamily::IPv4 ? network.ipV4 : network.ipV6;
    if (block) {
        // Copied, because the list is moved into `family` below. That store happens without a
        // block too, so a later block can still receive the ports.
        block->openedPorts = prober.openPorts;
    }
    family.set_ports(std::move(prober.openPorts));
}

}  // namespace

NetInfoRequest::ConnectivityProbe port_probe(zelto::pimpl::Network& network,
                                             std::int64_t timeout_ms) {
    // `network` and, in the inner function, `family` are held by reference, so both must outlive
    // the probe.
    return [&network, timeout_ms](FamilyProbe& family) {
        return connectivity_probe<FamilyProbeTargets>(
            family, family.targets(), [&family, &network, timeout_ms](ProbeContext& probe) {
                return sweep_family(probe, family, network, timeout_ms);
            });
    };
}

}  // namespace network
