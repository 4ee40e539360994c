// The conversion of the engine's last test result into the save-result
// document (save_result_request.h): the web service's words for statuses, test
// types and protocols, bit rates in kbit/s, the start date as UTC text.
//
// Every converter returns its record or an error text and never throws. A
// status, protocol or provider without a web-service word fails the conversion
// (nothing is clamped or replaced; a status of 1000, none, is such a value):
//   "invalid global status {}"   the result's status
//   "invalid test status {}"     a speed, browse or stream part's status
//   "invalid sample status {}"   a page's or video's status
//   "invalid protocol {}"        the speed configuration's protocol
//   "invalid provider {}"        the stream's provider
// with the engine code in place of the braces; a part's failure reaches the
// caller wrapped in "invalid speed test {}", "invalid stream test {}" or
// "invalid browse test {}". The first failure decides: global status, then
// speed, stream and browse parts.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/test/test_browse_data.h"
#include "engine/api/test/test_speed_data.h"
#include "engine/api/test/test_stream_data.h"
#include "engine/api/test_config/test_config_data.h"
#include "engine/api/test_result/test_result_data.h"
#include "engine/web_service/requests/save_result_parts.h"
#include "engine/web_service/requests/save_result_request.h"

namespace web_service::save_result {

// Who the result is sent for, as the host gave it to the engine.
struct UserIdentity {
    std::string identity;
    std::string credential;
};

// The whole document. The exported records it carries ("locationStart",
// "networkBest", "ispApi", ...) are copied read-only.
std::expected<Request, std::string> request_from_result(const zelto::pimpl::TestResult& result,
                                                        const UserIdentity& user);

// A missing part gives the zero part (status "OK", zeros, empty lists and
// no optional member), not an error.
std::expected<SpeedTestResult, std::string> speed_from_test(
    const std::optional<zelto::pimpl::TestSpeed>& speed, const zelto::pimpl::TestConfig& config);
std::expected<BrowseTestResult, std::string> browse_from_test(
    const std::optional<zelto::pimpl::TestBrowse>& browse);
std::expected<StreamTestResult, std::string> stream_from_test(
    const std::optional<zelto::pimpl::TestStream>& stream);

std::expected<BrowseSampleRecord, std::string> browse_sample_from_test(
    const zelto::pimpl::TestBrowseSample& sample);
// The sample's own figures; stream_from_test adds the stream's video id, code
// and provider.
std::expected<StreamSampleRecord, std::string> stream_sample_from_test(
    const zelto::pimpl::TestStreamSample& sample);

// One entry per server met in the download, upload and latency statistics,
// merged by server id and listed by ascending id; a server met twice in one
// phase keeps its last entry's figures.
std::vector<ServerUsageRecord> server_usage_from_test(const zelto::pimpl::TestSpeed& speed);

// The public address of the network's default stack: its IPv6 record's when
// ipDefaultStack is 6, else its IPv4 record's; none without that record.
std::optional<std::string> public_ip(const zelto::pimpl::Network& network);

// Seconds since 1970 as "%Y-%m-%d %H:%M:%S" in UTC, whatever the machine's
// time zone; none for a time the calendar cannot hold.
std::optional<std::string> utc_date_time_text(std::uint64_t seconds);

// A rate in bit/s as whole kbit/s, truncated; not-a-number and negative rates
// give 0, rates beyond 32 bits the largest value.
std::uint32_t kbit_per_second(double bits_per_second);

}  // namespace web_service::save_result
