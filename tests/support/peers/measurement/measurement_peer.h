// zelto_test::peers::MeasurementPeer: a measurement server on loopback for the
// speed test, plain HTTP and HTTPS (test CA), speaking the protocol on its own
// (it never links the engine).
//
// Endpoints (the query may follow a second "?", as the engine appends
// "?th=..&r=.." to a server URL that has a query of its own; parameters are
// read from both):
//   GET  /download  200 with a body of pseudo-random bytes.
//                   size=N        N bytes with "Content-Length" (default:
//                                 MeasurementPeerOptions::download_size)
//                   size=endless  no length; the body runs until the client
//                                 closes (the connection closes after it)
//                   rate=N        at most N bytes per second (default: options)
//                   status=N      answer N with an empty body instead
//                   delay=N       wait N ms before the reply
//   POST /upload    a multipart body as the engine lays it out (boundary from
//                   "Content-Type"; see upload_body_check.h). The body is
//                   always read to its end, then: 200 when it is well laid
//                   out, 413 when it is longer than the limit (limit=N, else
//                   the options), 400 for a bad layout. No "Content-Length":
//                   411 and the connection closes.
//   any  /latency   200 with a short body (delay=N waits first).
//   GET  /tcpinfo   the kernel's TCP statistics (TCP_INFO) of every connection
//                   on which a request other than /tcpinfo carried the
//                   "zelto-Connection-ID" of this request: {"status":"OK",
//                   "values":[{segs_in, segs_out, total_retrans, rtt, rttvar,
//                   remote_port}...]}, or {"status":"NO_DATA"} when there is
//                   none. Open connections are read at that moment, closed
//                   ones as they were just before closing.
//   anything else   404.
// Every reply carries "Server", "zeltoServer-Identifier" (unless the
// identifier is empty) and echoes "zelto-Connection-ID" when the request had
// one (unless echo_connection_id is off). "Expect: 100-continue" is answered
// with "100 Continue". Connections stay open unless the request asked for
// "Connection: close", was HTTP/1.0, or the reply had no length.
//
// Listens on 127.0.0.1 and, when the host has it, ::1: one port for plain HTTP
// and one for HTTPS, each the same number on both families. One thread per
// connection; bodies are sent from one prebuilt buffer in large writes, and
// uploads are checked at a few fixed offsets only, never byte by byte.
//
// Thread-safe. The destructor stops the acceptor, shuts every connection down
// and joins all threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/peers/http_peer.h"
#include "support/peers/test_ca.h"

namespace zelto_test::peers {

struct MeasurementPeerOptions {
    bool ipv6 = true;                               // also listen on ::1 when the host has it
    std::shared_ptr<const TestCa> ca{};             // null: TestCa::shared()
    std::string server = "zelto-measurement-peer";  // "Server" of every reply
    std::string identifier = "loopback-1";          // "zeltoServer-Identifier"; empty: none
    bool echo_connection_id = true;
    // Download body without "size=": that many bytes, or endless when empty.
    std::optional<std::uint64_t> download_size = 100'000'000;
    std::uint64_t download_rate = 0;  // bytes per second per download; 0: unlimited
    std::uint64_t upload_limit = 0;   // longest upload body answered 200; 0: no limit
    bool check_upload_layout = true;  // false: any body with a length is accepted
};

// One request as the peer saw it, recorded once its exchange ended (for an
// endless download: when the client closed).
struct MeasurementRequest {
    enum class Endpoint { download, upload, latency, tcpinfo, other };

    Endpoint endpoint = Endpoint::other;
    std::string method;
    std::string target;  // as on the request line
    HeaderList headers;
    std::string connection_id;           // "zelto-Connection-ID"; empty when absent
    std::uint64_t body_length = 0;       // request body bytes read
    int status = 0;                      // 0: the connection ended before a reply
    std::uint64_t reply_body_bytes = 0;  // body bytes of the reply written
    bool reply_complete = false;         // the whole reply was written
    std::size_t connection = 0;          // 1 for the first accepted connection...
    std::size_t index_on_connection = 0;
    std::uint16_t source_port = 0;  // the client's port
    bool over_ipv6 = false;
    bool tls = false;

    // First value of the header, matched without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

class MeasurementPeer {
public:
    // Throws std::runtime_error when 127.0.0.1 cannot be bound.
    explicit MeasurementPeer(MeasurementPeerOptions options = {});
    MeasurementPeer(const MeasurementPeer&) = delete;
    MeasurementPeer& operator=(const MeasurementPeer&) = delete;
    ~MeasurementPeer();

    std::uint16_t port(bool tls = false) const;
    bool has_ipv6() const;
    // "http://127.0.0.1:<port>" ("https", "[::1]"); empty for ipv6 without it.
    std::string origin(bool tls = false, bool ipv6 = false) const;
    // origin() followed by "/download", "/upload", "/latency", "/tcpinfo".
    std::string download_url(bool tls = false, bool ipv6 = false) const;
    std::string upload_url(bool tls = false, bool ipv6 = false) const;
    std::string latency_url(bool tls = false, bool ipv6 = false) const;
    std::string tcpinfo_url(bool tls = false, bool ipv6 = false) const;
    // PEM file of the CA that the HTTPS leaf chains to.
    std::string ca_pem_path() const;
    const MeasurementPeerOptions& options() const;

    // The requests recorded so far, from the `first` on (a reader that follows
    // the record, as the peer's program does, copies only what is new).
    std::vector<MeasurementRequest> requests(std::size_t first = 0) const;
    std::size_t connections_accepted() const;
    // Connections accepted and not yet closed by the peer.
    std::size_t connections_open() const;
    // Waits until at least `count` requests were recorded; false when the
    // deadline passed first.
    bool wait_for_requests(std::size_t count,
                           std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

    // Closes the listeners and every connection; the destructor calls it.
    void stop();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zelto_test::peers
