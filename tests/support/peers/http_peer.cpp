// The HTTP peer: listening sockets, the acceptor thread and one thread per
// connection.
//
// Connection lifetime: the acceptor registers each accepted socket in
// `State::open` before starting its thread; the thread unregisters and closes
// it when done. stop() raises the stop signal (every wait ends), shuts down the
// registered sockets under the mutex (blocked reads and writes end) and joins
// the acceptor, then every connection thread. A socket is closed only by its
// own thread, after it left `open`, so stop() never touches a reused number.
// Threads that finished are joined by the acceptor at its next connection.
#include "support/peers/http_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "support/peers/http_wire.h"
#include "support/peers/loopback_listener.h"
#include "support/peers/stop_signal.h"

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
    reply.reason = status == 301   ? "Moved Permanently"
                   : status == 307 ? "Temporary Redirect"
                   : status == 308 ? "Permanent Redirect"
                                   : "Found";
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [field, value] : headers) {
        if (field.size() == name.size() &&
            std::equal(field.begin(), field.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return value;
        }
    }
    return std::nullopt;
}

struct HttpPeer::State {
    HttpPeerOptions options;
    detail::StopSignal stop;
    int listen_v4 = -1;
    int listen_v6 = -1;
    std::uint16_t port_v4 = 0;
    std::uint16_t port_v6 = 0;
    SSL_CTX* tls = nullptr;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Handler handler;
    std::deque<Reply> queued;
    Reply default_reply;
    std::vector<RecordedRequest> recorded;
    std::size_t accepted = 0;
    std::set<int> open;
    // A connection's thread and whether it has finished serving (set last,
    // under `mutex`); the acceptor joins finished ones as it goes.
    struct Worker {
        std::thread thread;
        bool finished = false;
    };
    std::list<Worker> connection_threads;
    std::thread acceptor;
    bool stopped = false;

    Reply next_reply(const RecordedRequest& request);
    void accept_loop();
    void serve(int fd, std::size_t connection, bool over_ipv6);
};

namespace {

struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

SSL_CTX* make_server_context(const KeyPair& leaf) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (ctx == nullptr) {
        throw std::runtime_error("HTTP peer: SSL_CTX_new failed");
    }
    BIO* cert_bio =
        BIO_new_mem_buf(leaf.certificate_pem.data(), static_cast<int>(leaf.certificate_pem.size()));
    BIO* key_bio =
        BIO_new_mem_buf(leaf.private_key_pem.data(), static_cast<int>(leaf.private_key_pem.size()));
    X509* cert = PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr);
    const bool ok = cert != nullptr && key != nullptr && SSL_CTX_use_certificate(ctx, cert) == 1 &&
                    SSL_CTX_use_PrivateKey(ctx, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(cert_bio);
    BIO_free(key_bio);
    if (!ok) {
        SSL_CTX_free(ctx);
        ERR_clear_error();
        throw std::runtime_error("HTTP peer: cannot load the leaf certificate");
    }
    return ctx;
}

// Blocking reads and writes on one accepted socket, plain or TLS. Reads wait
// on the stop signal first, so a stopping peer never hangs in them.
class Stream {
public:
    Stream(int fd, SSL* ssl, const detail::StopSignal& stop) : fd_(fd), ssl_(ssl), stop_(stop) {}

    // Bytes read, 0 at end of stream, stop or failure.
    std::size_t read_some(char* data, std::size_t size) {
        if (ssl_ == nullptr || SSL_pending(ssl_) == 0) {
            if (!stop_.wait_readable(fd_)) {
                return 0;
            }
        }
        if (ssl_ == nullptr) {
            const ssize_t n = ::recv(fd_, data, size, 0);
            return n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        const int n = SSL_read(ssl_, data, static_cast<int>(size));
        if (n <= 0) {
            ERR_clear_error();
            return 0;
        }
        return static_cast<std::size_t>(n);
    }

    bool write_all(std::string_view bytes) {
        while (!bytes.empty()) {
            if (stop_.raised()) {
                return false;
            }
            const std::size_t step = std::min<std::size_t>(bytes.size(), 1 << 20);
            long n = 0;
            if (ssl_ == nullptr) {
                n = ::send(fd_, bytes.data(), step, MSG_NOSIGNAL);
            } else {
                n = SSL_write(ssl_, bytes.data(), static_cast<int>(step));
                if (n <= 0) {
                    ERR_clear_error();
                }
            }
            if (n <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

private:
    int fd_;
    SSL* ssl_;
    const detail::StopSignal& stop_;
};

}  // namespace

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
        current = handler;
    }
    return current(request);
}

void HttpPeer::State::accept_loop() {
    for (;;) {
        pollfd entries[3] = {
            {listen_v4, POLLIN, 0}, {listen_v6, POLLIN, 0}, {stop.poll_fd(), POLLIN, 0}};
        if (::poll(entries, 3, -1) < 0) {
            continue;
        }
        if (entries[2].revents != 0) {
            return;
        }
        const int count = 2;
        for (int i = 0; i < count; ++i) {
            if ((entries[i].revents & POLLIN) == 0) {
                continue;
            }
            const int fd = ::accept4(entries[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            std::lock_guard lock(mutex);
            if (stopped) {
                ::close(fd);
                return;
            }
            const std::size_t connection = ++accepted;
            open.insert(fd);
            for (auto it = connection_threads.begin(); it != connection_threads.end();) {
                if (it->finished) {
                    it->thread.join();  // it only has to return
                    it = connection_threads.erase(it);
                } else {
                    ++it;
                }
            }
            const bool over_ipv6 = entries[i].fd == listen_v6;
            Worker& worker = connection_threads.emplace_back();
            worker.thread = std::thread([this, fd, connection, over_ipv6, &worker] {
                serve(fd, connection, over_ipv6);
                std::lock_guard done(mutex);
                worker.finished = true;
            });
            changed.notify_all();
        }
    }
}

void HttpPeer::State::serve(int fd, std::size_t connection, bool over_ipv6) {
    std::unique_ptr<SSL, SslFree> ssl;
    bool usable = true;
    if (tls != nullptr) {
        ssl.reset(SSL_new(tls));
        usable = ssl && SSL_set_fd(ssl.get(), fd) == 1 && SSL_accept(ssl.get()) == 1;
        ERR_clear_error();
    }
    Stream stream(fd, ssl.get(), stop);
    std::string buffer;
    std::size_t index = 0;
    char chunk[16384];
    while (usable) {
        RecordedRequest request;
        detail::ParseStatus status = detail::take_request(buffer, request);
        while (status == detail::ParseStatus::need_more) {
            const std::size_t n = stream.read_some(chunk, sizeof(chunk));
            if (n == 0) {
                break;
            }
            buffer.append(chunk, n);
            status = detail::take_request(buffer, request);
        }
        if (status != detail::ParseStatus::done) {
            break;
        }
        request.connection = connection;
        request.index_on_connection = index++;
        request.over_ipv6 = over_ipv6;
        {
            std::lock_guard lock(mutex);
            recorded.push_back(request);
            changed.notify_all();
        }
        const Reply reply = next_reply(request);
        if (reply.drop) {
            break;
        }
        if (reply.stall) {
            // Hold the connection until the peer stops or the client leaves.
            while (stream.read_some(chunk, sizeof(chunk)) > 0) {
            }
            break;
        }
        std::size_t budget = reply.cut_after;
        bool sent = true;
        for (const auto& piece : detail::reply_pieces(reply)) {
            if (piece.delay_before.count() > 0 && !stop.sleep_for(piece.delay_before)) {
                sent = false;
                break;
            }
            const std::size_t size = std::min(piece.bytes.size(), budget);
            if (!stream.write_all(std::string_view(piece.bytes).substr(0, size))) {
                sent = false;
                break;
            }
            budget -= size;
            if (size < piece.bytes.size()) {
                sent = false;  // cut
                break;
            }
        }
        if (!sent || !detail::keeps_alive(request, reply)) {
            break;
        }
    }
    if (ssl && usable && !stop.raised()) {
        SSL_shutdown(ssl.get());
        ERR_clear_error();
    }
    std::lock_guard lock(mutex);
    open.erase(fd);
    ::close(fd);
    changed.notify_all();
}

HttpPeer::HttpPeer(HttpPeerOptions options) : state_(std::make_shared<State>()) {
    // A client that resets must not kill the test program while we write.
    std::signal(SIGPIPE, SIG_IGN);
    State& s = *state_;
    s.options = std::move(options);
    if (s.options.tls) {
        if (!s.options.ca) {
            s.options.ca = TestCa::shared();
        }
        s.tls = make_server_context(s.options.ca->leaf(s.options.leaf));
    }
    // One port for both families, so that a name with A and AAAA answers
    // reaches the peer whichever address the client picks. A few ephemeral
    // ports are tried for one that is free on ::1 too.
    for (int attempt = 0; attempt < 20 && s.listen_v6 < 0; ++attempt) {
        if (s.listen_v4 >= 0) {
            ::close(s.listen_v4);
        }
        s.port_v4 = 0;
        s.listen_v4 = listen_on_loopback(AF_INET, s.port_v4, 64);
        if (s.listen_v4 < 0) {
            break;
        }
        s.port_v6 = s.port_v4;
        s.listen_v6 = listen_on_loopback(AF_INET6, s.port_v6, 64);
    }
    if (s.listen_v4 < 0) {
        if (s.tls != nullptr) {
            SSL_CTX_free(s.tls);
        }
        throw std::runtime_error("HTTP peer: cannot listen on 127.0.0.1");
    }
    if (s.listen_v6 < 0) {
        s.port_v6 = 0;
    }
    s.acceptor = std::thread([&s] { s.accept_loop(); });
}

HttpPeer::~HttpPeer() {
    stop();
    State& s = *state_;
    if (s.tls != nullptr) {
        SSL_CTX_free(s.tls);
    }
}

void HttpPeer::stop() {
    State& s = *state_;
    {
        std::lock_guard lock(s.mutex);
        if (s.stopped) {
            return;
        }
        s.stopped = true;
    }
    s.stop.raise();
    if (s.acceptor.joinable()) {
        s.acceptor.join();
    }
    // A stopped peer refuses connections rather than leaving them in the
    // backlog.
    for (int* fd : {&s.listen_v4, &s.listen_v6}) {
        if (*fd >= 0) {
            ::close(std::exchange(*fd, -1));
        }
    }
    std::list<State::Worker> workers;
    {
        std::lock_guard lock(s.mutex);
        for (const int fd : s.open) {
            ::shutdown(fd, SHUT_RDWR);
        }
        // Moving list nodes keeps each worker where its thread points.
        workers.splice(workers.end(), s.connection_threads);
    }
    for (auto& worker : workers) {
        worker.thread.join();
    }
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

std::shared_ptr<const TestCa> HttpPeer::ca() const {
    return state_->options.tls ? state_->options.ca : nullptr;
}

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

std::size_t HttpPeer::connections_accepted() const {
    std::lock_guard lock(state_->mutex);
    return state_->accepted;
}

std::size_t HttpPeer::connections_open() const {
    std::lock_guard lock(state_->mutex);
    return state_->open.size();
}

std::vector<RecordedRequest> HttpPeer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorded;
}

std::size_t HttpPeer::request_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorded.size();
}

bool HttpPeer::wait_for_requests(std::size_t count, std::chrono::milliseconds deadline) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, deadline,
                                    [&] { return state_->recorded.size() >= count; });
}

bool HttpPeer::wait_for_connections(std::size_t count, std::chrono::milliseconds deadline) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, deadline, [&] { return state_->accepted >= count; });
}

}  // namespace zelto_test::peers
