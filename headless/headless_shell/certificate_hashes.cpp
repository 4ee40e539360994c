/*
 * Turns the certificates of a PEM file into the chromium switch that lists public keys by hash.
 * The file is read whole, each certificate's public key info is encoded as DER, hashed with
 * SHA-256 and written in Base64, and the hashes are joined with commas. Failures come back as
 * text, to which the file's path is added.
 */
#include "certificate_hashes.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/runtime/utils/base64.h"

namespace headless_shell {
namespace {

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct X509Free {
    void operator()(X509* cert) const { X509_free(cert); }
};

}  // namespace

std::expected<std::vector<std::string>, std::string> public_key_hashes(std::string_view pem) {
    // The BIO reads from the caller's memory without copying it, so `pem` must stay alive
    // throughout the loop.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) {
        return std::unexpected(std::string("out of memory"));
    }
    std::vector<std::string> hashes;
    while (true) {
        std::unique_ptr<X509, X509Free> cert(
            PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
        if (!cert) {
            break;
        }
        // A null pointer makes OpenSSL allocate the output buffer, which is why it is released
        // with OPENSSL_free below.
        unsigned char* der = nullptr;
        const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert.get()), &der);
        // A key that cannot be encoded is left out, and the remaining certificates are still read.
        if (length <= 0) {
            continue;
        }
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(der, static_cast<std::size_t>(length), digest);
        OPENSSL_free(der);
        hashes.push_back(utils::base64_encode(
            std::string_view(reinterpret_cast<const char*>(digest), sizeof(digest))));
    }
    // The loop ends on "no start line" after the last certificate.
    ERR_clear_error();
    if (hashes.empty()) {
        return std::unexpected(std::string("no certificate"));
    }
    return hashes;
}

std::expected<std::string, std::string> spki_list_switch(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::unexpected("cannot read " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    const auto hashes = public_key_hashes(text.str());
    if (!hashes) {
        return std::unexpected(hashes.error() + " in " + path);
    }
    std::string result = "--ignore-certificate-errors-spki-list=";
    for (std::size_t i = 0; i < hashes->size(); ++i) {
        result += (i == 0 ? "" : ",") + (*hashes)[i];
    }
    return result;
}

}  // namespace headless_shell
