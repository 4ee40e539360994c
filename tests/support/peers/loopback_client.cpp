/*
 * Gives a test a connected blocking socket to a loopback peer, runs a verifying TLS handshake over
 * such a socket, and picks a header value out of a reply head. The handshake attaches the
 * descriptor without owning it, so the caller still has to close it, after the last use of the
 * session. Failures come back as -1, an unset flag or an empty optional, and OpenSSL's error queue
 * is left empty.
 */
#include "support/peers/loopback_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace zelto_test::peers {

int connect_to_loopback(std::uint16_t port, bool ipv6, int receive_timeout_ms) {
    const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // Large and aligned enough for either family; `length` tells connect which size was really
    // filled in.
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
        ::close(fd);
        return -1;
    }
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us. Set after
    // the connect, so it does not bound the connect; 0 means that reads wait without limit.
    timeval timeout{receive_timeout_ms / 1000, (receive_timeout_ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    return fd;
}

TlsClient start_tls_client(int fd, bool ipv6, const std::string& ca_file) {
    TlsClient client;
    // The session holds its own reference to the context.
    std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> ctx(SSL_CTX_new(TLS_client_method()),
                                                     SSL_CTX_free);
    if (!ctx) {
        ERR_clear_error();
        return client;
    }
    SSL_CTX_load_verify_locations(ctx.get(), ca_file.c_str(), nullptr);
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
    client.ssl.reset(SSL_new(ctx.get()));
    if (client.ssl) {
        // The certificate has to list the address itself. No server name is sent, as the peer is
        // addressed by number.
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(client.ssl.get()), ipv6 ? "::1" : "127.0.0.1");
        SSL_set_fd(client.ssl.get(), fd);
        // After a failed handshake `ssl` stays set and only `connected` tells, so callers must
        // check the flag before reading or writing.
        client.connected = SSL_connect(client.ssl.get()) == 1;
    }
    ERR_clear_error();
    return client;
}

std::optional<std::string> header_value(std::string_view head, std::string_view name) {
    std::size_t line = head.find("\r\n");
    // Starting at the first line end skips the status line.
    while (line != std::string_view::npos && line + 2 < head.size()) {
        const std::size_t start = line + 2;
        const std::size_t end = head.find("\r\n", start);
        // A last line without a line end gives npos for `end`; substr then takes the rest, and the
        // loop stops after it.
        const std::string_view field = head.substr(start, end - start);
        const std::size_t colon = field.find(':');
        // Requiring the colon right behind the name rules out longer and shorter names, and keeps
        // the comparison inside the field.
        if (colon == name.size() &&
            std::equal(name.begin(), name.end(), field.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            std::string_view value = field.substr(colon + 1);
            // Only leading spaces are removed; tabs and trailing blanks stay in the value.
            while (!value.empty() && value.front() == ' ') {
                value.remove_prefix(1);
            }
            return std::string(value);
        }
        line = end;
    }
    return std::nullopt;
}

}  // namespace zelto_test::peers
