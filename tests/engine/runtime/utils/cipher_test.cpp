/*
 * Checks AES-256 in CBC and CTR mode against ciphertexts made with the openssl command line.
 * test_key and test_iv return the same key and IV as that command, so changing either one
 * invalidates the table of vectors. The table is run through encrypt_string and decrypt_string,
 * while the span-based calls are used for encrypting in pieces and for short output buffers.
 * Failures come back as error text, which the tests compare, and the last test runs the same
 * encryption on several threads.
 */
#include "engine/runtime/utils/cipher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using utils::CipherDirection;
using utils::CipherIv;
using utils::CipherKey;

// The loop variable has to be unsigned: a byte such as 0xb4 in a signed char would be negative and
// index outside the table. As it is, 0xb4 gives digits 11 and 4, "b4".
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

CipherKey test_key() {
    CipherKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i);  // 000102...1f
    }
    return key;
}

CipherIv test_iv() {
    CipherIv iv{};
    for (std::size_t i = 0; i < iv.size(); ++i) {
        iv[i] = static_cast<std::uint8_t>(0xa0 + i);  // a0a1...af
    }
    return iv;
}

// The span refers to the string's own memory, so the string must outlive it and keep its size.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The hex text is lower case, as hex() writes it. CBC pads up to the next whole block, even for
// empty input: 0 and 5 bytes give 16, and 16 give 32. CTR keeps the length, so 5 bytes stay 5.
struct Vector {
    const char* cipher;
    std::string plaintext;
    std::string ciphertext_hex;
};

// Made with the command line
// printf '%s' "<plaintext>" | openssl enc -aes-256-<mode>
//   -K 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f
//   -iv a0a1a2a3a4a5a6a7a8a9aaabacadaeaf | xxd -p
const std::vector<Vector> kCipherVectors = {
    {"cbc", "", "600d07a3b9b2c4e4082153d6d1707aa6"},
    {"cbc", "hello", "08815b20f62d72628df6c703ae2f4ab8"},
    {"cbc", "0123456789abcdef", "ce1cf3a4e3b87b139ba3cff10ace35b606d96b2e184bf22b73d31ba4be14d8c9"},
    // 32 bytes give 48: a whole block of padding.
    {"cbc", "0123456789abcdef0123456789abcdef",
     "ce1cf3a4e3b87b139ba3cff10ace35b68850c3a7b28b5dea1c9119ca47ce8b28473740e46182d4ba6c4bcc8d98"
     "6907e6"},
    {"ctr", "hello", "b4fa6d9119"},
    {"ctr", "The quick brown fox jumps over the lazy dog",
     "88f764dd07cd156e646b8af7647c82c087be93311634f8589faa97fc0242f3ebf18ec4ce891de02a11c167"},
};

// A name other than "cbc" selects CTR, so a further mode in the table needs its own branch here.
const EVP_CIPHER* cipher_named(const std::string& mode) {
    return mode == "cbc" ? utils::aes_256_cbc() : utils::aes_256_ctr();
}

TEST(Cipher, AgreesWithOpensslCommandLineBothWays) {
    for (const Vector& v : kCipherVectors) {
        SCOPED_TRACE(std::string(v.cipher) + " \"" + v.plaintext + "\"");
        const EVP_CIPHER* cipher = cipher_named(v.cipher);
        const auto sealed = utils::encrypt_string(v.plaintext, test_iv(), test_key(), cipher);
        ASSERT_TRUE(sealed.has_value()) << sealed.error();
        EXPECT_EQ(hex(*sealed), v.ciphertext_hex);

        const auto opened = utils::decrypt_string(*sealed, test_iv(), test_key(), cipher);
        ASSERT_TRUE(opened.has_value()) << opened.error();
        EXPECT_EQ(*opened, v.plaintext);
    }
}

// Offset n of a CTR stream: the counter block of n / 16 and position n % 16.
CipherIv counter_at(CipherIv iv, std::size_t offset) {
    // The block number is added to the IV as one big-endian number, starting at the last byte.
    // Offset 21 is block 1: 0xaf becomes 0xb0 and the carry ends. A byte of 0xff would become 0
    // and pass 1 to the byte before it; a carry out of byte 0 is dropped.
    std::size_t carry = offset / 16;
    for (int i = 15; i >= 0 && carry > 0; --i) {
        carry += iv[i];
        iv[i] = static_cast<std::uint8_t>(carry & 0xff);
        carry >>= 8;
    }
    return iv;
}

TEST(Cipher, CounterModeInTwoPiecesEqualsOneShot) {
    std::string plaintext(100, '\0');
    for (std::size_t i = 0; i < plaintext.size(); ++i) {
        plaintext[i] = static_cast<char>(i * 7);
    }
    const auto whole =
        utils::encrypt_string(plaintext, test_iv(), test_key(), utils::aes_256_ctr());
    ASSERT_TRUE(whole.has_value());

    // The splits cover an empty first piece, cuts inside a block, cuts on a block boundary (16 and
    // 64) and a second piece of a single byte (99).
    for (std::size_t split : {0u, 1u, 5u, 15u, 16u, 21u, 64u, 99u}) {
        SCOPED_TRACE(split);
        std::vector<std::uint8_t> pieces(plaintext.size());
        const auto input = bytes_of(plaintext);
        auto first = utils::encrypt_into(input.first(split), std::span(pieces).first(split),
                                         test_iv(), test_key(), utils::aes_256_ctr(), 0);
        // The second piece has to resume the key stream exactly where the first left off. For a
        // split of 21 it starts at counter block 1 and skips 5 bytes; for 16 it starts at the same
        // block and skips none.
        auto second = utils::encrypt_into(input.subspan(split), std::span(pieces).subspan(split),
                                          counter_at(test_iv(), split), test_key(),
                                          utils::aes_256_ctr(), split % 16);
        ASSERT_TRUE(first.has_value()) << first.error();
        ASSERT_TRUE(second.has_value()) << second.error();
        EXPECT_EQ(*first + *second, plaintext.size());
        EXPECT_EQ(std::string(pieces.begin(), pieces.end()), *whole);
    }
}

TEST(Cipher, OutputTooSmallFailsBeforeOpenssl) {
    const std::string input(32, 'a');
    // For 32 bytes of input CTR needs 32 bytes of output, so 31 is one short. CBC needs 32 + 16 =
    // 48, so 47 is refused although it exceeds the input.
    struct Case {
        const EVP_CIPHER* cipher;
        std::size_t output_size;
    };
    // Block modes need room for a block beyond the input.
    for (const Case& c : {Case{utils::aes_256_ctr(), 31}, Case{utils::aes_256_cbc(), 31},
                          Case{utils::aes_256_cbc(), 47}}) {
        std::vector<std::uint8_t> output(c.output_size);
        const auto written = utils::cipher_transform(bytes_of(input), output, test_iv(), test_key(),
                                                     c.cipher, 0, CipherDirection::Encrypt);
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error(), "output buffer is too small");
    }
}

TEST(Cipher, OpensslFailuresNameTheFailingCall) {
    // A ciphertext that is not whole blocks cannot be decrypted. The failed
    // call's queued errors are cleared, so the next failure reports its own.
    const auto cut =
        utils::decrypt_string(std::string(17, 'x'), test_iv(), test_key(), utils::aes_256_cbc());
    ASSERT_FALSE(cut.has_value());
    EXPECT_THAT(cut.error(), ::testing::StartsWith("EVP_CipherFinal_ex: error:"));
    EXPECT_EQ(ERR_peek_error(), 0u);

    const auto no_cipher = utils::encrypt_string("x", test_iv(), test_key(), nullptr);
    ASSERT_FALSE(no_cipher.has_value());
    // Compared as a whole, so any text left over from the first failure would show.
    EXPECT_EQ(no_cipher.error(), "EVP_CipherInit_ex: no cipher given");
}

TEST(Cipher, ThreadsUseTheirOwnContexts) {
    const std::string plaintext(1000, 'p');
    const auto expected =
        utils::encrypt_string(plaintext, test_iv(), test_key(), utils::aes_256_cbc());
    ASSERT_TRUE(expected.has_value());
    std::vector<std::thread> threads;
    // Thread t writes to element t alone, so the counters need no lock, and they are read after
    // the joins.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads are already
        // running.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                auto sealed =
                    utils::encrypt_string(plaintext, test_iv(), test_key(), utils::aes_256_cbc());
                if (!sealed || *sealed != *expected) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
