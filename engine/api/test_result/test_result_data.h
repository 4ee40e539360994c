// zelto::pimpl::TestResult: the data of zelto::TestResult and its field list.
// Every part is held by value with its own editable flag: optional parts as
// std::optional, statistics rows as vectors. The list order is the stored
// JSON's key order as the writer produces it and the declaration order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/event_type.h"
#include "engine/api/info/device_data.h"
#include "engine/api/info/environment_data.h"
#include "engine/api/info/info_data.h"
#include "engine/api/info/location_data.h"
#include "engine/api/network/network_data.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test/test_browse_data.h"
#include "engine/api/test/test_isp_api_data.h"
#include "engine/api/test/test_speed_data.h"
#include "engine/api/test/test_stream_data.h"
#include "engine/api/test_config/test_config_data.h"
#include "engine/api/test_result/test_result.h"
#include "engine/api/test_result/test_result_record_data.h"
#include "engine/api/test_result/test_result_share_data.h"
#include "engine/api/test_result/test_result_stat_data.h"
#include "engine/api/test_status_type.h"

namespace zelto::pimpl {

// Gathers the whole outcome of a test in one value that starts out as nothing measured: zeros,
// None codes, empty texts and absent parts. The getters of the public class read these members
// directly, while record_fields offers the same members to generic code by key. Part types such as
// TestResultStat mean the data structs of this namespace here, not the public views of the same
// name. A new member has to be added to the struct and to the list, at the same place in both.
struct TestResult {
    std::uint64_t resultId = 0;
    std::string resultKey;
    bool interrupted = false;
    EventType interruptEvent = ZeltoEventNone;
    EventType interruptStep = ZeltoEventNone;
    // Written out because the statuses start at 1000: a zeroed field would match none of them.
    TestStatusType globalStatus = TestStatusNone;
    std::uint64_t globalBytesTransferred = 0;
    std::uint64_t score = 0;
    std::string scenarioMetadata;
    std::string scenarioRunId;
    std::string metadata;
    std::uint64_t dateStart = 0;
    std::uint64_t dateEnd = 0;
    // 32 bits of milliseconds reach 4294967295, about 49.7 days.
    std::uint32_t globalTimeElapsed = 0;
    InfoApp app;
    Device device;
    Network networkStart;
    Network networkEnd;
    Network networkBest;
    std::optional<Location> locationStart;
    std::optional<Location> locationEnd;
    std::optional<Location> locationUser;
    std::optional<LocationGeocoding> locationGeocoding;
    std::optional<Environment> environmentStart;
    std::optional<Environment> environmentEnd;
    std::optional<TestSpeed> speed;
    std::optional<TestBrowse> browse;
    std::optional<TestStream> stream;
    std::optional<TestResultShare> share;
    // Views refer to these rows in place, so a push_back that reallocates invalidates them just as
    // replacing the list does.
    std::vector<TestResultStat> countryStats;
    std::optional<TestResultRecord> countryRecord;
    std::vector<TestResultStat> localStats;
    std::optional<TestResultRecord> localRecord;
    // Kept apart from speed, browse and stream to match the field list, where it also comes just
    // before config.
    std::optional<TestIspApi> ispApi;
    TestConfig config;
    // Covers only the outermost record. It has no key, so it is not among the fields that the list
    // describes.
    bool editable = false;

    // Compares in depth: an absent part equals only another absent part, rows must match in order,
    // and the editable flag counts too.
    friend bool operator==(const TestResult&, const TestResult&) = default;
};

// The entries are pointers to members, so one list fits any instance. Keys are separate text: a
// member can be renamed without harm to stored results, but after a key is changed, fromJson
// ignores the old one. A stored score of 1200 would then read as 0.
constexpr auto record_fields(std::type_identity<TestResult>) {
    using R = TestResult;
    return std::tuple{
        field("resultId", &R::resultId),
        field("resultKey", &R::resultKey),
        field("interrupted", &R::interrupted),
        field("interruptEvent", &R::interruptEvent),
        field("interruptStep", &R::interruptStep),
        field("globalStatus", &R::globalStatus),
        field("globalBytesTransferred", &R::globalBytesTransferred),
        field("score", &R::score),
        field("scenarioMetadata", &R::scenarioMetadata),
        field("scenarioRunId", &R::scenarioRunId),
        field("metadata", &R::metadata),
        field("dateStart", &R::dateStart),
        field("dateEnd", &R::dateEnd),
        field("globalTimeElapsed", &R::globalTimeElapsed),
        field("app", &R::app),
        field("device", &R::device),
        field("networkStart", &R::networkStart),
        field("networkEnd", &R::networkEnd),
        field("networkBest", &R::networkBest),
        field("locationStart", &R::locationStart),
        field("locationEnd", &R::locationEnd),
        field("locationUser", &R::locationUser),
        field("locationGeocoding", &R::locationGeocoding),
        field("environmentStart", &R::environmentStart),
        field("environmentEnd", &R::environmentEnd),
        field("speed", &R::speed),
        field("browse", &R::browse),
        field("stream", &R::stream),
        field("share", &R::share),
        field("countryStats", &R::countryStats),
        field("countryRecord", &R::countryRecord),
        field("localStats", &R::localStats),
        field("localRecord", &R::localRecord),
        field("ispApi", &R::ispApi),
        field("config", &R::config),
    };
}

// The argument needs its zelto:: prefix, since the plain name means the data struct inside this
// namespace.
template <>
struct record_data<zelto::TestResult> {
    using type = TestResult;
};

}  // namespace zelto::pimpl
