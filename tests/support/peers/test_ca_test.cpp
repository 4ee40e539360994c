// The test CAs: one bundle trusts the CAs of several peers together, which
// holds only while no two of their certificates share an issuer and serial
// (NSS refuses the second) and no two CAs share a name.
#include "support/peers/test_ca.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using zelto_test::peers::Leaf;
using zelto_test::peers::TestCa;

// Makes two CAs in one process and checks that their certificates can sit in one trust bundle.
// names_of() parses each PEM text back into printable names and a serial; the test collects these
// in sets, where a duplicate shows as a size smaller than the number inserted.
struct CertificateNames {
    std::string subject;
    std::string issuer;
    std::string serial;  // hexadecimal
    int serial_bits = 0;
};

std::string one_line(const X509_NAME* name) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // RFC 2253 prints the name parts in reverse, so a subject built as O then CN reads
    // "CN=...,O=...".
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

CertificateNames names_of(const std::string& pem) {
    // The BIO reads `pem` in place without copying it, so the string must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
    if (!cert) {
        // ADD_FAILURE() does not leave the function; the empty result lets the test go on.
        ADD_FAILURE() << "not a certificate: " << pem;
        return {};
    }
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(
        ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert.get()), nullptr), BN_free);
    char* hex = BN_bn2hex(serial.get());
    // `hex` is copied into the struct before it is freed below. A negative serial counts as 0
    // bits, so it fails the minimum length check.
    CertificateNames names{one_line(X509_get_subject_name(cert.get())),
                           one_line(X509_get_issuer_name(cert.get())), hex,
                           BN_is_negative(serial.get()) ? 0 : BN_num_bits(serial.get())};
    OPENSSL_free(hex);
    return names;
}

TEST(TestCa, TwoCasOfOneProcessShareNoNameAndNoIssuerAndSerial) {
    const TestCa first;
    const TestCa second;

    std::set<std::string> ca_subjects;
    // The self-signed leaves of both CAs have the same issuer, CN localhost, so only their serials
    // keep these pairs apart.
    std::set<std::pair<std::string, std::string>> issuers_and_serials;
    std::size_t certificates = 0;
    for (const TestCa* ca : {&first, &second}) {
        const CertificateNames authority = names_of(ca->ca_certificate_pem());
        SCOPED_TRACE(authority.subject);
        EXPECT_TRUE(authority.subject.starts_with("CN=Zelto Test CA ") &&
                    authority.subject.ends_with(",O=Zelto test peers"));
        ca_subjects.insert(authority.subject);
        for (const std::string* pem :
             {&ca->ca_certificate_pem(), &ca->leaf(Leaf::good).certificate_pem,
              &ca->leaf(Leaf::wrong_name).certificate_pem,
              &ca->leaf(Leaf::self_signed).certificate_pem}) {
            const CertificateNames names = names_of(*pem);
            EXPECT_GE(names.serial_bits, 64) << names.subject << " serial " << names.serial;
            issuers_and_serials.emplace(names.issuer, names.serial);
            ++certificates;
        }
    }
    EXPECT_EQ(ca_subjects.size(), 2u);
    // Two CAs with four certificates each must give 8 different pairs.
    EXPECT_EQ(issuers_and_serials.size(), certificates);
}

}  // namespace
