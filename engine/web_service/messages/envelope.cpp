/*
 * Seals a plaintext into the JSON envelope and opens a received one. The overloads without a key
 * read the setting and pass it to the keyed ones. Sealing draws a vector, enciphers, encodes as
 * Base64 and writes through to_json; opening goes the other way through from_json, with the key id
 * checked before any deciphering. Both keyed paths turn exceptions into error texts and hold the
 * raw key bytes only in a WipedKey.
 */
#include "engine/web_service/messages/envelope.h"

#include <fmt/format.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/runtime/json/compact_text.h"
#include "engine/runtime/json/json_errors.h"
#include "engine/runtime/json/parse_document.h"
#include "engine/runtime/json/value_readers.h"
#include "engine/runtime/settings/settings.h"
#include "engine/runtime/utils/base64.h"
#include "engine/runtime/utils/random.h"

namespace web_service {

namespace {

// The key lives only in this buffer, which is wiped however the call ends.
struct WipedKey {
    utils::CipherKey bytes{};
    WipedKey() = default;
    // Not copyable, so that the struct cannot leave a second copy of the key bytes behind.
    WipedKey(const WipedKey&) = delete;
    WipedKey& operator=(const WipedKey&) = delete;
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on an object about to
    // die.
    ~WipedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Takes at most 16 bytes and leaves zeros for the ones that are lacking: a text of 10 characters
// ends in six zero bytes, and one of 20 loses its last four.
utils::CipherIv iv_bytes(std::string_view iv) {
    utils::CipherIv bytes{};
    std::copy_n(iv.begin(), std::min(iv.size(), bytes.size()), bytes.begin());
    return bytes;
}

}  // namespace

// The order of these assignments does not matter: the JSON library's default object sorts its
// members by name, which gives data, iv, keyId.
void to_json(nlohmann::json& target, const Envelope& envelope) {
    target["data"] = envelope.data;
    target["keyId"] = static_cast<std::uint64_t>(envelope.keyId);
    target["iv"] = std::string(envelope.iv.begin(), envelope.iv.end());
}

void from_json(const nlohmann::json& source, Envelope& envelope) {
    source.at("data").get_to(envelope.data);

    // Strict, unlike the lenient record readers: a key id given as text is a
    // fault of the peer, not a format variant.
    const auto& key_id = source.at("keyId");
    if (!key_id.is_number() && !key_id.is_boolean()) {
        utils::json::throw_type_mismatch("number", key_id);
    }
    utils::json::read_number(key_id, envelope.keyId);

    const auto iv = source.at("iv").get<std::string>();
    // Cleared first, so that a short vector read into a used Envelope is not filled up with bytes
    // of the former one.
    envelope.iv.fill(0);
    std::copy_n(iv.begin(), std::min(iv.size(), envelope.iv.size()), envelope.iv.begin());
}

// The key bytes land in the caller's buffer, so wiping them is the caller's task; on an error the
// buffer is left as it was.
std::expected<void, std::string> payload_key(utils::CipherKey& key) {
    auto setting = settings::envelope_key();
    if (!setting) {
        return std::unexpected(std::move(setting.error()));
    }
    setting->copy_to(key);
    return {};
}

std::expected<std::string, std::string> seal_envelope_with_iv(std::string_view plaintext,
                                                              std::string_view iv,
                                                              const utils::Key256& key) {
    try {
        WipedKey key_bytes;
        key.copy_to(key_bytes.bytes);
        // The fitted vector, not the given text, goes both to the cipher and into the envelope, so
        // the receiver reads exactly the bytes that were used.
        const auto vector = iv_bytes(iv);
        auto ciphertext =
            utils::encrypt_string(plaintext, vector, key_bytes.bytes, utils::aes_256_cbc());
        if (!ciphertext) {
            return std::unexpected(std::move(ciphertext.error()));
        }
        Envelope envelope;
        envelope.iv = vector;
        envelope.keyId = kEnvelopeKeyId;
        // JSON text cannot hold arbitrary bytes, hence Base64. For example, 20 bytes of plaintext
        // give 32 bytes of ciphertext and 44 characters here.
        envelope.data = utils::base64_encode(*ciphertext);
        return utils::json::compact_text(nlohmann::json(envelope));
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

std::expected<std::string, std::string> seal_envelope(std::string_view plaintext,
                                                      const utils::Key256& key) {
    // A fresh vector for every call keeps equal plaintexts from giving equal ciphertexts under the
    // same key.
    auto iv = utils::random_alnum_string();
    if (!iv) {
        return std::unexpected(std::move(iv.error()));
    }
    return seal_envelope_with_iv(plaintext, *iv, key);
}

std::expected<std::string, std::string> seal_envelope(std::string_view plaintext) {
    auto key = settings::envelope_key();
    if (!key) {
        return std::unexpected(std::move(key.error()));
    }
    return seal_envelope(plaintext, *key);
}

std::expected<std::string, std::string> open_envelope(std::string_view body,
                                                      const utils::Key256& key) {
    try {
        Envelope envelope;
        utils::json::parse_document(body).get_to(envelope);
        // Checked before the deciphering, so that a body sealed under another key id is reported
        // as such and not as a cipher failure: id 41 gives "key id differ 41 40".
        if (envelope.keyId != kEnvelopeKeyId) {
            return std::unexpected(
                fmt::format("key id differ {} {}", envelope.keyId, kEnvelopeKeyId));
        }
        const auto ciphertext = utils::base64_decode(envelope.data);
        if (!ciphertext) {
            return std::unexpected(std::string("base64 encoding failed"));
        }
        WipedKey key_bytes;
        key.copy_to(key_bytes.bytes);
        return utils::decrypt_string(*ciphertext, envelope.iv, key_bytes.bytes,
                                     utils::aes_256_cbc());
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

std::expected<std::string, std::string> open_envelope(std::string_view body) {
    // The setting comes first, so without a usable key its error is returned even for a malformed
    // body.
    auto key = settings::envelope_key();
    if (!key) {
        return std::unexpected(std::move(key.error()));
    }
    return open_envelope(body, *key);
}

}  // namespace web_service
