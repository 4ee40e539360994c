// A bare TCP listener on 127.0.0.1 for the socket tests: accepts on demand and
// hands out the accepted handle, so a test controls the peer side byte by byte.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "engine/network/socket/socket_options.h"

namespace zelto_test {

class LoopbackListener {
public:
    LoopbackListener() {
        handle_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (handle_ < 0 || ::bind(handle_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(handle_, 8) != 0 ||
            ::getsockname(handle_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("listener");
        }
        port_ = ntohs(address.sin_port);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    ~LoopbackListener() { close_listener(); }

    std::uint16_t port() const { return port_; }

    // Options that point at this listener.
    utils::network::SocketOptions options() const {
        utils::network::SocketOptions options;
        options.host = "127.0.0.1";
        options.address = utils::network::IpAddress::ipv4({127, 0, 0, 1});
        options.port = port_;
        return options;
    }

    // The next accepted handle (the caller closes it), or -1 after 5 s.
    int accept() {
        pollfd ready{handle_, POLLIN, 0};
        if (::poll(&ready, 1, 5000) != 1) {
            return -1;
        }
        return ::accept4(handle_, nullptr, nullptr, SOCK_CLOEXEC);
    }

    void close_listener() {
        if (handle_ >= 0) {
            ::close(handle_);
            handle_ = -1;
        }
    }

private:
    int handle_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace zelto_test
