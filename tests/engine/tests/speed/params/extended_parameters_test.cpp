/*
 * Checks how extra speed test settings get from a JSON metadata string into the engine.
 * parseExtendedParameters gives either an error text or a value, and that value is itself empty
 * when there was no metadata. The parsed numbers are then passed on by extendedThreadCount and
 * applyUploadThresholds, and the addresses by applyServerAddresses. These later steps decide
 * whether a value counts as given; one that does not leaves its target as it was.
 */
#include "engine/tests/speed/params/extended_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_manager {
namespace {

// Unwraps both layers for tests that expect parameters. After a failure it returns default
// parameters, so the caller's own checks still run instead of reading an empty result.
ExtendedParameters parsed(const std::string& metadata) {
    auto result = parseExtendedParameters(metadata);
    // gtest evaluates the streamed operands only when the check fails, so error() is not called on
    // a successful result.
    EXPECT_TRUE(result.has_value()) << metadata << ": " << result.error();
    if (!result || !*result) {
        ADD_FAILURE() << "no parameters from " << metadata;
        return {};
    }
    return **result;
}

TEST(ExtendedParameters, EmptyMetadataHasNoParameters) {
    const auto result = parseExtendedParameters("");
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
}

// A key makes a block by holding something other than null, whatever its type. Metadata without
// the outer key, even an array, still yields parameters, just without blocks.
TEST(ExtendedParameters, BlocksArePresentForAnyValueButNull) {
    struct Case {
        std::string metadata;
        bool download;
        bool upload;
        bool server;
    };
    const std::vector<Case> cases = {
        {"{}", false, false, false},
        {"[]", false, false, false},
        {R"({"extended_parameters":null})", false, false, false},
        {R"({"extended_parameters":{"download":null}})", false, false, false},
        {R"({"extended_parameters":{"download":"x","upload":[1],"server":7}})", true, true, true},
        {R"({"extended_parameters":{"upload":{}}})", false, true, false},
    };
    for (const auto& c : cases) {
        const auto p = parsed(c.metadata);
        EXPECT_EQ(p.download.has_value(), c.download) << c.metadata;
        EXPECT_EQ(p.upload.has_value(), c.upload) << c.metadata;
        EXPECT_EQ(p.server.has_value(), c.server) << c.metadata;
    }
}

// Numeric strings are accepted, fractions are dropped and null reads as 0.
// connection_time_threshold is too narrow for 65537 (65536 + 1), so only the low bits, 1, remain.
// The download thread count is still 300 here, because extendedThreadCount does its narrowing
// later.
TEST(ExtendedParameters, NumbersAreReadLenientlyAndCutToTheirWidth) {
    const auto p = parsed(R"({"extended_parameters":{
        "download":{"threads":300},
        "upload":{"threads":"4","max_threads":"32","global_part_size":65536.9,
                  "elapsed_time_threshold":null,"bitrate_threshold":"20000",
                  "connection_time_threshold":65537},
        "server":{"upload_url":"https://up.example/upload"}}})");
    ASSERT_TRUE(p.download && p.upload && p.server);
    EXPECT_EQ(p.download->threads, 300);
    EXPECT_EQ(p.upload->threads, 4);
    EXPECT_EQ(p.upload->max_threads, 32);
    EXPECT_EQ(p.upload->global_part_size, 65536);
    EXPECT_EQ(p.upload->elapsed_time_threshold, 0U);
    EXPECT_EQ(p.upload->bitrate_threshold, 20000U);
    EXPECT_EQ(p.upload->connection_time_threshold, 1);
    EXPECT_EQ(p.server->upload_url, "https://up.example/upload");
    EXPECT_FALSE(p.server->download_url);
    EXPECT_FALSE(p.server->latency_url);
}

// Expected texts are searched for within the message, so a prefix such as the JSON library's
// exception id does not matter.
TEST(ExtendedParameters, UnreadableMetadataGivesTheErrorText) {
    struct Case {
        std::string metadata;
        std::string error;
    };
    const std::vector<Case> cases = {
        {R"({"extended_parameters":{"upload":{"bitrate_threshold":true}}})",
         "type must be number, but is boolean"},
        {R"({"extended_parameters":{"upload":{"max_threads":{}}}})",
         "type must be number, but is object"},
        {R"({"extended_parameters":{"download":{"threads":"many"}}})", "invalid stoll argument"},
        {"not json", "parse error"},
    };
    for (const auto& c : cases) {
        const auto result = parseExtendedParameters(c.metadata);
        ASSERT_FALSE(result.has_value()) << c.metadata;
        EXPECT_NE(result.error().find(c.error), std::string::npos)
            << c.metadata << " gave " << result.error();
    }
}

// The count is cut to 8 bits before it is judged: 300 - 256 leaves 44, while 256 and 512 leave 0,
// which means "not given" and must not become a count of zero threads.
TEST(ExtendedParameters, ThreadCountsThatCutToZeroAreNotGiven) {
    struct Case {
        std::int32_t given;
        std::optional<std::uint8_t> expected;
    };
    const std::vector<Case> cases = {
        {0, std::nullopt}, {4, 4}, {255, 255}, {300, 44}, {256, std::nullopt}, {512, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extendedThreadCount(c.given), c.expected) << c.given;
    }
}

// One tuning passes through three calls, so the later checks also cover what earlier calls left
// behind.
TEST(ExtendedParameters, OnlyGivenUploadValuesReplaceTheTuning) {
    test::UploadTuning tuning;
    tuning.maxBlockSize = 1 << 20;
    tuning.maxThreads = 16;
    applyUploadThresholds(SpeedTestThresholds{.max_threads = 32}, tuning);
    EXPECT_EQ(tuning.maxThreads, 32U);
    EXPECT_EQ(tuning.maxBlockSize, 1U << 20);
    EXPECT_EQ(tuning.globalPartSize, 0);
    // Nothing above sets these two, so they are the defaults of UploadTuning.
    EXPECT_EQ(tuning.bitrateThreshold, 17000U);
    EXPECT_EQ(tuning.connectionTimeThreshold, 3);

    // A negative part size counts as not given, just like 0.
    applyUploadThresholds(SpeedTestThresholds{.global_part_size = -1}, tuning);
    EXPECT_EQ(tuning.globalPartSize, 0);

    applyUploadThresholds(SpeedTestThresholds{.global_part_size = 100000,
                                              .elapsed_time_threshold = 50,
                                              .bitrate_threshold = 9000,
                                              .connection_time_threshold = 1},
                          tuning);
    EXPECT_EQ(tuning.globalPartSize, 100000);
    EXPECT_EQ(tuning.elapsedTimeThreshold, 50U);
    EXPECT_EQ(tuning.bitrateThreshold, 9000U);
    EXPECT_EQ(tuning.connectionTimeThreshold, 1);
    // Still the 32 from the first call: leaving max_threads out later does not reset it.
    EXPECT_EQ(tuning.maxThreads, 32U);
}

TEST(ExtendedParameters, GivenAddressesReplaceThoseOfEveryServer) {
    std::vector<web_service::Server> servers(2);
    for (auto& s : servers) {
        s.downloadUrl = "https://dl/";
        s.uploadUrl = "https://ul/";
        s.latencyUrl = "https://lat/";
    }
    ExtendedServerParameters given;
    given.upload_url = "https://other/up";
    applyServerAddresses(given, servers);
    for (const auto& s : servers) {
        EXPECT_EQ(s.downloadUrl, "https://dl/");
        EXPECT_EQ(s.uploadUrl, "https://other/up");
        EXPECT_EQ(s.latencyUrl, "https://lat/");
    }
}

}  // namespace
}  // namespace test_manager
