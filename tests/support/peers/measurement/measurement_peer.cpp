// The measurement peer: listeners, the acceptor thread, one thread per
// connection, and the four endpoints.
//
// Connection lifetime: the acceptor registers each accepted socket in
// `State::open` before starting its thread; the thread unregisters and closes
// it when done, under the mutex, after taking its last TCP statistics. stop()
// raises the stop signal (every wait ends), shuts the registered sockets down
// under the mutex (blocked reads and writes end) and joins the acceptor, then
// every connection thread. A socket is closed only by its own thread, after it
// left `open`, so neither stop() nor a /tcpinfo reading touches a reused
// number. Threads that finished are joined by the acceptor as it goes.
#include "support/peers/measurement/measurement_peer.h"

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
#include <array>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "support/peers/loopback_listener.h"
#include "support/peers/measurement/connection_stream.h"
#include "support/peers/measurement/measurement_target.h"
#include "support/peers/measurement/pacing.h"
#include "support/peers/measurement/request_head.h"
#include "support/peers/measurement/tcp_statistics.h"
#include "support/peers/measurement/upload_body_check.h"
#include "support/peers/stop_signal.h"

namespace zelto_test::peers {

namespace {

using measurement::ConnectionStream;
using measurement::RequestHead;

constexpr std::size_t kNoiseSize = 4 << 20;  // the prebuilt download body
constexpr std::size_t kReadChunk = 256 << 10;

const char* reason_phrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 411:
            return "Length Required";
        case 413:
            return "Content Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

// Pseudo-random bytes (xorshift), so no layer on the way can shrink the body.
std::string make_noise() {
    std::string noise(kNoiseSize, '\0');
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i + 8 <= noise.size(); i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(noise.data() + i, &x, 8);
    }
    return noise;
}

// The listeners of one scheme: 127.0.0.1 and, when wanted and possible, ::1
// on the same port (a few ephemeral ports are tried for one free on both).
struct ListenerPair {
    int v4 = -1;
    int v6 = -1;
    std::uint16_t port = 0;
};

ListenerPair listen_pair(bool ipv6) {
    ListenerPair pair;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (pair.v4 >= 0) {
            ::close(pair.v4);
        }
        pair.port = 0;
        pair.v4 = listen_on_loopback(AF_INET, pair.port, 128);
        if (pair.v4 < 0 || !ipv6) {
            break;
        }
        std::uint16_t port_v6 = pair.port;
        pair.v6 = listen_on_loopback(AF_INET6, port_v6, 128);
        if (pair.v6 >= 0) {
            break;
        }
    }
    return pair;
}

SSL_CTX* make_server_context(const KeyPair& leaf) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (ctx == nullptr) {
        throw std::runtime_error("measurement peer: SSL_CTX_new failed");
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
        throw std::runtime_error("measurement peer: cannot load the leaf certificate");
    }
    return ctx;
}

std::uint16_t port_of(const sockaddr_storage& address) {
    return ntohs(address.ss_family == AF_INET6
                     ? reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port
                     : reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

MeasurementRequest::Endpoint endpoint_of(std::string_view path) {
    using Endpoint = MeasurementRequest::Endpoint;
    if (path == "/download") {
        return Endpoint::download;
    }
    if (path == "/upload") {
        return Endpoint::upload;
    }
    if (path == "/latency") {
        return Endpoint::latency;
    }
    if (path == "/tcpinfo") {
        return Endpoint::tcpinfo;
    }
    return Endpoint::other;
}

}  // namespace

std::optional<std::string> MeasurementRequest::header(std::string_view name) const {
    for (const auto& [field, value] : headers) {
        if (measurement::equal_ignoring_case(field, name)) {
            return value;
        }
    }
    return std::nullopt;
}

struct MeasurementPeer::State {
    MeasurementPeerOptions options;
    detail::StopSignal stop;
    ListenerPair plain;
    ListenerPair secure;
    bool listens_ipv6 = false;
    SSL_CTX* tls = nullptr;
    const std::string noise = make_noise();

    // One accepted connection as /tcpinfo sees it. `fd` is -1 once closed;
    // `last` then holds its statistics from just before the close. The
    // client's port is kept from the accept: a connection that the client
    // reset has no peer address left to ask for.
    struct Tracked {
        int fd = -1;
        std::uint16_t remote_port = 0;
        std::optional<measurement::TcpStatistics> last;
    };

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<MeasurementRequest> recorded;
    std::map<std::string, std::vector<std::shared_ptr<Tracked>>, std::less<>> by_connection_id;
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

    // What serving one connection needs.
    struct Connection {
        int fd;
        std::size_t number;
        std::uint16_t source_port;
        bool over_ipv6;
        bool tls;
        std::shared_ptr<Tracked> tracked;
        std::set<std::string, std::less<>> ids;  // connection ids it carried
    };

    void accept_loop();
    void serve(Connection connection);
    void serve_requests(Connection& connection);
    // Serves one request whose head was read; false when the connection must
    // close after it.
    bool exchange(Connection& connection, ConnectionStream& stream, std::string& buffer,
                  const RequestHead& head, MeasurementRequest& record);

    std::string reply_head(const MeasurementRequest& record, int status,
                           std::optional<std::uint64_t> length, std::string_view content_type,
                           bool close) const;
    // Reads `length` body bytes (from `buffer` first, then the stream), handing
    // each piece to `sink`; false when the connection ended first.
    template <typename Sink>
    bool read_body(ConnectionStream& stream, std::string& buffer, std::uint64_t length,
                   MeasurementRequest& record, Sink&& sink);
    bool send_body(ConnectionStream& stream, std::optional<std::uint64_t> size, std::uint64_t rate,
                   MeasurementRequest& record);
    std::string tcpinfo_body(std::string_view connection_id) const;
    void track(Connection& connection, const std::string& connection_id);
};

std::string MeasurementPeer::State::reply_head(const MeasurementRequest& record, int status,
                                               std::optional<std::uint64_t> length,
                                               std::string_view content_type, bool close) const {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason_phrase(status) + "\r\n";
    head += "Server: " + options.server + "\r\n";
    if (!options.identifier.empty()) {
        head += "zeltoServer-Identifier: " + options.identifier + "\r\n";
    }
    if (options.echo_connection_id && record.header("zelto-Connection-ID")) {
        head += "zelto-Connection-ID: " + record.connection_id + "\r\n";
    }
    head += "Content-Type: " + std::string(content_type) + "\r\n";
    head += "Cache-Control: no-store\r\n";
    if (length) {
        head += "Content-Length: " + std::to_string(*length) + "\r\n";
    }
    if (close) {
        head += "Connection: close\r\n";
    }
    head += "\r\n";
    return head;
}

template <typename Sink>
bool MeasurementPeer::State::read_body(ConnectionStream& stream, std::string& buffer,
                                       std::uint64_t length, MeasurementRequest& record,
                                       Sink&& sink) {
    std::uint64_t left = length;
    if (!buffer.empty()) {
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        sink(std::string_view(buffer).substr(0, take));
        buffer.erase(0, take);
        left -= take;
        record.body_length += take;
    }
    // Never reads past the body: what follows belongs to the next request.
    std::string chunk(kReadChunk, '\0');
    while (left > 0) {
        const std::size_t n = stream.read_some(
            chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size())));
        if (n == 0) {
            return false;
        }
        sink(std::string_view(chunk.data(), n));
        left -= n;
        record.body_length += n;
    }
    return true;
}

bool MeasurementPeer::State::send_body(ConnectionStream& stream, std::optional<std::uint64_t> size,
                                       std::uint64_t rate, MeasurementRequest& record) {
    const std::size_t slice = measurement::pacing_slice(rate, noise.size());
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t sent = 0;
    for (;;) {
        std::size_t next = slice;
        if (size) {
            if (sent >= *size) {
                return true;
            }
            next = static_cast<std::size_t>(std::min<std::uint64_t>(next, *size - sent));
        }
        if (rate != 0) {
            const auto wait = measurement::pacing_delay(rate, sent, next,
                                                        std::chrono::steady_clock::now() - start);
            if (wait.count() > 0 &&
                !stop.sleep_for(std::chrono::ceil<std::chrono::milliseconds>(wait))) {
                return false;
            }
        }
        const std::size_t written = stream.write(std::string_view(noise).substr(0, next));
        sent += written;
        record.reply_body_bytes = sent;
        if (written < next) {
            return false;
        }
    }
}

std::string MeasurementPeer::State::tcpinfo_body(std::string_view connection_id) const {
    std::vector<measurement::TcpStatistics> connections;
    std::lock_guard lock(mutex);
    if (const auto it = by_connection_id.find(connection_id); it != by_connection_id.end()) {
        for (const auto& tracked : it->second) {
            // Under the mutex the socket cannot be closed (see the top).
            const auto statistics = tracked->fd >= 0 ? measurement::read_tcp_statistics(
                                                           tracked->fd, tracked->remote_port)
                                                     : tracked->last;
            if (statistics) {
                connections.push_back(*statistics);
            }
        }
    }
    return measurement::tcpinfo_reply(connections).dump();
}

void MeasurementPeer::State::track(Connection& connection, const std::string& connection_id) {
    if (connection_id.empty() || !connection.ids.insert(connection_id).second) {
        return;
    }
    std::lock_guard lock(mutex);
    by_connection_id[connection_id].push_back(connection.tracked);
}

bool MeasurementPeer::State::exchange(Connection& connection, ConnectionStream& stream,
                                      std::string& buffer, const RequestHead& head,
                                      MeasurementRequest& record) {
    using Endpoint = MeasurementRequest::Endpoint;
    const measurement::Target target = measurement::parse_target(head.target);
    record.endpoint = endpoint_of(target.path);
    if (record.endpoint != Endpoint::tcpinfo) {
        track(connection, record.connection_id);
    }
    bool close = head.header_has_token("Connection", "close") || head.version == "HTTP/1.0";

    // Every body is read to its end so that the connection stays usable.
    const auto length = measurement::content_length(head);
    if (!length && (head.header("Content-Length") || head.header("Transfer-Encoding") ||
                    record.endpoint == Endpoint::upload)) {
        const std::string reply = reply_head(record, 411, 0, "text/plain", true);
        record.reply_complete = stream.write(reply) == reply.size();
        record.status = 411;
        return false;
    }
    if (length && *length > 0 && head.header_has_token("Expect", "100-continue")) {
        if (stream.write("HTTP/1.1 100 Continue\r\n\r\n") == 0) {
            return false;
        }
    }

    int status = 200;
    std::string body;
    std::string_view content_type = "text/plain";
    switch (record.endpoint) {
        case Endpoint::download: {
            if (!read_body(stream, buffer, length.value_or(0), record, [](std::string_view) {})) {
                return false;
            }
            if (const auto delay = target.number("delay");
                delay && !stop.sleep_for(std::chrono::milliseconds(*delay))) {
                return false;
            }
            if (const auto forced = target.number("status"); forced && *forced != 200) {
                status = static_cast<int>(*forced);
                break;
            }
            std::optional<std::uint64_t> size = options.download_size;
            if (const auto asked = target.parameter("size")) {
                size = *asked == "endless" ? std::nullopt : measurement::parse_decimal(*asked);
                if (*asked != "endless" && !size) {
                    status = 400;
                    body = "size must be a number or endless";
                    break;
                }
            }
            const std::uint64_t rate = target.number("rate").value_or(options.download_rate);
            close = close || !size;
            const std::string reply =
                reply_head(record, 200, size, "application/octet-stream", close);
            record.status = 200;
            if (stream.write(reply) < reply.size() || !send_body(stream, size, rate, record)) {
                return false;
            }
            record.reply_complete = true;
            return !close;
        }
        case Endpoint::upload: {
            std::optional<measurement::UploadBodyCheck> check;
            std::string fault;
            if (options.check_upload_layout) {
                const auto boundary = measurement::multipart_boundary(
                    head.header("Content-Type").value_or(std::string()));
                if (boundary) {
                    check.emplace(*boundary, *length);
                } else {
                    fault = "no multipart boundary";
                }
            }
            const bool whole =
                read_body(stream, buffer, *length, record, [&](std::string_view piece) {
                    if (check) {
                        check->feed(piece);
                    }
                });
            if (!whole) {
                return false;
            }
            const std::uint64_t limit = target.number("limit").value_or(options.upload_limit);
            if (limit != 0 && *length > limit) {
                status = 413;
                body =
                    "body of " + std::to_string(*length) + " bytes above " + std::to_string(limit);
            } else if (check && !check->well_formed()) {
                status = 400;
                body = check->fault();
            } else if (!fault.empty()) {
                status = 400;
                body = fault;
            } else {
                body = "OK";
            }
            break;
        }
        case Endpoint::latency:
            if (!read_body(stream, buffer, length.value_or(0), record, [](std::string_view) {})) {
                return false;
            }
            if (const auto delay = target.number("delay");
                delay && !stop.sleep_for(std::chrono::milliseconds(*delay))) {
                return false;
            }
            body = "pong";
            break;
        case Endpoint::tcpinfo:
            if (!read_body(stream, buffer, length.value_or(0), record, [](std::string_view) {})) {
                return false;
            }
            body = tcpinfo_body(record.connection_id);
            content_type = "application/json";
            break;
        case Endpoint::other:
            if (!read_body(stream, buffer, length.value_or(0), record, [](std::string_view) {})) {
                return false;
            }
            status = 404;
            break;
    }
    const std::string reply = reply_head(record, status, body.size(), content_type, close) + body;
    record.status = status;
    const std::size_t written = stream.write(reply);
    record.reply_body_bytes =
        written > reply.size() - body.size() ? written - (reply.size() - body.size()) : 0;
    record.reply_complete = written == reply.size();
    return record.reply_complete && !close;
}

void MeasurementPeer::State::serve(Connection connection) {
    serve_requests(connection);
    std::lock_guard lock(mutex);
    connection.tracked->last =
        measurement::read_tcp_statistics(connection.fd, connection.source_port);
    connection.tracked->fd = -1;
    open.erase(connection.fd);
    ::close(connection.fd);
    changed.notify_all();
}

// Requests one after the other until the connection ends or must close; the
// stream (and with it the TLS close notification) ends before the socket.
void MeasurementPeer::State::serve_requests(Connection& connection) {
    ConnectionStream stream(connection.fd, connection.tls ? tls : nullptr, stop);
    std::string buffer;
    std::string chunk(16384, '\0');
    std::size_t index = 0;
    while (stream.usable()) {
        RequestHead head;
        measurement::HeadStatus status = measurement::take_head(buffer, head);
        while (status == measurement::HeadStatus::need_more) {
            const std::size_t n = stream.read_some(chunk.data(), chunk.size());
            if (n == 0) {
                break;
            }
            buffer.append(chunk.data(), n);
            status = measurement::take_head(buffer, head);
        }
        if (status == measurement::HeadStatus::need_more) {
            break;  // the client left between requests
        }
        MeasurementRequest record;
        record.connection = connection.number;
        record.index_on_connection = index++;
        record.source_port = connection.source_port;
        record.over_ipv6 = connection.over_ipv6;
        record.tls = connection.tls;
        bool keep = false;
        if (status == measurement::HeadStatus::done) {
            record.method = head.method;
            record.target = head.target;
            record.headers = head.headers;
            record.connection_id = head.header("zelto-Connection-ID").value_or(std::string());
            keep = exchange(connection, stream, buffer, head, record);
        } else {
            const int code = status == measurement::HeadStatus::too_large ? 431 : 400;
            const std::string reply = reply_head(record, code, 0, "text/plain", true);
            record.status = code;
            record.reply_complete = stream.write(reply) == reply.size();
        }
        {
            std::lock_guard lock(mutex);
            recorded.push_back(std::move(record));
            changed.notify_all();
        }
        if (!keep) {
            break;
        }
    }
}

void MeasurementPeer::State::accept_loop() {
    const std::array<std::pair<int, bool>, 4> listeners = {
        {{plain.v4, false}, {plain.v6, false}, {secure.v4, true}, {secure.v6, true}}};
    for (;;) {
        std::array<pollfd, 5> entries{};
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            entries[i] = {listeners[i].first, POLLIN, 0};
        }
        entries[4] = {stop.poll_fd(), POLLIN, 0};
        if (::poll(entries.data(), entries.size(), -1) < 0) {
            continue;
        }
        if (entries[4].revents != 0) {
            return;
        }
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            if ((entries[i].revents & POLLIN) == 0) {
                continue;
            }
            sockaddr_storage from{};
            socklen_t from_length = sizeof(from);
            const int fd = ::accept4(entries[i].fd, reinterpret_cast<sockaddr*>(&from),
                                     &from_length, SOCK_CLOEXEC);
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
            open.insert(fd);
            for (auto it = connection_threads.begin(); it != connection_threads.end();) {
                if (it->finished) {
                    it->thread.join();  // it only has to return
                    it = connection_threads.erase(it);
                } else {
                    ++it;
                }
            }
            Connection connection{fd,
                                  ++accepted,
                                  port_of(from),
                                  from.ss_family == AF_INET6,
                                  listeners[i].second,
                                  std::make_shared<Tracked>(Tracked{fd, port_of(from), {}}),
                                  {}};
            Worker& worker = connection_threads.emplace_back();
            worker.thread = std::thread([this, &worker, c = std::move(connection)]() mutable {
                serve(std::move(c));
                std::lock_guard done(mutex);
                worker.finished = true;
            });
            changed.notify_all();
        }
    }
}

MeasurementPeer::MeasurementPeer(MeasurementPeerOptions options)
    : state_(std::make_shared<State>()) {
    // A client that resets must not kill the process while we write.
    std::signal(SIGPIPE, SIG_IGN);
    State& s = *state_;
    s.options = std::move(options);
    if (!s.options.ca) {
        s.options.ca = TestCa::shared();
    }
    s.tls = make_server_context(s.options.ca->leaf(Leaf::good));
    s.plain = listen_pair(s.options.ipv6);
    s.secure = listen_pair(s.options.ipv6);
    if (s.plain.v4 < 0 || s.secure.v4 < 0) {
        for (const int fd : {s.plain.v4, s.plain.v6, s.secure.v4, s.secure.v6}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        SSL_CTX_free(s.tls);
        throw std::runtime_error("measurement peer: cannot listen on 127.0.0.1");
    }
    // Both schemes answer over ::1 or neither does.
    if (s.plain.v6 < 0 || s.secure.v6 < 0) {
        for (int* fd : {&s.plain.v6, &s.secure.v6}) {
            if (*fd >= 0) {
                ::close(std::exchange(*fd, -1));
            }
        }
    }
    s.listens_ipv6 = s.plain.v6 >= 0;
    s.acceptor = std::thread([&s] { s.accept_loop(); });
}

MeasurementPeer::~MeasurementPeer() {
    stop();
    SSL_CTX_free(state_->tls);
}

void MeasurementPeer::stop() {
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
    for (int* fd : {&s.plain.v4, &s.plain.v6, &s.secure.v4, &s.secure.v6}) {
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

std::uint16_t MeasurementPeer::port(bool tls) const {
    return tls ? state_->secure.port : state_->plain.port;
}

bool MeasurementPeer::has_ipv6() const {
    return state_->listens_ipv6;
}

std::string MeasurementPeer::origin(bool tls, bool ipv6) const {
    if (ipv6 && !has_ipv6()) {
        return {};
    }
    return std::string(tls ? "https://" : "http://") + (ipv6 ? "[::1]:" : "127.0.0.1:") +
           std::to_string(port(tls));
}

std::string MeasurementPeer::download_url(bool tls, bool ipv6) const {
    const std::string base = origin(tls, ipv6);
    return base.empty() ? base : base + "/download";
}

std::string MeasurementPeer::upload_url(bool tls, bool ipv6) const {
    const std::string base = origin(tls, ipv6);
    return base.empty() ? base : base + "/upload";
}

std::string MeasurementPeer::latency_url(bool tls, bool ipv6) const {
    const std::string base = origin(tls, ipv6);
    return base.empty() ? base : base + "/latency";
}

std::string MeasurementPeer::tcpinfo_url(bool tls, bool ipv6) const {
    const std::string base = origin(tls, ipv6);
    return base.empty() ? base : base + "/tcpinfo";
}

std::string MeasurementPeer::ca_pem_path() const {
    return state_->options.ca->ca_file();
}

const MeasurementPeerOptions& MeasurementPeer::options() const {
    return state_->options;
}

std::vector<MeasurementRequest> MeasurementPeer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorded;
}

std::size_t MeasurementPeer::connections_accepted() const {
    std::lock_guard lock(state_->mutex);
    return state_->accepted;
}

std::size_t MeasurementPeer::connections_open() const {
    std::lock_guard lock(state_->mutex);
    return state_->open.size();
}

bool MeasurementPeer::wait_for_requests(std::size_t count,
                                        std::chrono::milliseconds deadline) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, deadline,
                                    [&] { return state_->recorded.size() >= count; });
}

}  // namespace zelto_test::peers
