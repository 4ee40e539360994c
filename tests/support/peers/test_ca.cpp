// The test CA: keys, certificates and the temporary PEM file.
#include "support/peers/test_ca.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zelto_test::peers {
namespace {

// Makes a CA and three server certificates with OpenSSL, keeps them as PEM text, and puts the CA
// certificate in a temporary file that the destructor removes. For each certificate the
// constructor makes a key, has make_certificate() build and sign it, and stores the result of
// to_pem(). The CA comes first because its key and certificate sign two of the leaves. The OpenSSL
// objects that outlive a helper sit in unique_ptrs with these deleters, so an exception from
// fail() releases them.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct BignumFree {
    void operator()(BIGNUM* number) const { BN_free(number); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;
using BignumPtr = std::unique_ptr<BIGNUM, BignumFree>;

// Reports the oldest error in OpenSSL's per-thread queue, then empties the queue so that leftovers
// do not turn up in a later message. With an empty queue the message is `what` alone.
[[noreturn]] void fail(const std::string& what) {
    const unsigned long code = ERR_get_error();
    char text[256] = "";
    if (code != 0) {
        ERR_error_string_n(code, text, sizeof(text));
    }
    ERR_clear_error();
    throw std::runtime_error("test CA: " + what + (code != 0 ? std::string(": ") + text : ""));
}

KeyPtr make_key() {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) {
        fail("EC key generation");
    }
    return key;
}

// `value` uses the syntax of OpenSSL's configuration files, where a leading "critical," sets the
// critical flag. The context supplies the certificates that "hash" (the subject's public key) and
// "keyid" (the issuer's key identifier) are worked out from, so those must already be filled in.
void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) {
        fail(std::string("extension ") + value);
    }
    const int added = X509_add_ext(cert, ext, -1);
    // X509_add_ext() stores a copy, so `ext` is freed whatever the result, and before fail() can
    // throw.
    X509_EXTENSION_free(ext);
    if (added != 1) {
        fail(std::string("adding extension ") + value);
    }
}

// A random positive serial of kSerialBits bits (the top one set, so that it
// never encodes shorter). A verifier such as NSS refuses a second certificate
// with the issuer and serial of one it holds: serials must not repeat.
void set_random_serial(X509* cert) {
    BignumPtr serial(BN_new());
    // The result goes straight into the certificate's own serial field. With the top bit set, 128
    // bits take 17 octets in DER (a zero octet keeps the number positive), within the 20 that
    // X.509 allows.
    if (!serial ||
        BN_rand(serial.get(), TestCa::kSerialBits, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY) != 1 ||
        BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert)) == nullptr) {
        fail("serial number");
    }
}

// "Zelto Test CA " and 16 random hexadecimal digits: CAs made by several test
// programs or peers are trusted side by side, so none shares another's name.
std::string ca_common_name() {
    unsigned char random[8];
    if (RAND_bytes(random, sizeof random) != 1) {
        fail("random name");
    }
    // Each byte gives two digits, high half first: 0xa3 becomes "a3", and 8 bytes make 16 digits.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "Zelto Test CA ";
    for (const unsigned char byte : random) {
        name += kDigits[byte >> 4];
        name += kDigits[byte & 0xf];
    }
    return name;
}

// The extension values are borrowed pointers and must live until make_certificate() returns; the
// callers here pass string literals.
struct CertSpec {
    std::string common_name;
    std::vector<std::pair<int, const char*>> extensions;
};

// Signs with `issuer_key`; a null issuer makes the certificate its own issuer.
CertPtr make_certificate(const CertSpec& spec, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuer_key) {
    CertPtr cert(X509_new());
    if (!cert) {
        fail("X509_new");
    }
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    set_random_serial(cert.get());
    // Both times are offsets in seconds from now. Starting 3600 seconds back lets a client whose
    // clock is slightly slow accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    // This points into the certificate, so the entries added below change its subject directly.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Zelto test peers"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(spec.common_name.c_str()), -1,
                               -1, 0);
    // A self-signed certificate is its own signer, so its subject must be complete before it is
    // copied as the issuer.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    for (const auto& [nid, value] : spec.extensions) {
        add_extension(cert.get(), signer, nid, value);
    }
    // Signing comes last because the signature covers every field set above. X509_sign() returns
    // the signature's size, and 0 on failure.
    if (X509_sign(cert.get(), issuer_key != nullptr ? issuer_key : key, EVP_sha256()) == 0) {
        fail("signing " + spec.common_name);
    }
    return cert;
}

std::string drain(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO and has no terminating zero, so it is copied by length before
    // the BIO is freed.
    return std::string(data, static_cast<std::size_t>(size));
}

KeyPair to_pem(X509* cert, EVP_PKEY* key) {
    BioPtr cert_bio(BIO_new(BIO_s_mem()));
    BioPtr key_bio(BIO_new(BIO_s_mem()));
    if (!cert_bio || !key_bio || PEM_write_bio_X509(cert_bio.get(), cert) != 1 ||
        PEM_write_bio_PrivateKey(key_bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        fail("PEM encoding");
    }
    return {drain(cert_bio.get()), drain(key_bio.get())};
}

std::string write_temp_file(const std::string& text) {
    const char* dir = std::getenv("TMPDIR");
    std::string path =
        std::string(dir != nullptr && dir[0] != '\0' ? dir : "/tmp") + "/zelto-test-ca-XXXXXX.pem";
    // Replaces the six X's in `path` with a unique name and creates the file; 4 is the length of
    // the ".pem" suffix to keep.
    const int fd = ::mkstemps(path.data(), 4);
    if (fd < 0) {
        throw std::runtime_error("test CA: cannot create " + path);
    }
    std::size_t written = 0;
    // write() may take fewer bytes than offered, so the loop continues from where it stopped.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(path.c_str());
            throw std::runtime_error("test CA: cannot write " + path);
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return path;
}

const char* const kLocalNames = "DNS:localhost,IP:127.0.0.1,IP:::1";

}  // namespace

TestCa::TestCa() {
    KeyPtr ca_key = make_key();
    // The subject key identifier is required here: the "keyid" extension of the signed leaves is
    // copied from it.
    CertPtr ca_cert = make_certificate({ca_common_name(),
                                        {{NID_basic_constraints, "critical,CA:TRUE"},
                                         {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                         {NID_subject_key_identifier, "hash"}}},
                                       ca_key.get(), nullptr, nullptr);
    ca_ = to_pem(ca_cert.get(), ca_key.get());

    const auto leaf_extensions = [](const char* names) {
        return std::vector<std::pair<int, const char*>>{
            {NID_basic_constraints, "CA:FALSE"},
            {NID_key_usage, "critical,digitalSignature"},
            {NID_ext_key_usage, "serverAuth"},
            {NID_subject_alt_name, names}};
    };
    // Only leaves signed by the CA name their issuer's key; the self-signed one has no subject key
    // identifier to refer to.
    auto signed_extensions = [&](const char* names) {
        auto list = leaf_extensions(names);
        list.emplace_back(NID_authority_key_identifier, "keyid");
        return list;
    };

    KeyPtr good_key = make_key();
    CertPtr good = make_certificate({"localhost", signed_extensions(kLocalNames)}, good_key.get(),
                                    ca_cert.get(), ca_key.get());
    good_ = to_pem(good.get(), good_key.get());

    KeyPtr wrong_key = make_key();
    // The chain to the CA is valid, so a client that trusts the CA can object only to the host
    // name.
    CertPtr wrong =
        make_certificate({"wrong-name.invalid", signed_extensions("DNS:wrong-name.invalid")},
                         wrong_key.get(), ca_cert.get(), ca_key.get());
    wrong_name_ = to_pem(wrong.get(), wrong_key.get());

    KeyPtr self_key = make_key();
    // Has the same names as the good leaf, so what sets it apart for a client is the missing CA
    // signature.
    CertPtr self = make_certificate({"localhost", leaf_extensions(kLocalNames)}, self_key.get(),
                                    nullptr, nullptr);
    self_signed_ = to_pem(self.get(), self_key.get());

    // Comes last because the destructor does not run when a constructor throws: an earlier failure
    // leaves no file behind.
    ca_file_ = write_temp_file(ca_.certificate_pem);
}

TestCa::~TestCa() {
    ::unlink(ca_file_.c_str());
}

std::shared_ptr<const TestCa> TestCa::shared() {
    static std::mutex mutex;
    static std::shared_ptr<const TestCa> instance;
    // Held while the CA is made, so simultaneous first callers get the same one. If making it
    // throws, `instance` stays null and the next call tries again.
    std::lock_guard lock(mutex);
    if (!instance) {
        instance = std::make_shared<TestCa>();
    }
    return instance;
}

const KeyPair& TestCa::leaf(Leaf which) const {
    switch (which) {
        case Leaf::good:
            return good_;
        case Leaf::wrong_name:
            return wrong_name_;
        case Leaf::self_signed:
            return self_signed_;
    }
    // Reached only by a value outside the enumerators, which gets the good leaf.
    return good_;
}

}  // namespace zelto_test::peers
