/*
 * Encrypts and decrypts whole messages with an EVP cipher the caller picks, into a new string or
 * into the caller's buffer. The entry points all end in cipher_transform, which checks buffer and
 * cipher, loads key, iv and direction into the calling thread's context, skips to the stream
 * offset where that applies, then runs update and final. The context is initialised again on each
 * call, so no message state carries over. Failures return as text naming the failed step.
 */
#include "engine/runtime/utils/cipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace utils {

namespace {

struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

using FetchedCipher = std::unique_ptr<EVP_CIPHER, CipherFree>;

// One context per thread spares an allocation per call and needs no lock. The thread owns it and
// frees it on exit, so callers must not free it or pass it to another thread. If the allocation
// failed, the null stays for the rest of that thread.
EVP_CIPHER_CTX* thread_context() {
    thread_local std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    return context.get();
}

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::expected<std::string, std::string> transform_string(std::string_view input, const CipherIv& iv,
                                                         const CipherKey& key,
                                                         const EVP_CIPHER* cipher,
                                                         std::size_t stream_position,
                                                         CipherDirection direction) {
    // The 16 spare bytes cover one AES block of padding: in CBC, 16 bytes of input encrypt to 32.
    // The string is cut to the written length afterwards.
    std::string output(input.size() + 16, '\0');
    auto written = cipher_transform(
        as_bytes(input),
        std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(output.data()), output.size()), iv,
        key, cipher, stream_position, direction);
    if (!written) {
        return std::unexpected(std::move(written.error()));
    }
    output.resize(*written);
    return output;
}

}  // namespace

// Fetched once, on first use, and shared by all threads; callers borrow the pointer and must not
// free it. A failed fetch is kept as null, which cipher_transform turns into an error.
const EVP_CIPHER* aes_256_cbc() {
    static const FetchedCipher cipher(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
    return cipher.get();
}

const EVP_CIPHER* aes_256_ctr() {
    static const FetchedCipher cipher(EVP_CIPHER_fetch(nullptr, "AES-256-CTR", nullptr));
    return cipher.get();
}

std::expected<std::size_t, std::string> cipher_transform(std::span<const std::uint8_t> input,
                                                         std::span<std::uint8_t> output,
                                                         const CipherIv& iv, const CipherKey& key,
                                                         const EVP_CIPHER* cipher,
                                                         std::size_t stream_position,
                                                         CipherDirection direction) {
    // EVP_CipherUpdate and EVP_CipherFinal_ex may each write up to a block
    // beyond the input in block modes.
    const int block_size = cipher != nullptr ? EVP_CIPHER_get_block_size(cipher) : 1;
    // Stream modes report a block size of 1 and need no spare room. With AES-CBC, 20 bytes of
    // input need an output of at least 36, though only 32 get written.
    const std::size_t slack = block_size > 1 ? static_cast<std::size_t>(block_size) : 0;
    if (output.size() < input.size() + slack) {
        return std::unexpected(std::string("output buffer is too small"));
    }

    // The context is reused: OpenSSL would take a null cipher to mean the
    // previous call's cipher.
    if (cipher == nullptr) {
        return std::unexpected(std::string("EVP_CipherInit_ex: no cipher given"));
    }
    EVP_CIPHER_CTX* context = thread_context();
    if (context == nullptr) {
        return std::unexpected(openssl_error_text("EVP_CIPHER_CTX_new"));
    }
    if (EVP_CipherInit_ex(context, cipher, nullptr, key.data(), iv.data(),
                          direction == CipherDirection::Encrypt ? 1 : 0) != 1) {
        return std::unexpected(openssl_error_text("EVP_CipherInit_ex"));
    }
    // Padding matters in block modes only: encryption always adds 1 to 16 bytes for AES-CBC, and
    // decryption checks and removes them.
    EVP_CIPHER_CTX_set_padding(context, 1);

    // A fresh context has no key-stream block to continue inside, so setting
    // OpenSSL's "num" would combine the input with zeros. Running the stream
    // forward over throw-away bytes yields the real key stream at that offset.
    if (block_size == 1 && stream_position > 0) {
        // The scratch content does not matter, as only the counter's advance counts. Position 150
        // is skipped in steps of 64, 64 and 22, so the cost grows with the offset. Block modes
        // ignore stream_position.
        std::array<std::uint8_t, 64> scratch{};
        for (std::size_t left = stream_position; left > 0;) {
            const int chunk = static_cast<int>(std::min(left, scratch.size()));
            int skipped = 0;
            if (EVP_CipherUpdate(context, scratch.data(), &skipped, scratch.data(), chunk) != 1) {
                return std::unexpected(openssl_error_text("EVP_CipherUpdate"));
            }
            left -= static_cast<std::size_t>(chunk);
        }
    }

    int updated = 0;
    // Update may hold a block back for the final step: decrypting 32 bytes of CBC that carry 20
    // bytes of text writes 16 here and 4 below.
    if (EVP_CipherUpdate(context, output.data(), &updated, input.data(),
                         static_cast<int>(input.size())) != 1) {
        return std::unexpected(openssl_error_text("EVP_CipherUpdate"));
    }
    int finished = 0;
    // Writing starts where update stopped. In CBC decryption this fails on bad padding or an input
    // that is not whole blocks, and by then the output may already hold earlier blocks, so callers
    // must discard it on error.
    if (EVP_CipherFinal_ex(context, output.data() + updated, &finished) != 1) {
        return std::unexpected(openssl_error_text("EVP_CipherFinal_ex"));
    }
    return static_cast<std::size_t>(updated) + static_cast<std::size_t>(finished);
}

// In CTR mode a message can be made in pieces under one key and iv: 100 bytes equal the first 60
// at position 0 followed by the other 40 at position 60.
std::expected<std::string, std::string> encrypt_string(std::string_view input, const CipherIv& iv,
                                                       const CipherKey& key,
                                                       const EVP_CIPHER* cipher,
                                                       std::size_t stream_position) {
    return transform_string(input, iv, key, cipher, stream_position, CipherDirection::Encrypt);
}

std::expected<std::string, std::string> decrypt_string(std::string_view input, const CipherIv& iv,
                                                       const CipherKey& key,
                                                       const EVP_CIPHER* cipher,
                                                       std::size_t stream_position) {
    return transform_string(input, iv, key, cipher, stream_position, CipherDirection::Decrypt);
}

std::expected<std::size_t, std::string> encrypt_into(std::span<const std::uint8_t> input,
                                                     std::span<std::uint8_t> output,
                                                     const CipherIv& iv, const CipherKey& key,
                                                     const EVP_CIPHER* cipher,
                                                     std::size_t stream_position) {
    return cipher_transform(input, output, iv, key, cipher, stream_position,
                            CipherDirection::Encrypt);
}

std::string openssl_error_text(std::string_view call) {
    // This takes the oldest entry of the thread's error queue; the rest is then cleared so that it
    // cannot be reported for a later failure.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof(text));
    return std::string(call) + ": " + text;
}

}  // namespace utils
