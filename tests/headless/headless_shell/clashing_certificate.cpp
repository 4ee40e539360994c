/*
 * Turns a PEM certificate into a twin with the same names and serial but another key, by parsing
 * it, changing the parsed copy and writing that out with OpenSSL.
 */
#include "clashing_certificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

namespace headless_test {

std::string clashing_certificate(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> in(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr), X509_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), BIO_free);
    // Signing comes after the key and the end date are replaced, because the signature covers
    // both.
    if (!cert || !key || !out || X509_set_pubkey(cert.get(), key.get()) != 1 ||
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 364L * 24 * 3600) == nullptr ||
        X509_sign(cert.get(), key.get(), EVP_sha256()) == 0 ||
        PEM_write_bio_X509(out.get(), cert.get()) != 1) {
        throw std::runtime_error("clashing certificate: OpenSSL failed");
    }
    char* data = nullptr;
    // `data` points into the BIO's own buffer, so it is copied before `out` is freed.
    const long size = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace headless_test
