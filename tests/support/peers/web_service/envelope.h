// The payload envelope as the local web service speaks it, written from the
// wire description alone:
//
//   {"data":"<Base64 of the AES-256-CBC ciphertext>","iv":"<16 letters or digits>","keyId":40}
//
// The 16 characters of "iv" are the cipher's IV bytes; the plaintext is padded
// with PKCS#7; Base64 is the standard alphabet with "=" padding. The key
// (key id 40) is the setting ZELTO_ENVELOPE_KEY: the environment variable
// when set and not empty, else the value this build was configured with.
//
// open() is strict, as a service that accepts only what a correct client
// sends: exactly the three members, in that order, without white space, key
// id 40, an IV of 16 letters or digits and canonical Base64. A client fault
// that a lenient reader would forgive shows up as an error here.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace zelto_test::peers::web_service {

using EnvelopeKey = std::array<std::uint8_t, 32>;

inline constexpr std::uint32_t kEnvelopeKeyId = 40;

// Exactly 64 hexadecimal digits (either case), two per byte in order.
std::optional<EnvelopeKey> key_from_hex(std::string_view hex);

// Read afresh on every call. Error (naming the variable, never its value):
// "ZELTO_ENVELOPE_KEY is not 64 hexadecimal digits".
std::expected<EnvelopeKey, std::string> envelope_key();

// Seals `plaintext` with a fresh IV drawn from OpenSSL's random source.
std::expected<std::string, std::string> seal(std::string_view plaintext, const EnvelopeKey& key);

// The plaintext of a sealed body, or a text saying what is wrong with it.
std::expected<std::string, std::string> open(std::string_view body, const EnvelopeKey& key);

// Standard Base64 with padding; decode accepts only canonical text (length a
// multiple of 4, padding only at the end).
std::string base64_encode(std::string_view bytes);
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace zelto_test::peers::web_service
