// The configuration check: the range of each fixed setting (its boundary
// values on both sides), the order in which failures win, and the
// combinations checked after the ranges. Events are named by their five-digit
// ids, as the host sees them.
#include "engine/web_service/config_check/test_config_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/record/record_json.h"
#include "engine/runtime/events/event_definitions.h"
#include "engine/web_service/config_check/range_checks.h"

namespace {

namespace check = web_service::config_check;
using zelto::pimpl::TestConfig;

// Makes one change to a default configuration, runs the check on it and compares the id of the
// resulting event, or its absence, with the expected one. Range rows go through validate alone.
// Combination rows go through check_test_config, which also takes a flag for the extended
// parameters and may alter the thread counts of the configuration it is given. Each row starts
// from a fresh TestConfig, so rows do not affect each other, but they do lean on its defaults
// passing the check.
struct Case {
    const char* name;
    std::function<void(TestConfig&)> change;
    std::optional<int> event;  // five-digit id of the failure; none when it passes
};

// The five-digit id behind a verdict, so that a failure names the event.
std::optional<int> failure_id(const check::CheckResult& result) {
    if (result) {
        return std::nullopt;
    }
    return event::event_record(result.error()).id;
}

// The length alone matters: 65535 bytes is the longest text the checks accept and 65536 the first
// they refuse.
std::string bytes(std::size_t count) {
    return std::string(count, 'x');
}

// Rows call fix() because a value that is still automatic is not held to its range, as the last
// row shows. A row that wrote the value alone would pass whatever the number.
TEST(TestConfigCheck, RangeOfEachFixedSetting) {
    // Comparisons with NaN are false, so a test such as "below 0 or above 100" would let it
    // through; its row demands a refusal. Being a local variable, it has to be captured by the
    // lambda that uses it.
    const double nan = std::nan("");
    // Limits are inclusive, and a row on each side pins them: for the latency timeout 299 fails,
    // 300 and 10000 pass, 10001 fails. When a limit moves, both of its neighbours have to move
    // with it.
    const Case cases[] = {
        {"defaults", [](TestConfig&) {}, std::nullopt},
        {"type none", [](TestConfig& c) { c.type.fix(zelto::TestType::None); }, 40110},
        {"idle before next test 999", [](TestConfig& c) { c.idleTimeBeforeNextTest.fix(999); },
         40210},
        {"idle before next test 1000", [](TestConfig& c) { c.idleTimeBeforeNextTest.fix(1000); },
         std::nullopt},
        {"metadata 65536 bytes", [](TestConfig& c) { c.metadata.fix(bytes(65536)); }, 40460},
        {"metadata 65535 bytes", [](TestConfig& c) { c.metadata.fix(bytes(65535)); }, std::nullopt},
        {"pool id 65536", [](TestConfig& c) { c.speed.poolId.fix(65536); }, 40510},
        {"pool id 65535", [](TestConfig& c) { c.speed.poolId.fix(65535); }, std::nullopt},
        {"pool ip version 7", [](TestConfig& c) { c.speed.poolIpVersion.fix(7); }, 40530},
        {"pool ip version 6", [](TestConfig& c) { c.speed.poolIpVersion.fix(6); }, std::nullopt},
        {"protocol none", [](TestConfig& c) { c.speed.protocol.fix(zelto::ProtocolType::None); },
         40610},
        {"download duration 999", [](TestConfig& c) { c.speed.download.duration.fix(999); }, 40710},
        {"download file size 262143", [](TestConfig& c) { c.speed.download.fileSize.fix(262143); },
         40851},
        {"download file size 262144", [](TestConfig& c) { c.speed.download.fileSize.fix(262144); },
         std::nullopt},
        {"download file type 65536 bytes",
         [](TestConfig& c) { c.speed.download.fileType.fix(bytes(65536)); }, 40861},
        {"download threads 0", [](TestConfig& c) { c.speed.download.threads.fix(0); }, 40910},
        {"download threads 255", [](TestConfig& c) { c.speed.download.threads.fix(255); },
         std::nullopt},
        {"upload duration 999", [](TestConfig& c) { c.speed.upload.duration.fix(999); }, 41010},
        {"upload file size 262143", [](TestConfig& c) { c.speed.upload.fileSize.fix(262143); },
         41151},
        {"upload file type 65536 bytes",
         [](TestConfig& c) { c.speed.upload.fileType.fix(bytes(65536)); }, 41161},
        {"upload threads 0", [](TestConfig& c) { c.speed.upload.threads.fix(0); }, 41210},
        {"latency samples 0", [](TestConfig& c) { c.speed.latency.samples.fix(0); }, 41310},
        {"latency samples 101", [](TestConfig& c) { c.speed.latency.samples.fix(101); }, 41310},
        {"latency samples 100", [](TestConfig& c) { c.speed.latency.samples.fix(100); },
         std::nullopt},
        {"latency interval 1001", [](TestConfig& c) { c.speed.latency.samplesInterval.fix(1001); },
         41410},
        {"latency interval 1000", [](TestConfig& c) { c.speed.latency.samplesInterval.fix(1000); },
         std::nullopt},
        {"latency timeout 299", [](TestConfig& c) { c.speed.latency.samplesTimeout.fix(299); },
         41510},
        {"latency timeout 300", [](TestConfig& c) { c.speed.latency.samplesTimeout.fix(300); },
         std::nullopt},
        {"latency timeout 10000", [](TestConfig& c) { c.speed.latency.samplesTimeout.fix(10000); },
         std::nullopt},
        {"latency timeout 10001", [](TestConfig& c) { c.speed.latency.samplesTimeout.fix(10001); },
         41510},
        {"latency protocol none",
         [](TestConfig& c) { c.speed.latency.protocol.fix(zelto::LatencyProtocolType::None); },
         41530},
        {"browse global 99", [](TestConfig& c) { c.browse.globalTimeout.fix(99); }, 41610},
        {"browse global 100", [](TestConfig& c) { c.browse.globalTimeout.fix(100); }, std::nullopt},
        {"browse url 99", [](TestConfig& c) { c.browse.urlTimeout.fix(99); }, 41710},
        {"stream fetching 999", [](TestConfig& c) { c.stream.fetchingTimeout.fix(999); }, 42010},
        {"stream fetching 1000", [](TestConfig& c) { c.stream.fetchingTimeout.fix(1000); },
         std::nullopt},
        {"stream fetching 120000", [](TestConfig& c) { c.stream.fetchingTimeout.fix(120000); },
         std::nullopt},
        {"stream fetching 120001", [](TestConfig& c) { c.stream.fetchingTimeout.fix(120001); },
         42010},
        {"stream preloading 999", [](TestConfig& c) { c.stream.preloadingTimeout.fix(999); },
         42110},
        {"stream buffering 999", [](TestConfig& c) { c.stream.bufferingTimeout.fix(999); }, 42210},
        {"skip limit 100", [](TestConfig& c) { c.stream.skipPerformanceLimit.fix(100.0); },
         std::nullopt},
        {"skip limit 0", [](TestConfig& c) { c.stream.skipPerformanceLimit.fix(0.0); },
         std::nullopt},
        {"skip limit 100.5", [](TestConfig& c) { c.stream.skipPerformanceLimit.fix(100.5); },
         42610},
        {"skip limit -0.5", [](TestConfig& c) { c.stream.skipPerformanceLimit.fix(-0.5); }, 42610},
        {"skip limit NaN", [nan](TestConfig& c) { c.stream.skipPerformanceLimit.fix(nan); }, 42610},
        {"stream provider none",
         [](TestConfig& c) { c.stream.provider.fix(zelto::StreamProviderType::None); }, 42710},
        {"stream code 65536 bytes", [](TestConfig& c) { c.stream.code.fix(bytes(65536)); }, 42810},
        // The first failure in check order wins.
        {"type before idle",
         [](TestConfig& c) {
             // Would give 40210 on its own. It is set before the type on purpose of the
             // comparison: the order of the check decides, not the order of assignment.
             c.idleTimeBeforeNextTest.fix(0);
             c.type.fix(zelto::TestType::None);
         },
         40110},
        {"speed before stream",
         [](TestConfig& c) {
             // Would give 42010 alone; the latency samples are checked earlier, so 41310 is what
             // comes out.
             c.stream.fetchingTimeout.fix(0);
             c.speed.latency.samples.fix(0);
         },
         41310},
        {"stream before metadata",
         [](TestConfig& c) {
             // Would give 40460 alone. The stream code wins with the higher number 42810, so the
             // ids do not tell the order of the checks.
             c.metadata.fix(bytes(65536));
             c.stream.code.fix(bytes(65536));
         },
         42810},
        {"automatic values are never held to a range",
         [](TestConfig& c) {
             // These lines write the value and leave the automatic flag as it is. Each of the
             // values lies outside its range and would be refused if it were fixed, for example 1u
             // << 20, which is 1048576 against a largest pool id of 65535.
             c.type.value = zelto::TestType::None;
             c.idleTimeBeforeNextTest.value = 0;
             c.speed.poolId.value = 1u << 20;
             c.speed.protocol.value = zelto::ProtocolType::None;
             c.speed.download.threads.value = 0;
             c.speed.latency.samplesTimeout.value = 1;
             c.browse.globalTimeout.value = 0;
             c.stream.skipPerformanceLimit.value = 1000;
             c.stream.provider.value = zelto::StreamProviderType::None;
             c.metadata.value = bytes(65536);
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        TestConfig config;
        c.change(config);
        // Expecting instead of asserting lets the remaining rows run, and the name says which row
        // failed.
        EXPECT_EQ(failure_id(check::validate(config)), c.event) << c.name;
    }
}

// The combination check multiplies the number of entries by the idle time, so identical addresses
// serve as well as different ones.
std::vector<std::string> urls(std::size_t count) {
    return std::vector<std::string>(count, "https://page.example/");
}

// A phase duration that a host's JSON gives as a negative or huge number
// must not come out as weeks of measurement that pass the check: it is
// refused with the duration's own event, as is anything above an hour.
TEST(TestConfigCheck, PhaseDurationsAboveAnHourOrNegativeInJsonAreRefused) {
    // The duration is kept as text so that it reaches the parser just as written: "-1" as a
    // negative integer, "1e12" as a floating-point number.
    struct JsonCase {
        const char* phase;
        std::string duration;  // as written in the JSON
        std::optional<int> event;
    };
    // 3600000 ms is one hour and the last value to pass. The two long numbers are chosen to look
    // valid after a cut to 32 bits: 4294972296 - 4294967296 and -4294962296 + 4294967296 are both
    // 5000, well inside the range, so a check made after such a cut would miss them.
    const JsonCase cases[] = {
        {"download", "3600000", std::nullopt},
        {"download", "3600001", 40710},
        {"download", "-1", 40710},
        {"download", "1e12", 40710},
        {"download", "-4294962296", 40710},  // cut to 32 bits it would read 5000
        {"upload", "3600000", std::nullopt},
        {"upload", "-1", 41010},
        {"upload", "1e12", 41010},
        {"upload", "4294972296", 41010},  // 5000 once cut
    };
    for (const JsonCase& c : cases) {
        // For example {"speed":{"download":{"duration":-1,"durationAuto":false}}}. The false flag
        // makes the duration a fixed one; left automatic, it would not be held to its range and
        // the refusals could not show.
        const std::string text = std::string(R"({"speed":{")") + c.phase + R"(":{"duration":)" +
                                 c.duration + R"(,"durationAuto":false}}})";
        SCOPED_TRACE(text);
        TestConfig config;
        // Reading has to succeed even for the impossible numbers, since the refusal is expected
        // from validate with the duration's own event and not from the parser.
        zelto::pimpl::from_json(nlohmann::json::parse(text), config);
        EXPECT_EQ(failure_id(check::validate(config)), c.event);
    }
}

TEST(TestConfigCheck, CombinationsAfterTheRanges) {
    // The one-line timeout rows rest on the defaults, 30000 for the global timeout and 10000 for
    // the URL timeout. Equality is already refused: a URL timeout of 30000 fails against the
    // global one, and so does a global value lowered to 10000 against the URL timeout. Changing
    // either default means changing these rows.
    const Case cases[] = {
        {"defaults", [](TestConfig&) {}, std::nullopt},
        {"range failure first", [](TestConfig& c) { c.type.fix(zelto::TestType::None); }, 40110},
        {"file download with 4 fixed threads",
         [](TestConfig& c) {
             // Four threads are within the range, so it takes the pairing with a file test to
             // refuse them. Left automatic, the count would be set to one instead, as the last
             // test shows.
             c.type.fix(zelto::TestType::SpeedDownloadFile);
             c.speed.download.threads.fix(4);
         },
         40911},
        {"file upload with 4 fixed threads",
         [](TestConfig& c) {
             c.type.fix(zelto::TestType::SpeedUploadFile);
             c.speed.upload.threads.fix(4);
         },
         41211},
        {"file download looks only at download threads",
         [](TestConfig& c) {
             // The upload count plays no part in a download test, so the same fixed 4 that fails
             // above passes here.
             c.type.fix(zelto::TestType::SpeedDownloadFile);
             c.speed.upload.threads.fix(4);
         },
         std::nullopt},
        {"60 urls, idle 500, global 30000",
         [](TestConfig& c) {
             // 60 * 500 = 30000 reaches the global timeout and fails. Counting only the 59 pauses
             // between the pages would give 29500 and pass, so this row pins that idle time is
             // counted once per URL.
             c.browse.urls.fix(urls(60));
             c.browse.idleTimeBeforeNextUrl.fix(500);
             c.browse.globalTimeout.fix(30000);
         },
         41611},
        {"10 urls, idle 5000, global 50000",
         [](TestConfig& c) {
             // 10 * 5000 = 50000 equals the global timeout, which is still refused.
             c.browse.urls.fix(urls(10));
             c.browse.idleTimeBeforeNextUrl.fix(5000);
             c.browse.globalTimeout.fix(50000);
         },
         41611},
        {"10 urls, idle 5000, global 50001",
         [](TestConfig& c) {
             // One millisecond more than the idle total of 50000 is enough, so the comparison is
             // strict.
             c.browse.urls.fix(urls(10));
             c.browse.idleTimeBeforeNextUrl.fix(5000);
             c.browse.globalTimeout.fix(50001);
         },
         std::nullopt},
        {"idle budget wraps at 32 bits",
         [](TestConfig& c) {
             c.browse.urls.fix(urls(2));
             c.browse.idleTimeBeforeNextUrl.fix(0x80000000u);
         },
         std::nullopt},
        {"min time between starts equals global",
         [](TestConfig& c) { c.browse.minTimeBetweenUrlsStarts.fix(30000); }, 41611},
        {"url timeout equals global", [](TestConfig& c) { c.browse.urlTimeout.fix(30000); }, 41711},
        {"automatic values are compared too",
         [](TestConfig& c) { c.browse.globalTimeout.value = 10000; }, 41711},
        {"fcp timeout equals url timeout", [](TestConfig& c) { c.browse.fcpTimeout.fix(10000); },
         41731},
        {"fixed resolutions with url provider",
         [](TestConfig& c) {
             // The resolutions are what gets refused: provider and code are both fixed here and
             // form a valid pair, as the automatic-resolutions row with the same two settings
             // proves.
             c.stream.resolutions.fix({720});
             c.stream.provider.fix(zelto::StreamProviderType::Url);
             c.stream.code.fix("https://video.example/v.mp4");
         },
         42511},
        {"fixed resolutions with youtube provider",
         [](TestConfig& c) {
             // The same resolutions are accepted with this provider, so the rule depends on the
             // provider and not on the list.
             c.stream.resolutions.fix({720});
             c.stream.provider.fix(zelto::StreamProviderType::Youtube);
             c.stream.code.fix("abc");
         },
         std::nullopt},
        {"automatic resolutions with url provider",
         [](TestConfig& c) {
             // Provider and code have to be fixed together. Setting just one of them, as in the
             // last two rows, gives 42811.
             c.stream.provider.fix(zelto::StreamProviderType::Url);
             c.stream.code.fix("https://video.example/v.mp4");
         },
         std::nullopt},
        {"provider automatic, code fixed", [](TestConfig& c) { c.stream.code.fix("abc"); }, 42811},
        {"provider fixed, code automatic",
         [](TestConfig& c) { c.stream.provider.fix(zelto::StreamProviderType::Youtube); }, 42811},
    };
    for (const auto& c : cases) {
        TestConfig config;
        c.change(config);
        // Passing true says that the extended parameters were readable; with false the check would
        // end before any of these rules.
        EXPECT_EQ(failure_id(check::check_test_config(config, true)), c.event) << c.name;
    }
}

TEST(TestConfigCheck, UnreadableExtendedParametersFailBeforeAnyRange) {
    TestConfig config;
    // This alone would give 40110. Getting 40460 instead shows that the flag is looked at before
    // the type, the first of the ranges. Oversized metadata reports the same id.
    config.type.fix(zelto::TestType::None);
    EXPECT_EQ(failure_id(check::check_test_config(config, false)), 40460);
}

TEST(TestConfigCheck, FileTransfersRunOnOneThread) {
    // Holds the state before the check in download_auto and the two thread counts expected after
    // it, because check_test_config writes into the configuration it is given.
    struct ThreadCase {
        zelto::TestType type;
        bool download_auto;
        std::uint8_t download_threads;  // after the check
        std::uint8_t upload_threads;
    };
    // Both counts are listed to show that just the direction being tested is brought down to 1: a
    // file download leaves the upload at 6, a file upload leaves the download at 4, and a plain
    // speed test changes neither.
    const ThreadCase cases[] = {
        {zelto::TestType::SpeedDownloadFile, true, 1, 6},
        {zelto::TestType::SpeedDownloadFile, false, 1, 6},  // a fixed 1 stays 1
        {zelto::TestType::SpeedUploadFile, true, 4, 1},
        {zelto::TestType::Speed, true, 4, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TestConfig config;
        config.type.fix(c.type);
        // The fixed row has to start at 1, because a fixed 4 in a file download is refused with
        // 40911 and the check would not pass.
        config.speed.download.threads.value = c.download_auto ? 4 : 1;
        config.speed.download.threads.automatic = c.download_auto;
        // Writes the value and leaves the flag automatic, which the file upload row needs: a fixed
        // count other than 1 would be refused with 41211.
        config.speed.upload.threads.value = 6;
        // Has to pass before the counts are compared, as they are meaningful only for an accepted
        // configuration.
        ASSERT_TRUE(check::check_test_config(config, true));
        EXPECT_EQ(config.speed.download.threads.value, c.download_threads);
        EXPECT_EQ(config.speed.upload.threads.value, c.upload_threads);
        // Lowering the count does not turn it into a fixed one; the flag keeps saying who chose
        // the value.
        EXPECT_EQ(config.speed.download.threads.automatic, c.download_auto);
    }
}

}  // namespace
