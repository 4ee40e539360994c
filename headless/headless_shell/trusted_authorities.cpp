/*
 * Turns PEM text into DER certificates with OpenSSL and stores them as trusted TLS authorities in
 * an NSS database. The two halves meet only in the DER strings: the reading functions return them,
 * and write_trust_database opens an NSS context on the folder, has import_all store them one after
 * another and shuts the context down. OpenSSL comes back only to name a certificate that NSS
 * refused. A failure of the database ends the work with an error, while a refused certificate
 * becomes an entry in the answer.
 */
#include "trusted_authorities.h"

#include <cert.h>
#include <certdb.h>
#include <nss.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <pk11pub.h>
#include <prerror.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace headless_shell {
namespace {

// Deleters for unique_ptr: OpenSSL and NSS objects may be released only by their own library's
// functions.
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct X509Free {
    void operator()(X509* cert) const { X509_free(cert); }
};
// Drops a counted reference. It must go before the NSS context is shut down, since NSS reports a
// slot still held as a failed shutdown.
struct SlotFree {
    void operator()(PK11SlotInfo* slot) const { PK11_FreeSlot(slot); }
};
struct BignumFree {
    void operator()(BIGNUM* number) const { BN_free(number); }
};
struct CertificateFree {
    void operator()(CERTCertificate* cert) const { CERT_DestroyCertificate(cert); }
};

// NSPR keeps one error per thread and later calls may overwrite it, so ask right after the failing
// call. A code without a registered name gives null.
std::string nss_error_name() {
    const char* name = PR_ErrorToName(PR_GetError());
    return name != nullptr ? name : "unknown NSS error";
}

std::string nss_failure(std::string_view what) {
    return std::string(what) + ": " + nss_error_name();
}

// Trusted to issue server certificates; nothing for mail or code signing.
constexpr char kServerAuthorityTrust[] = "C,,";

// Stores `der` in the database, trusted as `trust` says; the error is NSS's
// error name.
std::expected<void, std::string> import_one(PK11SlotInfo* slot, std::string der, std::size_t number,
                                            CERTCertTrust& trust) {
    // The item only borrows the bytes of `der`; the last argument of the next call, PR_TRUE, makes
    // NSS copy them.
    SECItem item{siDERCertBuffer, reinterpret_cast<unsigned char*>(der.data()),
                 static_cast<unsigned int>(der.size())};
    std::unique_ptr<CERTCertificate, CertificateFree> cert(
        CERT_NewTempCertificate(CERT_GetDefaultCertDB(), &item, nullptr, PR_FALSE, PR_TRUE));
    if (!cert) {
        return std::unexpected(nss_error_name());
    }
    const std::string nickname = "extra authority " + std::to_string(number);
    // The import comes before the trust, which is then set on the stored certificate. A failure of
    // either counts as a refusal.
    if (PK11_ImportCert(slot, cert.get(), CK_INVALID_HANDLE, nickname.c_str(), PR_FALSE) !=
            SECSuccess ||
        CERT_ChangeCertTrust(CERT_GetDefaultCertDB(), cert.get(), &trust) != SECSuccess) {
        return std::unexpected(nss_error_name());
    }
    return {};
}

// The refusal of certificate `number`, named as OpenSSL reads it.
RefusedAuthority refusal(const std::string& der, std::size_t number, std::string error) {
    // Number and error are filled in first, so they reach the caller even when OpenSSL cannot
    // parse the certificate.
    RefusedAuthority refused;
    refused.number = number;
    refused.error = std::move(error);
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<X509, X509Free> cert(d2i_X509(nullptr, &bytes, static_cast<long>(der.size())));
    if (!cert) {
        ERR_clear_error();
        return refused;
    }
    std::unique_ptr<BIO, BioFree> subject(BIO_new(BIO_s_mem()));
    if (subject && X509_NAME_print_ex(subject.get(), X509_get_subject_name(cert.get()), 0,
                                      XN_FLAG_RFC2253) >= 0) {
        char* text = nullptr;
        // `text` points into the BIO's own memory and has no terminating zero, hence the copy by
        // length.
        const long size = BIO_get_mem_data(subject.get(), &text);
        refused.subject.assign(text, static_cast<std::size_t>(size));
    }
    std::unique_ptr<BIGNUM, BignumFree> serial(
        ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert.get()), nullptr));
    if (serial) {
        // BN_bn2hex writes whole bytes, so serial 1 reads "01". The string is OpenSSL's and is
        // freed with its own function.
        char* hex = BN_bn2hex(serial.get());
        if (hex != nullptr) {
            refused.serial = hex;
            OPENSSL_free(hex);
        }
    }
    ERR_clear_error();
    return refused;
}

// Slot and certificates are released when this returns, and so before write_trust_database shuts
// NSS down.
std::expected<std::vector<RefusedAuthority>, std::string> import_all(
    std::span<const std::string> certificates) {
    std::unique_ptr<PK11SlotInfo, SlotFree> slot(PK11_GetInternalKeySlot());
    if (!slot) {
        return std::unexpected(nss_failure("no key slot"));
    }
    // A new database has no password yet; chromium opens it with none.
    if (PK11_NeedUserInit(slot.get()) && PK11_InitPin(slot.get(), nullptr, "") != SECSuccess) {
        return std::unexpected(nss_failure("database set-up"));
    }
    CERTCertTrust trust{};
    if (CERT_DecodeTrustString(&trust, kServerAuthorityTrust) != SECSuccess) {
        return std::unexpected(nss_failure("trust flags"));
    }
    std::vector<RefusedAuthority> refused;
    for (std::size_t i = 0; i < certificates.size(); ++i) {
        // Numbers count from 1: certificates[0] is "certificate 1" in nickname and refusal alike.
        // A refusal does not stop the loop.
        if (auto stored = import_one(slot.get(), certificates[i], i + 1, trust); !stored) {
            refused.push_back(refusal(certificates[i], i + 1, std::move(stored.error())));
        }
    }
    return refused;
}

}  // namespace

std::expected<std::vector<std::string>, std::string> pem_certificates(std::string_view pem) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) {
        return std::unexpected(std::string("out of memory"));
    }
    std::vector<std::string> certificates;
    while (true) {
        std::unique_ptr<X509, X509Free> cert(
            PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
        if (!cert) {
            break;
        }
        // With a null pointer i2d_X509 allocates the buffer itself; it is freed below once its
        // bytes are copied.
        unsigned char* der = nullptr;
        const int length = i2d_X509(cert.get(), &der);
        if (length <= 0) {
            continue;
        }
        certificates.emplace_back(reinterpret_cast<const char*>(der),
                                  static_cast<std::size_t>(length));
        OPENSSL_free(der);
    }
    // The loop ends on "no start line" after the last certificate.
    ERR_clear_error();
    if (certificates.empty()) {
        return std::unexpected(std::string("no certificate"));
    }
    return certificates;
}

std::expected<std::vector<std::string>, std::string> read_pem_certificates(
    const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::unexpected("cannot read " + path.string());
    }
    // An empty file gives an empty text, which ends as "no certificate" like any text without one.
    std::ostringstream text;
    text << file.rdbuf();
    auto certificates = pem_certificates(text.str());
    if (!certificates) {
        return std::unexpected(certificates.error() + " in " + path.string());
    }
    return certificates;
}

std::string describe(const RefusedAuthority& refused) {
    std::string text = "certificate " + std::to_string(refused.number);
    // Without a subject the number alone has to do: "certificate 2 left out: ...". The serial
    // appears only beside a subject.
    if (!refused.subject.empty()) {
        text += " (" + refused.subject + ", serial " + refused.serial + ")";
    }
    return text + " left out: " + refused.error;
}

std::expected<std::vector<RefusedAuthority>, std::string> write_trust_database(
    const std::filesystem::path& folder, std::span<const std::string> certificates) {
    // The "sql:" prefix selects NSS's SQLite database format.
    const std::string configuration = "sql:" + folder.string();
    // Without NSS's built-in roots: chromium brings its own.
    NSSInitContext* context =
        NSS_InitContext(configuration.c_str(), "", "", SECMOD_DB, nullptr, NSS_INIT_NOROOTINIT);
    if (context == nullptr) {
        return std::unexpected(nss_failure("opening " + configuration));
    }
    auto imported = import_all(certificates);
    // The shutdown runs whether or not the import worked. Its own failure is reported only after a
    // successful import, so an earlier error is not covered up.
    if (NSS_ShutdownContext(context) != SECSuccess && imported) {
        imported = std::unexpected(nss_failure("closing " + configuration));
    }
    return imported;
}

}  // namespace headless_shell
