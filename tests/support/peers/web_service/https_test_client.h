// Test-only: one blocking HTTPS exchange over plain sockets and OpenSSL,
// trusting only the peer's CA, so that the peer's tests need nothing of the
// engine's network client.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zelto_test::https_client {

struct Answer {
    enum class Kind { answered, closed, timed_out, failed };
    Kind kind = Kind::failed;
    int status = 0;
    std::string head;  // status line and headers
    std::string body;

    // First value of the header, matched without regard to case.
    std::optional<std::string> header(std::string_view name) const {
        std::size_t line = head.find("\r\n");
        while (line != std::string::npos && line + 2 < head.size()) {
            const std::size_t start = line + 2;
            const std::size_t end = head.find("\r\n", start);
            const std::string_view field = std::string_view(head).substr(start, end - start);
            const std::size_t colon = field.find(':');
            if (colon == name.size() &&
                std::equal(name.begin(), name.end(), field.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                })) {
                std::string_view value = field.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') {
                    value.remove_prefix(1);
                }
                return std::string(value);
            }
            line = end;
        }
        return std::nullopt;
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
    const Socket socket{::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    const int fd = socket.fd;
    if (fd < 0) {
        return answer;
    }
    sockaddr_storage address{};
    socklen_t length = 0;
    if (ipv6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_loopback;
        v6->sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        v4->sin_port = htons(port);
        length = sizeof(sockaddr_in);
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        return answer;
    }
    timeval timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));

    std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> ctx(SSL_CTX_new(TLS_client_method()),
                                                     SSL_CTX_free);
    SSL_CTX_load_verify_locations(ctx.get(), ca_file.c_str(), nullptr);
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
    std::unique_ptr<SSL, void (*)(SSL*)> ssl(SSL_new(ctx.get()), SSL_free);
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl.get()), ipv6 ? "::1" : "127.0.0.1");
    SSL_set_fd(ssl.get(), fd);
    if (SSL_connect(ssl.get()) != 1 ||
        SSL_write(ssl.get(), request.data(), static_cast<int>(request.size())) <= 0) {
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
        const int n = SSL_read(ssl.get(), buffer, sizeof(buffer));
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
