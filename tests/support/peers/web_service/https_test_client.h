// Test-only: one blocking HTTPS exchange over plain sockets and OpenSSL,
// trusting only the peer's CA, so that the peer's tests need nothing of the
// engine's network client.
#pragma once

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/peers/loopback_client.h"

namespace zelto_test::https_client {

struct Answer {
    enum class Kind { answered, closed, timed_out, failed };
    Kind kind = Kind::failed;
    int status = 0;
    std::string head;  // status line and headers
    std::string body;

    // First value of the header, matched without regard to case.
    std::optional<std::string> header(std::string_view name) const {
        return peers::header_value(head, name);
    }
};

// "POST <target> HTTP/1.1" with the headers the engine sends.
inline std::string request_text(std::string_view target, std::string_view body,
                                std::string_view host, std::string_view method = "POST") {
    std::string text = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
    text += "Accept: */*\r\nConnection: keep-alive\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "Content-Type: application/json\r\n";
    text += "Host: " + std::string(host) + "\r\n\r\n";
    text += body;
    return text;
}

// Sends `request` to the loopback address of the family on `port` and reads
// one reply (Content-Length framing). A reply that does not come within
// `timeout_ms` gives timed_out; a connection closed first gives closed.
inline Answer exchange(std::uint16_t port, bool ipv6, const std::string& ca_file,
                       const std::string& request, int timeout_ms = 10000) {
    struct Socket {
        int fd;
        ~Socket() {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    };
    Answer answer;
    const Socket socket{peers::connect_to_loopback(port, ipv6, timeout_ms)};
    if (socket.fd < 0) {
        return answer;
    }
    const peers::TlsClient tls = peers::start_tls_client(socket.fd, ipv6, ca_file);
    SSL* const ssl = tls.ssl.get();
    if (!tls.connected || SSL_write(ssl, request.data(), static_cast<int>(request.size())) <= 0) {
        ERR_clear_error();
        return answer;
    }

    std::string received;
    std::size_t head_end = std::string::npos;
    std::size_t body_size = 0;
    char buffer[16384];
    for (;;) {
        if (head_end != std::string::npos && received.size() >= head_end + 4 + body_size) {
            break;
        }
        errno = 0;
        const int n = SSL_read(ssl, buffer, sizeof(buffer));
        if (n <= 0) {
            const bool timed_out = errno == EAGAIN || errno == EWOULDBLOCK;
            ERR_clear_error();
            answer.kind = timed_out ? Answer::Kind::timed_out : Answer::Kind::closed;
            return answer;
        }
        received.append(buffer, static_cast<std::size_t>(n));
        if (head_end == std::string::npos &&
            (head_end = received.find("\r\n\r\n")) != std::string::npos) {
            answer.head = received.substr(0, head_end + 2);
            const auto size = answer.header("Content-Length");
            body_size = size ? std::stoul(*size) : 0;
        }
    }
    answer.kind = Answer::Kind::answered;
    answer.status = std::stoi(answer.head.substr(answer.head.find(' ') + 1, 3));
    answer.body = received.substr(head_end + 4, body_size);
    return answer;
}

}  // namespace zelto_test::https_client
