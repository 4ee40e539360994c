// page_probe::ipc::Connection: one end of a SOCK_SEQPACKET socket pair that
// carries messages (wire.h) with their descriptors.
//
// The socket is non-blocking. send() writes at once what the socket takes and
// queues the rest in order; the owner polls for POLLOUT while
// has_pending_output() and calls flush(). receive() returns one message, or
// none when nothing is waiting. A peer that closed its end shows as kClosed;
// a datagram that breaks the wire format as kBadMessage. Not thread-safe:
// one thread owns a connection.
#pragma once

#include <cstddef>
#include <deque>
#include <expected>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "headless/libpage_probe/internal/ipc/fd.h"
#include "headless/libpage_probe/internal/ipc/wire.h"

namespace page_probe::ipc {

struct ReceiveError {
    enum class Kind { kClosed, kBadMessage, kFailed };
    Kind kind;
    std::string reason;
};

class Connection {
public:
    Connection() = default;
    // Takes a connected SOCK_SEQPACKET socket and makes it non-blocking.
    explicit Connection(Fd socket);
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&&) noexcept = default;

    // Two connected ends, both close-on-exec.
    static std::expected<std::pair<Connection, Connection>, std::error_code> pair();
    // Two connected raw sockets, both close-on-exec: for an end that is handed
    // to another process (a child's command line, a message's descriptor).
    static std::expected<std::pair<Fd, Fd>, std::error_code> socket_pair();

    int fd() const { return socket_.get(); }
    bool is_open() const { return socket_.valid(); }
    void close();
    // Gives up the socket (to send it on in a message); the queue is dropped.
    Fd release();

    // Sends `message` or queues it behind earlier ones. Fails when the peer is
    // gone (EPIPE, ECONNRESET), the queue is full (ENOBUFS: a peer that stopped
    // reading) or the payload is over kMaxPayload (EMSGSIZE).
    std::expected<void, std::error_code> send(Message message);
    bool has_pending_output() const { return !queue_.empty(); }
    // Sends queued datagrams until the socket is full or the queue is empty.
    std::expected<void, std::error_code> flush();
    // Blocks until the queue is empty; for a sender without a poll loop.
    std::expected<void, std::error_code> flush_all();

    std::expected<std::optional<Message>, ReceiveError> receive();
    // Blocks until a message arrives (or the peer closes).
    std::expected<Message, ReceiveError> receive_blocking();

private:
    struct Datagram {
        std::vector<std::byte> bytes;
        std::vector<Fd> fds;
    };

    static std::expected<Datagram, std::error_code> pack(Message message);
    // True when sent, false when the socket is full.
    std::expected<bool, std::error_code> send_datagram(const Datagram& datagram);

    Fd socket_;
    std::deque<Datagram> queue_;
    std::vector<std::byte> receive_buffer_;
};

// Datagrams a connection queues before it gives up on its peer.
inline constexpr std::size_t kMaxQueuedDatagrams = 1024;

}  // namespace page_probe::ipc
