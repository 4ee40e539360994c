// zelto_test::peers::TestCa: a throw-away certificate authority made with
// OpenSSL when a test needs it, and the server certificates the TLS peers
// present. Nothing is read from disk; the CA certificate is written to a
// temporary PEM file so that a client can trust it (ZELTO_EXTRA_CA_FILE).
//
// Every CA made gets a name of its own, O=Zelto test peers, CN=Zelto Test CA
// followed by 16 random hexadecimal digits, and every certificate a random
// serial of kSerialBits bits: the CAs of several peers, in one process or in
// several, are trusted together from one bundle.
//
// The leaves:
//   good         CN localhost, names localhost, 127.0.0.1 and ::1, signed by the CA
//   wrong_name   CN wrong-name.invalid, names only that, signed by the CA
//   self_signed  names like `good`, but signed by its own key (not the CA)
#pragma once

#include <memory>
#include <string>

namespace zelto_test::peers {

enum class Leaf { good, wrong_name, self_signed };

struct KeyPair {
    std::string certificate_pem;
    std::string private_key_pem;
};

class TestCa {
public:
    static constexpr int kSerialBits = 128;

    // Makes the CA and the three leaves (EC P-256 keys, valid from an hour ago
    // for a year) and writes the CA certificate to a fresh temporary file.
    // Throws std::runtime_error when OpenSSL or the file fails.
    TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;
    // Removes the temporary file.
    ~TestCa();

    // One CA shared by the whole test program, made on first use (thread-safe).
    static std::shared_ptr<const TestCa> shared();

    // Path of the PEM file holding the CA certificate only.
    const std::string& ca_file() const { return ca_file_; }
    const std::string& ca_certificate_pem() const { return ca_.certificate_pem; }
    const KeyPair& leaf(Leaf which) const;

private:
    KeyPair ca_;
    KeyPair good_;
    KeyPair wrong_name_;
    KeyPair self_signed_;
    std::string ca_file_;
};

}  // namespace zelto_test::peers
