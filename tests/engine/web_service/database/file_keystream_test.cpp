/*
 * Pins down how a database file's bytes are masked. counter_block is checked first against
 * hand-worked sums, then serves as the reference for apply_keystream, whose output is compared
 * byte by byte with single-block cipher calls. The remaining tests cover the round trip in one
 * buffer and the refusal of an output shorter than its input. Offsets are plain byte positions, so
 * a read may start or end in the middle of a 16-byte block.
 */
#include "engine/web_service/database/file_keystream.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/utils/cipher.h"
#include "scratch.h"

namespace {

using database::FileNonce;

TEST(FileKeystream, CounterBlockIsNoncePlusBlockLittleEndian) {
    struct Case {
        const char* name;
        FileNonce nonce;
        std::uint64_t block;
        utils::CipherIv expected;
    };
    // Byte 0 is the least significant, and bytes left out of an initializer are zero. Position
    // 4096 is block 4096 / 16 = 256, hence {0x00, 0x01}. In the second case 0x07FFFFF0 + 0x10 =
    // 0x08000000, and the 0xAA in the top byte shows that the carry stops where it should.
    const Case cases[] = {
        {"zero nonce, page at 4096", {}, 256, {0x00, 0x01}},
        {"carry through the low bytes",
         {0xF0, 0xFF, 0xFF, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA},
         0x10,
         {0x00, 0x00, 0x00, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA}},
        {"carry past the 64-bit half",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
         1,
         {0, 0, 0, 0, 0, 0, 0, 0, 0x02}},
        {"wraps at 2^128",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
          0xFF},
         2,
         {0x01}},
        {"largest block number", {0x01}, ~std::uint64_t{0}, {0, 0, 0, 0, 0, 0, 0, 0, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(database::counter_block(c.nonce, c.block), c.expected);
    }
}

// Each plain byte p is byte p % 16 of counter mode's first keystream block
// under the counter block of p / 16, computed here with the engine's
// counter-mode cipher call, one block at a time.
TEST(FileKeystream, EveryByteUsesTheCounterOfItsOwnBlock) {
    // The low four bytes are 0xFFFFFFF3, so adding block 13 (plain offset 208) carries into the
    // fifth byte, turning 0x10 into 0x11. The longer cases cross that point.
    const FileNonce nonce = {0xF3, 0xFF, 0xFF, 0xFF, 0x10, 0x20, 0x30, 0x40,
                             0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0};
    const auto key = database_test::test_key();
    struct Case {
        std::uint64_t offset;
        std::size_t length;
    };
    // Besides whole pages, these start or stop inside a block: {5, 3} stays within block 0, {13,
    // 40} covers bytes 13 to 52 in blocks 0 to 3, and {4100, 1} is byte 4 of block 256.
    const Case cases[] = {{0, 16}, {0, 4096}, {4096, 4096}, {5, 3}, {13, 40}, {4100, 1}, {8, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " length " << c.length);
        // Masking zeros leaves the bare keystream in the output, which can then be compared
        // directly.
        std::vector<std::uint8_t> zeros(c.length, 0);
        std::vector<std::uint8_t> stream(c.length, 0xEE);
        ASSERT_TRUE(database::apply_keystream(zeros, stream, c.offset, nonce, key));
        for (std::size_t i = 0; i < c.length; ++i) {
            const std::uint64_t position = c.offset + i;
            std::array<std::uint8_t, 16> block_zeros{};
            std::array<std::uint8_t, 16> expected{};
            // One block per call keeps the cipher's own counter stepping out of the expected
            // value; counter_block alone moves from block to block.
            ASSERT_TRUE(utils::encrypt_into(block_zeros, expected,
                                            database::counter_block(nonce, position / 16), key,
                                            utils::aes_256_ctr()));
            ASSERT_EQ(stream[i], expected[position % 16]) << "plain offset " << position;
        }
    }
}

// The second pass undoes the first only because offset, nonce and key are the same. Offset 27
// starts at byte 11 of block 1, so the round trip is unaligned too.
TEST(FileKeystream, ApplyingTwiceGivesBackTheInputInPlace) {
    const FileNonce nonce = {1, 2, 3};
    const auto key = database_test::test_key();
    std::vector<std::uint8_t> data(100);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 7);
    }
    const auto original = data;
    ASSERT_TRUE(database::apply_keystream(data, data, 27, nonce, key));
    // Without this check, a call that left the buffer untouched would pass the round trip.
    EXPECT_NE(data, original);
    ASSERT_TRUE(database::apply_keystream(data, data, 27, nonce, key));
    EXPECT_EQ(data, original);
}

TEST(FileKeystream, ShortOutputIsRefused) {
    std::vector<std::uint8_t> input(8);
    std::vector<std::uint8_t> output(7);
    auto result = database::apply_keystream(input, output, 0, {}, database_test::test_key());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "output buffer is too small");
}

}  // namespace
