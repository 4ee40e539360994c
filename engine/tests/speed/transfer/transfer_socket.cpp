#include "engine/tests/speed/transfer/transfer_socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <memory>

#include "engine/runtime/utils/time.h"

namespace test_manager::common {

// A non-blocking connect is called again until it is done; the time runs
// from the first call.
TransferSocket::OperationResult TransferSocket::connect() {
    if (!connect_start_) {
        connect_start_ = Clock::now();
    }
    const OperationResult result = ForwardingSocket::connect();
    if (result == OperationResult::Done && !connected_) {
        connected_ = true;
        connect_us_ = utils::elapsed_microseconds(*connect_start_);
        // Every upload part and every request ends in a short segment; held
        // back for the peer's delayed acknowledgement it would stall the
        // connection for tens of milliseconds per request and the phase would
        // measure the stall instead of the link.
        const int on = 1;
        static_cast<void>(::setsockopt(handle(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)));
    }
    return result;
}

TransferSocket::OperationResult TransferSocket::handshake() {
    if (!handshake_start_) {
        handshake_start_ = Clock::now();
    }
    const OperationResult result = ForwardingSocket::handshake();
    if (result == OperationResult::Done && !reported_) {
        reported_ = true;
        if (hooks_->on_connection) {
            hooks_->on_connection(
                Connection{connect_us_, utils::elapsed_microseconds(*handshake_start_)});
        }
    }
    return result;
}

TransferSocket::OperationResult TransferSocket::write(const std::byte* data, std::size_t& length) {
    const OperationResult result = ForwardingSocket::write(data, length);
    return count_sent(result, length);
}

TransferSocket::OperationResult TransferSocket::write_pieces(
    std::span<const std::string_view> pieces, std::size_t& length) {
    const OperationResult result = ForwardingSocket::write_pieces(pieces, length);
    return count_sent(result, length);
}

TransferSocket::OperationResult TransferSocket::count_sent(OperationResult result,
                                                           std::size_t length) {
    if (result == OperationResult::Done && length > 0 && hooks_->write_counter != nullptr) {
        const std::uint64_t before = hooks_->write_counter->fetch_add(length);
        if (before == 0 && hooks_->on_first_send) {
            hooks_->on_first_send();
        }
    }
    return result;
}

TransferSocket::OperationResult TransferSocket::read(std::byte* buffer, std::size_t& length) {
    const OperationResult result = ForwardingSocket::read(buffer, length);
    if (result == OperationResult::Done && length > 0 && hooks_->read_counter != nullptr) {
        hooks_->read_counter->fetch_add(length, std::memory_order_relaxed);
    }
    return result;
}

std::function<network::SocketPtr(network::SocketPtr)> transfer_socket_wrapper(
    const TransferSocketHooks& hooks) {
    return [&hooks](network::SocketPtr socket) -> network::SocketPtr {
        if (!socket) {
            return socket;
        }
        return std::make_shared<TransferSocket>(std::move(socket), hooks);
    };
}

}  // namespace test_manager::common
