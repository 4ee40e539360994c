// Test configurations through the C interface: defaults, settings with their
// automatic flags, editable lists, nested parts, and the editable flag that
// guards read-only configurations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "c_fixture.h"

namespace {

using c_test::json;
using c_test::Owned;

// The handle goes into Owned as soon as it is made, so no test here releases a configuration by
// hand. The result can still be compared with nullptr, which the defaults test does before it
// reads anything.
Owned<zelto_test_config> new_config() {
    return Owned<zelto_test_config>(zelto_test_config_new());
}

// Gathers the handles of a configuration's nested parts. They point into the configuration and are
// not copies: a thread count set through download turns up in the JSON of the whole. The struct
// releases nothing, so the configuration has to outlive it.
struct ConfigParts {
    // A const configuration still hands out part handles that can be written through. Whether a
    // write takes effect is decided at run time by the editable flag, not by const.
    explicit ConfigParts(const zelto_test_config* config)
        : speed(zelto_test_config_speed_get(config)),
          download(zelto_test_config_speed_download_get(speed)),
          upload(zelto_test_config_speed_upload_get(speed)),
          latency(zelto_test_config_speed_latency_get(speed)),
          browse(zelto_test_config_browse_get(config)),
          stream(zelto_test_config_stream_get(config)) {}

    // This has to stay ahead of download, upload and latency. Members are initialised in the order
    // they are declared, and those three are fetched from speed.
    zelto_test_config_speed* speed;
    zelto_test_config_speed_download* download;
    zelto_test_config_speed_upload* upload;
    zelto_test_config_speed_latency* latency;
    zelto_test_config_browse* browse;
    zelto_test_config_stream* stream;
};

// One row type serves every numeric setting because each value is widened to double, whatever its
// own integer type. The lists take part through their size: a new configuration has them empty,
// with the flag set.
TEST(CConfig, ANewConfigurationHoldsTheDefaultsWithEveryFlagAutomatic) {
    const auto config = new_config();
    // An assertion, not an expectation: everything below reads through this handle.
    ASSERT_NE(config, nullptr);
    const zelto_test_config* c = config.get();
    const ConfigParts p(c);

    // setting, value, default, automatic flag
    const std::vector<std::tuple<const char*, double, double, bool>> settings = {
        {"type", zelto_test_config_type_get(c), 7, zelto_test_config_type_auto_get(c)},
        {"idle", zelto_test_config_idle_time_before_next_test_get(c), 1000,
         zelto_test_config_idle_time_before_next_test_auto_get(c)},
        {"min time", zelto_test_config_min_time_between_tests_starts_get(c), 0,
         zelto_test_config_min_time_between_tests_starts_auto_get(c)},
        {"repeat", zelto_test_config_repeat_get(c), 0, zelto_test_config_repeat_auto_get(c)},
        {"environment start", zelto_test_config_environment_metadata_start_get(c), 0,
         zelto_test_config_environment_metadata_start_auto_get(c)},
        {"pool", zelto_test_config_speed_pool_id_get(p.speed), 0,
         zelto_test_config_speed_pool_id_auto_get(p.speed)},
        {"protocol", zelto_test_config_speed_protocol_get(p.speed), 4003,
         zelto_test_config_speed_protocol_auto_get(p.speed)},
        {"tcp info", zelto_test_config_speed_allow_tcp_info_request_get(p.speed), 1,
         zelto_test_config_speed_allow_tcp_info_request_auto_get(p.speed)},
        {"download threads", zelto_test_config_speed_download_threads_get(p.download), 8,
         zelto_test_config_speed_download_threads_auto_get(p.download)},
        {"download slow start", zelto_test_config_speed_download_slow_start_period_get(p.download),
         0, zelto_test_config_speed_download_slow_start_period_auto_get(p.download)},
        {"download size",
         static_cast<double>(zelto_test_config_speed_download_file_size_get(p.download)), 10485760,
         zelto_test_config_speed_download_file_size_auto_get(p.download)},
        {"upload slow start", zelto_test_config_speed_upload_slow_start_period_get(p.upload), 1500,
         zelto_test_config_speed_upload_slow_start_period_auto_get(p.upload)},
        {"upload duration", zelto_test_config_speed_upload_duration_get(p.upload), 5000,
         zelto_test_config_speed_upload_duration_auto_get(p.upload)},
        {"latency samples", zelto_test_config_speed_latency_samples_get(p.latency), 10,
         zelto_test_config_speed_latency_samples_auto_get(p.latency)},
        {"latency timeout", zelto_test_config_speed_latency_samples_timeout_get(p.latency), 3000,
         zelto_test_config_speed_latency_samples_timeout_auto_get(p.latency)},
        {"latency protocol", zelto_test_config_speed_latency_protocol_get(p.latency), 4101,
         zelto_test_config_speed_latency_protocol_auto_get(p.latency)},
        {"browse global", zelto_test_config_browse_global_timeout_get(p.browse), 30000,
         zelto_test_config_browse_global_timeout_auto_get(p.browse)},
        {"browse idle", zelto_test_config_browse_idle_time_before_next_url_get(p.browse), 500,
         zelto_test_config_browse_idle_time_before_next_url_auto_get(p.browse)},
        {"stream fetching", zelto_test_config_stream_fetching_timeout_get(p.stream), 30000,
         zelto_test_config_stream_fetching_timeout_auto_get(p.stream)},
        {"stream duration", zelto_test_config_stream_duration_limit_get(p.stream), 10000,
         zelto_test_config_stream_duration_limit_auto_get(p.stream)},
        {"stream skip", zelto_test_config_stream_skip_performance_limit_get(p.stream), 50.0,
         zelto_test_config_stream_skip_performance_limit_auto_get(p.stream)},
        {"stream provider", zelto_test_config_stream_provider_get(p.stream), 4500,
         zelto_test_config_stream_provider_auto_get(p.stream)},
        {"events", zelto_test_config_custom_interrupt_events_size(c), 0,
         zelto_test_config_custom_interrupt_events_auto_get(c)},
        {"urls", zelto_test_config_browse_urls_size(p.browse), 0,
         zelto_test_config_browse_urls_auto_get(p.browse)},
        {"resolutions", zelto_test_config_stream_resolutions_size(p.stream), 0,
         zelto_test_config_stream_resolutions_auto_get(p.stream)},
    };
    // Exact comparison of doubles is fine here, as the expected values are whole numbers far below
    // 2^53; the largest is 10485760. The setting's name is printed because all rows fail on the
    // same two lines.
    for (const auto& [setting, value, expected, automatic] : settings) {
        EXPECT_EQ(value, expected) << setting;
        EXPECT_TRUE(automatic) << setting;
    }
    // Text settings do not fit the numeric table. EXPECT_STREQ compares the characters, where
    // EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(zelto_test_config_speed_download_file_type_get(p.download), "dat");
    EXPECT_STREQ(zelto_test_config_speed_upload_file_type_get(p.upload), "dat");
    EXPECT_STREQ(zelto_test_config_metadata_get(c), "");
}

TEST(CConfig, AValueSetterClearsTheFlagAndAFlagSetterKeepsTheValue) {
    const auto config = new_config();
    zelto_test_config* c = config.get();
    const ConfigParts p(c);

    // 1 differs from the default 7, so reading 1 back shows that the setter worked, and reading it
    // again further down shows that the flag setter left it alone.
    zelto_test_config_type_set(c, 1);
    EXPECT_EQ(zelto_test_config_type_get(c), 1u);
    EXPECT_FALSE(zelto_test_config_type_auto_get(c));
    // Turning the flag on again does not bring the default back: the type still reads 1, not 7.
    zelto_test_config_type_auto_set(c, true);
    EXPECT_TRUE(zelto_test_config_type_auto_get(c));
    EXPECT_EQ(zelto_test_config_type_get(c), 1u);

    // The quotes and the non-ASCII letter have to come back byte for byte, so the metadata is held
    // as plain text even when it looks like JSON.
    zelto_test_config_metadata_set(c, "{\"run\":\"ü\"}");
    EXPECT_STREQ(zelto_test_config_metadata_get(c), "{\"run\":\"ü\"}");
    EXPECT_FALSE(zelto_test_config_metadata_auto_get(c));

    // Different numbers for the two parts, so that a setter writing into the wrong one would show.
    zelto_test_config_speed_download_threads_set(p.download, 3);
    zelto_test_config_speed_upload_threads_set(p.upload, 5);
    EXPECT_EQ(zelto_test_config_speed_download_threads_get(p.download), 3);
    EXPECT_EQ(zelto_test_config_speed_upload_threads_get(p.upload), 5);
    // Flags belong to single settings, not to a part: duration keeps 5000 and its automatic flag
    // although threads of the same part was set. The search is for literal text, so the order of
    // the keys and the lack of spaces count too.
    EXPECT_NE(json(c).find(R"("download":{"duration":5000,"durationAuto":true,)"),
              std::string::npos)
        << json(c);
    // Only the download part can match, as upload holds 5 threads.
    EXPECT_NE(json(c).find(R"("threads":3,"threadsAuto":false)"), std::string::npos) << json(c);
}

// Valid indexes run from 0 to size - 1. Only append makes a list longer, and, unlike a value
// setter, none of the edits tried here clears the automatic flag.
TEST(CConfig, ListsAreEditedByIndexAndKeepTheirFlag) {
    const auto config = new_config();
    const ConfigParts p(config.get());

    // Setting does not append: index 0 of an empty list is refused. The size of 1 after the next
    // call confirms that the refused one added nothing.
    EXPECT_FALSE(zelto_test_config_browse_urls_set(p.browse, 0, "https://a.test/"));
    EXPECT_TRUE(zelto_test_config_browse_urls_append(p.browse, "https://a.test/"));
    EXPECT_EQ(zelto_test_config_browse_urls_size(p.browse), 1u);
    EXPECT_TRUE(zelto_test_config_browse_urls_set(p.browse, 0, "https://b.test/"));
    EXPECT_STREQ(zelto_test_config_browse_urls_get(p.browse, 0), "https://b.test/");
    // Reading one past the end gives null, which callers have to check before they use the entry.
    EXPECT_EQ(zelto_test_config_browse_urls_get(p.browse, 1), nullptr);
    EXPECT_TRUE(zelto_test_config_browse_urls_auto_get(p.browse));

    for (const uint16_t resolution : {720, 1080, 480}) {
        EXPECT_TRUE(zelto_test_config_stream_resolutions_append(p.stream, resolution));
    }
    // Erasing closes the gap: {720, 1080, 480} without index 1 is {720, 480}. Index 2, valid a
    // moment ago, is therefore refused on the next line.
    EXPECT_TRUE(zelto_test_config_stream_resolutions_erase(p.stream, 1));
    EXPECT_FALSE(zelto_test_config_stream_resolutions_erase(p.stream, 2));
    // The getters of number lists return a pointer to the entry and null for a missing index, so
    // the size is asserted before the two dereferences below.
    ASSERT_EQ(zelto_test_config_stream_resolutions_size(p.stream), 2u);
    EXPECT_EQ(*zelto_test_config_stream_resolutions_get(p.stream, 0), 720);
    EXPECT_EQ(*zelto_test_config_stream_resolutions_get(p.stream, 1), 480);

    zelto_test_config* c = config.get();
    EXPECT_TRUE(zelto_test_config_custom_interrupt_events_append(c, 20020));
    EXPECT_TRUE(zelto_test_config_custom_interrupt_events_append(c, 21100));
    // Replaces the second entry only: {20020, 21100} becomes {20020, 21000}.
    EXPECT_TRUE(zelto_test_config_custom_interrupt_events_set(c, 1, 21000));
    ASSERT_NE(zelto_test_config_custom_interrupt_events_get(c, 1), nullptr);
    EXPECT_EQ(*zelto_test_config_custom_interrupt_events_get(c, 1), 21000u);
    EXPECT_EQ(zelto_test_config_custom_interrupt_events_get(c, 2), nullptr);
    // The JSON shows the order of the entries and the flag together: still automatic after two
    // appends and a set.
    EXPECT_NE(
        json(c).find(R"("customInterruptEvents":[20020,21000],"customInterruptEventsAuto":true)"),
        std::string::npos)
        << json(c);
}

// The engine's own configurations are read-only: setters, flag setters,
// nested setters and JSON leave them alone, while the lists still change.
TEST(CConfig, ReadOnlyDataRefusesEverySetterButTheLists) {
    c_test::EngineOwned<zelto_test_config> engine;
    zelto_test_config* c = engine.handle();
    const ConfigParts p(c);
    // A separate part to offer to the read-only parent. Its pool is set to 77 so that, if the
    // nested setter let it in, the pool below would read 77 and not 0.
    const auto part = Owned<zelto_test_config_speed>(zelto_test_config_speed_copy(p.speed));
    zelto_test_config_speed_pool_id_set(part.get(), 77);

    // Of these calls only the JSON one has its result checked. The other refusals can be seen only
    // by reading the values back.
    zelto_test_config_type_set(c, 1);
    zelto_test_config_repeat_auto_set(c, false);
    zelto_test_config_metadata_set(c, "host");
    zelto_test_config_speed_download_threads_set(p.download, 2);
    zelto_test_config_speed_set(c, part.get());
    // An empty object is valid JSON that names no setting, so the refusal comes from the read-only
    // state and not from the text.
    EXPECT_FALSE(zelto_test_config_from_json(c, "{}"));

    // The values expected here are the defaults, and each one differs from what was offered: 7
    // against 1, 8 against 2, 0 against 77. A setter that got through could not go unnoticed.
    EXPECT_EQ(zelto_test_config_type_get(c), 7u);
    EXPECT_TRUE(zelto_test_config_repeat_auto_get(c));
    EXPECT_STREQ(zelto_test_config_metadata_get(c), "");
    EXPECT_EQ(zelto_test_config_speed_download_threads_get(p.download), 8);
    EXPECT_EQ(zelto_test_config_speed_pool_id_get(p.speed), 0u);

    // Appending does not look at the editable flag, so it succeeds on the same read-only
    // configuration.
    EXPECT_TRUE(zelto_test_config_browse_urls_append(p.browse, "https://a.test/"));
    EXPECT_EQ(zelto_test_config_browse_urls_size(p.browse), 1u);
}

TEST(CConfig, ACopyIsEditableInEveryPart) {
    c_test::EngineOwned<zelto_test_config> engine;
    // The source is read-only, but its copy has to be editable at every level. Had only the top
    // level become editable, repeat would change below while the nested parts kept their defaults.
    const auto copy = Owned<zelto_test_config>(zelto_test_config_copy(engine.handle()));
    ASSERT_NE(copy, nullptr);
    const ConfigParts p(copy.get());

    // One write for each part, because each part carries an editable flag of its own.
    zelto_test_config_repeat_set(copy.get(), 2);
    zelto_test_config_speed_pool_id_set(p.speed, 5);
    zelto_test_config_speed_download_duration_set(p.download, 1000);
    zelto_test_config_speed_upload_duration_set(p.upload, 2000);
    zelto_test_config_speed_latency_samples_set(p.latency, 3);
    zelto_test_config_browse_url_timeout_set(p.browse, 4000);
    zelto_test_config_stream_code_set(p.stream, "abc");

    EXPECT_EQ(zelto_test_config_repeat_get(copy.get()), 2);
    EXPECT_EQ(zelto_test_config_speed_pool_id_get(p.speed), 5u);
    EXPECT_EQ(zelto_test_config_speed_download_duration_get(p.download), 1000u);
    EXPECT_EQ(zelto_test_config_speed_upload_duration_get(p.upload), 2000u);
    EXPECT_EQ(zelto_test_config_speed_latency_samples_get(p.latency), 3);
    EXPECT_EQ(zelto_test_config_browse_url_timeout_get(p.browse), 4000u);
    EXPECT_STREQ(zelto_test_config_stream_code_get(p.stream), "abc");
    EXPECT_EQ(zelto_test_config_type_get(engine.handle()), 7u);  // the source is untouched
}

// A nested setter copies the whole part in, its editable flag included; the
// argument stays the caller's.
TEST(CConfig, ANestedSetterCopiesThePartInWithItsFlag) {
    const auto config = new_config();
    {
        // The inner scope ends the life of the latency copy before the configuration is read
        // again. The 4 found afterwards can then only come from the configuration's own part.
        const ConfigParts p(config.get());
        const auto latency =
            Owned<zelto_test_config_speed_latency>(zelto_test_config_speed_latency_copy(p.latency));
        // This also clears the automatic flag on the copy, and the flag travels with the value:
        // the configuration reads 4 and not automatic.
        zelto_test_config_speed_latency_samples_set(latency.get(), 4);
        zelto_test_config_speed_latency_set(p.speed, latency.get());
    }
    const ConfigParts p(config.get());
    EXPECT_EQ(zelto_test_config_speed_latency_samples_get(p.latency), 4);
    EXPECT_FALSE(zelto_test_config_speed_latency_samples_auto_get(p.latency));

    // A part from read-only data stays read-only inside the editable parent.
    c_test::EngineOwned<zelto_test_config_speed> engine_speed;
    // The handles in p were taken before this call and are used after it: the setter writes into
    // the existing part and does not put another in its place. Latency comes along with speed, so
    // its samples go from 4 back to 10.
    zelto_test_config_speed_set(config.get(), engine_speed.handle());
    // Refused because the part brought its read-only flag with it, so the pool stays 0 although
    // the configuration around it is editable.
    zelto_test_config_speed_pool_id_set(p.speed, 9);
    EXPECT_EQ(zelto_test_config_speed_pool_id_get(p.speed), 0u);
    EXPECT_EQ(zelto_test_config_speed_latency_samples_get(p.latency), 10);
    // Setting it from itself keeps it.
    zelto_test_config_browse_url_timeout_set(p.browse, 1234);
    // Source and destination are the same part here. A setter that cleared the destination before
    // reading the source would lose the 1234. Browse is still editable, as only speed was
    // replaced.
    zelto_test_config_browse_set(config.get(), p.browse);
    EXPECT_EQ(zelto_test_config_browse_url_timeout_get(zelto_test_config_browse_get(config.get())),
              1234u);
}

TEST(CConfig, JsonReadsIntoDefaults) {
    const auto config = new_config();
    // Keys that are present replace values at any depth, and missing ones keep their defaults:
    // download still has 8 threads. Values and flags are read separately, so samples becomes 5 and
    // stays automatic, where the setter would have cleared its flag.
    ASSERT_TRUE(zelto_test_config_from_json(
        config.get(), R"({"type":3,"typeAuto":false,"speed":{"latency":{"samples":5}}})"));
    const ConfigParts p(config.get());
    EXPECT_EQ(zelto_test_config_type_get(config.get()), 3u);
    EXPECT_FALSE(zelto_test_config_type_auto_get(config.get()));
    EXPECT_EQ(zelto_test_config_speed_latency_samples_get(p.latency), 5);
    EXPECT_TRUE(zelto_test_config_speed_latency_samples_auto_get(p.latency));
    EXPECT_EQ(zelto_test_config_speed_download_threads_get(p.download), 8);

    // The text is wrong twice, with a string for a number and no closing brace. Comparing the
    // whole JSON shows that a refused read changes nothing, the values read earlier included.
    const std::string before = json(config.get());
    EXPECT_FALSE(zelto_test_config_from_json(config.get(), R"({"type":"three")"));
    EXPECT_EQ(json(config.get()), before);
}

}  // namespace
