// network::ForwardingSocket: a socket decorator that passes every operation to
// the socket it wraps (shared ownership). Decorators of the speed test derive
// from it and override what they measure or count.
#pragma once

#include "engine/network/socket/base_socket.h"

namespace network {

class ForwardingSocket : public BaseSocket {
public:
    explicit ForwardingSocket(SocketPtr wrapped) : wrapped_(std::move(wrapped)) {}

    State state(bool probe) override { return wrapped_->state(probe); }
    OperationResult connect() override { return wrapped_->connect(); }
    OperationResult handshake() override { return wrapped_->handshake(); }
    OperationResult close() override { return wrapped_->close(); }
    bool shutdown(int how) override { return wrapped_->shutdown(how); }
    OperationResult write(const std::byte* data, std::size_t& length) override {
        return wrapped_->write(data, length);
    }
    OperationResult write_pieces(std::span<const std::string_view> pieces,
                                 std::size_t& length) override {
        return wrapped_->write_pieces(pieces, length);
    }
    bool gathers() const override { return wrapped_->gathers(); }
    OperationResult read(std::byte* buffer, std::size_t& length) override {
        return wrapped_->read(buffer, length);
    }
    int handle() override { return wrapped_->handle(); }
    int wait_events() const override { return wrapped_->wait_events(); }

    const SocketPtr& wrapped() const { return wrapped_; }

private:
    SocketPtr wrapped_;
};

}  // namespace network
