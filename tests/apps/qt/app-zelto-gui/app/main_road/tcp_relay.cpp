#include "tcp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace zelto_gui_test {
namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// Copies what `from` has to `to`; false once either side is done.
bool copyOnce(int from, int to) {
    std::array<char, 16384> buffer{};
    const ssize_t got = ::recv(from, buffer.data(), buffer.size(), 0);
    if (got <= 0) {
        return false;
    }
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t put = ::send(to, buffer.data() + sent, got - sent, MSG_NOSIGNAL);
        if (put <= 0) {
            return false;
        }
        sent += put;
    }
    return true;
}

}  // namespace

TcpRelay::TcpRelay(std::uint16_t target) : target_(target) {
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof(address);
    if (listener_ >= 0 &&
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
    }
}

TcpRelay::~TcpRelay() {
    const std::uint64_t one = 1;
    static_cast<void>(::write(stop_, &one, sizeof(one)));
    for (;;) {
        std::thread thread;
        {
            const std::lock_guard lock(mutex_);
            if (threads_.empty()) {
                break;
            }
            thread = std::move(threads_.back());
            threads_.pop_back();
        }
        thread.join();
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
    ::close(stop_);
}

bool TcpRelay::open() {
    if (port_ == 0 || ::listen(listener_, 64) != 0) {
        return false;
    }
    const std::lock_guard lock(mutex_);
    threads_.emplace_back([this] { acceptLoop(); });
    return true;
}

void TcpRelay::acceptLoop() {
    for (;;) {
        std::array<pollfd, 2> watched{pollfd{listener_, POLLIN, 0}, pollfd{stop_, POLLIN, 0}};
        if (::poll(watched.data(), watched.size(), -1) < 0 || watched[1].revents != 0) {
            return;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        ++connections_;
        const std::lock_guard lock(mutex_);
        threads_.emplace_back([this, client] { pump(client); });
    }
}

void TcpRelay::pump(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(target_);
    if (server >= 0 &&
        ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        for (;;) {
            std::array<pollfd, 3> watched{pollfd{client, POLLIN, 0}, pollfd{server, POLLIN, 0},
                                          pollfd{stop_, POLLIN, 0}};
            if (::poll(watched.data(), watched.size(), -1) < 0 || watched[2].revents != 0) {
                break;
            }
            if (watched[0].revents != 0 && !copyOnce(client, server)) {
                break;
            }
            if (watched[1].revents != 0 && !copyOnce(server, client)) {
                break;
            }
        }
    }
    if (server >= 0) {
        ::close(server);
    }
    ::close(client);
}

}  // namespace zelto_gui_test
