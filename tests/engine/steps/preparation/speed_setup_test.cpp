// The pure parts of the speed configuration: the getServers request built
// from the engine data, and the merge of the reply's speed configuration.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/steps/preparation/get_servers_request_builder.h"
#include "engine/steps/preparation/speed_config_merge.h"

namespace preparation_test {
namespace {

using test_manager::step::make_get_servers_request;
using test_manager::step::merge_speed_config;

// Engine data with one address per IP version and different ports for each, so the ports in a
// request show which version it was built for. The request reflects data and config at the moment
// build() is called, so a test can change a setting and build again.
class GetServersRequestTest : public testing::Test {
protected:
    GetServersRequestTest() {
        auto& v4 = data.network.ipV4.emplace();
        v4.address = "198.51.100.4";
        v4.available = true;
        v4.openedPorts = {80, 443};
        auto& v6 = data.network.ipV6.emplace();
        v6.address = "2001:db8::6";
        v6.available = true;
        v6.openedPorts = {8080};
        data.network.ipDefaultStack = 4;
    }

    // A refusal is recorded as a failure and replaced by an empty request, so the caller's checks
    // can still run. The message is evaluated only when the expectation fails, so error() is not
    // read from a request that has a value.
    web_service::get_servers::Request build() {
        auto request = make_get_servers_request(data, config, false);
        EXPECT_TRUE(request.has_value()) << request.error();
        return request.value_or(web_service::get_servers::Request{});
    }

    core::EngineData data;
    zelto::pimpl::TestConfig config;
};

TEST_F(GetServersRequestTest, TheRequestFollowsTheHostsFixedSettingsOnly) {
    config.speed.poolId.value = 77;  // automatic: the web service chooses
    auto request = build();
    EXPECT_EQ(request.poolId, 0U);
    EXPECT_FALSE(request.testMode.has_value());

    // Assigning value alone left the setting automatic and sent 0; fix() also marks it as the
    // host's choice, which lets 77 through.
    config.speed.poolId.fix(77);
    config.speed.protocol.fix(zelto::ProtocolType::Http);
    request = build();
    EXPECT_EQ(request.poolId, 77U);
    EXPECT_EQ(request.testMode, web_service::Protocol{0});  // "http"
}

TEST_F(GetServersRequestTest, TheFileOfTheTransferTheTestMeasures) {
    config.speed.download.fileSize.value = 1000;
    config.speed.download.fileType.value = "down";
    config.speed.upload.fileSize.value = 2000;
    config.speed.upload.fileType.value = "up";
    // A request names one file even for the plain Speed type, and it is then the upload's: 2000
    // and "up", not the download's 1000.
    const std::vector<std::pair<zelto::TestType, std::uint64_t>> cases = {
        {zelto::TestType::SpeedDownloadFile, 1000},
        {zelto::TestType::SpeedUploadFile, 2000},
        {zelto::TestType::Speed, 2000},
    };
    for (const auto& [type, size] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        config.type.value = type;
        const auto request = build();
        EXPECT_EQ(request.fileSize, size);
        EXPECT_EQ(request.fileType, size == 1000 ? "down" : "up");
    }
}

TEST_F(GetServersRequestTest, TheOpenedPortsOfThePoolsIpVersion) {
    struct Case {
        const char* name;
        std::uint8_t pool_ip_version;
        bool v4_available;
        std::vector<std::string> ports;
    };
    // Pool version 0 falls back to ipDefaultStack, here 4. An unavailable stack gives no ports
    // even though openedPorts still holds 80 and 443. In the last row version 4 is available
    // again, yet the pool's version 6 decides.
    const std::vector<Case> cases = {
        {"default stack 4", 0, true, {"80", "443"}},
        {"default stack 4, not available", 0, false, {}},
        {"pool version 6", 6, true, {"8080"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.speed.poolIpVersion.value = c.pool_ip_version;
        data.network.ipV4->available = c.v4_available;
        EXPECT_EQ(build().availableTcpPorts, c.ports);
    }
}

TEST_F(GetServersRequestTest, TheLocationIsTheUsersBeforeTheCurrentOne) {
    EXPECT_FALSE(build().locationLat.has_value());

    data.location.emplace().latitude = 48.8;
    EXPECT_EQ(build().locationLat, 48.8);

    // The current location stays set, so 50.1 shows that the user's location wins over it.
    data.locationUser.emplace().latitude = 50.1;
    EXPECT_EQ(build().locationLat, 50.1);
}

// The rows pile up, since no setting is undone between them. The second row still has the bad
// protocol but reports the type, and the third has all three faults but reports the platform. The
// checks therefore run platform first, then type, then protocol.
TEST_F(GetServersRequestTest, RefusalsComeInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"protocol without a word",
         [&] { config.speed.protocol.fix(static_cast<zelto::ProtocolType>(4000)); },
         "Invalid protocol type"},
        {"type without a word", [&] { config.type.value = zelto::TestType::None; },
         "Invalid test type"},
        {"unknown platform", [&] { data.info.app.appPlatform = "toaster"; },
         "Invalid platform type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // Calls the builder directly, because build() would count the refusal as a failure.
        const auto request = make_get_servers_request(data, config, false);
        ASSERT_FALSE(request.has_value());
        EXPECT_EQ(request.error(), c.error);
    }
}

// A reply with a different value in nearly every field, merged into untouched settings and an
// untouched run state. It leaves the file sizes, the connection time threshold and the minimal
// window unset, so what a test finds there without setting it comes from a default.
class SpeedConfigMergeTest : public testing::Test {
protected:
    SpeedConfigMergeTest() {
        reply.download.threads = 6;
        reply.download.duration = 7000;
        reply.download.cacheDuration = 0x10000 + 1200;  // low 16 bits: 1200
        reply.upload.threads = 5;
        reply.upload.threadsMax = 16;
        reply.upload.duration = 9000;
        reply.upload.cacheDuration = 2500;
        reply.upload.maxBlockSize = 524288;
        reply.upload.randomBufferSize = 1024;
        reply.latency.samples = 300;  // low 8 bits: 44
        reply.latency.interval = 20;
        reply.latency.timeout = 1500;
        reply.latency.tasThreshold = 0.25F;
        reply.latency.protocol = web_service::LatencyProtocol::TcpEc;
    }

    web_service::SpeedConfig reply;
    zelto::pimpl::TestConfigSpeed speed;
    test::RunState run;
};

TEST_F(SpeedConfigMergeTest, AutomaticSettingsOfTheMeasuredPhasesTakeTheReply) {
    speed.upload.threads.fix(2);

    // The mask 7 contains the latency bit 4 and the bits of the download and the upload, so all
    // three phases are merged.
    merge_speed_config(reply, 7, speed, run);

    EXPECT_EQ(speed.download.threads.value, 6);
    EXPECT_EQ(speed.download.duration.value, 7000U);
    // The reply's cacheDuration becomes the slow start period, cut to 16 bits: 66736 - 65536 =
    // 1200.
    EXPECT_EQ(speed.download.slowStartPeriod.value, 1200);
    EXPECT_EQ(speed.download.fileSize.value, zelto::pimpl::kDefaultTransferFileSize);
    EXPECT_EQ(speed.upload.threads.value, 2);  // the host fixed it
    EXPECT_EQ(speed.upload.slowStartPeriod.value, 2500);
    // Cut to 8 bits: 300 - 256 = 44.
    EXPECT_EQ(speed.latency.samples.value, 44);
    EXPECT_EQ(speed.latency.protocol.value, zelto::LatencyProtocolType::TcpEc);
    // Taking over the reply's value does not turn an automatic setting into a fixed one.
    EXPECT_TRUE(speed.download.threads.automatic);
    EXPECT_EQ(run.upload.maxBlockSize, 524288U);
    EXPECT_EQ(run.upload.maxThreads, 16U);
    EXPECT_EQ(run.upload.randomBufferSize, 1024U);
    EXPECT_EQ(run.upload.connectionTimeThreshold, 3);
    EXPECT_FLOAT_EQ(run.latencyThreshold, 0.25F);
    EXPECT_EQ(run.latencyMinimalWindow, 100);
}

TEST_F(SpeedConfigMergeTest, APhaseOutsideTheRunsMaskIsLeftAlone) {
    const zelto::pimpl::TestConfigSpeed before = speed;
    reply.latency.minimalWindow = 250;

    merge_speed_config(reply, 4, speed, run);  // latency only

    EXPECT_EQ(speed.download, before.download);
    EXPECT_EQ(speed.upload, before.upload);
    // The upload tuning in the run state follows the same mask as the upload settings: without the
    // upload's bit, the reply's 524288 is not taken.
    EXPECT_EQ(run.upload.maxBlockSize, test::UploadTuning{}.maxBlockSize);
    EXPECT_EQ(run.latencyMinimalWindow, 250);

    merge_speed_config(reply, 32 | 64, speed, run);  // the file transfers
    EXPECT_EQ(speed.download.threads.value, 6);
    EXPECT_EQ(speed.upload.threads.value, 5);
}

TEST_F(SpeedConfigMergeTest, ExtendedParametersOverrideWhateverTheFlags) {
    speed.download.threads.fix(2);
    test::ExtendedParameters extended;
    // The host's fixed 2 would hold against the reply, but not against an extended parameter.
    extended.download = test::ExtendedDownloadParameters{.threads = 300};  // cut to 44
    extended.upload =
        test::ExtendedUploadParameters{.threads = 3, .maxThreads = 32, .bitrateThreshold = 9000};
    run.extendedParameters = extended;

    merge_speed_config(reply, 7, speed, run);

    EXPECT_EQ(speed.download.threads.value, 44);
    EXPECT_EQ(speed.upload.threads.value, 3);
    EXPECT_EQ(run.upload.maxThreads, 32U);
    EXPECT_EQ(run.upload.bitrateThreshold, 9000U);
    // An extended field left at 0 does not override, so the reply's block size stays although
    // other upload fields were given.
    EXPECT_EQ(run.upload.maxBlockSize, 524288U);  // 0: not given
    EXPECT_EQ(run.upload.connectionTimeThreshold, 3);
}

// 256 and 512 are multiples of 256, so their low 8 bits are 0. The test for "not given" has to
// look at the cut value; looking at the full one would configure zero threads.
TEST_F(SpeedConfigMergeTest, AThreadCountThatCutsToZeroCountsAsNotGiven) {
    test::ExtendedParameters extended;
    extended.download = test::ExtendedDownloadParameters{.threads = 256};
    extended.upload = test::ExtendedUploadParameters{.threads = 512};
    run.extendedParameters = extended;

    merge_speed_config(reply, 7, speed, run);

    EXPECT_EQ(speed.download.threads.value, 6);  // the reply's
    EXPECT_EQ(speed.upload.threads.value, 5);
}

}  // namespace
}  // namespace preparation_test
