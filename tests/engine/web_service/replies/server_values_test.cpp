// Server values over test settings: the Auto flag decides, narrowing keeps the
// low bits, absent values change nothing, and a thread count of 0 never
// replaces the one held.
#include "engine/web_service/replies/server_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/web_service/replies/apply_server_config.h"

namespace {

namespace ws = web_service;
using zelto::pimpl::Setting;

// The first argument decides whether the value is stored, and the target's type decides how much
// of it survives. Plain values, optionals and whole settings go through the same name, so the
// cases below run one target through several calls and check what the previous call left behind.
TEST(ServerValuesTest, AssignIfAutoFollowsTheFlagAndConverts) {
    std::uint8_t samples = 10;
    // 300 does not fit in eight bits, so 300 - 256 = 44 is stored. 256 becomes 0, and that zero is
    // stored too: this helper does not refuse it as the thread helpers do.
    ws::assign_if_auto(true, samples, std::uint16_t{300});
    EXPECT_EQ(samples, 44);
    ws::assign_if_auto(true, samples, std::uint16_t{256});
    EXPECT_EQ(samples, 0);
    ws::assign_if_auto(false, samples, std::uint16_t{7});
    EXPECT_EQ(samples, 0);

    std::uint16_t slow_start = 1;
    // 70000 keeps its low sixteen bits, 4464. The empty optional that follows must leave 4464 in
    // place even though the flag is true.
    ws::assign_if_auto(true, slow_start, std::optional<std::uint32_t>{70000});
    EXPECT_EQ(slow_start, 70000 - 65536);
    ws::assign_if_auto(true, slow_start, std::optional<std::uint32_t>{});
    EXPECT_EQ(slow_start, 70000 - 65536);

    std::uint64_t file_size = 5;
    // The largest 32-bit value must widen as unsigned. A detour through a signed type would turn
    // it into -1 and fill the 64-bit target with ones.
    ws::assign_if_auto(true, file_size, std::optional<std::uint32_t>{4294967295u});
    EXPECT_EQ(file_size, 4294967295u);

    double limit = 50;
    ws::assign_if_auto(true, limit, 12.5f);
    EXPECT_DOUBLE_EQ(limit, 12.5);

    Setting<std::vector<std::uint16_t>> resolutions;
    resolutions.fix({144});
    // With a setting as target the flag comes from the setting itself. After fix() it is no longer
    // automatic, so the reply's list is dropped whole.
    ws::assign_if_auto(resolutions, std::vector<std::uint16_t>{720, 360});
    EXPECT_EQ(resolutions.value, std::vector<std::uint16_t>{144});
}

TEST(ServerValuesTest, AssignIfSetTestsTheWholeValue) {
    struct Case {
        std::uint32_t value;
        std::uint8_t expected;
    };
    // Zero is tested before narrowing: 0 keeps the 9, while 256 counts as set and then narrows to
    // 0. Testing after the conversion would keep 9 for 256 as well.
    for (const auto& c : {Case{0, 9}, Case{5, 5}, Case{256, 0}, Case{300, 44}}) {
        std::uint8_t target = 9;
        ws::assign_if_set(target, c.value);
        EXPECT_EQ(target, c.expected) << c.value;
    }
    std::int64_t wide = 1;
    // A negative number is not zero, so it is stored, and its sign must survive the widening.
    ws::assign_if_set(wide, std::int32_t{-2});
    EXPECT_EQ(wide, -2);
}

TEST(ServerValuesTest, ThreadCountOfZeroKeepsTheHeldCount) {
    struct Case {
        bool automatic;
        std::uint8_t reply;
        std::uint8_t expected;
    };
    // The count changes only when the setting is automatic and the reply is not 0. The second and
    // third rows each break one of these conditions and keep 8.
    for (const auto& c : {Case{true, 4, 4}, Case{true, 0, 8}, Case{false, 4, 8}}) {
        Setting<std::uint8_t> threads{8};
        threads.automatic = c.automatic;
        ws::assign_threads_if_auto(threads, c.reply);
        EXPECT_EQ(threads.value, c.expected) << int(c.reply) << " auto " << c.automatic;
    }

    struct Override {
        std::int32_t value;
        std::uint8_t expected;
    };
    // Here zero is judged after narrowing, unlike in assign_if_set: 256 and 512 have low eight
    // bits of 0 and keep 8, while 300 gives 44.
    for (const auto& c : {Override{0, 8}, Override{256, 8}, Override{512, 8}, Override{300, 44},
                          Override{16, 16}}) {
        std::uint8_t threads = 8;
        ws::assign_threads_if_set(threads, c.value);
        EXPECT_EQ(threads, c.expected) << c.value;
    }
}

TEST(ServerValuesTest, SpeedBlocksApplyOnlyToAutomaticSettings) {
    ws::SpeedDownloadConfig download;
    download.threads = 0;
    download.duration = 12000;
    download.cacheDuration = 2000;
    zelto::pimpl::TestConfigSpeedDownload download_settings;
    download_settings.fileSize.fix(1000);
    ws::apply_download_config(download, download_settings);
    EXPECT_EQ(download_settings.threads.value, 8);  // 0 from the reply is refused
    EXPECT_EQ(download_settings.duration.value, 12000u);
    EXPECT_EQ(download_settings.slowStartPeriod.value, 2000);
    EXPECT_EQ(download_settings.fileSize.value, 1000u);

    ws::SpeedUploadConfig upload;
    upload.threads = 2;
    // The reply's cache duration feeds slowStartPeriod, which has sixteen bits: 66036 - 65536 =
    // 500.
    upload.cacheDuration = 65536 + 500;
    upload.fileSize = 4096;
    zelto::pimpl::TestConfigSpeedUpload upload_settings;
    upload_settings.threads.fix(6);
    ws::apply_upload_config(upload, upload_settings);
    EXPECT_EQ(upload_settings.threads.value, 6);
    EXPECT_EQ(upload_settings.slowStartPeriod.value, 500);
    EXPECT_EQ(upload_settings.fileSize.value, 4096u);
    EXPECT_EQ(upload_settings.duration.value, 0u);  // a reply's duration, 0 included

    ws::SpeedLatencyConfig latency;
    latency.samples = 300;
    latency.interval = 50;
    latency.timeout = 2000;
    latency.protocol = ws::LatencyProtocol::TcpEc;
    zelto::pimpl::TestConfigSpeedLatency latency_settings;
    latency_settings.samplesTimeout.fix(1000);
    ws::apply_latency_config(latency, latency_settings);
    EXPECT_EQ(latency_settings.samples.value, 44);
    EXPECT_EQ(latency_settings.samplesInterval.value, 50);
    EXPECT_EQ(latency_settings.samplesTimeout.value, 1000);
    EXPECT_EQ(latency_settings.protocol.value, zelto::LatencyProtocolType::TcpEc);
    // The second call must still change the protocol, so storing a reply's value may not switch
    // the setting out of automatic mode.
    latency.protocol = ws::LatencyProtocol::TcpOc;
    ws::apply_latency_config(latency, latency_settings);
    EXPECT_EQ(latency_settings.protocol.value, zelto::LatencyProtocolType::TcpOc);
}

TEST(ServerValuesTest, BrowseAndStreamBlocks) {
    ws::BrowseConfig browse;
    // Four different small numbers reveal a swapped pair. Two names change on the way: pageTimeout
    // goes to urlTimeout, and waitBetweenTests to idleTimeBeforeNextUrl.
    browse.fcpTimeout = 1;
    browse.pageTimeout = 2;
    browse.globalTimeout = 3;
    browse.waitBetweenTests = 4;
    browse.urls.emplace_back().url = "https://a.example.org";
    browse.urls.emplace_back().url = "https://b.example.org";
    zelto::pimpl::TestConfigBrowse browse_settings;
    // Writing value directly leaves the automatic flag alone. The 77 therefore survives because
    // the reply has no such value, not because the setting is fixed.
    browse_settings.minTimeBetweenUrlsStarts.value = 77;
    ws::apply_browse_config(browse, browse_settings);
    EXPECT_EQ(browse_settings.fcpTimeout.value, 1u);
    EXPECT_EQ(browse_settings.urlTimeout.value, 2u);
    EXPECT_EQ(browse_settings.globalTimeout.value, 3u);
    EXPECT_EQ(browse_settings.idleTimeBeforeNextUrl.value, 4u);
    EXPECT_EQ(browse_settings.minTimeBetweenUrlsStarts.value, 77u);  // absent in the reply
    EXPECT_EQ(browse_settings.urls.value,
              (std::vector<std::string>{"https://a.example.org", "https://b.example.org"}));

    ws::StreamConfig stream;
    // The reply's list is out of order on purpose: the setting must end up ascending, whatever
    // order the service sends.
    stream.playResolutions = {2160, 360, 1080};
    stream.skipNextVideoPr = 12.5f;
    zelto::pimpl::TestConfigStream stream_settings;
    stream_settings.durationLimit.fix(5000);
    ws::apply_stream_config(stream, stream_settings);
    EXPECT_EQ(stream_settings.resolutions.value, (std::vector<std::uint16_t>{360, 1080, 2160}));
    EXPECT_DOUBLE_EQ(stream_settings.skipPerformanceLimit.value, 12.5);
    EXPECT_EQ(stream_settings.durationLimit.value, 5000u);

    // A host's own list is kept, and still sorted.
    stream_settings.resolutions.fix({720, 144});
    ws::apply_stream_config(stream, stream_settings);
    EXPECT_EQ(stream_settings.resolutions.value, (std::vector<std::uint16_t>{144, 720}));
}

}  // namespace
