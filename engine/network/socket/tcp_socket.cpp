/*
 * Drives one stream socket through calls that return Done, WouldBlock or Failed instead of
 * waiting. The constructor stores the peer's address and opens the handle; connect is then
 * repeated until it is Done, and only after that do reads and writes get past their state check. A
 * call that returns WouldBlock leaves in wait_events_ the readiness to wait for before it is made
 * again. Errors are kept in last_error_ as engine codes, not raw errno values.
 */
#include "engine/network/socket/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/network/socket/address_family.h"
#include "engine/runtime/event_loop/socket_watcher.h"

namespace network {

namespace {

constexpr int readable = zelto::SocketWatcher::Readable;
constexpr int writable = zelto::SocketWatcher::Writable;

// Takes an engine code, so errno has to go through socket_error_code first.
bool would_block(std::int32_t code) {
    return code == error_would_block;
}

}  // namespace

TCPSocket::TCPSocket(const utils::network::SocketOptions& options) {
    // Both values are read before the handle is opened, so a throw here leaves no descriptor
    // behind.
    const utils::network::IpAddress& address = options.address.value();
    const std::uint16_t port = options.port.value();
    if (address.is_ipv4()) {
        // peer_ has room for either address family, and its ss_family overlays the family field
        // set here, which is what the socket call below reads.
        auto* v4 = reinterpret_cast<sockaddr_in*>(&peer_);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        std::memcpy(&v4->sin_addr, address.bytes.data(), 4);
        peer_length_ = sizeof(sockaddr_in);
    } else {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&peer_);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        std::memcpy(&v6->sin6_addr, address.bytes.data(), 16);
        peer_length_ = sizeof(sockaddr_in6);
    }
    ignore_sigpipe();
    handle_ = ::socket(peer_.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle_ < 0) {
        last_error_ = socket_error_code(errno);
        std::fputs("bad socket\n", stderr);
        state_ = State::Closed;
        return;
    }
    last_error_ = 0;
    // connect and read pass no non-blocking flag of their own, so without this mode they would
    // stall the loop thread.
    const int flags = ::fcntl(handle_, F_GETFL, 0);
    if (flags < 0 || ::fcntl(handle_, F_SETFL, flags | O_NONBLOCK) < 0) {
        last_error_ = socket_error_code(errno);
    }
}

TCPSocket::~TCPSocket() {
    close();
}

// Reading SO_ERROR also clears it, so a pending error is reported once; a second call can return
// Done. A failing getsockopt counts as an error itself.
BaseSocket::OperationResult TCPSocket::check_error() {
    if (state_ == State::Closed || handle_ < 0) {
        return OperationResult::Failed;
    }
    int error = 0;
    socklen_t size = sizeof(error);
    if (::getsockopt(handle_, SOL_SOCKET, SO_ERROR, &error, &size) < 0) {
        error = errno;
    }
    last_error_ = socket_error_code(error);
    return error == 0 ? OperationResult::Done : OperationResult::Failed;
}

BaseSocket::State TCPSocket::state(bool probe) {
    if (handle_ < 0) {
        return State::Closed;
    }
    if (probe && state_ == State::Open) {
        // An idle peer that closed its side, or a reset, shows here; bytes
        // waiting to be read are left alone.
        char byte = 0;
        const ssize_t peeked = ::recv(handle_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        const int peek_errno = errno;
        if (peeked < 0 && would_block(socket_error_code(peek_errno))) {
            // A receive reports a pending error before it would block, so
            // there is none to ask for: the usual case costs one call.
            last_error_ = 0;
            return state_;
        }
        // A peek of 0 is the peer's end of stream and closes the state even with no error pending;
        // a peek of 1 keeps it Open unless check_error finds one.
        if (check_error() != OperationResult::Done || peeked <= 0) {
            state_ = State::Closed;
        }
    } else if (probe) {
        // Before the connect completes, a probe only refreshes last_error_; the state is left for
        // connect to change.
        check_error();
    }
    return state_;
}

// Meant to be called again after each writable event. Typically the first call reports in
// progress, and a later one gets 0 or "is connected" once the handshake with the peer is through.
BaseSocket::OperationResult TCPSocket::connect() {
    if (state_ == State::Open) {
        return OperationResult::Done;
    }
    if (state_ == State::Closed) {
        return OperationResult::Failed;
    }
    if (handle_ >= 0) {
        const int rc = ::connect(handle_, reinterpret_cast<const sockaddr*>(&peer_), peer_length_);
        last_error_ = rc == 0 ? 0 : socket_error_code(errno);
        if (rc == 0) {
            state_ = State::Open;
            wait_events_ = 0;
            return OperationResult::Done;
        }
    }
    const std::int32_t error = last_error_;
    if (error == error_would_block || error == error_in_progress || error == error_already) {
        // An attempt that is under way may already have failed, so the pending error is asked for
        // before waiting; if there is one, control falls through to Closed.
        if (check_error() == OperationResult::Done) {
            wait_events_ = writable;
            return OperationResult::WouldBlock;
        }
    } else if (error == error_is_connected) {
        state_ = State::Open;
        wait_events_ = 0;
        return OperationResult::Done;
    }
    // A failed connect is final: later calls return Failed at the top. The handle itself stays
    // open until close or the destructor.
    state_ = State::Closed;
    return OperationResult::Failed;
}

BaseSocket::OperationResult TCPSocket::close() {
    // The handle becomes -1 before the system call runs, so a repeated close, or the destructor
    // after one, cannot close a descriptor number that has since been reused.
    if (handle_ >= 0) {
        ::close(std::exchange(handle_, -1));
    }
    state_ = State::Closed;
    return OperationResult::Done;
}

// The state stays Open, so read still works after the sending side is shut down, which draining
// the peer's last bytes depends on.
bool TCPSocket::shutdown(int how) {
    const int rc = ::shutdown(handle_, how);
    last_error_ = rc == 0 ? 0 : socket_error_code(errno);
    return rc == 0;
}

// On entry length is the bytes offered, on return the bytes taken. If 4096 are offered and the
// kernel takes 1000, the result is Done with length 1000, and the caller must send the rest.
BaseSocket::OperationResult TCPSocket::write(const std::byte* data, std::size_t& length) {
    if (state_ != State::Open) {
        return OperationResult::Failed;
    }
    if (length == 0) {
        return OperationResult::Done;
    }
    return after_send(::send(handle_, data, length, MSG_NOSIGNAL), length);
}

BaseSocket::OperationResult TCPSocket::write_pieces(std::span<const std::string_view> pieces,
                                                    std::size_t& length) {
    length = 0;
    if (state_ != State::Open) {
        return OperationResult::Failed;
    }
    std::array<iovec, max_pieces> vectors{};
    std::size_t count = 0;
    for (const std::string_view piece : pieces) {
        if (count == vectors.size()) {
            break;
        }
        if (!piece.empty()) {
            // iovec has no const form; sendmsg only reads through the pointer.
            vectors[count++] = iovec{const_cast<char*>(piece.data()), piece.size()};
        }
    }
    if (count == 0) {
        return OperationResult::Done;
    }
    msghdr message{};
    message.msg_iov = vectors.data();
    message.msg_iovlen = count;
    // The total may end inside a piece: with pieces of 10 and 20 bytes and 15 sent, length is 15
    // and the next call must start 5 bytes into the second.
    return after_send(::sendmsg(handle_, &message, MSG_NOSIGNAL), length);
}

// Has to run directly after the send, since it reads the errno that call left.
BaseSocket::OperationResult TCPSocket::after_send(ssize_t sent, std::size_t& length) {
    if (sent < 0) {
        length = 0;
        last_error_ = socket_error_code(errno);
        if (would_block(last_error_)) {
            wait_events_ = writable;
            return OperationResult::WouldBlock;
        }
        // A reset or broken pipe: the pending error is often already taken
        // by send itself, so it is not asked again.
        return OperationResult::Failed;
    }
    length = static_cast<std::size_t>(sent);
    return sent > 0 ? OperationResult::Done : check_error();
}

BaseSocket::OperationResult TCPSocket::read(std::byte* buffer, std::size_t& length) {
    if (state_ != State::Open) {
        return OperationResult::Failed;
    }
    // Done with length 0 is also how end of stream looks, so a caller that needs to tell them
    // apart must offer a non-empty buffer.
    if (length == 0) {
        return OperationResult::Done;
    }
    const ssize_t received = ::recv(handle_, buffer, length, 0);
    if (received > 0) {
        length = static_cast<std::size_t>(received);
        last_error_ = 0;
        return OperationResult::Done;
    }
    length = 0;
    if (received < 0) {
        last_error_ = socket_error_code(errno);
        if (would_block(last_error_)) {
            wait_events_ = readable;
            return OperationResult::WouldBlock;
        }
        return OperationResult::Failed;
    }
    // End of stream: Done with no bytes, unless an error is pending.
    return check_error();
}

}  // namespace network
