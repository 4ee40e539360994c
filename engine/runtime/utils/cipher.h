// One-shot AES-256 calls over OpenSSL: the payload envelope seals with
// AES-256-CBC, the encrypting database file layer with AES-256-CTR. Each thread
// reuses one cipher context of its own, reinitialised at every call, so the
// calls take no lock and nothing of one call leaks into the next.
#pragma once

#include <openssl/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace utils {

using CipherKey = std::array<std::uint8_t, 32>;
using CipherIv = std::array<std::uint8_t, 16>;

enum class CipherDirection { Decrypt = 0, Encrypt = 1 };

// OpenSSL's descriptors, fetched once (on first use) and kept for the process.
const EVP_CIPHER* aes_256_cbc();
const EVP_CIPHER* aes_256_ctr();

// Transforms the whole input into `output` and returns the number of bytes
// written. Block modes use PKCS#7 padding. For stream modes (CTR),
// `stream_position` is how many key-stream bytes after the counter block `iv`
// come before the input, so a stream can be processed in pieces: a piece at
// byte offset n takes the counter block of n / 16 and position n % 16.
// Block modes ignore it.
// Errors: "output buffer is too small" (less than the input, plus one block for
// block modes: OpenSSL may write that much), "EVP_CipherInit_ex: no cipher
// given" for a null cipher, or "<EVP call>: <OpenSSL error>".
std::expected<std::size_t, std::string> cipher_transform(std::span<const std::uint8_t> input,
                                                         std::span<std::uint8_t> output,
                                                         const CipherIv& iv, const CipherKey& key,
                                                         const EVP_CIPHER* cipher,
                                                         std::size_t stream_position,
                                                         CipherDirection direction);

// The ciphertext or plaintext as a string (block modes: a 32-byte input
// encrypts to 48 bytes), or cipher_transform's error.
std::expected<std::string, std::string> encrypt_string(std::string_view input, const CipherIv& iv,
                                                       const CipherKey& key,
                                                       const EVP_CIPHER* cipher,
                                                       std::size_t stream_position = 0);
std::expected<std::string, std::string> decrypt_string(std::string_view input, const CipherIv& iv,
                                                       const CipherKey& key,
                                                       const EVP_CIPHER* cipher,
                                                       std::size_t stream_position = 0);

// Encrypts into the caller's buffer; returns the number of bytes written.
std::expected<std::size_t, std::string> encrypt_into(std::span<const std::uint8_t> input,
                                                     std::span<std::uint8_t> output,
                                                     const CipherIv& iv, const CipherKey& key,
                                                     const EVP_CIPHER* cipher,
                                                     std::size_t stream_position = 0);

// "<call>: " and the text of the calling thread's oldest queued OpenSSL error;
// the rest of the thread's queue is cleared, so a later failure reports its own.
std::string openssl_error_text(std::string_view call);

}  // namespace utils
