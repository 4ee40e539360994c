/*
 * Finds out which IP families can reach the web service. The check first looks at the families the
 * machine has and sends requests only when both are present; then each family is probed in turn
 * and the two results are merged into one value. Cancellation is kept apart from failure at every
 * level, so a cancelled probe is not taken for a family that does not work.
 */
#include "engine/network/probes/ip_family_probes.h"

#include <utility>

#include "engine/network/client/request_pipeline.h"
#include "engine/network/client/session_options.h"
#include "engine/network/probes/address_family_name.h"
#include "engine/network/socket/address_family.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/settings/settings.h"

namespace network {

using utils::event_loop::ResumeReason;
using utils::network::AddressFamily;

std::string default_family_check_base_url() {
    return "https://" + settings::web_service_host() + "/ruvoV2";
}

utils::async::Task<ResumeReason> probeIpFamily(Url url, AddressFamily family,
                                               std::int64_t timeout_ms,
                                               utils::event_loop::AsyncContext& context) {
    http::SessionOptions options;
    options.family = family;
    // Both phases get the full limit, so 3000 allows up to 3 seconds for resolving and another 3
    // for connecting.
    options.connect_timeout_ms = timeout_ms;
    options.resolve_timeout_ms = timeout_ms;
    const auto response = co_await http::perform(url, options, &context);
    // The status is not looked at: even an error page shows that the family connects.
    if (response) {
        co_return ResumeReason::Ok;
    }
    co_return response.error().code == http::ErrorCode::Cancelled ? ResumeReason::Interrupted
                                                                  : ResumeReason::Error;
}

utils::async::Task<AvailableFamilies> probeIpFamilies(Url url, std::int64_t timeout_ms,
                                                      utils::event_loop::AsyncContext& context) {
    const ResumeReason ipv4 = co_await probeIpFamily(url, AddressFamily::IPv4, timeout_ms, context);
    // Ends before the IPv6 request is started.
    if (ipv4 == ResumeReason::Interrupted) {
        co_return std::unexpected(ResumeReason::Interrupted);
    }
    const ResumeReason ipv6 = co_await probeIpFamily(url, AddressFamily::IPv6, timeout_ms, context);
    if (ipv6 == ResumeReason::Interrupted) {
        co_return std::unexpected(ResumeReason::Interrupted);
    }
    const bool ipv4_works = ipv4 == ResumeReason::Ok;
    const bool ipv6_works = ipv6 == ResumeReason::Ok;
    // Any stands for both families; IPv4 Ok with IPv6 Error gives IPv4, and two errors give Error.
    if (ipv4_works && ipv6_works) {
        co_return AddressFamily::Any;
    }
    if (ipv4_works) {
        co_return AddressFamily::IPv4;
    }
    if (ipv6_works) {
        co_return AddressFamily::IPv6;
    }
    co_return std::unexpected(ResumeReason::Error);
}

utils::async::Task<AvailableFamilies> checkAvailableIpFamilies(
    FamilyCheckClient client, std::optional<AddressFamily> local_families) {
    auto& log = logging::loggers::web_service();
    // Without a known local family nothing is probed, and Any leaves the choice open.
    if (!local_families) {
        log->warn("no local ip families available");
        co_return AddressFamily::Any;
    }
    log->info("local ip families available {}",
              utils::network::address_family_name(*local_families));
    // With a single local family there is nothing to choose between, so no request is sent.
    if (*local_families != AddressFamily::Any) {
        co_return *local_families;
    }
    auto url = Url::parse(client.override_base_url.value_or(default_family_check_base_url()) + "/");
    if (!url) {
        co_return std::unexpected(ResumeReason::Error);
    }
    // client.context is dereferenced only here, so it must be set whenever both families are
    // present locally.
    const AvailableFamilies available =
        co_await probeIpFamilies(std::move(*url), client.request_timeout_ms, *client.context);
    if (available) {
        log->info("ip families available {}", utils::network::address_family_name(*available));
    }
    co_return available;
}

// The client is moved into the coroutine's own frame, but its context is only pointed to: it must
// stay valid for earlier checks that are still running as well as for the new one.
void IpFamilyCheck::restart(FamilyCheckClient client, std::optional<AddressFamily> local_families) {
    // The new check runs at once up to its first wait; replacing the handle
    // releases the previous one, which leaves its coroutine running.
    task_ = checkAvailableIpFamilies(std::move(client), local_families);
}

}  // namespace network
