// A web service that is down, then back on the same port: a loopback port
// that refuses connections (bound, not listening) until open(), and from then
// on passes each connection's bytes to and from a target port, TLS and all.
// A client whose address was fixed while the service was down (the engine's
// web-service URL) reaches the service once it opens. Threads of its own;
// the destructor ends every connection and joins them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace zelto_gui_test {

class TcpRelay {
public:
    explicit TcpRelay(std::uint16_t target);
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;
    ~TcpRelay();

    // The port on 127.0.0.1; 0 when no port could be bound.
    std::uint16_t port() const { return port_; }
    // Starts accepting. False when the socket cannot listen.
    bool open();
    // Connections accepted since open().
    std::size_t connections() const { return connections_; }

private:
    void acceptLoop();
    void pump(int client);

    std::uint16_t target_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    int stop_ = -1;  // an eventfd: readable once the relay ends
    std::atomic<std::size_t> connections_ = 0;
    std::mutex mutex_;
    std::vector<std::thread> threads_;  // the accept loop and one per connection
};

}  // namespace zelto_gui_test
