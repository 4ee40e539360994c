/*
 * Pins the SHA-256 digest of a known text and the identifier derived from it, so that a name keeps
 * giving the same UUID.
 */
#include "engine/runtime/utils/digest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256Digest, MatchesTheStandardVector) {
    const auto digest = utils::sha256_digest("abc");
    ASSERT_TRUE(digest.has_value());
    const utils::Sha256 expected = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea,
                                    0x41, 0x41, 0x40, 0xde, 0x5d, 0xae, 0x22, 0x23,
                                    0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17, 0x7a, 0x9c,
                                    0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
    EXPECT_EQ(*digest, expected);
}

// The first 16 digest bytes are read as 16-bit words, low byte first: ba 78 becomes 78ba. The top
// digit of the fourth word is replaced by 4 (cf ea gives eacf, then 4acf) and that of the fifth by
// 8 (4141 gives 8141).
TEST(UuidFromName, ReadsTheDigestAsLittleEndianWordsWithVersionAndVariant) {
    EXPECT_EQ(utils::uuid_from_name("abc"), "78babf16-018f-4acf-8141-de40ae5d2322");
    EXPECT_EQ(utils::uuid_from_name("abc"), utils::uuid_from_name("abc"));
    EXPECT_NE(utils::uuid_from_name("abd"), utils::uuid_from_name("abc"));
    for (const char* name : {"", "machine-id", "\xc3\xa9t\xc3\xa9"}) {
        EXPECT_THAT(utils::uuid_from_name(name),
                    ::testing::MatchesRegex(
                        "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-8[0-9a-f]{3}-[0-9a-f]{12}"));
    }
}

}  // namespace
