/*
 * Builds OpenSSL server contexts from PEM text held in memory and extends the chain they send.
 * make_server_context comes first and returns the owning context; send_ca_in_chain then works on
 * its raw pointer. Once parsing starts, both record success in a flag, free their temporaries and
 * throw after that.
 */
#include "support/peers/tls_server_context.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <stdexcept>
#include <string>

namespace zelto_test::peers::detail {

ServerContext make_server_context(const KeyPair& leaf, std::string_view peer_name) {
    ServerContext ctx(SSL_CTX_new(TLS_server_method()));
    if (!ctx) {
        throw std::runtime_error(std::string(peer_name) + ": SSL_CTX_new failed");
    }
    BIO* cert_bio =
        BIO_new_mem_buf(leaf.certificate_pem.data(), static_cast<int>(leaf.certificate_pem.size()));
    BIO* key_bio =
        BIO_new_mem_buf(leaf.private_key_pem.data(), static_cast<int>(leaf.private_key_pem.size()));
    X509* cert = PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr);
    const bool ok = cert != nullptr && key != nullptr &&
                    SSL_CTX_use_certificate(ctx.get(), cert) == 1 &&
                    SSL_CTX_use_PrivateKey(ctx.get(), key) == 1;
    // The context took its own references, so these calls drop just the local ones; freeing null
    // after a failed parse does nothing.
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(cert_bio);
    BIO_free(key_bio);
    if (!ok) {
        // Entries left in the thread's error queue could mislead a later SSL_get_error.
        ERR_clear_error();
        throw std::runtime_error(std::string(peer_name) + ": cannot load the leaf certificate");
    }
    return ctx;
}

void send_ca_in_chain(SSL_CTX* ctx, const TestCa& ca, std::string_view peer_name) {
    const std::string& pem = ca.ca_certificate_pem();
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = bio != nullptr ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
    // add1 takes its own reference, unlike add0, so the certificate is still freed below.
    const bool added = cert != nullptr && SSL_CTX_add1_chain_cert(ctx, cert) == 1;
    X509_free(cert);
    BIO_free(bio);
    if (!added) {
        ERR_clear_error();
        throw std::runtime_error(std::string(peer_name) + ": cannot add the CA to the chain");
    }
}

}  // namespace zelto_test::peers::detail
