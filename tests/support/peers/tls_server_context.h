// Internal to the peers: the server side of TLS for a leaf of the test CA.
#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string_view>

#include "support/peers/test_ca.h"

namespace zelto_test::peers::detail {

struct ServerContextFree {
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
using ServerContext = std::unique_ptr<SSL_CTX, ServerContextFree>;

// A server context holding `leaf`. Throws std::runtime_error, its message
// starting with `peer_name`, when OpenSSL refuses the context or the leaf.
ServerContext make_server_context(const KeyPair& leaf, std::string_view peer_name);

// Adds the CA certificate after the leaf in the chain `ctx` sends, as servers
// that send their whole chain do (a client that trusts the CA needs only the
// leaf). Throws std::runtime_error, its message starting with `peer_name`,
// when OpenSSL refuses the certificate.
void send_ca_in_chain(SSL_CTX* ctx, const TestCa& ca, std::string_view peer_name);

}  // namespace zelto_test::peers::detail
