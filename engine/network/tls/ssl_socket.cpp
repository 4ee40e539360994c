/*
 * Runs a non-blocking TLS client session on top of a TCP socket and translates OpenSSL's results
 * into the socket's own. The constructor prepares the session and the host to check, or leaves the
 * socket Closed when no session can be made. Once the TCP connection stands, handshake() is
 * repeated until it opens the socket for write() and read(). A call that cannot finish ends in
 * after_failure(), which records in wait_events_ the readiness to wait for before that call is
 * repeated.
 */
#include "engine/network/tls/ssl_socket.h"

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <climits>

#include "engine/network/socket/ip_address.h"
#include "engine/network/socket/tcp_socket.h"
#include "engine/network/tls/ssl_client_context.h"
#include "engine/runtime/event_loop/socket_watcher.h"

namespace network {

SSLSocket::SSLSocket(const utils::network::SocketOptions& options, SocketPtr tcp)
    : tcp_(tcp ? std::move(tcp) : std::make_shared<TCPSocket>(options)) {
    trust_extra_ca_file();
    SSL_CTX* context = ssl_client_context();
    if (context == nullptr) {
        state_ = State::Closed;
        return;
    }
    ssl_.reset(SSL_new(context));
    if (!ssl_) {
        log_ssl_errors();
        state_ = State::Closed;
        return;
    }
    // The descriptor stays owned by tcp_: freeing the session does not close it, so shutdown() can
    // drop the session and keep the connection readable.
    SSL_set_fd(ssl_.get(), tcp_->handle());
    if (!options.host) {
        return;
    }
    const std::string& host = *options.host;
    if (utils::network::IpAddress::parse(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_.get()), host.c_str());
    } else {
        SSL_set_tlsext_host_name(ssl_.get(), host.c_str());
        SSL_set1_host(ssl_.get(), host.c_str());
    }
}

SSLSocket::~SSLSocket() {
    close();
}

BaseSocket::State SSLSocket::state(bool probe) {
    return probe ? tcp_->state(true) : state_;
}

BaseSocket::OperationResult SSLSocket::after_failure(int ssl_error) {
    if (ssl_error == SSL_ERROR_WANT_READ) {
        wait_events_ = zelto::SocketWatcher::Readable;
        return OperationResult::WouldBlock;
    }
    // The direction is TLS's need, not the caller's: a read may have to wait for Writable and a
    // write for Readable, so callers must go by wait_events().
    if (ssl_error == SSL_ERROR_WANT_WRITE) {
        wait_events_ = zelto::SocketWatcher::Writable;
        return OperationResult::WouldBlock;
    }
    log_ssl_errors();
    if (tcp_->state(true) == State::Closed) {
        close();
    }
    return OperationResult::Failed;
}

BaseSocket::OperationResult SSLSocket::handshake() {
    if (state_ == State::Open) {
        return OperationResult::Done;
    }
    if (state_ == State::Closed || !ssl_) {
        return OperationResult::Failed;
    }
    // SSL_get_error also looks at the thread's error queue, so an entry left by another connection
    // could turn a plain WouldBlock into a failure.
    ERR_clear_error();
    const int rc = SSL_connect(ssl_.get());
    if (rc == 1) {
        state_ = State::Open;
        wait_events_ = 0;
        return OperationResult::Done;
    }
    return after_failure(SSL_get_error(ssl_.get(), rc));
}

BaseSocket::OperationResult SSLSocket::close() {
    tcp_->close();
    if (ssl_) {
        ssl_.reset();
        state_ = State::Closed;
    }
    return OperationResult::Done;
}

bool SSLSocket::shutdown(int how) {
    ssl_.reset();
    return tcp_->shutdown(how);
}

BaseSocket::OperationResult SSLSocket::write(const std::byte* data, std::size_t& length) {
    if (state_ != State::Open || !ssl_) {
        length = 0;
        return OperationResult::Failed;
    }
    // A zero-byte call must not reach OpenSSL: its result of 0 would be taken for a failure below.
    if (length == 0) {
        return OperationResult::Done;
    }
    ERR_clear_error();
    // OpenSSL takes an int, so a longer buffer is written in part; length then tells the caller
    // how much went out.
    const int count = static_cast<int>(std::min<std::size_t>(length, INT_MAX));
    const int rc = SSL_write(ssl_.get(), data, count);
    length = rc > 0 ? static_cast<std::size_t>(rc) : 0;
    if (rc > 0) {
        return OperationResult::Done;
    }
    return after_failure(SSL_get_error(ssl_.get(), rc));
}

BaseSocket::OperationResult SSLSocket::read(std::byte* buffer, std::size_t& length) {
    if (state_ != State::Open) {
        length = 0;
        return OperationResult::Failed;
    }
    if (length == 0) {
        return OperationResult::Done;
    }
    // Still Open but without a session means shutdown() was called: the rest is drained as raw TCP
    // bytes.
    if (!ssl_) {
        return tcp_->read(buffer, length);
    }
    ERR_clear_error();
    const int count = static_cast<int>(std::min<std::size_t>(length, INT_MAX));
    const int rc = SSL_read(ssl_.get(), buffer, count);
    length = rc > 0 ? static_cast<std::size_t>(rc) : 0;
    if (rc > 0) {
        return OperationResult::Done;
    }
    return after_failure(SSL_get_error(ssl_.get(), rc));
}

}  // namespace network
