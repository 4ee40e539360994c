/*
 * Checks that a 256-bit key is read from hexadecimal text in order, with digits of either case,
 * and that exclusive or works byte by byte.
 */
#include "engine/runtime/utils/key256.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const std::string kHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

TEST(Key256, FromHexKeepsTheByteOrder) {
    const auto key = utils::Key256::from_hex(kHex);
    ASSERT_TRUE(key.has_value());
    utils::Key256::Bytes expected{};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        expected[i] = static_cast<std::uint8_t>(i);
    }
    EXPECT_EQ(key->bytes(), expected);
    EXPECT_EQ(utils::Key256(expected), *key);
    EXPECT_EQ(
        utils::Key256::from_hex("000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"),
        key);
}

TEST(Key256, FromHexRejectsAnythingButSixtyFourDigits) {
    // In turn: empty, two digits short, two digits too many, a letter beyond f at the end, and a
    // space in front. The last two have the right length of 64, so they are refused for their
    // characters.
    for (const std::string& text :
         {std::string(), kHex.substr(2), kHex + "00", kHex.substr(1) + "g", " " + kHex.substr(1)}) {
        EXPECT_EQ(utils::Key256::from_hex(text), std::nullopt) << text;
    }
}

TEST(Key256, ExclusiveOrCombinesBlocksAndUndoesItself) {
    const utils::Key256 a = *utils::Key256::from_hex(kHex);
    // The first half alternates ff and 00, which invert or keep a byte of a: 00 becomes ff, and 01
    // stays 01.
    const utils::Key256 b = *utils::Key256::from_hex(
        "ff00ff00ff00ff00ff00ff00ff00ff00123456789abcdef0123456789abcdef0");
    const utils::Key256::Bytes combined = (a ^ b).bytes();
    for (std::size_t i = 0; i < combined.size(); ++i) {
        EXPECT_EQ(combined[i], a.bytes()[i] ^ b.bytes()[i]) << i;
    }
    EXPECT_EQ((a ^ b) ^ b, a);
    EXPECT_EQ(a ^ a, utils::Key256());
}

}  // namespace
