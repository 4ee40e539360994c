// Test-only: the pieces of a blocking client of the local peers over plain
// sockets and OpenSSL, so that the peers' tests need nothing of the engine.
#pragma once

#include <openssl/ssl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zelto_test::peers {

// Connects to 127.0.0.1 or ::1 on `port`. Reads give up after
// `receive_timeout_ms`, so a peer that never answers fails the test instead of
// hanging it. -1 when the connect fails.
int connect_to_loopback(std::uint16_t port, bool ipv6, int receive_timeout_ms);

struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

struct TlsClient {
    std::unique_ptr<SSL, SslFree> ssl;  // null when none could be made
    bool connected = false;             // the handshake succeeded
};

// Runs the TLS handshake on `fd`, trusting only the CA in `ca_file` and
// checking that the certificate names the loopback address of the family.
TlsClient start_tls_client(int fd, bool ipv6, const std::string& ca_file);

// The value of the first header `name` (matched without regard to case) in
// `head`, a status line and its header lines.
std::optional<std::string> header_value(std::string_view head, std::string_view name);

}  // namespace zelto_test::peers
