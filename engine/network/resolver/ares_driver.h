// network::detail::AresDriver: one c-ares channel and the thread that drives
// it. c-ares 1.18 runs no thread of its own and its channel is not
// thread-safe, so every call on the channel happens on the driver thread:
// lookups are queued from any thread and started there, and their callbacks
// run there too.
//
// Thread loop: start the queued lookups, poll the channel's sockets and a
// wake-up descriptor under the channel's next time-out, hand ready sockets
// and elapsed time-outs to ares_process_fd, repeat.
//
// Stop: stopping is set under the queue's mutex and the thread woken; the
// thread cancels every outstanding lookup (their callbacks run with
// ARES_ECANCELLED), destroys the channel and reports that it is done. The
// destructor waits for that report for a bounded time and joins the thread; a
// thread that has not reported by then is detached and finishes alone, holding
// its own share of the state.
#pragma once

#include <ares.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <thread>

namespace network::detail {

struct AresDriverOptions {
    // "host:port" entries separated by commas; empty: the system's servers.
    std::string servers;
    int timeout_ms = 0;  // first try's time-out; 0: the library's default
    int tries = 0;       // tries per server; 0: the library's default
};

// Why the driver could not start: the failing call and its c-ares status.
struct AresStartError {
    std::string context;
    int status = 0;
};

class AresDriver {
public:
    // Initialises the library, makes and configures the channel and starts
    // the thread.
    static std::expected<std::unique_ptr<AresDriver>, AresStartError> start(
        const AresDriverOptions& options);

    AresDriver(const AresDriver&) = delete;
    AresDriver& operator=(const AresDriver&) = delete;
    // Stops as described above, waiting at most `stop_wait_limit`.
    ~AresDriver();

    // Queues a getaddrinfo lookup; callable from any thread. The callback
    // runs on the driver thread, once. False once stopping: the lookup is not
    // queued and the callback never runs.
    bool submit(std::string host, const ares_addrinfo_hints& hints, ares_addrinfo_callback callback,
                void* arg);

    static constexpr std::chrono::seconds stop_wait_limit{3};

    struct Shared;

private:
    AresDriver(std::shared_ptr<Shared> shared, std::thread thread);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace network::detail
