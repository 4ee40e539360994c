/*
 * Runs name lookups on one dedicated thread that owns the resolver channel. submit puts a lookup
 * in a queue under the mutex and writes to an eventfd; run wakes from poll, takes the whole queue,
 * starts the lookups and feeds socket events and time-outs back to the channel. The destructor
 * uses the same wake-up to end the loop. Both sides hold the Shared state by shared_ptr, so a
 * thread that outlasts the driver still has valid memory.
 */
#include "engine/network/resolver/ares_driver.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace network::detail {

namespace {

struct Lookup {
    std::string host;
    ares_addrinfo_hints hints;
    ares_addrinfo_callback callback;
    void* arg;
};

}  // namespace

// Shared by the driver object and its thread; freed by whichever lets go last.
// `mutex` guards the queue and the two flags; the channel belongs to the
// thread once it runs.
struct AresDriver::Shared {
    ares_channel channel = nullptr;
    bool library_initialised = false;
    int wake_fd = -1;

    std::mutex mutex;
    std::condition_variable finished_changed;
    std::deque<Lookup> queue;
    bool stopping = false;  // set once by the destructor
    bool finished = false;  // set once by the thread, after the channel is gone

    // Also cleans up after a start that failed half way: each field keeps its empty value until
    // its step succeeds, so only what was acquired is released. The channel goes before the
    // library it depends on.
    ~Shared() {
        if (channel != nullptr) {
            ares_destroy(channel);
        }
        if (library_initialised) {
            ares_library_cleanup();
        }
        if (wake_fd >= 0) {
            ::close(wake_fd);
        }
    }

    // The eventfd keeps a counter, so a wake-up sent before the thread reaches poll is not lost,
    // and several in a row merge into one.
    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_fd, &one, sizeof(one));
    }

    void run();
};

void AresDriver::Shared::run() {
    for (;;) {
        std::deque<Lookup> started;
        bool stop = false;
        {
            // Queue and flag are read under one lock, so a lookup accepted before stopping was set
            // is in this batch at the latest. The lock ends before the lookups start, because a
            // callback may run inside ares_getaddrinfo and call submit, which takes the same
            // mutex.
            std::lock_guard lock(mutex);
            started.swap(queue);
            stop = stopping;
        }
        for (Lookup& lookup : started) {
            ares_getaddrinfo(channel, lookup.host.c_str(), nullptr, &lookup.hints, lookup.callback,
                             lookup.arg);
        }
        // Tested after the batch is started, so that ares_cancel below also reaches the last
        // accepted lookups and their callbacks still run.
        if (stop) {
            break;
        }

        // Entry 0 is the wake-up descriptor; the channel's sockets follow from index 1.
        std::vector<pollfd> entries{{wake_fd, POLLIN, 0}};
        ares_socket_t sockets[ARES_GETSOCK_MAXNUM];
        const int bits = ares_getsock(channel, sockets, ARES_GETSOCK_MAXNUM);
        for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
            short events = 0;
            if (ARES_GETSOCK_READABLE(bits, i)) {
                events |= POLLIN;
            }
            if (ARES_GETSOCK_WRITABLE(bits, i)) {
                events |= POLLOUT;
            }
            // ares_getsock fills its slots from the front, so the first one without events ends
            // the list.
            if (events == 0) {
                break;
            }
            entries.push_back({sockets[i], events, 0});
        }
        timeval storage{};
        const timeval* next = ares_timeout(channel, nullptr, &storage);
        // No pending time-out means waiting until a descriptor is ready. Otherwise microseconds
        // round up: 1500 become 2 ms, whereas rounding down would turn the last 500 into 0 and
        // make the loop spin.
        const int wait_ms =
            next == nullptr ? -1
                            : static_cast<int>(next->tv_sec * 1000 + (next->tv_usec + 999) / 1000);
        if (::poll(entries.data(), entries.size(), wait_ms) < 0) {
            continue;  // EINTR: go round again
        }
        // Reading resets the counter to zero; otherwise poll would return at once in every round.
        if (entries[0].revents != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wake_fd, &count, sizeof(count));
        }
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const short ready = entries[i].revents;
            if (ready == 0) {
                continue;
            }
            // Errors and hang-ups count as readable, so that c-ares reads the socket and notices
            // the failure.
            const bool readable = (ready & (POLLIN | POLLERR | POLLHUP)) != 0;
            const bool writable = (ready & POLLOUT) != 0;
            ares_process_fd(channel, readable ? entries[i].fd : ARES_SOCKET_BAD,
                            writable ? entries[i].fd : ARES_SOCKET_BAD);
        }
        // Lets the channel retry or fail the lookups whose time ran out.
        ares_process_fd(channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
    }
    ares_cancel(channel);
    ares_destroy(channel);
    // Keeps ~Shared from destroying the channel a second time.
    channel = nullptr;
    std::lock_guard lock(mutex);
    finished = true;
    finished_changed.notify_all();
}

std::expected<std::unique_ptr<AresDriver>, AresStartError> AresDriver::start(
    const AresDriverOptions& options) {
    // Created before the first step, so every early return below releases what was set up so far.
    auto shared = std::make_shared<Shared>();
    int status = ares_library_init(ARES_LIB_INIT_ALL);
    if (status != ARES_SUCCESS) {
        return std::unexpected(AresStartError{"ares_library_init", status});
    }
    shared->library_initialised = true;

    ares_options values{};
    // c-ares reads only the fields named in the mask, so an option left at 0 keeps the library's
    // default.
    int mask = 0;
    if (options.timeout_ms > 0) {
        values.timeout = options.timeout_ms;
        mask |= ARES_OPT_TIMEOUTMS;
    }
    if (options.tries > 0) {
        values.tries = options.tries;
        mask |= ARES_OPT_TRIES;
    }
    status = ares_init_options(&shared->channel, &values, mask);
    if (status != ARES_SUCCESS) {
        shared->channel = nullptr;
        return std::unexpected(AresStartError{"ares_init_options", status});
    }
    if (!options.servers.empty()) {
        status = ares_set_servers_ports_csv(shared->channel, options.servers.c_str());
        if (status != ARES_SUCCESS) {
            return std::unexpected(AresStartError{"ares_set_servers_ports_csv", status});
        }
    }
    shared->wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (shared->wake_fd < 0) {
        return std::unexpected(AresStartError{"eventfd", ARES_ENOMEM});
    }
    std::thread thread;
    try {
        // The lambda holds its own reference, which keeps the state alive even if the driver is
        // destroyed first.
        thread = std::thread([shared] { shared->run(); });
    } catch (const std::system_error&) {
        return std::unexpected(AresStartError{"thread", ARES_ENOMEM});
    }
    return std::unique_ptr<AresDriver>(new AresDriver(std::move(shared), std::move(thread)));
}

AresDriver::AresDriver(std::shared_ptr<Shared> shared, std::thread thread)
    : shared_(std::move(shared)), thread_(std::move(thread)) {}

AresDriver::~AresDriver() {
    bool finished = false;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->stopping = true;
        shared_->wake();
        // The wait releases the mutex, which run needs both to see the flag and to report that it
        // finished.
        finished = shared_->finished_changed.wait_for(lock, stop_wait_limit,
                                                      [&] { return shared_->finished; });
    }
    // A finished thread only has to return; one still busy keeps its share of
    // the state and ends on its own.
    if (finished) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

bool AresDriver::submit(std::string host, const ares_addrinfo_hints& hints,
                        ares_addrinfo_callback callback, void* arg) {
    {
        std::lock_guard lock(shared_->mutex);
        // Checked under the lock that guards the push, so nothing can enter the queue after the
        // thread's final swap.
        if (shared_->stopping) {
            return false;
        }
        shared_->queue.push_back({std::move(host), hints, callback, arg});
    }
    shared_->wake();
    return true;
}

}  // namespace network::detail
