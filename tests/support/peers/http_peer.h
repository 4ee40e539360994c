// zelto_test::peers::HttpPeer: a scriptable HTTP/1.1 server on loopback, plain
// or TLS, for the network client's tests.
//
// It listens on 127.0.0.1 and, when the host has it, on ::1, both on the same
// ephemeral port (so a name answering A and AAAA reaches it either way). An acceptor thread takes
// connections; each connection gets a thread of its own that reads requests (Content-Length or
// chunked bodies), records them and answers each with a Reply. Which reply:
//   1. the handler, when one is set (set_handler), else
//   2. the next queued reply (enqueue), first in first out, else
//   3. the default reply (set_default_reply; initially 200 with an empty body).
// The connection stays open after a reply (keep-alive) unless the reply says
// close, the request asked for "Connection: close", or it was HTTP/1.0.
//
// Every delay and stall ends early when the peer stops. The destructor stops
// the acceptor, shuts every connection down and joins all threads. All
// accessors are thread-safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/peers/test_ca.h"

namespace zelto_test::peers {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What the peer does with one request.
struct Reply {
    enum class Framing {
        content_length,  // "Content-Length: <body size>" is added
        chunked,         // "Transfer-Encoding: chunked" is added; body cut as `chunks` says
        until_close,     // no length header; the connection closes after the body
    };

    int status = 200;
    std::string reason = "OK";
    HeaderList headers{};  // sent as given, after the status line
    std::string body{};
    Framing framing = Framing::content_length;
    // Chunk sizes for Framing::chunked, used in turn; the rest of the body goes
    // in one last chunk. Empty: the whole body in one chunk.
    std::vector<std::size_t> chunks{};

    // When set, sent verbatim in place of the head and body built above.
    std::optional<std::string> raw{};

    std::chrono::milliseconds delay{0};       // before the first byte of the reply
    std::chrono::milliseconds body_delay{0};  // after the head, and between chunks
    // Stops sending after this many bytes of the reply and closes the
    // connection (a truncated answer).
    std::size_t cut_after = std::numeric_limits<std::size_t>::max();

    // Close the connection after this reply. Like until_close framing, it adds
    // "Connection: close" unless `headers` name a Connection header already;
    // an unannounced close is `raw`, `drop` or `cut_after`.
    bool close = false;
    bool stall = false;  // never answer; hold the connection open until the peer stops
    bool drop = false;   // close the connection at once, sending nothing

    // Common shapes.
    static Reply ok(std::string body);
    static Reply status_only(int status, std::string reason);
    static Reply redirect(int status, std::string location);
};

struct RecordedRequest {
    std::string method;
    std::string target;   // as on the request line: "/path?query"
    std::string version;  // "HTTP/1.1"
    HeaderList headers;
    std::string body;                     // decoded when the request was chunked
    std::size_t connection = 0;           // 1 for the first accepted connection, 2 for the next...
    std::size_t index_on_connection = 0;  // 0 for a connection's first request
    bool over_ipv6 = false;               // accepted on the ::1 listener

    // First value of the header, matched without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

struct HttpPeerOptions {
    bool tls = false;
    Leaf leaf = Leaf::good;
    // Sends the CA after the leaf (tls_server_context.h); with the
    // self-signed leaf, a chain that carries the CA without being signed by
    // it.
    bool send_ca = false;
    std::shared_ptr<const TestCa> ca{};  // null: TestCa::shared() when tls is set
    std::uint16_t port = 0;              // 0: an ephemeral port
};

class HttpPeer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    // Binds, listens and starts the acceptor. Throws std::runtime_error when
    // 127.0.0.1 cannot be bound (on the port asked for, when one was).
    explicit HttpPeer(HttpPeerOptions options = {});
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;
    ~HttpPeer();

    std::uint16_t port() const;     // on 127.0.0.1
    std::uint16_t port_v6() const;  // port() when listening on ::1 too, else 0
    bool has_ipv6() const { return port_v6() != 0; }
    bool tls() const;
    // "http://127.0.0.1:<port><path>" (https with TLS); with ipv6 "http://[::1]:<port><path>".
    std::string url(std::string_view path = "/", bool ipv6 = false) const;
    // The same over the name "localhost" (the good leaf names it).
    std::string localhost_url(std::string_view path = "/") const;
    // The CA the TLS peer's leaves chain to; null for a plain peer.
    std::shared_ptr<const TestCa> ca() const;

    void set_handler(Handler handler);
    void enqueue(Reply reply);
    void set_default_reply(Reply reply);

    std::size_t connections_accepted() const;
    // Connections currently open from the peer's side.
    std::size_t connections_open() const;
    std::vector<RecordedRequest> requests() const;
    std::size_t request_count() const;
    // Waits until at least `count` requests were recorded; false when the
    // deadline passed first.
    bool wait_for_requests(std::size_t count,
                           std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
    // Waits until at least `count` connections were accepted.
    bool wait_for_connections(std::size_t count,
                              std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

    // Closes the listening sockets (later connects are refused) and every
    // connection; the destructor calls it.
    void stop();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zelto_test::peers
