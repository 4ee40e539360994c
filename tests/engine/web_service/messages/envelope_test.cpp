/*
 * Checks the sealed envelope, a JSON object with Base64 AES-256-CBC ciphertext, the initialisation
 * vector and a key id. Fixed vectors from the OpenSSL command line pin both directions, so sealing
 * and opening cannot agree with each other and still be wrong. Other tests cover the random vector
 * drawn by seal_envelope, the key read from the environment, the lenient reading of the key id and
 * vector, and the error text for each kind of broken body. The tests pass test_key() explicitly
 * except where the setting itself is under test.
 */
#include "engine/web_service/messages/envelope.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "engine/runtime/utils/base64.h"
#include "support/scoped_env.h"

namespace {

using web_service::open_envelope;
using web_service::seal_envelope;
using web_service::seal_envelope_with_iv;

constexpr const char* kTestKeyHex =
    "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
// Differs from kTestKeyHex in the first byte only, ff in place of 00.
constexpr const char* kOtherKeyHex =
    "ff0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// Dereferences the parse result unchecked, so kTestKeyHex has to remain 64 hexadecimal digits.
utils::Key256 test_key() {
    return *utils::Key256::from_hex(kTestKeyHex);
}

// Member order and the absence of spaces matter, because sealed output is compared with this text
// character by character. key_id goes in without quotes so that callers can pass 40.9, true or a
// quoted string; nothing is escaped.
std::string envelope(const std::string& data, const std::string& iv, const std::string& key_id) {
    return R"({"data":")" + data + R"(","iv":")" + iv + R"(","keyId":)" + key_id + "}";
}

// Made once with the command line
//   printf %s "<plaintext>" | openssl enc -aes-256-cbc -K <test key>
//       -iv $(printf %s "<iv>" | xxd -p) -base64 -A
struct Vector {
    const char* plaintext;
    const char* iv;
    const char* data;
};
// Padding is always added: the empty text still gives one 16-byte block, 24 Base64 characters, and
// the 16-character text gives two blocks, 44 characters. The last entry holds UTF-8 bytes outside
// ASCII.
const Vector kOpensslVectors[] = {
    {"", "AAAAAAAAAAAAAAAA", "4zXA+zb0Ft1GdkSssigJDg=="},
    {"", "aZ09bY18cX27dW36", "OIgjC3mlmu0wddERCD4mag=="},
    {"0123456789abcdef", "AAAAAAAAAAAAAAAA", "vuruPWxcculwLM/l4HgxhxI4z0Xt4voQY0pg+dhOC70="},
    {"0123456789abcdef", "aZ09bY18cX27dW36", "0RzOT0P3I1/5QAFHYabJgbaVMeLNqISetB+cNmXfyjo="},
    {R"({"token":"abc","alive":true})", "AAAAAAAAAAAAAAAA",
     "TpbC+Ke/wGt9AUItkU3lYlE6DxsuiJrDIgLiBfZKZNM="},
    {R"({"token":"abc","alive":true})", "aZ09bY18cX27dW36",
     "rVwEbT4cUQTLQcJviODxgVO9xk8DvOiFilT6+niYmYA="},
    {"Z\xc3\xbcrich / \xc3\xbc", "AAAAAAAAAAAAAAAA", "cPNreWjLGImVqofXZp5Crg=="},
};

TEST(Envelope, SealAgreesWithOpensslCommandLine) {
    for (const auto& v : kOpensslVectors) {
        SCOPED_TRACE(v.plaintext);
        // With the vector given, sealing is deterministic, so the whole envelope can be compared.
        // A failed seal compares unequal too.
        EXPECT_EQ(seal_envelope_with_iv(v.plaintext, v.iv, test_key()),
                  envelope(v.data, v.iv, "40"));
    }
}

TEST(Envelope, OpensOpensslCiphertext) {
    for (const auto& v : kOpensslVectors) {
        SCOPED_TRACE(v.plaintext);
        EXPECT_EQ(open_envelope(envelope(v.data, v.iv, "40"), test_key()), v.plaintext);
    }
}

TEST(Envelope, SealedFormAndRoundTrip) {
    // The vector is 16 letters or digits, one byte each, so it needs no escaping in JSON. The key
    // id is a bare number, and no spaces are allowed.
    const std::regex wire_form(
        R"(^\{"data":"[A-Za-z0-9+/]*={0,2}","iv":"[A-Za-z0-9]{16}","keyId":40\}$)");
    struct Case {
        std::string plaintext;
        std::size_t data_length;
        const char* data_ends_with;
    };
    // Lengths follow from the padding: 15 bytes pad to 16, which is 24 characters ending in two
    // equals signs; 16 bytes pad to 32, which is 44 characters ending in one; 1000 bytes pad to
    // 1008, a multiple of three, which is 1344 characters with none.
    const Case cases[] = {
        {"", 24, "=="},
        {std::string(15, 'x'), 24, "=="},
        {std::string(16, 'x'), 44, "="},
        {std::string(1000, '{'), 1344, ""},
    };
    // Collects the vector of each seal; a repeated one would collapse in the set and make the
    // final count too small.
    std::set<std::string> vectors;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plaintext.size());
        const auto sealed = seal_envelope(c.plaintext, test_key());
        ASSERT_TRUE(sealed.has_value()) << sealed.error();
        EXPECT_TRUE(std::regex_match(*sealed, wire_form)) << *sealed;
        const auto body = nlohmann::json::parse(*sealed);
        const auto data = body["data"].get<std::string>();
        EXPECT_EQ(data.size(), c.data_length);
        EXPECT_TRUE(data.ends_with(c.data_ends_with)) << data;
        // Text ending in two equals signs also ends in one, so the single case has to rule out the
        // double.
        if (std::string_view(c.data_ends_with) == "=") {
            EXPECT_FALSE(data.ends_with("==")) << data;
        }
        vectors.insert(body["iv"].get<std::string>());
        EXPECT_EQ(open_envelope(*sealed, test_key()), c.plaintext);
    }
    EXPECT_EQ(vectors.size(), std::size(cases)) << "every seal draws a fresh vector";
}

TEST(Envelope, SameTextSealsDifferentlyEachTime) {
    const auto first = seal_envelope("{}", test_key());
    const auto second = seal_envelope("{}", test_key());
    ASSERT_TRUE(first && second);
    // Text and key are the same, so the difference can only come from the vector; both envelopes
    // must still open to the same text.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(open_envelope(*first, test_key()), "{}");
    EXPECT_EQ(open_envelope(*second, test_key()), "{}");
}

TEST(Envelope, KeyComesFromTheSetting) {
    {
        // The overloads without a key argument take it from this variable. Each setting lives in
        // its own block, so the first guard is gone before the second is made.
        const zelto_test::ScopedEnv key("ZELTO_ENVELOPE_KEY", kTestKeyHex);
        const auto sealed = seal_envelope("payload");
        ASSERT_TRUE(sealed.has_value()) << sealed.error();
        EXPECT_EQ(open_envelope(*sealed, test_key()), "payload");
        EXPECT_EQ(open_envelope(*sealed), "payload");

        // payload_key writes the raw key bytes into the caller's buffer and reports success or
        // failure through its return value.
        utils::CipherKey bytes{};
        ASSERT_TRUE(web_service::payload_key(bytes).has_value());
        EXPECT_EQ(bytes, test_key().bytes());
    }
    {
        const zelto_test::ScopedEnv key("ZELTO_ENVELOPE_KEY", "not-a-key");
        const auto sealed = seal_envelope("payload");
        ASSERT_FALSE(sealed.has_value());
        // The error names the setting and the expected form, but does not repeat the rejected
        // value.
        EXPECT_EQ(sealed.error(), "ZELTO_ENVELOPE_KEY is not 64 hexadecimal digits");
        EXPECT_FALSE(open_envelope(envelope("", "AAAAAAAAAAAAAAAA", "40")).has_value());
    }
}

TEST(Envelope, KeyIdIsReadAsANumber) {
    const std::string data = "4zXA+zb0Ft1GdkSssigJDg==";  // "" under the test key
    const std::string iv = "AAAAAAAAAAAAAAAA";
    struct Case {
        const char* key_id;
        std::expected<std::string, std::string> opened;
    };
    // The id is converted to an integer before it is compared: 40.9 is cut to 40 and opens, true
    // becomes 1 and is refused. The message gives the received id first, then the expected one.
    const Case cases[] = {
        {"40", ""},
        {"40.9", ""},
        {"41", std::unexpected("key id differ 41 40")},
        {"true", std::unexpected("key id differ 1 40")},
        {"0", std::unexpected("key id differ 0 40")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key_id);
        const auto opened = open_envelope(envelope(data, iv, c.key_id), test_key());
        EXPECT_EQ(opened, c.opened);
    }
    // Digits inside a JSON string are not converted; the type error from the JSON library comes
    // back as the error text.
    const auto text_id = open_envelope(envelope(data, iv, R"("40")"), test_key());
    ASSERT_FALSE(text_id.has_value());
    EXPECT_NE(text_id.error().find("type must be number, but is string"), std::string::npos)
        << text_id.error();
}

TEST(Envelope, VectorIsCutOrZeroFilledToSixteenBytes) {
    // Twenty characters: only the first sixteen count.
    EXPECT_EQ(open_envelope(envelope("4zXA+zb0Ft1GdkSssigJDg==", "AAAAAAAAAAAAAAAAzzzz", "40"),
                            test_key()),
              "");

    // Ten characters: the rest of the vector is zero bytes.
    const std::string short_iv = "abcdefghij";
    // The zero bytes are appended as a counted string because a literal would end at the first
    // one.
    std::string zero_filled = short_iv + std::string(6, '\0');
    const auto sealed = seal_envelope_with_iv("short vector", zero_filled, test_key());
    ASSERT_TRUE(sealed.has_value()) << sealed.error();
    const auto data = nlohmann::json::parse(*sealed)["data"].get<std::string>();
    EXPECT_EQ(open_envelope(envelope(data, short_iv, "40"), test_key()), "short vector");
    // In CBC the vector is XORed into the first plaintext block. The 12-byte text is padded with
    // four bytes of 4, and the last becomes 4 XOR 0x70 = 0x74, which is no valid padding length,
    // so this open gives an error.
    EXPECT_NE(open_envelope(envelope(data, "abcdefghijklmnop", "40"), test_key()), "short vector");
}

TEST(Envelope, BrokenBodiesGiveErrorsNotCrashes) {
    const std::string iv = "AAAAAAAAAAAAAAAA";
    struct Case {
        const char* what;
        std::string body;
        const char* error_starts_with;
    };
    // The cases also pin the order of the steps. Bad Base64 is reported before any decryption,
    // while 16 valid characters decode to 12 bytes, less than a block, and fail only in the
    // cipher. The last case has a wrong key id and no data, and the missing data must be what is
    // reported.
    const Case cases[] = {
        {"five characters of data", envelope("4zXA+", iv, "40"), "base64 encoding failed"},
        {"character outside the alphabet", envelope("4zXA+zb0Ft1GdkSs*igJDg==", iv, "40"),
         "base64 encoding failed"},
        {"Base64 URL alphabet", envelope("4zXA-zb0Ft1GdkSs_igJDg==", iv, "40"),
         "base64 encoding failed"},
        {"truncated ciphertext", envelope("4zXA+zb0Ft1GdkSs", iv, "40"), "EVP_CipherFinal_ex: "},
        {"no ciphertext", envelope("", iv, "40"), "EVP_CipherFinal_ex: "},
        {"altered ciphertext", envelope("5zXA+zb0Ft1GdkSssigJDg==", iv, "40"),
         "EVP_CipherFinal_ex: "},
        {"not JSON", "sealed?", "[json.exception.parse_error.101]"},
        {"empty body", "", "[json.exception.parse_error.101]"},
        {"trailing text", envelope("4zXA+zb0Ft1GdkSssigJDg==", iv, "40") + "x",
         "[json.exception.parse_error.101]"},
        {"empty object", "{}", "[json.exception.out_of_range.403] key 'data' not found"},
        {"array", "[]", "[json.exception.type_error.304] cannot use at() with array"},
        {"data not a string", R"({"data":5,"iv":"AAAAAAAAAAAAAAAA","keyId":40})",
         "[json.exception.type_error.302] type must be string, but is number"},
        {"iv missing", R"({"data":"","keyId":40})",
         "[json.exception.out_of_range.403] key 'iv' not found"},
        {"key id before data", R"({"keyId":41})",
         "[json.exception.out_of_range.403] key 'data' not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto opened = open_envelope(c.body, test_key());
        // The streamed text is evaluated only when the assertion fails, so the dereference never
        // touches an empty result.
        ASSERT_FALSE(opened.has_value()) << *opened;
        EXPECT_TRUE(opened.error().starts_with(c.error_starts_with)) << opened.error();
    }

    // A wrong key fails in the padding check, except for the rare padding
    // that happens to look valid; this vector is not such a one.
    const auto wrong_key = *utils::Key256::from_hex(kOtherKeyHex);
    // The key id still says 40, so the id check passes and the mismatch shows only when
    // decrypting.
    const auto opened = open_envelope(
        envelope("TpbC+Ke/wGt9AUItkU3lYlE6DxsuiJrDIgLiBfZKZNM=", iv, "40"), wrong_key);
    ASSERT_FALSE(opened.has_value());
    EXPECT_TRUE(opened.error().starts_with("EVP_CipherFinal_ex: ")) << opened.error();
}

TEST(Envelope, MembersAreFoundByNameInAnyOrder) {
    // An unlisted member, a different order and surrounding whitespace must not matter to the
    // reader.
    EXPECT_EQ(open_envelope(R"( {"keyId":40, "extra":[1], "iv":"AAAAAAAAAAAAAAAA",
                                "data":"4zXA+zb0Ft1GdkSssigJDg=="} )",
                            test_key()),
              "");
}

}  // namespace
