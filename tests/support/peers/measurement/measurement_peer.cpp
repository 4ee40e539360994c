// The measurement peer: listeners, the four endpoints and the TCP statistics
// of its connections; the acceptor and connection threads are
// ConnectionThreads'.
//
// A socket is closed by its connection thread under the mutex, after the
// thread took its last TCP statistics and marked it closed in its `Tracked`
// (also under the mutex), so a /tcpinfo reading never touches a reused number.
#include "support/peers/measurement/measurement_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "support/peers/connection_stream.h"
#include "support/peers/connection_threads.h"
#include "support/peers/header_fields.h"
#include "support/peers/measurement/measurement_target.h"
#include "support/peers/measurement/pacing.h"
#include "support/peers/measurement/request_head.h"
#include "support/peers/measurement/tcp_statistics.h"
#include "support/peers/measurement/upload_body_check.h"
#include "support/peers/plain_and_tls_listeners.h"
#include "support/peers/stop_signal.h"
#include "support/peers/tls_server_context.h"

namespace zelto_test::peers {

namespace {

using detail::ConnectionStream;
using measurement::RequestHead;

// Longer bodies repeat prefixes of these bytes, see send_body.
constexpr std::size_t kNoiseSize = 4 << 20;  // the prebuilt download body
constexpr std::size_t kReadChunk = 256 << 10;

// The download endpoint can be told to answer with another status; codes not listed here get
// "Unknown".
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
    // The seed must not be zero, since xorshift would then yield zeros for ever. Being fixed, it
    // gives the same bytes on every run.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    // Fills eight bytes a round; kNoiseSize is a multiple of eight, so no tail stays zero.
    for (std::size_t i = 0; i + 8 <= noise.size(); i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(noise.data() + i, &x, 8);
    }
    return noise;
}

// Anything but AF_INET6 is read as IPv4. The result is in host byte order.
std::uint16_t port_of(const sockaddr_storage& address) {
    return ntohs(address.ss_family == AF_INET6
                     ? reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port
                     : reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

// Compares the whole path, so "/download/" already counts as `other` and is answered with 404.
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
    return detail::find_header(headers, name);
}

// Everything the acceptor and connection threads share. The constructor fills `options`, `tls` and
// `listeners` before the threads start, and they are read without a lock from then on; `recorded`,
// `by_connection_id` and the contents of each `Tracked` are guarded by `mutex`.
struct MeasurementPeer::State {
    MeasurementPeerOptions options;
    detail::StopSignal stop;
    detail::PlainAndTlsListeners listeners;
    detail::ServerContext tls;
    // Built once per peer, so a download costs no time for making bytes; as a constant it can be
    // read by several threads without the lock.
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

    // Mutable so that const readings such as tcpinfo_body and requests can lock it.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<MeasurementRequest> recorded;
    // Entries are shared with the serving thread and stay after the connection has closed, so
    // /tcpinfo can still report it. The transparent comparison allows a lookup by string_view.
    std::map<std::string, std::vector<std::shared_ptr<Tracked>>, std::less<>> by_connection_id;
    // Last but for the functions: its threads use all of the above.
    detail::ConnectionThreads connections{mutex, changed, stop};

    // What serving one connection needs.
    struct Connection {
        int fd;
        std::size_t number;
        std::uint16_t source_port;
        bool over_ipv6;
        bool tls;
        std::shared_ptr<Tracked> tracked;
        // Used only by the connection's own thread, hence without the mutex.
        std::set<std::string, std::less<>> ids;  // connection ids it carried
    };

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

// Without a `length` no Content-Length is written; the caller must then pass `close`, as an
// endless download does, because only the end of the connection ends such a body.
std::string MeasurementPeer::State::reply_head(const MeasurementRequest& record, int status,
                                               std::optional<std::uint64_t> length,
                                               std::string_view content_type, bool close) const {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason_phrase(status) + "\r\n";
    head += "Server: " + options.server + "\r\n";
    if (!options.identifier.empty()) {
        head += "zeltoServer-Identifier: " + options.identifier + "\r\n";
    }
    // Echoed only if the client sent the header, even when the option is on.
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
        // Bytes that came in together with the head are used first. With a length of 10 and 4
        // bytes buffered, 6 are left to read; with 14 buffered, 10 are taken and 4 stay for the
        // next request.
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        sink(std::string_view(buffer).substr(0, take));
        buffer.erase(0, take);
        left -= take;
        // Counted piece by piece, so the record of an interrupted upload still tells how much
        // arrived.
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
    // A slice must not be larger than the noise: substr would shorten it, and the comparison of
    // `written` with `next` below would take that for a broken connection.
    const std::size_t slice = measurement::pacing_slice(rate, noise.size());
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t sent = 0;
    for (;;) {
        std::size_t next = slice;
        // The last slice is cut to fit: a size of 10 with slices of 4 goes out as 4, 4 and 2. A
        // size of 0 returns at once, and without a size the loop ends only by a stop or a failed
        // write.
        if (size) {
            if (sent >= *size) {
                return true;
            }
            next = static_cast<std::size_t>(std::min<std::uint64_t>(next, *size - sent));
        }
        // A rate of 0 sends without pacing. Otherwise the delay is worked out from the total sent
        // and the time since the body began, not since the last slice.
        if (rate != 0) {
            const auto wait = measurement::pacing_delay(rate, sent, next,
                                                        std::chrono::steady_clock::now() - start);
            // Rounded up, because cutting a wait of 0.4 ms to whole milliseconds would drop it and
            // send too early. A stop interrupts the sleep and leaves the body unfinished.
            if (wait.count() > 0 &&
                !stop.sleep_for(std::chrono::ceil<std::chrono::milliseconds>(wait))) {
                return false;
            }
        }
        const std::size_t written = stream.write(std::string_view(noise).substr(0, next));
        // Added before the check for a short write, so the bytes of a partial slice are recorded
        // too.
        sent += written;
        record.reply_body_bytes = sent;
        if (written < next) {
            return false;
        }
    }
}

// Open connections are measured now, closed ones report what serve stored at their end. An unknown
// id gives a reply built from an empty list.
std::string MeasurementPeer::State::tcpinfo_body(std::string_view connection_id) const {
    std::vector<measurement::TcpStatistics> connections;
    std::lock_guard lock(mutex);
    if (const auto it = by_connection_id.find(connection_id); it != by_connection_id.end()) {
        for (const auto& tracked : it->second) {
            // Under the mutex the socket cannot be closed (see the top).
            const auto statistics = tracked->fd >= 0 ? measurement::read_tcp_statistics(
                                                           tracked->fd, tracked->remote_port)
                                                     : tracked->last;
            // A connection whose statistics could not be read is left out, so the reply may list
            // fewer connections than carried the id.
            if (statistics) {
                connections.push_back(*statistics);
            }
        }
    }
    return measurement::tcpinfo_reply(connections).dump();
}

// Lists the connection under an id the first time it carries it. Several requests with the same id
// add one entry; a connection that carries two ids is listed under both.
void MeasurementPeer::State::track(Connection& connection, const std::string& connection_id) {
    if (connection_id.empty() || !connection.ids.insert(connection_id).second) {
        return;
    }
    std::lock_guard lock(mutex);
    by_connection_id[connection_id].push_back(connection.tracked);
}

// Settles how the body is delimited, reads it, then answers by endpoint. A `break` in the switch
// leads to the common reply at the end; a `return` means that the reply was already sent or that
// the connection ended or the peer is stopping. False covers both a wanted close and a failure;
// `reply_complete` in the record tells them apart.
bool MeasurementPeer::State::exchange(Connection& connection, ConnectionStream& stream,
                                      std::string& buffer, const RequestHead& head,
                                      MeasurementRequest& record) {
    using Endpoint = MeasurementRequest::Endpoint;
    const measurement::Target target = measurement::parse_target(head.target);
    record.endpoint = endpoint_of(target.path);
    // A /tcpinfo request does not list its own connection, so asking on a separate connection
    // leaves the asked one's readings unmixed.
    if (record.endpoint != Endpoint::tcpinfo) {
        track(connection, record.connection_id);
    }
    // HTTP/1.0 is closed after one reply even if the client asks for keep-alive.
    bool close = head.header_has_token("Connection", "close") || head.version == "HTTP/1.0";

    // Every body is read to its end so that the connection stays usable.
    const auto length = measurement::content_length(head);
    // Reached when content_length gave nothing though a body was announced or, for an upload, is
    // required. Without its length the start of the next request cannot be found, hence the close.
    // A plain GET passes with `length` empty.
    if (!length && (head.header("Content-Length") || head.header("Transfer-Encoding") ||
                    record.endpoint == Endpoint::upload)) {
        const std::string reply = reply_head(record, 411, 0, "text/plain", true);
        record.reply_complete = stream.write(reply) == reply.size();
        record.status = 411;
        return false;
    }
    // Has to go out before the body is read, since the client may hold the body back until it
    // arrives. Requests without a body get no interim reply.
    if (length && *length > 0 && head.header_has_token("Expect", "100-continue")) {
        if (stream.write("HTTP/1.1 100 Continue\r\n\r\n") == 0) {
            return false;
        }
    }

    // The defaults for the common reply below; the branches change only what differs.
    int status = 200;
    std::string body;
    std::string_view content_type = "text/plain";
    switch (record.endpoint) {
        case Endpoint::download: {
            if (!read_body(stream, buffer, length.value_or(0), record, [](std::string_view) {})) {
                return false;
            }
            // Waits after the request was read in full and before the first reply byte, so it
            // delays the reply's start and not its transfer. A stop during the wait ends the
            // connection without a reply.
            if (const auto delay = target.number("delay");
                delay && !stop.sleep_for(std::chrono::milliseconds(*delay))) {
                return false;
            }
            // A forced status is answered with an empty body: "status=503" gives a 503 of length
            // 0. "status=200" takes the normal path.
            if (const auto forced = target.number("status"); forced && *forced != 200) {
                status = static_cast<int>(*forced);
                break;
            }
            // The query overrides the option. Both "endless" and a malformed number leave `size`
            // empty, so the text is compared again to tell them apart: the first streams without
            // end, the second gets a 400.
            std::optional<std::uint64_t> size = options.download_size;
            if (const auto asked = target.parameter("size")) {
                size = *asked == "endless" ? std::nullopt : measurement::parse_decimal(*asked);
                if (*asked != "endless" && !size) {
                    status = 400;
                    body = "size must be a number or endless";
                    break;
                }
            }
            // A "rate" of 0 in the query counts as given and lifts the pacing set in the options.
            const std::uint64_t rate = target.number("rate").value_or(options.download_rate);
            // Without a size no length can be announced, so the close has to mark the end of the
            // body.
            close = close || !size;
            const std::string reply =
                reply_head(record, 200, size, "application/octet-stream", close);
            // Set before sending, so a download the client breaks off is still recorded as a 200,
            // with the bytes that went out; `reply_complete` follows only after the last one.
            record.status = 200;
            if (stream.write(reply) < reply.size() || !send_body(stream, size, rate, record)) {
                return false;
            }
            record.reply_complete = true;
            // The body was streamed from the noise here, so the common reply below is bypassed.
            return !close;
        }
        case Endpoint::upload: {
            std::optional<measurement::UploadBodyCheck> check;
            std::string fault;
            if (options.check_upload_layout) {
                const auto boundary = measurement::multipart_boundary(
                    head.header("Content-Type").value_or(std::string()));
                if (boundary) {
                    // `length` has a value here, because an upload without one was answered with
                    // 411 above.
                    check.emplace(*boundary, *length);
                } else {
                    fault = "no multipart boundary";
                }
            }
            // The body is checked piece by piece and not kept. It is read to the end even if a
            // fault or an excess is already certain, so the client has finished sending when the
            // reply comes and the connection can go on.
            const bool whole =
                read_body(stream, buffer, *length, record, [&](std::string_view piece) {
                    if (check) {
                        check->feed(piece);
                    }
                });
            if (!whole) {
                return false;
            }
            // The query overrides the option, and 0 means no limit. A body of exactly the limit
            // passes: with a limit of 100, 101 bytes get a 413.
            const std::uint64_t limit = target.number("limit").value_or(options.upload_limit);
            // The first match decides: size, then layout, then a missing boundary. The last two
            // exclude each other, since `fault` is set only when no check was made.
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
            // Adds to the round trip that the client measures: with "delay=50" the answer comes
            // about 50 ms later.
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
            // The id comes from the header of the /tcpinfo request itself and names the
            // connections to report.
            body = tcpinfo_body(record.connection_id);
            content_type = "application/json";
            break;
        case Endpoint::other:
            if (!read_body(stream, buffer, length.value_or(0), record, [](std::string_view) {})) {
                return false;
            }
            // The body stays empty, and as the request was read in full, the connection can serve
            // another one.
            status = 404;
            break;
    }
    // Head and body go out in a single write, so the small replies are not split between two.
    const std::string reply = reply_head(record, status, body.size(), content_type, close) + body;
    record.status = status;
    const std::size_t written = stream.write(reply);
    // Takes the head off the count: with a head of 200 bytes and a body of 4, 202 written bytes
    // mean 2 of the body. A write cut inside the head counts as 0, where the subtraction would
    // wrap around.
    record.reply_body_bytes =
        written > reply.size() - body.size() ? written - (reply.size() - body.size()) : 0;
    record.reply_complete = written == reply.size();
    // After a partial reply the client could not tell where the next one begins, so the connection
    // is not reused.
    return record.reply_complete && !close;
}

// Runs one connection from start to end. The socket must still be open when serve_requests
// returns, since the last statistics are read from it. Storing them and setting `fd` to -1 under
// one lock means that tcpinfo_body finds either a live socket or the final numbers.
void MeasurementPeer::State::serve(Connection connection) {
    serve_requests(connection);
    std::lock_guard lock(mutex);
    connection.tracked->last =
        measurement::read_tcp_statistics(connection.fd, connection.source_port);
    connection.tracked->fd = -1;
}

// Requests one after the other until the connection ends or must close; the
// stream (and with it the TLS close notification) ends before the socket.
void MeasurementPeer::State::serve_requests(Connection& connection) {
    // A null context makes the stream a plain one.
    ConnectionStream stream(connection.fd, connection.tls ? tls.get() : nullptr, stop);
    // Lives as long as the connection: bytes read beyond one request are the start of the next.
    std::string buffer;
    std::string chunk(16384, '\0');
    std::size_t index = 0;
    while (stream.usable()) {
        RequestHead head;
        // Tried on the leftover bytes before any read; a pipelined request that is already
        // complete would otherwise wait for bytes that may never come.
        measurement::HeadStatus status = measurement::take_head(buffer, head);
        while (status == measurement::HeadStatus::need_more) {
            const std::size_t n = stream.read_some(chunk.data(), chunk.size());
            // The status is still need_more here, so the check below ends the connection. A head
            // that was only begun is dropped without a record.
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
        // Counts from zero and includes requests whose head could not be parsed.
        record.index_on_connection = index++;
        record.source_port = connection.source_port;
        record.over_ipv6 = connection.over_ipv6;
        record.tls = connection.tls;
        // Stays false for a bad head: where the next request would begin is then unknown, so the
        // connection closes.
        bool keep = false;
        if (status == measurement::HeadStatus::done) {
            record.method = head.method;
            record.target = head.target;
            record.headers = head.headers;
            record.connection_id = head.header("zelto-Connection-ID").value_or(std::string());
            keep = exchange(connection, stream, buffer, head, record);
        } else {
            // Such a request is recorded too, with its status and connection but without method,
            // target or headers.
            const int code = status == measurement::HeadStatus::too_large ? 431 : 400;
            const std::string reply = reply_head(record, code, 0, "text/plain", true);
            record.status = code;
            record.reply_complete = stream.write(reply) == reply.size();
        }
        {
            // The record is added only after the reply was sent or failed. A client may thus hold
            // the reply before requests() shows it, so a test should call wait_for_requests first.
            std::lock_guard lock(mutex);
            recorded.push_back(std::move(record));
            changed.notify_all();
        }
        if (!keep) {
            break;
        }
    }
}

// The order matters: options, CA, TLS context and listeners must be ready before
// `connections.start`, as the threads use them from their first connection on.
MeasurementPeer::MeasurementPeer(MeasurementPeerOptions options)
    : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.options = std::move(options);
    // Stored back into the options, so ca_pem_path can rely on a CA being there.
    if (!s.options.ca) {
        s.options.ca = TestCa::shared();
    }
    s.tls = detail::make_server_context(s.options.ca->leaf(Leaf::good), "measurement peer");
    s.listeners = detail::listen_plain_and_tls(s.options.ipv6, 128, "measurement peer");
    // The handler holds a plain reference to the state, so the threads must have ended before the
    // state goes; that is why the destructor stops them first.
    s.connections.start(
        s.listeners.sockets(), [&s](const detail::ConnectionThreads::Accepted& accepted) {
            // Taken from the accepted address and kept in both the connection and its `Tracked`,
            // since it cannot be asked for after a reset.
            const std::uint16_t source_port = port_of(accepted.from);
            s.serve({accepted.fd,
                     accepted.number,
                     source_port,
                     accepted.from.ss_family == AF_INET6,
                     s.listeners.is_tls(accepted.listener),
                     std::make_shared<State::Tracked>(State::Tracked{accepted.fd, source_port, {}}),
                     {}});
        });
}

// Also runs after an explicit stop(), so stopping twice has to stay harmless.
MeasurementPeer::~MeasurementPeer() {
    stop();
}

void MeasurementPeer::stop() {
    state_->connections.stop();
}

std::uint16_t MeasurementPeer::port(bool tls) const {
    return state_->listeners.port(tls);
}

bool MeasurementPeer::has_ipv6() const {
    return state_->listeners.has_ipv6();
}

// Empty when ::1 is asked for but not served. The URL functions below hand that on, so a test gets
// an empty string and never a bare path. An IPv6 address needs brackets in a URL, which sets its
// colons apart from the port's.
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

// The options in effect, including a CA filled in by the constructor. The reference is valid as
// long as the peer.
const MeasurementPeerOptions& MeasurementPeer::options() const {
    return state_->options;
}

// Returns a copy made under the lock, so the caller can read it while threads add more. A `first`
// beyond the end is clipped: 5 with three records gives an empty list. Passing the count seen
// earlier gives only the newer ones.
std::vector<MeasurementRequest> MeasurementPeer::requests(std::size_t first) const {
    std::lock_guard lock(state_->mutex);
    const auto& all = state_->recorded;
    return std::vector<MeasurementRequest>(all.begin() + std::min(first, all.size()), all.end());
}

// The counters are read under the mutex that the state handed to its ConnectionThreads.
std::size_t MeasurementPeer::connections_accepted() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections.accepted();
}

std::size_t MeasurementPeer::connections_open() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections.open();
}

// `count` is the total since the peer started, not the number of new requests. The condition is
// checked before the first wait and after each wake-up by serve_requests, so requests already
// recorded return at once; false means that the deadline passed first.
bool MeasurementPeer::wait_for_requests(std::size_t count,
                                        std::chrono::milliseconds deadline) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, deadline,
                                    [&] { return state_->recorded.size() >= count; });
}

}  // namespace zelto_test::peers
