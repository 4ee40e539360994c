// Test-only: a blocking HTTP/1.1 client over plain sockets or OpenSSL
// (trusting only the given CA), for the measurement peer's tests. It needs
// nothing of the engine and lets a test stop reading in the middle of a body.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "support/peers/loopback_client.h"

namespace zelto_test::raw_client {

struct Reply {
    int status = 0;  // 0: no complete head arrived
    std::string head;
    std::string body;  // up to the `keep` bytes asked for
    std::uint64_t body_bytes = 0;
    bool complete = false;  // the whole announced body (or, without length, up to the close)

    std::optional<std::string> header(std::string_view name) const {
        return peers::header_value(head, name);
    }
};

class Client {
public:
    // Connects to the loopback address of the family; with `ca_file` it
    // speaks TLS and verifies the peer's address against that CA only.
    Client(std::uint16_t port, bool ipv6, const std::string& ca_file = {}) {
        fd_ = peers::connect_to_loopback(port, ipv6, 10000);
        if (fd_ < 0) {
            return;
        }
        if (ca_file.empty()) {
            connected_ = true;
            return;
        }
        peers::TlsClient tls = peers::start_tls_client(fd_, ipv6, ca_file);
        ssl_ = std::move(tls.ssl);
        connected_ = tls.connected;
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() { close(); }

    bool connected() const { return connected_; }

    std::uint16_t local_port() const {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.ss_family == AF_INET6
                         ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                         : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    }

    bool send(std::string_view bytes) {
        while (connected_ && !bytes.empty()) {
            const long n = ssl_
                               ? SSL_write(ssl_.get(), bytes.data(), static_cast<int>(bytes.size()))
                               : ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                ERR_clear_error();
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return connected_;
    }

    // Reads one reply. Reading stops after `limit` body bytes (the rest is
    // left unread); the first `keep` of them are kept in `body`. Interim
    // 1xx replies are skipped.
    Reply read_reply(std::uint64_t limit = UINT64_MAX, std::size_t keep = 1 << 20) {
        Reply reply;
        for (;;) {
            const std::size_t end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos) {
                reply.head = buffer_.substr(0, end + 2);
                buffer_.erase(0, end + 4);
                reply.status = std::stoi(reply.head.substr(reply.head.find(' ') + 1, 3));
                if (reply.status >= 200) {
                    break;
                }
                reply = Reply{};
                continue;
            }
            if (!fill()) {
                return reply;
            }
        }
        const auto length = reply.header("Content-Length");
        const std::uint64_t announced = length ? std::stoull(*length) : UINT64_MAX;
        const std::uint64_t wanted = std::min(announced, limit);
        for (;;) {
            const auto take = static_cast<std::size_t>(
                std::min<std::uint64_t>(buffer_.size(), wanted - reply.body_bytes));
            if (reply.body.size() < keep) {
                reply.body.append(buffer_, 0, std::min(take, keep - reply.body.size()));
            }
            buffer_.erase(0, take);
            reply.body_bytes += take;
            if (reply.body_bytes == wanted) {
                reply.complete = reply.body_bytes == announced;
                return reply;
            }
            if (!fill()) {
                reply.complete = !length;  // a body without length ends with the connection
                return reply;
            }
        }
    }

    // One request (no body unless given) and its reply.
    Reply exchange(std::string_view request, std::uint64_t limit = UINT64_MAX) {
        if (!send(request)) {
            return {};
        }
        return read_reply(limit);
    }

    // Whether the peer closed the connection (nothing more arrives).
    bool closed_by_peer() { return buffer_.empty() && !fill(); }

    void close() {
        ssl_.reset();
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        connected_ = false;
    }

private:
    bool fill() {
        char chunk[65536];
        const long n = ssl_ ? SSL_read(ssl_.get(), chunk, sizeof(chunk))
                            : ::recv(fd_, chunk, sizeof(chunk), 0);
        if (n <= 0) {
            ERR_clear_error();
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    std::unique_ptr<SSL, peers::SslFree> ssl_;
    std::string buffer_;
};

// A GET as the engine's transfer tasks send it.
inline std::string get(std::string_view target, std::string_view connection_id = {},
                       std::string_view connection = "close") {
    std::string text = "GET " + std::string(target) + " HTTP/1.1\r\nHost: localhost\r\n";
    text += "Connection: " + std::string(connection) + "\r\n";
    if (!connection_id.empty()) {
        text += "zelto-Connection-ID: " + std::string(connection_id) + "\r\n";
    }
    return text + "\r\n";
}

}  // namespace zelto_test::raw_client
