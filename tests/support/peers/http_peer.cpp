// The HTTP peer: listening sockets and the recording of requests; the
// acceptor and connection threads are ConnectionThreads'.
#include "support/peers/http_peer.h"

#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "support/peers/connection_stream.h"
#include "support/peers/connection_threads.h"
#include "support/peers/header_fields.h"
#include "support/peers/http_wire.h"
#include "support/peers/loopback_listener.h"
#include "support/peers/request_loop.h"
#include "support/peers/stop_signal.h"
#include "support/peers/tls_server_context.h"

namespace zelto_test::peers {

Reply Reply::ok(std::string body) {
    Reply reply;
    reply.body = std::move(body);
    return reply;
}

Reply Reply::status_only(int status, std::string reason) {
    Reply reply;
    reply.status = status;
    reply.reason = std::move(reason);
    return reply;
}

Reply Reply::redirect(int status, std::string location) {
    Reply reply;
    reply.status = status;
    // 302 and any status not listed here get "Found".
    reply.reason = status == 301   ? "Moved Permanently"
                   : status == 307 ? "Temporary Redirect"
                   : status == 308 ? "Permanent Redirect"
                                   : "Found";
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    return detail::find_header(headers, name);
}

// Shared by the test thread and the connection threads. Options, ports and the TLS context are
// filled in before the acceptor starts and only read afterwards; the handler, the replies and the
// recorded requests are used under the mutex.
struct HttpPeer::State {
    HttpPeerOptions options;
    detail::StopSignal stop;
    std::uint16_t port_v4 = 0;
    std::uint16_t port_v6 = 0;
    detail::ServerContext tls;  // null: plain

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Handler handler;
    std::deque<Reply> queued;
    Reply default_reply;
    std::vector<RecordedRequest> recorded;
    // Last: its threads use all of the above.
    detail::ConnectionThreads connections{mutex, changed, stop};

    Reply next_reply(const RecordedRequest& request);
    void serve(int fd, std::size_t connection, bool over_ipv6);
};

// Picks the reply for one request. While a handler is set the queue is left untouched, so queued
// replies are still there once the handler is cleared.
Reply HttpPeer::State::next_reply(const RecordedRequest& request) {
    Handler current;
    {
        std::lock_guard lock(mutex);
        if (!handler) {
            if (queued.empty()) {
                return default_reply;
            }
            Reply reply = std::move(queued.front());
            queued.pop_front();
            return reply;
        }
        // Copied so that it can run without the mutex: a handler may then call the peer's
        // accessors or replace itself, and a slow one does not hold up other connections. Handlers
        // for different connections can run at the same time.
        current = handler;
    }
    return current(request);
}

// Runs on the connection's own thread until its exchange is over. Returning false from the
// callback means no further request is taken from this connection.
void HttpPeer::State::serve(int fd, std::size_t connection, bool over_ipv6) {
    std::size_t index = 0;
    detail::serve_requests(
        fd, tls.get(), stop, [&](detail::ConnectionStream& stream, RecordedRequest& request) {
            request.connection = connection;
            request.index_on_connection = index++;
            request.over_ipv6 = over_ipv6;
            {
                // Recorded before the reply is chosen, so a client that has its answer can rely on
                // the request being listed, and dropped or stalled requests are listed as well.
                std::lock_guard lock(mutex);
                recorded.push_back(request);
                changed.notify_all();
            }
            const Reply reply = next_reply(request);
            // Checked before stall, so a reply with both set is dropped.
            if (reply.drop) {
                return false;
            }
            if (reply.stall) {
                stream.hold_until_closed();
                return false;
            }
            // Keep-alive is considered only after the reply went out in full; a failed send ends
            // the connection whatever the headers say.
            return detail::send_reply(stream, reply, stop) && detail::keeps_alive(request, reply);
        });
}

HttpPeer::HttpPeer(HttpPeerOptions options) : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.options = std::move(options);
    // TLS is prepared before any socket is opened, so an exception from the certificate setup
    // leaves no listener behind.
    if (s.options.tls) {
        if (!s.options.ca) {
            s.options.ca = TestCa::shared();
        }
        s.tls = detail::make_server_context(s.options.ca->leaf(s.options.leaf), "HTTP peer");
        if (s.options.send_ca) {
            detail::send_ca_in_chain(s.tls.get(), *s.options.ca, "HTTP peer");
        }
    }
    const LoopbackListeners listeners = listen_on_loopbacks(true, 64, s.options.port);
    if (listeners.v4 < 0) {
        throw std::runtime_error("HTTP peer: cannot listen on 127.0.0.1");
    }
    s.port_v4 = listeners.port;
    // A missing ::1 listener is not an error; port 0 records its absence, and has_ipv6() tests for
    // that.
    s.port_v6 = listeners.v6 >= 0 ? listeners.port : 0;
    // The order fixes the listener indexes: 0 is IPv4, 1 is IPv6. A missing IPv6 listener keeps
    // its place as -1.
    s.connections.start({listeners.v4, listeners.v6},
                        [&s](const detail::ConnectionThreads::Accepted& accepted) {
                            s.serve(accepted.fd, accepted.number, accepted.listener == 1);
                        });
}

HttpPeer::~HttpPeer() {
    stop();
}

// Takes the mutex itself, so it must be called without it. It must not be called from a handler
// either, because it joins the thread the handler is running on.
void HttpPeer::stop() {
    state_->connections.stop();
}

std::uint16_t HttpPeer::port() const {
    return state_->port_v4;
}

std::uint16_t HttpPeer::port_v6() const {
    return state_->port_v6;
}

bool HttpPeer::tls() const {
    return state_->options.tls;
}

std::string HttpPeer::url(std::string_view path, bool ipv6) const {
    const char* scheme = tls() ? "https" : "http";
    if (ipv6) {
        return std::string(scheme) + "://[::1]:" + std::to_string(port_v6()) + std::string(path);
    }
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port()) + std::string(path);
}

std::string HttpPeer::localhost_url(std::string_view path) const {
    return std::string(tls() ? "https" : "http") + "://localhost:" + std::to_string(port()) +
           std::string(path);
}

// A CA passed in the options of a plain peer is not reported.
std::shared_ptr<const TestCa> HttpPeer::ca() const {
    return state_->options.tls ? state_->options.ca : nullptr;
}

// Takes effect from the next reply chosen; a call already running keeps its own copy. An empty
// handler hands control back to the queue and the default reply.
void HttpPeer::set_handler(Handler handler) {
    std::lock_guard lock(state_->mutex);
    state_->handler = std::move(handler);
}

void HttpPeer::enqueue(Reply reply) {
    std::lock_guard lock(state_->mutex);
    state_->queued.push_back(std::move(reply));
}

void HttpPeer::set_default_reply(Reply reply) {
    std::lock_guard lock(state_->mutex);
    state_->default_reply = std::move(reply);
}

// The connection counters are guarded by this same mutex, which the state lends to
// ConnectionThreads.
std::size_t HttpPeer::connections_accepted() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections.accepted();
}

std::size_t HttpPeer::connections_open() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections.open();
}

std::vector<RecordedRequest> HttpPeer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorded;
}

std::size_t HttpPeer::request_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorded.size();
}

// The total covers every request since construction, not just those after this call, so a test
// that waits for one more passes the earlier count plus one.
bool HttpPeer::wait_for_requests(std::size_t count, std::chrono::milliseconds deadline) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, deadline,
                                    [&] { return state_->recorded.size() >= count; });
}

// ConnectionThreads notifies this same condition variable after an accept, which is what wakes the
// wait. Connections that have closed since still count.
bool HttpPeer::wait_for_connections(std::size_t count, std::chrono::milliseconds deadline) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, deadline,
                                    [&] { return state_->connections.accepted() >= count; });
}

}  // namespace zelto_test::peers
