// Every live test record written with every field away from its default, read
// back and compared: a field missing from a list, a key spelt differently on
// the two sides or a width that loses bits shows as a difference.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_access.h"
#include "engine/api/test/test.h"
#include "live_samples.h"

namespace {

namespace pimpl = zelto::pimpl;
using namespace live_samples;

// clang-format off
pimpl::Test sample_of(std::type_identity<pimpl::Test>) { return sample_test(); }
pimpl::TestSpeed sample_of(std::type_identity<pimpl::TestSpeed>) { return sample_speed(); }
pimpl::TestSpeedDownload sample_of(std::type_identity<pimpl::TestSpeedDownload>) { return sample_download(); }
pimpl::TestSpeedUpload sample_of(std::type_identity<pimpl::TestSpeedUpload>) { return sample_upload(); }
pimpl::TestSpeedLatency sample_of(std::type_identity<pimpl::TestSpeedLatency>) { return sample_latency_phase(); }
pimpl::TestBitrateSample sample_of(std::type_identity<pimpl::TestBitrateSample>) { return sample_bitrate(3); }
pimpl::TestLatencySample sample_of(std::type_identity<pimpl::TestLatencySample>) { return sample_latency(3); }
pimpl::TestServerBitrateStats sample_of(std::type_identity<pimpl::TestServerBitrateStats>) { return sample_server_bitrate(9); }
pimpl::TestServerLatencyStats sample_of(std::type_identity<pimpl::TestServerLatencyStats>) { return sample_server_latency(9); }
pimpl::TestBrowse sample_of(std::type_identity<pimpl::TestBrowse>) { return sample_browse(); }
pimpl::TestBrowseSample sample_of(std::type_identity<pimpl::TestBrowseSample>) { return sample_browse_page(2); }
pimpl::TestStream sample_of(std::type_identity<pimpl::TestStream>) { return sample_stream(); }
pimpl::TestStreamSample sample_of(std::type_identity<pimpl::TestStreamSample>) { return sample_resolution(1440); }
pimpl::TestIspApi sample_of(std::type_identity<pimpl::TestIspApi>) { return sample_isp_api(); }
pimpl::TestIspApiUrlResp sample_of(std::type_identity<pimpl::TestIspApiUrlResp>) { return sample_exchange(404); }
// clang-format on

// A sample only proves the round trip for the fields it sets: every field, at
// every depth, must differ from the default (optionals present, lists filled).
template <pimpl::ListedRecord D>
void expect_every_field_set(const D& sample, const std::string& path);

template <class Member>
void expect_member_set(const Member& value, const Member& fallback, const std::string& path) {
    if constexpr (std::is_same_v<Member, pimpl::TestConfig>) {
        // The configuration's own fields are its records' business; here it
        // only has to travel, so one changed setting is enough.
        EXPECT_NE(value, fallback) << path;
    } else if constexpr (pimpl::ListedRecord<Member>) {
        expect_every_field_set(value, path);
    } else if constexpr (pimpl::detail::is_optional<Member>::value) {
        ASSERT_TRUE(value.has_value()) << path;
        expect_every_field_set(*value, path);
    } else if constexpr (pimpl::detail::is_vector<Member>::value) {
        ASSERT_FALSE(value.empty()) << path;
        if constexpr (pimpl::ListedRecord<typename Member::value_type>) {
            for (const auto& element : value) {
                expect_every_field_set(element, path + "[]");
            }
        }
    } else {
        EXPECT_NE(value, fallback) << path;
    }
}

template <pimpl::ListedRecord D>
void expect_every_field_set(const D& sample, const std::string& path) {
    const D defaults;
    pimpl::for_each_field<D>([&](const auto& field) {
        expect_member_set(field.of(sample), field.of(defaults),
                          path + "." + std::string(field.key));
    });
}

template <class R>
class LiveRoundTripTest : public testing::Test {};

using LiveRecords =
    testing::Types<zelto::Test, zelto::TestSpeed, zelto::TestSpeedDownload, zelto::TestSpeedUpload,
                   zelto::TestSpeedLatency, zelto::TestBitrateSample, zelto::TestLatencySample,
                   zelto::TestServerBitrateStats, zelto::TestServerLatencyStats, zelto::TestBrowse,
                   zelto::TestBrowseSample, zelto::TestStream, zelto::TestStreamSample,
                   zelto::TestIspApi, zelto::TestIspApiUrlResp>;
TYPED_TEST_SUITE(LiveRoundTripTest, LiveRecords);

TYPED_TEST(LiveRoundTripTest, ReadsBackEveryFieldItWrote) {
    using D = pimpl::record_data_t<TypeParam>;
    const D engine = sample_of(std::type_identity<D>{});
    expect_every_field_set(engine, "");

    const std::string text = TypeParam(&engine).toJson();
    ASSERT_EQ(text.rfind("<error", 0), std::string::npos) << text;
    TypeParam read;
    ASSERT_TRUE(read.fromJson(text)) << text;

    D expected = engine;
    pimpl::set_editable(expected, true);
    EXPECT_TRUE(pimpl::data_of(read) == expected) << text << "\nread back as\n" << read.toJson();
    EXPECT_EQ(read.toJson(), text);
}

}  // namespace
