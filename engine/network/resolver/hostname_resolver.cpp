#include "engine/network/resolver/hostname_resolver.h"

#include <ares.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <iterator>
#include <list>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/network/resolver/address_from_node.h"
#include "engine/network/resolver/ares_driver.h"
#include "engine/network/socket/address_family.h"
#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/settings/settings.h"

namespace network {

namespace {

struct Request {
    HostnameResolver::Completion completion;
    // The bound handle, or null once detached or completed.
    HostnameResolver::RequestHandle* handle = nullptr;
    std::list<Request>::iterator position;
    // Written before the lookup is queued, then only read.
    std::weak_ptr<utils::event_loop::QueuedTaskPool> pool;
};

struct AddrinfoFree {
    void operator()(ares_addrinfo* answer) const { ares_freeaddrinfo(answer); }
};

}  // namespace

// The pending list and the handle/request pairs, under `mutex`. Shared with
// every handle, every lookup inside c-ares and every posted answer, so none of
// them outlives it.
struct HostnameResolver::State {
    mutable std::mutex mutex;
    std::list<Request> pending;
    std::atomic<std::size_t> lookups_started{0};
    // Set once by the constructor when the resolver could not start.
    std::optional<std::string> start_error;
    int start_status = ARES_SUCCESS;

    // Unbinds the handle and erases the request; returns its completion when
    // a handle was still bound (the caller runs it without the mutex).
    Completion take(Request* request) {
        Completion completion;
        // An uncalled completion may own captures: it dies after the unlock.
        Completion dropped;
        std::lock_guard lock(mutex);
        if (request->handle != nullptr) {
            request->handle->request_ = nullptr;
            request->handle = nullptr;
            completion = std::move(request->completion);
        } else {
            dropped = std::move(request->completion);
        }
        pending.erase(request->position);
        return completion;
    }
};

namespace {

using State = HostnameResolver::State;

// What c-ares carries for one lookup; freed by the answer callback.
struct InFlight {
    std::shared_ptr<State> state;
    Request* request;
};

// The answer on its way to the asking loop. Posted as a pool payload: run()
// completes the request; a payload destroyed unrun (the pool withdrew it)
// erases the request silently.
class Delivery {
public:
    Delivery(std::shared_ptr<State> state, Request* request,
             std::optional<utils::network::IpAddress> address)
        : state_(std::move(state)), request_(request), address_(address) {}
    Delivery(Delivery&& other) noexcept
        : state_(std::move(other.state_)),
          request_(std::exchange(other.request_, nullptr)),
          address_(other.address_) {}
    Delivery& operator=(Delivery&&) = delete;
    ~Delivery() {
        if (request_ != nullptr) {
            state_->take(request_);
        }
    }

    void run() {
        HostnameResolver::Completion completion = state_->take(std::exchange(request_, nullptr));
        if (completion) {
            completion(address_);
        }
    }

private:
    std::shared_ptr<State> state_;
    Request* request_;
    std::optional<utils::network::IpAddress> address_;
};

// Posts the answer to the asking loop. Runs on the driver thread (or on the
// asking thread when the lookup never reached c-ares).
void post_answer(const std::shared_ptr<State>& state, Request* request,
                 std::optional<utils::network::IpAddress> address) {
    std::shared_ptr<utils::event_loop::QueuedTaskPool> pool = request->pool.lock();
    if (!pool) {
        state->take(request);
        return;
    }
    pool->post([delivery = Delivery(state, request, address)]() mutable { delivery.run(); });
}

void deliver(const std::shared_ptr<State>& state, Request* request, int status,
             const ares_addrinfo* answer) {
    if (request->pool.expired()) {
        state->take(request);
        return;
    }
    std::optional<utils::network::IpAddress> address;
    if (HostnameResolver::check_status(status, "") && answer != nullptr) {
        for (const ares_addrinfo_node* node = answer->nodes; node != nullptr;
             node = node->ai_next) {
            if ((address = utils::network::address_from_node(*node))) {
                break;
            }
        }
    }
    post_answer(state, request, address);
}

// "localhost" and the names under it are the loopback's own (RFC 6761), so
// they are answered here: c-ares 1.18 loses its copy of such a name in an
// IPv6 lookup, a leak per lookup. IPv6 gets ::1, either family 127.0.0.1,
// the one loopback every host has.
std::optional<utils::network::IpAddress> loopback_address(std::string_view host,
                                                          utils::network::AddressFamily family) {
    if (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    constexpr std::string_view kLocalhost = "localhost";
    const auto same = [](std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
        });
    };
    const bool local =
        same(host, kLocalhost) ||
        (host.size() > kLocalhost.size() + 1 && host[host.size() - kLocalhost.size() - 1] == '.' &&
         same(host.substr(host.size() - kLocalhost.size()), kLocalhost));
    if (!local) {
        return std::nullopt;
    }
    const bool ipv6 = utils::network::native_family(family) == AF_INET6;
    return utils::network::IpAddress::parse(ipv6 ? "::1" : "127.0.0.1");
}

void on_answer(void* arg, int status, int /*timeouts*/, ares_addrinfo* answer) {
    const std::unique_ptr<ares_addrinfo, AddrinfoFree> owned(answer);
    const std::unique_ptr<InFlight> in_flight(static_cast<InFlight*>(arg));
    deliver(in_flight->state, in_flight->request, status, answer);
}

}  // namespace

HostnameResolver::RequestHandle::RequestHandle(RequestHandle&& other) noexcept {
    *this = std::move(other);
}

HostnameResolver::RequestHandle& HostnameResolver::RequestHandle::operator=(
    RequestHandle&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    detach();
    if (!other.state_) {
        return *this;
    }
    std::lock_guard lock(other.state_->mutex);
    state_ = other.state_;
    request_ = std::exchange(other.request_, nullptr);
    if (request_ != nullptr) {
        static_cast<Request*>(request_)->handle = this;
    }
    return *this;
}

HostnameResolver::RequestHandle::~RequestHandle() {
    detach();
}

bool HostnameResolver::RequestHandle::pending() const {
    if (!state_) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    return request_ != nullptr;
}

void HostnameResolver::RequestHandle::detach() noexcept {
    if (!state_) {
        return;
    }
    std::lock_guard lock(state_->mutex);
    if (request_ != nullptr) {
        static_cast<Request*>(std::exchange(request_, nullptr))->handle = nullptr;
    }
}

HostnameResolver& HostnameResolver::instance() {
    static HostnameResolver resolver(Options{.servers = settings::dns_servers()});
    return resolver;
}

HostnameResolver::HostnameResolver(Options options) : state_(std::make_shared<State>()) {
    auto driver = detail::AresDriver::start(detail::AresDriverOptions{
        .servers = options.servers, .timeout_ms = options.timeout_ms, .tries = options.tries});
    if (driver) {
        driver_ = std::move(*driver);
        return;
    }
    check_status(driver.error().status, driver.error().context);
    state_->start_status = driver.error().status;
    state_->start_error = driver.error().context + " " + ares_strerror(driver.error().status);
}

HostnameResolver::~HostnameResolver() {
    // Cancels what c-ares still holds; those answers are posted as failures.
    driver_.reset();
}

void HostnameResolver::resolve(RequestHandle& handle, std::string_view host,
                               utils::network::AddressFamily family, Completion completion) {
    handle.detach();
    std::shared_ptr<utils::event_loop::QueuedTaskPool> pool =
        utils::event_loop::current_task_pool();
    if (!pool) {
        return;
    }
    Request* request = nullptr;
    {
        std::lock_guard lock(state_->mutex);
        request = &state_->pending.emplace_back();
        request->position = std::prev(state_->pending.end());
        request->completion = std::move(completion);
        request->pool = pool;
        request->handle = &handle;
        handle.state_ = state_;
        handle.request_ = request;
    }
    if (auto loopback = loopback_address(host, family)) {
        post_answer(state_, request, loopback);
        return;
    }
    if (!driver_) {
        deliver(state_, request, state_->start_status, nullptr);
        return;
    }
    ares_addrinfo_hints hints{};
    hints.ai_flags = ARES_AI_CANONNAME;
    hints.ai_family = utils::network::native_family(family);
    auto in_flight = std::make_unique<InFlight>(InFlight{state_, request});
    if (driver_->submit(std::string(host), hints, on_answer, in_flight.get())) {
        state_->lookups_started.fetch_add(1);
        in_flight.release();  // on_answer frees it
        return;
    }
    deliver(state_, request, ARES_EDESTRUCTION, nullptr);
}

std::optional<std::string> HostnameResolver::start_error() const {
    return state_->start_error;
}

std::size_t HostnameResolver::lookups_started() const {
    return state_->lookups_started.load();
}

std::size_t HostnameResolver::pending_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->pending.size();
}

bool HostnameResolver::check_status(int status, std::string_view context) {
    if (status == ARES_SUCCESS) {
        return true;
    }
    logging::loggers::hostname_resolver()->error("{} {}", context, ares_strerror(status));
    return false;
}

}  // namespace network
