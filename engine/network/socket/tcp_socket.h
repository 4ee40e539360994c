// network::TCPSocket: a non-blocking TCP client socket on a POSIX handle.
//
// State: Pending from construction, Open after a connect that completed (at
// once, or on a later call that finds the connect done), Closed after close(),
// after a failed connect, or when no handle could be opened. Read and write
// failures do not change the state: the operation loops drop the connection.
// Nothing is configured on the handle but the non-blocking mode.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

#include "engine/network/socket/base_socket.h"
#include "engine/network/socket/socket_options.h"

namespace network {

class TCPSocket : public BaseSocket {
public:
    // Opens a handle for the options' address and port, which must both be
    // present (std::bad_optional_access otherwise). A handle that cannot be
    // opened writes "bad socket" to standard error and leaves the socket
    // Closed.
    explicit TCPSocket(const utils::network::SocketOptions& options);
    ~TCPSocket() override;

    // With `probe` on an open socket, a peer that has ended the stream, or a
    // pending socket error, turns the state to Closed.
    State state(bool probe) override;
    // WouldBlock while the connect is under way; Done once it stands.
    OperationResult connect() override;
    OperationResult handshake() override { return OperationResult::Done; }
    OperationResult close() override;
    bool shutdown(int how) override;
    OperationResult write(const std::byte* data, std::size_t& length) override;
    // One sendmsg of the first max_pieces non-empty pieces (far below
    // IOV_MAX); `length` tells how far it got, and what lies beyond them is
    // for the next call.
    OperationResult write_pieces(std::span<const std::string_view> pieces,
                                 std::size_t& length) override;
    static constexpr std::size_t max_pieces = 64;
    bool gathers() const override { return true; }
    OperationResult read(std::byte* buffer, std::size_t& length) override;
    int handle() override { return handle_; }
    int wait_events() const override { return wait_events_; }

    // The engine code of the last error seen (0 after a successful call).
    std::int32_t last_error() const { return last_error_; }

private:
    // Reads the pending socket error: Done when there is none, else Failed.
    OperationResult check_error();
    // The outcome of a send or sendmsg that returned `sent`.
    OperationResult after_send(ssize_t sent, std::size_t& length);

    int handle_ = -1;
    std::int32_t last_error_ = 0;
    sockaddr_storage peer_{};
    socklen_t peer_length_ = 0;
    State state_ = State::Pending;
    int wait_events_ = 0;
};

}  // namespace network
