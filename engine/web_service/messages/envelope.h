// The enciphered envelope that carries every web-service body both ways:
//
//   {"data":"<Base64 of the AES-256-CBC ciphertext>","iv":"<16 letters or digits>","keyId":40}
//
// exactly these three members in this order, no white space. The plaintext
// is the compact JSON of a request or reply record, opaque here. The cipher
// pads with PKCS#7, so n plaintext bytes give 16 * (n / 16 + 1) bytes of
// ciphertext; Base64 is the standard alphabet with "=" padding.
//
// Seal and open never throw: every failure comes back as its text. The
// client turns a seal failure into Error(2, encryption event) and an open
// failure into Error(2, decryption event); a body that is not even JSON is an
// open failure too.
//
// The payload key (key id 40) is the setting ZELTO_ENVELOPE_KEY
// (settings::envelope_key), read afresh on every call into a local buffer that
// is wiped afterwards; it is never kept, logged or part of an error text.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/runtime/utils/cipher.h"
#include "engine/runtime/utils/key256.h"

namespace web_service {

inline constexpr std::uint32_t kEnvelopeKeyId = 40;
inline constexpr std::size_t kEnvelopeIvLength = 16;

struct Envelope {
    std::array<std::uint8_t, kEnvelopeIvLength> iv{};
    std::uint32_t keyId = 0;
    std::string data;  // Base64 of the ciphertext
};

// "data" and "iv" as strings (the 16 vector bytes as they are), "keyId" as an
// unsigned number.
void to_json(nlohmann::json& target, const Envelope& envelope);

// Reads "data" (a string), "keyId" (a number or boolean; a floating number is
// truncated) and "iv" (a string: its first 16 bytes, zeros for the bytes it
// lacks), in that order; further members are ignored. Throws the JSON
// library's exceptions: type_error 304 for a body that is no object,
// out_of_range 403 for a missing member, type_error 302 for a wrong kind.
void from_json(const nlohmann::json& source, Envelope& envelope);

// Fills `key` with the payload key. Error: the setting's text (it names the
// setting, never the value).
std::expected<void, std::string> payload_key(utils::CipherKey& key);

// Seals `plaintext` under the payload key with a fresh vector drawn from the
// system's random source.
std::expected<std::string, std::string> seal_envelope(std::string_view plaintext);
// As above under `key` (tests and local peers hold their own).
std::expected<std::string, std::string> seal_envelope(std::string_view plaintext,
                                                      const utils::Key256& key);
// Seals with the given vector; seal_envelope draws it. For reproducing known
// vectors only: a vector must never be reused for real traffic.
std::expected<std::string, std::string> seal_envelope_with_iv(std::string_view plaintext,
                                                              std::string_view iv,
                                                              const utils::Key256& key);

// The plaintext of a sealed body. Errors, in the order checked: the JSON
// library's text ("[json.exception..."), "key id differ <received> 40",
// "base64 encoding failed", the cipher's text ("EVP_CipherFinal_ex: ..." for
// a wrong key, altered data or a length that is no multiple of 16).
std::expected<std::string, std::string> open_envelope(std::string_view body);
std::expected<std::string, std::string> open_envelope(std::string_view body,
                                                      const utils::Key256& key);

}  // namespace web_service
