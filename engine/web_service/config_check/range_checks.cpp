/*
 * Pairs each setting with a predicate and an event id and reduces the results to one verdict.
 * at_least, between and not_equal build small predicates, check applies one to a setting, and
 * first_failure picks the earliest failing entry of a list. The validate overloads nest: a part's
 * verdict stands as a single entry in the list of the record that holds it, so the event found
 * deep inside reaches the caller unchanged. Nothing here writes to the configuration or keeps
 * state between calls.
 */
#include "engine/web_service/config_check/range_checks.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/runtime/events/event_rows.h"

namespace web_service::config_check {

namespace {

using event::compact_index;
using zelto::pimpl::Setting;

// A fixed setting must satisfy `accept`; an automatic one passes as it is.
template <class T, class Accept>
CheckResult check(const Setting<T>& setting, Accept accept, event::EventId failure) {
    // The flag is tested first, so the predicate does not even run on an automatic setting,
    // whatever value it holds.
    if (setting.automatic || accept(setting.value)) {
        return {};
    }
    return std::unexpected(failure);
}

// Every check is pure, so all of them may run; the first failure in list
// order is the verdict.
CheckResult first_failure(std::initializer_list<CheckResult> checks) {
    // The results are already computed when the loop starts, so it only selects: if the second and
    // fourth entries failed, the second one's event is returned. An empty list passes.
    for (const auto& result : checks) {
        if (!result) {
            return result;
        }
    }
    return {};
}

// Integers compare by value whatever their widths and signs.
auto at_least(long long low) {
    // The bound is captured by copy because the predicate is used after this function has
    // returned.
    return [low](std::integral auto value) { return std::cmp_greater_equal(value, low); };
}

// Both ends are accepted: between(300, 10000) passes 300 and 10000 and refuses 299 and 10001.
auto between(long long low, long long high) {
    return [low, high](std::integral auto value) {
        return std::cmp_greater_equal(value, low) && std::cmp_less_equal(value, high);
    };
}

// Unlike the two makers above, this one is not limited to integers, which lets it serve the enum
// settings whose None value is refused.
auto not_equal(auto refused) {
    return [refused](auto value) { return value != refused; };
}

constexpr std::size_t kMaxTextBytes = 65535;

// Counts bytes, not characters: 32768 two-byte characters make 65536 bytes and are refused. Empty
// text passes.
bool short_text(const std::string& text) {
    return text.size() <= kMaxTextBytes;
}

// 262144 bytes; a file size of 262143 is refused, and there is no upper limit.
constexpr std::uint64_t kMinFileSize = 256 * 1024;
// A phase longer than an hour is a mistake (a negative or huge number in the
// host's JSON), not a measurement.
constexpr long long kMaxPhaseDurationMs = 60LL * 60 * 1000;

// Carries the event ids into validate_transfer, so that one template can report failures under the
// name of either direction.
struct TransferEvents {
    event::EventId duration;
    event::EventId file_size;
    event::EventId file_type;
    event::EventId threads;
};

// Filled by position, so the entries must follow the member order of TransferEvents. All four have
// the same type: a swapped pair would still compile and would blame the wrong setting.
constexpr TransferEvents kDownloadEvents{
    compact_index(zelto::ZeltoEventTestConfigSpeedDownloadDurationInvalid),
    compact_index(zelto::ZeltoEventTestConfigSpeedDownloadFileSizeInvalid),
    compact_index(zelto::ZeltoEventTestConfigSpeedDownloadFileTypeInvalid),
    compact_index(zelto::ZeltoEventTestConfigSpeedDownloadThreadsInvalid),
};

constexpr TransferEvents kUploadEvents{
    compact_index(zelto::ZeltoEventTestConfigSpeedUploadDurationInvalid),
    compact_index(zelto::ZeltoEventTestConfigSpeedUploadFileSizeInvalid),
    compact_index(zelto::ZeltoEventTestConfigSpeedUploadFileTypeInvalid),
    compact_index(zelto::ZeltoEventTestConfigSpeedUploadThreadsInvalid),
};

// Download and upload have the same settings and ranges; slowStartPeriod
// takes every value.
template <class Transfer>
CheckResult validate_transfer(const Transfer& transfer, const TransferEvents& events) {
    // With a fixed duration of 500 and 0 threads both checks fail, and the duration event is
    // returned because it is listed first.
    return first_failure({
        check(transfer.duration, between(1000, kMaxPhaseDurationMs), events.duration),
        check(transfer.fileSize, at_least(kMinFileSize), events.file_size),
        check(transfer.fileType, short_text, events.file_type),
        check(transfer.threads, between(1, 255), events.threads),
    });
}

}  // namespace

// A part's place in the list sets its priority: a wrong speed.poolId is reported before any
// browse, stream or metadata failure, but after a wrong type or idle time. Moving an entry changes
// which event the caller sees when several settings are wrong.
CheckResult validate(const zelto::pimpl::TestConfig& config) {
    return first_failure({
        check(config.type, not_equal(zelto::TestType::None),
              compact_index(zelto::ZeltoEventTestConfigTypeInvalid)),
        check(config.idleTimeBeforeNextTest, at_least(1000),
              compact_index(zelto::ZeltoEventTestConfigIdleTimeBeforeNextTestInvalid)),
        validate(config.speed),
        validate(config.browse),
        validate(config.stream),
        check(config.metadata, short_text,
              compact_index(zelto::ZeltoEventTestConfigMetadataInvalid)),
    });
}

CheckResult validate(const zelto::pimpl::TestConfigSpeed& speed) {
    return first_failure({
        check(speed.poolId, between(0, 65535),
              compact_index(zelto::ZeltoEventTestConfigSpeedPoolIdInvalid)),
        check(speed.poolIpVersion, between(0, 6),
              compact_index(zelto::ZeltoEventTestConfigSpeedPoolIpVersionInvalid)),
        check(speed.protocol, not_equal(zelto::ProtocolType::None),
              compact_index(zelto::ZeltoEventTestConfigSpeedProtocolInvalid)),
        validate(speed.download),
        validate(speed.upload),
        validate(speed.latency),
    });
}

// The event table has to match the direction by hand, since both tables share one type and the
// compiler would accept either.
CheckResult validate(const zelto::pimpl::TestConfigSpeedDownload& download) {
    return validate_transfer(download, kDownloadEvents);
}

CheckResult validate(const zelto::pimpl::TestConfigSpeedUpload& upload) {
    return validate_transfer(upload, kUploadEvents);
}

// Each setting is judged alone, so 100 samples at an interval of 1000 pass together. An interval
// of 0 is valid, while 0 samples are not.
CheckResult validate(const zelto::pimpl::TestConfigSpeedLatency& latency) {
    return first_failure({
        check(latency.samples, between(1, 100),
              compact_index(zelto::ZeltoEventTestConfigSpeedLatencySamplesInvalid)),
        check(latency.samplesInterval, between(0, 1000),
              compact_index(zelto::ZeltoEventTestConfigSpeedLatencySamplesIntervalInvalid)),
        check(latency.samplesTimeout, between(300, 10000),
              compact_index(zelto::ZeltoEventTestConfigSpeedLatencySamplesTimeoutInvalid)),
        check(latency.protocol, not_equal(zelto::LatencyProtocolType::None),
              compact_index(zelto::ZeltoEventTestConfigSpeedLatencyProtocolInvalid)),
    });
}

// Only the lower limits are tested here. A urlTimeout of 200 with a globalTimeout of 100 passes
// and is refused later by check_browse_budget, which compares the two.
CheckResult validate(const zelto::pimpl::TestConfigBrowse& browse) {
    return first_failure({
        check(browse.globalTimeout, at_least(100),
              compact_index(zelto::ZeltoEventTestConfigBrowseGlobalTimeoutInvalid)),
        check(browse.urlTimeout, at_least(100),
              compact_index(zelto::ZeltoEventTestConfigBrowseUrlTimeoutInvalid)),
    });
}

CheckResult validate(const zelto::pimpl::TestConfigStream& stream) {
    // NaN fails both comparisons, so it is refused.
    const auto percentage = [](double value) { return value >= 0.0 && value <= 100.0; };
    // percentage takes the place of between, which accepts integers only. Both 0.0 and 100.0 pass,
    // 100.5 does not.
    return first_failure({
        check(stream.fetchingTimeout, between(1000, 120000),
              compact_index(zelto::ZeltoEventTestConfigStreamFetchingTimeoutInvalid)),
        check(stream.preloadingTimeout, at_least(1000),
              compact_index(zelto::ZeltoEventTestConfigStreamPreloadingTimeoutInvalid)),
        check(stream.bufferingTimeout, at_least(1000),
              compact_index(zelto::ZeltoEventTestConfigStreamBufferingTimeoutInvalid)),
        check(stream.skipPerformanceLimit, percentage,
              compact_index(zelto::ZeltoEventTestConfigStreamSkipPerformanceLimitInvalid)),
        check(stream.provider, not_equal(zelto::StreamProviderType::None),
              compact_index(zelto::ZeltoEventTestConfigStreamProviderInvalid)),
        check(stream.code, short_text, compact_index(zelto::ZeltoEventTestConfigStreamCodeInvalid)),
    });
}

}  // namespace web_service::config_check
