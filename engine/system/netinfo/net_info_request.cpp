/*
 * Turns netInfo replies into changes to the engine's record, with a new refresh waiting for the
 * one it replaces. Control goes from restart to refresh, then to fetch_families and a fetch_family
 * for each wanted family; result 1 travels back the same way and skips what follows the exchanges.
 * `generation_` tells a replaced refresh to stop, while `running_` and `retry_wait_` point at
 * contexts on coroutine frames so that cancel and restart can reach them. After a refresh without
 * answers, retry_later calls restart again.
 */
#include "engine/system/netinfo/net_info_request.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "engine/network/socket/address_family.h"
#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/system/netinfo/network_ip_update.h"
#include "engine/web_service/builders/net_info_builder.h"
#include "engine/web_service/location/geoip_location.h"

namespace network {

using utils::async::Task;
using utils::event_loop::AsyncContext;
using utils::event_loop::ResumeReason;
using utils::network::AddressFamily;

namespace {

constexpr std::int32_t kDone = 0;
constexpr std::int32_t kCancelled = 1;
constexpr std::int32_t kNoRequest = 3;

// Returns the member itself, so a caller can fill an empty block in place. A value other than IPv4
// picks the IPv6 block, as family_context does.
std::optional<zelto::pimpl::NetworkIp>& family_block(zelto::pimpl::Network& network,
                                                     AddressFamily family) {
    return family == AddressFamily::IPv4 ? network.ipV4 : network.ipV6;
}

event::EventId change_event(AddressFamily family) {
    return family == AddressFamily::IPv4 ? event::compact_index(zelto::ZeltoEventNetworkChangeIpv4)
                                         : event::compact_index(zelto::ZeltoEventNetworkChangeIpv6);
}

std::uint8_t default_stack(const zelto::pimpl::Network& network) {
    if (network.ipV4 && network.ipV4->available) {
        return 4;
    }
    if (network.ipV6 && network.ipV6->available) {
        return 6;
    }
    return 0;
}

// Points one of the request's slots at a context for as long as it is in
// use: a refresh's scope while its exchanges run, a retry's pending wait.
class HeldContext {
public:
    HeldContext(AsyncContext*& slot, AsyncContext& scope) : slot_(slot), scope_(&scope) {
        slot_ = scope_;
    }
    ~HeldContext() {
        // Clears the slot only if it still points at this scope; a later holder that took the slot
        // over keeps its entry.
        if (slot_ == scope_) {
            slot_ = nullptr;
        }
    }
    HeldContext(const HeldContext&) = delete;
    HeldContext& operator=(const HeldContext&) = delete;

private:
    AsyncContext*& slot_;
    AsyncContext* scope_;
};

}  // namespace

// Both family contexts get this object as parent, which is how a cancel of the base context
// reaches their probes. `first_retry_` keeps the start value, and `next_retry_` is the one that
// grows.
NetInfoRequest::NetInfoRequest(AsyncContext* parent, core::EngineData& data,
                               event::EventManager& events, web_service::WebServiceManager& service,
                               ConnectivityProbe probe, std::chrono::milliseconds first_retry)
    : AsyncContext(parent),
      data_(data),
      events_(events),
      service_(service),
      probe_(std::move(probe)),
      ipv4_(this, familyProbeTargets(AddressFamily::IPv4)),
      ipv6_(this, familyProbeTargets(AddressFamily::IPv6)),
      first_retry_(first_retry),
      next_retry_(first_retry) {
    data_.location.emplace();
}

NetInfoRequest::~NetInfoRequest() {
    cancel(ResumeReason::Interrupted);
}

FamilyProbe& NetInfoRequest::family_context(AddressFamily family) {
    return family == AddressFamily::IPv4 ? ipv4_ : ipv6_;
}

void NetInfoRequest::cancel(ResumeReason reason) {
    if (running_ != nullptr) {
        // May end the refresh, whose frame holds the scope: not touched after.
        running_->cancel(reason);
    }
    // The base call covers what lies outside the refresh's scope: the retry's timer and the family
    // contexts, all made with this object as parent.
    AsyncContext::cancel(reason);
}

void NetInfoRequest::restart(detection::network::IpFamilies families) {
    if (retry_wait_ != nullptr) {
        retry_wait_->cancel(ResumeReason::Interrupted);
    }
    // The old task moves into the new refresh's frame and is awaited there. With refresh 1
    // running, two restarts give numbers 2 and 3: refresh 3 holds 2, which holds 1. Once 1 ends, 2
    // finds 2 != 3 and returns 1, and 3 goes on.
    kept_ = refresh(families, std::move(kept_), ++generation_);
}

Task<std::int32_t> NetInfoRequest::wait() {
    // First: a retry that restarts meanwhile leaves its refresh in kept_.
    if (retry_.valid() && !retry_.done()) {
        co_await retry_;
    }
    std::int32_t result = kDone;
    if (kept_.valid() && !kept_.done()) {
        result = co_await kept_;
    }
    // A probe outlives the exchange that started it: whoever lets this object
    // go after wait() must not leave one running.
    for (FamilyProbe* family : {&ipv4_, &ipv6_}) {
        if (auto* probe = family->probe(); probe != nullptr && !probe->done()) {
            co_await *probe;
        }
    }
    co_return result;
}

Task<std::int32_t> NetInfoRequest::last_result() {
    if (!kept_.valid()) {
        co_return kDone;
    }
    co_return co_await kept_;
}

Task<std::int32_t> NetInfoRequest::refresh(detection::network::IpFamilies families,
                                           Task<std::int32_t> previous, std::uint64_t generation) {
    if (previous.valid() && !previous.done()) {
        cancel(ResumeReason::Interrupted);
        try {
            (void)co_await previous;
        } catch (const std::exception&) {
            // The replaced refresh's outcome no longer matters.
        }
    }
    previous.release();
    if (generation != generation_) {
        // Restarted again while the previous refresh was ending.
        co_return kCancelled;
    }
    if (!families) {
        logging::loggers::net_info_manager()->debug(
            "skipping netinfo, no families available for default interface");
        co_return kDone;
    }
    const auto request = web_service::builders::make_net_info_request(data_);
    if (!request) {
        logging::loggers::net_info_manager()->error("Error when creating netinfo request: {}",
                                                    request.error());
        co_return kNoRequest;
    }
    answers_ = 0;
    if (co_await fetch_families(*families, *request) == kCancelled) {
        // A cancelled refresh leaves `unanswered_`, the retry interval and the default stack as
        // they were and emits no NetworkUpdated.
        co_return kCancelled;
    }
    unanswered_ = answers_ == 0;
    // Before the event: a listener that restarts from it replaces the retry.
    if (unanswered_) {
        retry_ = retry_later(families, next_retry_);
        // The wait just started uses the old value. From 5000 ms the waits run 5000, 10000, 20000,
        // 40000, 80000 and then 120000, because 160000 is cut to the limit.
        next_retry_ = std::min(next_retry_ * 2, kLongestNetInfoRetry);
    } else {
        next_retry_ = first_retry_;
    }
    data_.network.ipDefaultStack = default_stack(data_.network);
    events_.emit(event::compact_index(zelto::ZeltoEventNetworkUpdated));
    co_return kDone;
}

Task<void> NetInfoRequest::retry_later(detection::network::IpFamilies families,
                                       std::chrono::milliseconds delay) {
    {
        // The inner block ends the timer and clears `retry_wait_` before restart runs, so restart
        // does not cancel the timer of the very retry that calls it.
        utils::event_loop::AsyncTimer pause(delay, this);
        const HeldContext waiting(retry_wait_, pause);
        if (co_await pause != ResumeReason::Ok) {
            co_return;
        }
    }
    logging::loggers::net_info_manager()->debug("netinfo got no answer, asking again");
    restart(families);
}

Task<std::int32_t> NetInfoRequest::fetch_families(AddressFamily families,
                                                  const web_service::net_info::Request& request) {
    // Declared before `running` and the tasks: they are destroyed first, so neither the slot nor
    // an exchange is left with a dead scope.
    utils::event_loop::AsyncScope scope(this);
    const HeldContext running(running_, scope);
    std::optional<Task<std::int32_t>> ipv4;
    std::optional<Task<std::int32_t>> ipv6;
    if (families == AddressFamily::Any || families == AddressFamily::IPv4) {
        ipv4.emplace(fetch_family(request, AddressFamily::IPv4, scope));
    }
    if (families != AddressFamily::IPv4) {
        ipv6.emplace(fetch_family(request, AddressFamily::IPv6, scope));
    }
    bool cancelled = false;
    // An IPv4 exchange that merely fails returns 0 and leaves IPv6 running. IPv6 is awaited below
    // in either case, since it works on `scope`.
    if (ipv4 && co_await *ipv4 == kCancelled) {
        // IPv6 stops too, so no exchange of this refresh outlives it.
        cancelled = true;
        scope.cancel(ResumeReason::Interrupted);
    }
    if (ipv6 && co_await *ipv6 == kCancelled) {
        cancelled = true;
    }
    co_return cancelled ? kCancelled : kDone;
}

Task<std::int32_t> NetInfoRequest::fetch_family(web_service::net_info::Request request,
                                                AddressFamily family, AsyncContext& scope) {
    // Any becomes IPv6 here, so the block, the context, the request and the event all name the
    // same family.
    family = family == AddressFamily::IPv4 ? AddressFamily::IPv4 : AddressFamily::IPv6;
    FamilyProbe& context = family_context(family);
    // A block that detection made anew carries no ports: the last measurement
    // stands until the probe started below measures again.
    if (auto& block = family_block(data_.network, family)) {
        block->openedPorts = context.ports();
    }
    auto reply = co_await service_.request_net_info(request, &scope, family);
    if (!reply && reply.error().category == web_service::error_category::kCancelled) {
        // Leaves before the probe restart below, so a cancelled exchange starts no new work.
        co_return kCancelled;
    }
    if (reply) {
        // Looked up after the exchange: detection may have rewritten the
        // record meanwhile.
        auto& block = family_block(data_.network, family);
        if (!block) {
            block.emplace().openedPorts = context.ports();
        }
        // Only replies count. A failed exchange still goes on to the probe restart, but if no
        // family replies `answers_` stays 0 and a retry follows.
        ++answers_;
        update_network_ip(*block, *reply, events_, change_event(family));
        location::refresh_from_net_info(data_.location, *reply, events_);
    } else {
        logging::loggers::net_info_manager()->error("Netinfo web service fails with error: {}",
                                                    reply.error().message);
    }
    // The old probe is ended first; a cancel after keep would hit the new one on the same context.
    context.cancel(ResumeReason::Interrupted);
    if (probe_) {
        context.keep(probe_(context));
    }
    co_return kDone;
}

}  // namespace network
