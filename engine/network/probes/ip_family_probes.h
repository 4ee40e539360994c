// Which address families reach the web service from this machine.
//
// checkAvailableIpFamilies starts from the locally usable families (the
// interface scan's verdict). When both are usable it sends one GET per family
// to the web service's base URL, IPv4 first, then IPv6, never both at once;
// any HTTP answer (whatever its status) means the family works:
//
//   IPv4 probe  IPv6 probe  result
//   answered    answered    Any (both)
//   answered    failed      IPv4
//   failed      answered    IPv6
//   failed      failed      error Error
//
// A cancelled probe ends the check with the error Interrupted at once. Log
// lines go to "web-service".
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "engine/network/socket/address_family.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"

namespace network {

// The families that reach the service (Any for both), or Interrupted
// (cancelled) or Error (no family reached it).
using AvailableFamilies =
    std::expected<utils::network::AddressFamily, utils::event_loop::ResumeReason>;

// What the family check takes from the web-service request client.
struct FamilyCheckClient {
    // The probes wait in it: cancelling it cancels the check. Must outlive the
    // check.
    utils::event_loop::AsyncContext* context = nullptr;
    // Replaces the built-in dual-stack endpoint when set.
    std::optional<std::string> override_base_url;
    std::int64_t request_timeout_ms = 10000;
};

// "https://<settings::web_service_host()>/ruvoV2": the dual-stack endpoint.
std::string default_family_check_base_url();

// One GET of `url` over `family` (IPv4 or IPv6) with `timeout_ms` as the resolve
// and connect limits. Ok for any response, Interrupted when cancelled, Error
// for any other failure.
utils::async::Task<utils::event_loop::ResumeReason> probeIpFamily(
    Url url, utils::network::AddressFamily family, std::int64_t timeout_ms,
    utils::event_loop::AsyncContext& context);

// The two probes and the table above.
utils::async::Task<AvailableFamilies> probeIpFamilies(Url url, std::int64_t timeout_ms,
                                                      utils::event_loop::AsyncContext& context);

// Local families IPv4 or IPv6 are the answer as they are, none means Any;
// only with Any are the probes sent, to the base URL (override or built-in) with "/"
// appended. A base URL that does not parse gives Error. Logs "local ip
// families available {}" (info) or "no local ip families available" (warn),
// and "ip families available {}" (info) for a probed family.
utils::async::Task<AvailableFamilies> checkAvailableIpFamilies(
    FamilyCheckClient client, std::optional<utils::network::AddressFamily> local_families);

// Holds the running family check of a request client. restart() starts a new
// check and keeps it; the previous one is released, not cancelled: it runs on
// and still answers whoever already awaits it. Loop-thread only.
class IpFamilyCheck {
public:
    void restart(FamilyCheckClient client,
                 std::optional<utils::network::AddressFamily> local_families);
    // The kept check; null before the first restart. Several coroutines may
    // await it.
    utils::async::Task<AvailableFamilies>* current() { return task_ ? &*task_ : nullptr; }

private:
    std::optional<utils::async::Task<AvailableFamilies>> task_;
};

}  // namespace network
