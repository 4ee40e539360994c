// test_manager::common::TransferSocket: the socket decorator under every
// connection of a transfer task. It times the connect and the handshake and
// reports the connection once the handshake is done, and counts the bytes
// the socket reads or sends into the task's wire counter. Its connections
// send without delay (TCP_NODELAY): the short last segment of a request or
// upload part is not held back for the peer's acknowledgement.
//
// It lives on the task's thread; the counter is the only thing other
// threads (the sampler) look at.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/network/socket/forwarding_socket.h"
#include "engine/tests/speed/transfer/transfer_events.h"

namespace test_manager::common {

struct TransferSocketHooks {
    // Receives the count of every successful read (download) or send (upload).
    std::atomic<std::uint64_t>* read_counter = nullptr;
    std::atomic<std::uint64_t>* write_counter = nullptr;
    // Called when the write counter leaves 0.
    std::function<void()> on_first_send;
    std::function<void(const Connection&)> on_connection;
};

class TransferSocket : public network::ForwardingSocket {
public:
    TransferSocket(network::SocketPtr wrapped, const TransferSocketHooks& hooks)
        : ForwardingSocket(std::move(wrapped)), hooks_(&hooks) {}

    OperationResult connect() override;
    OperationResult handshake() override;
    OperationResult write(const std::byte* data, std::size_t& length) override;
    OperationResult write_pieces(std::span<const std::string_view> pieces,
                                 std::size_t& length) override;
    OperationResult read(std::byte* buffer, std::size_t& length) override;

private:
    using Clock = std::chrono::steady_clock;

    // Adds a completed send to the write counter.
    OperationResult count_sent(OperationResult result, std::size_t length);

    const TransferSocketHooks* hooks_;  // the task's; outlives its sockets
    std::optional<Clock::time_point> connect_start_;
    std::optional<Clock::time_point> handshake_start_;
    std::int64_t connect_us_ = 0;
    bool connected_ = false;
    bool reported_ = false;
};

// A wrapper for network::WrappingSocketFactory; `hooks` outlives the factory.
std::function<network::SocketPtr(network::SocketPtr)> transfer_socket_wrapper(
    const TransferSocketHooks& hooks);

}  // namespace test_manager::common
