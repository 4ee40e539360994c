// network::NetInfoRequest: keeps the engine's picture of its public addresses
// current. Each network change restarts a refresh that asks the web service
// ("netInfo") about every address family of the default interface and writes
// the answers into the current Network record's IPv4 and IPv6 blocks, its
// default stack and the engine location.
//
// One refresh (restart), in order:
//   1. a refresh still running is cancelled and awaited; a refresh that was
//      itself replaced meanwhile ends with 1 without sending;
//   2. no family: "skipping netinfo, no families available for default
//      interface" (debug), 0;
//   3. the request from the engine data; one that cannot be built logs
//      "Error when creating netinfo request: {}" (error), 3;
//   4. the family exchanges (fetch_family), IPv4 for families Any and IPv4,
//      IPv6 for any value but IPv4, running at once; a 1 from either ends
//      the refresh with 1 once both have stopped; each copies its family's
//      measured ports into openedPorts first and starts the family's
//      connectivity probe anew at its end;
//   5. ipDefaultStack: 4 with an available IPv4 block, else 6 with an
//      available IPv6 block, else 0; 26100 NetworkUpdated; 0.
// Results: 0 done, 1 cancelled, 3 no request.
//
// A refresh that ends in step 5 without any family's answer (unanswered())
// is followed by a retry: a wait of the retry interval, then a restart with
// the same families. The interval starts at the constructor's first_retry,
// doubles with each further unanswered refresh up to kLongestNetInfoRetry and
// starts over after an answered one. Any restart (a network change, a test's
// refresh) takes the place of a pending retry; cancel() ends it.
//
// Cancellation: a refresh's exchanges run under a scope of its own that stays
// interrupted once cancelled, so a refresh that is replaced while it waits
// for its token sends nothing afterwards. cancel() (restart, engine stop)
// ends the running refresh and every family's pending work.
//
// Loop thread only. Refreshes run in coroutines that use this object: destroy
// it only after wait() has ended (the engine's stop cancels, then waits).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/system/detection/detection_types.h"
#include "engine/system/netinfo/family_probe.h"
#include "engine/web_service/client/web_service_manager.h"

namespace network {

// Network information taken while the service is out of reach leaves the
// provider and the location blank until it is asked again: soon at first,
// then less often the longer the outage lasts.
inline constexpr std::chrono::milliseconds kFirstNetInfoRetry{5000};
inline constexpr std::chrono::milliseconds kLongestNetInfoRetry{120000};

class NetInfoRequest : public utils::event_loop::AsyncContext {
public:
    // Starts the connectivity probe of a family on its context, which it may
    // keep waiting under; the probe writes its findings into the family's
    // openedPorts itself.
    using ConnectivityProbe = std::function<utils::async::Task<void>(FamilyProbe& context)>;

    // Makes the engine location present at its start value (type 3000, all
    // zero). Without `probe` no connectivity probe runs and openedPorts keeps
    // the families' unmeasured lists (every port of their targets).
    NetInfoRequest(utils::event_loop::AsyncContext* parent, core::EngineData& data,
                   event::EventManager& events, web_service::WebServiceManager& service,
                   ConnectivityProbe probe = {},
                   std::chrono::milliseconds first_retry = kFirstNetInfoRetry);
    ~NetInfoRequest() override;

    // Starts a refresh for the default interface's families and keeps it in
    // place of the previous one (step 1 above) and of a pending retry.
    void restart(detection::network::IpFamilies families);

    // The kept refresh's result once it, a retry and the families'
    // connectivity probes have ended; 0 when there is none or it had already
    // ended. Rethrows the exception of any. A pending retry ends only by
    // cancel(): the engine's stop cancels first.
    utils::async::Task<std::int32_t> wait();
    // The last refresh that asked the service got no family's answer (the
    // service out of reach): the public addresses it left are those of
    // before, or none, and say nothing about the network of now. Such a
    // refresh is followed by a retry (see above).
    bool unanswered() const { return unanswered_; }
    // The kept refresh's own result, also when it has already ended (a
    // refresh without request ends with 3 before restart returns); 0 when
    // there is none. What the start latch's waiter awaits.
    utils::async::Task<std::int32_t> last_result();

    // One family's exchange (IPv4, or IPv6 for any other value) under
    // `scope`, which must outlive it. The family's measured ports go into its
    // NetworkIp block before the exchange (and into a block the reply makes
    // present). The reply updates the block and the engine location; a failure
    // logs "Netinfo web service fails with error: {}" (error) and changes no
    // record. Both end by cancelling the family's pending work and starting
    // its connectivity probe anew, with 0. A cancelled exchange (category 7)
    // ends with 1 at once.
    utils::async::Task<std::int32_t> fetch_family(web_service::net_info::Request request,
                                                  utils::network::AddressFamily family,
                                                  utils::event_loop::AsyncContext& scope);

    // Cancels the running refresh (for good) and then every pending wait
    // below this object, the families' probes among them.
    void cancel(utils::event_loop::ResumeReason reason) override;

    // The context of IPv4, or of IPv6 for any other value.
    FamilyProbe& family_context(utils::network::AddressFamily family);

private:
    utils::async::Task<std::int32_t> refresh(detection::network::IpFamilies families,
                                             utils::async::Task<std::int32_t> previous,
                                             std::uint64_t generation);
    utils::async::Task<std::int32_t> fetch_families(utils::network::AddressFamily families,
                                                    const web_service::net_info::Request& request);
    utils::async::Task<void> retry_later(detection::network::IpFamilies families,
                                         std::chrono::milliseconds delay);

    core::EngineData& data_;
    event::EventManager& events_;
    web_service::WebServiceManager& service_;
    ConnectivityProbe probe_;
    FamilyProbe ipv4_;
    FamilyProbe ipv6_;
    // Scope of the refresh whose exchanges run, on that refresh's frame; null
    // between refreshes.
    utils::event_loop::AsyncContext* running_ = nullptr;
    // Counts restarts: a refresh whose number is no longer the last one was
    // replaced.
    std::uint64_t generation_ = 0;
    // Answers of the running refresh's exchanges, and the verdict of the last
    // one that ended.
    int answers_ = 0;
    bool unanswered_ = false;
    utils::async::Task<std::int32_t> kept_;
    std::chrono::milliseconds first_retry_;
    std::chrono::milliseconds next_retry_;
    // The pending retry's wait; null while none waits.
    utils::event_loop::AsyncContext* retry_wait_ = nullptr;
    utils::async::Task<void> retry_;
};

}  // namespace network
