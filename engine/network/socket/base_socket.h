// network::BaseSocket: the non-blocking socket under every connection of the
// HTTP client. An operation never blocks: it completes (Done), fails (Failed)
// or asks to be called again once the socket is ready (WouldBlock); the
// awaitable loops in socket_operations.h do the waiting.
//
// Sockets are always owned through std::shared_ptr (they wrap one another:
// a TLS socket holds its TCP socket, the speed test's decorators hold either),
// and belong to the one event loop that uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace network {

class BaseSocket : public std::enable_shared_from_this<BaseSocket> {
public:
    enum class OperationResult : std::int32_t {
        Done = 0,        // completed; a read or write may have moved fewer bytes, or none
        Failed = 1,      // failed for good
        WouldBlock = 2,  // call again when the socket reports readiness
    };

    enum class State : std::int32_t {
        Pending = 0,  // not connected yet (TLS: handshake not completed)
        Open = 1,     // connected (TLS: handshake completed)
        Closed = 2,   // closed, failed to connect, or without a handle
    };

    BaseSocket() = default;
    BaseSocket(const BaseSocket&) = delete;
    BaseSocket& operator=(const BaseSocket&) = delete;
    virtual ~BaseSocket() = default;

    // With `probe`, the pending socket error is read first (it refreshes the
    // last error; a peer that closed an idle connection is not noticed).
    virtual State state(bool probe) = 0;
    virtual OperationResult connect() = 0;
    // Done at once on a plain socket; the TLS handshake on a TLS socket.
    virtual OperationResult handshake() = 0;
    // Always Done; the socket reports Closed afterwards.
    virtual OperationResult close() = 0;
    // `how` as for shutdown(2): 0 receive, 1 send, 2 both. True on success.
    virtual bool shutdown(int how) = 0;
    // `length` in: bytes to send; out: bytes sent.
    virtual OperationResult write(const std::byte* data, std::size_t& length) = 0;
    // Sends the pieces in order as one write, as far as the socket takes them
    // (`length` out: bytes sent), when gathers() is true; otherwise the first
    // non-empty piece alone, through write().
    virtual OperationResult write_pieces(std::span<const std::string_view> pieces,
                                         std::size_t& length) {
        for (const std::string_view piece : pieces) {
            if (!piece.empty()) {
                length = piece.size();
                return write(reinterpret_cast<const std::byte*>(piece.data()), length);
            }
        }
        length = 0;
        return OperationResult::Done;
    }
    // Whether write_pieces sends several pieces in one write. A TLS socket
    // does not: each piece would become a record of its own.
    virtual bool gathers() const { return false; }
    // `length` in: buffer size; out: bytes read. A plain socket at end of
    // stream gives Done with 0 bytes.
    virtual OperationResult read(std::byte* buffer, std::size_t& length) = 0;
    // The native handle watched by the loop; -1 without one.
    virtual int handle() = 0;
    // The readiness bits (zelto::SocketWatcher::Readable / Writable) that the
    // last WouldBlock waits for; 0 when the socket cannot tell. The waiting
    // loops watch only these, so a TLS handshake waiting for the peer does not
    // wake on every writable tick.
    virtual int wait_events() const { return 0; }
};

using SocketPtr = std::shared_ptr<BaseSocket>;

}  // namespace network
