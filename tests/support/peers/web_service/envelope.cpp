// The envelope: Base64, AES-256-CBC through OpenSSL's EVP interface, and the
// strict reading of the three members.
#include "support/peers/web_service/envelope.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

// The build's key comes from tests/support/CMakeLists.txt (the cache setting
// ZELTO_ENVELOPE_KEY); a build without it relies on the environment.
#ifndef ZELTO_PEER_BUILT_IN_ENVELOPE_KEY
#define ZELTO_PEER_BUILT_IN_ENVELOPE_KEY ""
#endif

namespace zelto_test::peers::web_service {

namespace {

// Turns a plaintext into the JSON envelope and back, and reports a failure as text in the returned
// value. Sealing draws an IV, enciphers under it and writes ciphertext and IV side by side.
// Opening checks the JSON, the members, the key id, the IV, the Base64 and the compact form in
// that order and deciphers last, so the error names the first fault met. Both directions share one
// cipher routine, which relies on its callers for an IV of the right length.
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kIvAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kIvLength = 16;

int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The position in the alphabet is the value, so the order of kBase64Alphabet must not change. '='
// is not in it and gives -1; base64_decode handles padding before it calls this.
int base64_value(char c) {
    const auto at = kBase64Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Takes the oldest queued error as the cause, then empties the queue so that a later failure
// cannot report a leftover from this one.
std::string openssl_error() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return "unknown error";
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return text;
}

// Lets unique_ptr free the context on every way out of run_cipher, the failing ones included.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Runs both directions, chosen by `encrypt`. The key and IV go to OpenSSL as bare pointers without
// a length, so `iv` must hold 16 bytes: random_iv() builds exactly that many and open() checks the
// length first. PKCS#7 padding is never switched on here because EVP applies it by default.
std::expected<std::string, std::string> run_cipher(std::string_view input, const EnvelopeKey& key,
                                                   std::string_view iv, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                                  reinterpret_cast<const unsigned char*>(iv.data()),
                                  encrypt ? 1 : 0) != 1) {
        return std::unexpected("cipher setup failed: " + openssl_error());
    }
    // Leaves room for the padding block that enciphering adds: 27 bytes in become 32 out, and a
    // full 16 become 32 as well.
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int last = 0;
    // Update holds back an incomplete block, and Final writes it with its padding. When
    // deciphering, Final also checks the padding, so this is where a wrong key or a ciphertext
    // that is not a whole number of blocks shows up.
    if (EVP_CipherUpdate(ctx.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out + written, &last) != 1) {
        return std::unexpected((encrypt ? "cannot encipher: " : "cannot decipher data: ") +
                               openssl_error());
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

// 16 characters drawn uniformly from the IV alphabet: bytes of 248 and above
// are thrown away, so that the remainder modulo 62 has no bias.
std::expected<std::string, std::string> random_iv() {
    std::string iv;
    while (iv.size() < kIvLength) {
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof(bytes)) != 1) {
            return std::unexpected("random source failed: " + openssl_error());
        }
        for (const unsigned char byte : bytes) {
            // 248 is 4 times 62, so each character has four byte values: 247 gives index 61, while
            // 248 to 255 would favour the first eight. Bytes left over once the IV is full are
            // ignored; too few usable ones cause another draw.
            if (byte < 248 && iv.size() < kIvLength) {
                iv.push_back(kIvAlphabet[byte % kIvAlphabet.size()]);
            }
        }
    }
    return iv;
}

}  // namespace

std::optional<EnvelopeKey> key_from_hex(std::string_view hex) {
    EnvelopeKey key{};
    // Checked before the loop, which reads two digits per byte without a bounds check of its own.
    if (hex.size() != 2 * key.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = hex_value(hex[2 * i]);
        const int low = hex_value(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The first digit is the upper half of the byte: "f0" gives 15 << 4 | 0 = 240.
        key[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return key;
}

std::expected<EnvelopeKey, std::string> envelope_key() {
    const char* value = std::getenv("ZELTO_ENVELOPE_KEY");
    // An empty variable counts as unset. One that is set but malformed gives the error below and
    // does not fall back to the build's key.
    const std::string_view text =
        value != nullptr && value[0] != '\0' ? value : ZELTO_PEER_BUILT_IN_ENVELOPE_KEY;
    if (auto key = key_from_hex(text)) {
        return *key;
    }
    return std::unexpected("ZELTO_ENVELOPE_KEY is not 64 hexadecimal digits");
}

std::string base64_encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // Missing bytes count as zero, so the group is always 24 bits wide. The cast to
            // unsigned char keeps a byte such as 0xff from being sign-extended over the bytes
            // before it.
            group = group << 8 | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // n bytes need n + 1 characters and '=' fills the rest: "f" is the group 0x660000,
            // whose first two sextets 25 and 32 give "Zg==".
            text.push_back(j <= n ? kBase64Alphabet[group >> (18 - 6 * j) & 0x3f] : '=');
        }
    }
    return text;
}

std::optional<std::string> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last_group = i + 4 == text.size();
        std::size_t padding = 0;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=') {
                // Only the last one or two characters of the text may pad.
                if (!last_group || j < 2) {
                    return std::nullopt;
                }
                ++padding;
                group <<= 6;
                continue;
            }
            const int value = base64_value(c);
            // A padding count above zero here means a letter follows '=', as in "Zg=v".
            if (value < 0 || padding > 0) {
                return std::nullopt;
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // Canonical text leaves the bits that no byte uses at zero.
        if ((padding == 1 && (group & 0xff) != 0) || (padding == 2 && (group & 0xffff) != 0)) {
            return std::nullopt;
        }
        for (std::size_t j = 0; j < 3 - padding; ++j) {
            bytes.push_back(static_cast<char>(group >> (16 - 8 * j) & 0xff));
        }
    }
    return bytes;
}

std::expected<std::string, std::string> seal(std::string_view plaintext, const EnvelopeKey& key) {
    auto iv = random_iv();
    if (!iv) {
        return std::unexpected(iv.error());
    }
    auto ciphertext = run_cipher(plaintext, key, *iv, true);
    if (!ciphertext) {
        return std::unexpected(ciphertext.error());
    }
    // Written by hand: the wire form is fixed, and neither Base64 nor the IV
    // alphabet needs escaping.
    return "{\"data\":\"" + base64_encode(*ciphertext) + "\",\"iv\":\"" + *iv +
           "\",\"keyId\":" + std::to_string(kEnvelopeKeyId) + "}";
}

std::expected<std::string, std::string> open(std::string_view body, const EnvelopeKey& key) {
    const auto envelope = nlohmann::json::parse(body, nullptr, false);
    if (envelope.is_discarded()) {
        return std::unexpected("envelope is not JSON");
    }
    // Three members with all three names present means no others. The lookups below depend on
    // this, since operator[] on a const object requires the key to exist.
    if (!envelope.is_object() || envelope.size() != 3 || !envelope.contains("data") ||
        !envelope.contains("iv") || !envelope.contains("keyId")) {
        return std::unexpected("envelope members are not exactly data, iv, keyId");
    }
    const auto& key_id = envelope["keyId"];
    // Compared in 64 bits so that 4294967336, which is 2^32 + 40, does not wrap round to 40. 40.0
    // and "40" fail the type test.
    if (!key_id.is_number_unsigned() || key_id.get<std::uint64_t>() != kEnvelopeKeyId) {
        return std::unexpected("keyId is not " + std::to_string(kEnvelopeKeyId) + ": " +
                               key_id.dump());
    }
    const auto& iv = envelope["iv"];
    if (!iv.is_string() || iv.get_ref<const std::string&>().size() != kIvLength ||
        iv.get_ref<const std::string&>().find_first_not_of(kIvAlphabet) != std::string::npos) {
        return std::unexpected("iv is not 16 letters or digits");
    }
    const auto& data = envelope["data"];
    const auto ciphertext =
        data.is_string() ? base64_decode(data.get_ref<const std::string&>()) : std::nullopt;
    if (!ciphertext) {
        return std::unexpected("data is not canonical Base64");
    }
    // The parsed object dumps its members sorted and without white space:
    // the only form the client may send.
    if (envelope.dump() != body) {
        return std::unexpected("envelope is not compact JSON with its members in order");
    }
    return run_cipher(*ciphertext, key, iv.get_ref<const std::string&>(), false);
}

}  // namespace zelto_test::peers::web_service
