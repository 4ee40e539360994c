// Test-only: a second, independent reading of the envelope (OpenSSL's BIO
// Base64 and hex helpers, the JSON library writing the object), so that the
// peer's own envelope code is checked against something it does not share.
#pragma once

#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zelto_test::reference_envelope {

// A key of our own for the tests, set as ZELTO_ENVELOPE_KEY around them.
inline constexpr const char* kKeyHex =
    "00112233445566778899aabbccddeeff0f1e2d3c4b5a69788796a5b4c3d2e1f0";

inline std::vector<unsigned char> key_bytes(const char* hex = kKeyHex) {
    long length = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> buffer(OPENSSL_hexstr2buf(hex, &length),
                                                           [](void* p) { OPENSSL_free(p); });
    if (!buffer || length != 32) {
        throw std::runtime_error("reference envelope: bad key");
    }
    return {buffer.get(), buffer.get() + length};
}

inline std::string cipher(std::string_view input, std::string_view iv, bool encrypt,
                          const char* key_hex = kKeyHex) {
    const auto key = key_bytes(key_hex);
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(),
                                                                   EVP_CIPHER_CTX_free);
    std::string out(input.size() + 32, '\0');
    int n = 0;
    int tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (iv.size() != 16 ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt) != 1 ||
        EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + n, &tail) != 1) {
        throw std::runtime_error("reference envelope: cipher failed");
    }
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

inline std::string base64(std::string_view bytes) {
    BIO* b64 = BIO_new(BIO_f_base64());
    BIO_set_flags(b64, BIO_FLAGS_BASE64_NO_NL);
    BIO* chain = BIO_push(b64, BIO_new(BIO_s_mem()));
    BIO_write(chain, bytes.data(), static_cast<int>(bytes.size()));
    (void)BIO_flush(chain);
    BUF_MEM* memory = nullptr;
    BIO_get_mem_ptr(chain, &memory);
    std::string text(memory->data, memory->length);
    BIO_free_all(chain);
    return text;
}

inline std::string unbase64(const std::string& text) {
    BIO* b64 = BIO_new(BIO_f_base64());
    BIO_set_flags(b64, BIO_FLAGS_BASE64_NO_NL);
    BIO* chain = BIO_push(b64, BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    std::string bytes(text.size(), '\0');
    const int n = BIO_read(chain, bytes.data(), static_cast<int>(bytes.size()));
    BIO_free_all(chain);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

// Seals as a correct client does, with the IV given.
inline std::string seal(std::string_view plaintext, std::string iv = "Zelto0123456789a",
                        const char* key_hex = kKeyHex) {
    nlohmann::json envelope;
    envelope["data"] = base64(cipher(plaintext, iv, true, key_hex));
    envelope["iv"] = iv;
    envelope["keyId"] = 40u;
    return envelope.dump();
}

// The plaintext of a sealed body; throws when it does not open.
inline std::string open(std::string_view body, const char* key_hex = kKeyHex) {
    const auto envelope = nlohmann::json::parse(body);
    if (envelope.at("keyId").get<unsigned>() != 40) {
        throw std::runtime_error("reference envelope: key id");
    }
    return cipher(unbase64(envelope.at("data").get<std::string>()),
                  envelope.at("iv").get<std::string>(), false, key_hex);
}

}  // namespace zelto_test::reference_envelope
