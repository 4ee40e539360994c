// SocketCallback: wraps one socket operation (a read or a write of a
// transfer) and tells the options' on_event, once, when it first completes.
// The speed test takes the first Reading notification as the arrival of the
// first byte.
#pragma once

#include <functional>

#include "engine/network/socket/base_socket.h"
#include "engine/network/socket/event_type.h"
#include "engine/network/socket/socket_options.h"

class SocketCallback {
public:
    using Operation = std::function<network::BaseSocket::OperationResult(network::BaseSocket*)>;

    // The options must outlive the callback.
    SocketCallback(utils::network::EventType type, const utils::network::SocketOptions& options,
                   Operation operation)
        : operation_(std::move(operation)), options_(&options), type_(type) {}

    // Runs the operation; the first Done is reported to on_event before it is
    // returned, later ones are not.
    network::BaseSocket::OperationResult operator()(network::BaseSocket* socket) {
        const network::BaseSocket::OperationResult result = operation_(socket);
        if (result == network::BaseSocket::OperationResult::Done && !notified_) {
            notified_ = true;
            options_->on_event(type_);
        }
        return result;
    }

private:
    Operation operation_;
    const utils::network::SocketOptions* options_;
    utils::network::EventType type_;
    bool notified_ = false;
};
