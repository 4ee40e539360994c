// network::SSLSocket: a TLS client connection over a TCP socket, keeping the
// non-blocking contract of BaseSocket: whatever needs the network to make
// progress reports WouldBlock.
//
// TLS state: Pending until the handshake completes, then Open; Closed after
// close() (and at destruction). shutdown() frees the TLS session without
// changing the state, and later reads go to the TCP socket directly, which
// lets a graceful close drain the connection. The probing state query always
// answers for the TCP socket.
//
// The server's certificate must chain to an anchor of the client context
// (ssl_client_context.h) and match the options' host: its DNS name, or its IP
// address when the host is an address literal. A name is sent as server name
// indication; an address literal is not (servers may refuse one).
// Failures are logged on "SSLSocket", one "ssl error: ..." line per queued
// OpenSSL error.
#pragma once

#include <openssl/ssl.h>

#include <memory>

#include "engine/network/socket/base_socket.h"
#include "engine/network/socket/socket_options.h"

namespace network {

class SSLSocket : public BaseSocket {
public:
    // Over `tcp` when given, else over a new TCPSocket built from the options.
    explicit SSLSocket(const utils::network::SocketOptions& options, SocketPtr tcp = nullptr);
    ~SSLSocket() override;

    State state(bool probe) override;
    OperationResult connect() override { return tcp_->connect(); }
    OperationResult handshake() override;
    // Closes the TCP socket and frees the TLS session; no close alert is sent.
    OperationResult close() override;
    bool shutdown(int how) override;
    OperationResult write(const std::byte* data, std::size_t& length) override;
    // The end of a TLS stream reads as Failed (a TCP socket gives Done with 0).
    OperationResult read(std::byte* buffer, std::size_t& length) override;
    int handle() override { return tcp_->handle(); }
    int wait_events() const override { return wait_events_; }

private:
    struct SslDeleter {
        void operator()(SSL* ssl) const { SSL_free(ssl); }
    };

    // WouldBlock for the two "want" errors (remembering which readiness they
    // wait for), otherwise logs the error queue, closes this socket when the
    // TCP socket turns out closed, and fails.
    OperationResult after_failure(int ssl_error);

    SocketPtr tcp_;
    std::unique_ptr<SSL, SslDeleter> ssl_;
    State state_ = State::Pending;
    int wait_events_ = 0;
};

}  // namespace network
