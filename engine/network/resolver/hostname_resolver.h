// network::HostnameResolver: name lookups through c-ares, answered on the
// event loop of the thread that asked.
//
//   HostnameResolver::RequestHandle handle;
//   HostnameResolver::instance().resolve(handle, "host.example", 0,
//       [](std::optional<utils::network::IpAddress> address) { ... });
//
// A lookup is a Request in the resolver's pending list:
//   pending (handle bound) --answer--> posted to the asking loop's task pool
//     --that loop runs it--> completion called once --> erased
// The handle's owner may let go first (destroying the handle detaches the
// request): the lookup runs on inside c-ares and its answer is dropped
// unheard. When the asking loop's pool is gone by the time the answer comes,
// or withdraws the posted answer, the request is erased without a call.
//
// The answer is the first IPv4 or IPv6 address of the reply, in the library's
// order; "localhost" and the names under it never reach the library and
// get the loopback address (::1 for IPv6, else 127.0.0.1). A failure (not
// found, servers silent, cancelled, the resolver not started) gives none and
// logs "{} {}" (context, c-ares error text) at error level on
// "hostname-resolver".
//
// A resolver that cannot start (library, channel, servers or thread) does not
// end the process: it reports why through start_error(), logs it once, and
// answers every lookup with none. Destroying a resolver cancels its
// outstanding lookups (their completions get none) and waits a bounded time
// for its thread.
//
// Thread-safety: resolve() and the handles on any thread with a current event
// loop; one mutex guards the pending list and every handle/request pair. It is
// never held while a completion runs or while c-ares is called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/network/socket/ip_address.h"

namespace network {

namespace detail {
class AresDriver;
}

class HostnameResolver {
public:
    using Completion = std::move_only_function<void(std::optional<utils::network::IpAddress>)>;

    struct Options {
        // Name servers, "address:port" separated by commas; empty: the system's.
        std::string servers;
        int timeout_ms = 0;  // time-out of a first try; 0: the library's default
        int tries = 0;       // tries per server; 0: the library's default
    };

    struct State;

    // Owned by the waiting side. Moving keeps the binding; destroying detaches.
    class RequestHandle {
    public:
        RequestHandle() = default;
        RequestHandle(RequestHandle&& other) noexcept;
        RequestHandle& operator=(RequestHandle&& other) noexcept;
        ~RequestHandle();

        // True while bound to a request whose completion has not run.
        bool pending() const;

    private:
        friend class HostnameResolver;
        void detach() noexcept;

        std::shared_ptr<State> state_;
        void* request_ = nullptr;  // a Request of state_, guarded by its mutex
    };

    // The process-wide resolver, started on the first call with the name
    // servers of settings::dns_servers(); stopped at process exit.
    static HostnameResolver& instance();

    explicit HostnameResolver(Options options);
    HostnameResolver(const HostnameResolver&) = delete;
    HostnameResolver& operator=(const HostnameResolver&) = delete;
    ~HostnameResolver();

    // Starts one lookup of `host` for `family` (Any: either family) and
    // binds `handle` to it (detaching an earlier binding). The completion runs
    // later on this thread's current loop, never inside this call. Needs a
    // current event loop: without one the lookup is dropped unbound.
    void resolve(RequestHandle& handle, std::string_view host, utils::network::AddressFamily family,
                 Completion completion);

    // "<call> <c-ares error text>" when the resolver could not start.
    std::optional<std::string> start_error() const;
    // Lookups handed to c-ares since the resolver started.
    std::size_t lookups_started() const;
    // Requests still in the pending list (answered or not).
    std::size_t pending_count() const;

    // True for status 0; otherwise logs "{} {}" with the context and the
    // c-ares error text and returns false.
    static bool check_status(int status, std::string_view context);

private:
    std::shared_ptr<State> state_;
    std::unique_ptr<detail::AresDriver> driver_;
};

}  // namespace network
