// The peer's envelope against an independent reference: what it seals opens
// elsewhere, what a correct client seals opens in it, and what a faulty
// client might send is refused.
#include "support/peers/web_service/envelope.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "support/peers/web_service/reference_envelope.h"
#include "support/scoped_env.h"

namespace {

namespace ws = zelto_test::peers::web_service;
namespace reference = zelto_test::reference_envelope;
using nlohmann::json;

// Checks the envelope against a second implementation in both directions, so that a mistake made
// alike in sealing and opening cannot cancel itself out. Bodies are sealed on one side and opened
// on the other under one fixed key, whose hex text must be valid because it is dereferenced
// unchecked. The refusals start from a good envelope or a hand-written body and compare only the
// start of the error. Base64 and the key lookup have tests of their own, the latter by changing
// the environment.
ws::EnvelopeKey test_key() {
    return *ws::key_from_hex(reference::kKeyHex);
}

TEST(Envelope, PeerSealOpensWithTheReferenceInTheWireForm) {
    struct Case {
        std::string plaintext;
        std::size_t data_length;
        std::string data_ending;
    };
    // The lengths follow from padding to the next whole block and then Base64: 16 characters
    // become 32 bytes, which make 11 groups or 44 characters, the last with one '='. 47 characters
    // are the most that fit in 48 bytes, and 48 divides by 3.
    const Case cases[] = {
        {"", 24, "=="},                              // 16 bytes of ciphertext
        {"0123456789abcdef", 44, "="},               // a whole block more
        {R"({"token":"t","name":"Zoë"})", 44, "="},  // 27 bytes, UTF-8
        {std::string(47, 'x'), 64, ""},              // 48 bytes: no padding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plaintext);
        const auto sealed = ws::seal(c.plaintext, test_key());
        ASSERT_TRUE(sealed) << sealed.error();
        EXPECT_EQ(reference::open(*sealed), c.plaintext);

        const auto envelope = json::parse(*sealed);
        // nlohmann::json keeps members sorted by name, and data, iv, keyId is already that order,
        // so an equal dump proves both order and compactness.
        EXPECT_EQ(envelope.dump(), *sealed);  // compact, members in order
        ASSERT_EQ(envelope.size(), 3u);
        EXPECT_EQ(envelope["keyId"], 40);
        const auto iv = envelope["iv"].get<std::string>();
        EXPECT_EQ(iv.size(), 16u);
        EXPECT_EQ(
            iv.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
            std::string::npos);
        const auto data = envelope["data"].get<std::string>();
        EXPECT_EQ(data.size(), c.data_length);
        EXPECT_TRUE(data.ends_with(c.data_ending)) << data;
        // Rules out one '=' too many. For the empty ending this is the only real check, since
        // every string ends with "".
        EXPECT_FALSE(data.ends_with("=" + c.data_ending)) << data;
    }
}

// Key and plaintext are the same in both calls, so a difference in the data can come only from the
// IV.
TEST(Envelope, EverySealDrawsAFreshVector) {
    const auto first = ws::seal("same", test_key());
    const auto second = ws::seal("same", test_key());
    ASSERT_TRUE(first && second);
    EXPECT_NE(json::parse(*first)["iv"], json::parse(*second)["iv"]);
    EXPECT_NE(json::parse(*first)["data"], json::parse(*second)["data"]);
}

// Covers a plaintext that is nothing but padding and one of 100 bytes, which fills six blocks and
// part of a seventh.
TEST(Envelope, ReferenceSealOpensInThePeer) {
    for (const std::string& plaintext :
         {std::string(), std::string(R"({"appService":"engine"})"), std::string(100, 'y')}) {
        const auto opened = ws::open(reference::seal(plaintext), test_key());
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_EQ(*opened, plaintext);
    }
}

TEST(Envelope, OpenRefusesWhatACorrectClientNeverSends) {
    const std::string good = reference::seal(R"({"a":1})");
    const json parsed = json::parse(good);
    // Changes one member of a copy and dumps it compactly, so that the body differs from a good
    // one in that member alone and open() stops at the check meant for it.
    const auto with = [&](const char* member, json value) {
        json changed = parsed;
        changed[member] = std::move(value);
        return changed.dump();
    };
    json extra = parsed;
    extra["more"] = 1;
    json missing = parsed;
    missing.erase("iv");
    const std::string other_key =
        "ffeeddccbbaa99887766554433221100f0e1d2c3b4a5968778695a4b3c2d1e0f";
    const std::string data = parsed["data"].get<std::string>();
    const std::string iv = parsed["iv"].get<std::string>();

    struct Case {
        const char* name;
        std::string body;
        const char* error_start;
    };
    // The rows follow the order of the checks in open(), and each body must pass the checks before
    // its own. The line break makes the data length one more than a multiple of 4. The 15 bytes
    // are valid Base64 without padding, so only the cipher can object to them.
    const Case cases[] = {
        {"not JSON", "data=abc", "envelope is not JSON"},
        {"an array", "[1,2,3]", "envelope members"},
        {"a member more", extra.dump(), "envelope members"},
        {"no iv", missing.dump(), "envelope members"},
        {"key id 41", with("keyId", 41), "keyId is not 40"},
        {"key id as text", with("keyId", "40"), "keyId is not 40"},
        {"key id as fraction", with("keyId", 40.0), "keyId is not 40"},
        {"short iv", with("iv", "Zelto0123456789"), "iv is not 16"},
        {"iv outside the alphabet", with("iv", "Zelto-123456789a"), "iv is not 16"},
        {"data with a line break", with("data", data.substr(0, 4) + "\n" + data.substr(4)),
         "data is not canonical Base64"},
        {"data of five characters", with("data", "QUJDR"), "data is not canonical Base64"},
        {"white space", parsed.dump(1), "envelope is not compact"},
        {"members out of order", R"({"iv":")" + iv + R"(","data":")" + data + R"(","keyId":40})",
         "envelope is not compact"},
        {"another key", reference::seal(R"({"a":1})", "Zelto0123456789a", other_key.c_str()),
         "cannot decipher data"},
        {"no whole block", with("data", reference::base64(std::string(15, 'c'))),
         "cannot decipher data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto opened = ws::open(c.body, test_key());
        ASSERT_FALSE(opened) << *opened;
        // Only the start is compared because some errors end in the offending value or in
        // OpenSSL's own text.
        EXPECT_TRUE(opened.error().starts_with(c.error_start)) << opened.error();
    }
}

TEST(Envelope, Base64MatchesTheReferenceAndDecodesOnlyCanonicalText) {
    using namespace std::string_literals;
    // Lengths 0 to 5 meet each remainder modulo 3 twice. The last value has bytes above 0x7f and a
    // zero byte, which only the s suffix keeps from ending the string.
    for (const std::string& bytes :
         {""s, "f"s, "fo"s, "foo"s, "foob"s, "fooba"s, "\xff\xfe\x00\x01"s}) {
        const std::string text = ws::base64_encode(bytes);
        EXPECT_EQ(text, reference::base64(bytes));
        EXPECT_EQ(ws::base64_decode(text), bytes);
    }
    // In order: a bad length, padding before the last group, three pads, stray bits under two pads
    // and under one, a trailing line break, and a space inside a group of the right length.
    for (const char* text : {"Zg=", "Zg==Zg==", "Z===", "Zh==", "Zm9=", "Zm9v\n", "Zm 9"}) {
        EXPECT_EQ(ws::base64_decode(text), std::nullopt) << text;
    }
}

TEST(Envelope, KeyComesFromTheEnvironmentElseFromTheBuild) {
    {
        // With the variable unset or empty the key must come from the build, so both blocks need a
        // build configured with a valid one.
        const zelto_test::ScopedEnv unset("ZELTO_ENVELOPE_KEY", std::nullopt);
        EXPECT_TRUE(ws::envelope_key()) << "the build gives no envelope key";
    }
    {
        const zelto_test::ScopedEnv empty("ZELTO_ENVELOPE_KEY", "");
        EXPECT_TRUE(ws::envelope_key());
    }
    {
        const zelto_test::ScopedEnv set("ZELTO_ENVELOPE_KEY", reference::kKeyHex);
        ASSERT_TRUE(ws::envelope_key());
        EXPECT_EQ(*ws::envelope_key(), test_key());
    }
    // Apart from "xyz", one text is a digit short at 63 and the other has the right length but
    // ends in 'g', so the length check and the digit check are each tested alone.
    for (const char* bad :
         {"xyz", "00112233445566778899aabbccddeeff0f1e2d3c4b5a69788796a5b4c3d2e1f",
          "00112233445566778899aabbccddeeff0f1e2d3c4b5a69788796a5b4c3d2e1fg"}) {
        const zelto_test::ScopedEnv set("ZELTO_ENVELOPE_KEY", bad);
        const auto key = ws::envelope_key();
        ASSERT_FALSE(key);
        EXPECT_EQ(key.error(), "ZELTO_ENVELOPE_KEY is not 64 hexadecimal digits");
    }
}

}  // namespace
