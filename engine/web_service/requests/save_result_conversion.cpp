/*
 * Builds the save-result request from a finished test result. request_from_result drives the work:
 * it checks the global status, converts the speed, stream and browse parts in that order, and
 * fills the request only when all of them succeeded. Failures travel upward as texts in
 * std::expected, each level adding its own prefix. The functions share no state, and the source
 * result is only read.
 */
#include "engine/web_service/requests/save_result_conversion.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>

#include "engine/api/record/field_list.h"
#include "engine/web_service/messages/code_maps.h"

namespace web_service::save_result {

namespace {

// Gives the failure texts the raw number of a code that has no word.
template <class Code>
std::int32_t code_number(Code code) {
    return static_cast<std::int32_t>(code);
}

// Truncates toward zero and saturates at Integer's range, so that a figure
// that is not a number, negative or too large for the wire width never turns
// into an arbitrary value (a plain cast would be undefined there).
template <class Integer>
Integer truncate_to(double value) {
    // This must come first: every ordered comparison with NaN is false, so NaN would slip past
    // both range checks into the cast.
    if (std::isnan(value)) {
        return 0;
    }
    // With a 16-bit unsigned Integer, 12.9 gives 12, -3.5 becomes -3 and then 0, and 70000.0 gives
    // 65535.
    const double truncated = std::trunc(value);
    if (truncated <= static_cast<double>(std::numeric_limits<Integer>::min())) {
        return std::numeric_limits<Integer>::min();
    }
    // Comparing as double with >= also covers the limit itself, where the result equals what the
    // cast would give.
    if (truncated >= static_cast<double>(std::numeric_limits<Integer>::max())) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(truncated);
}

// The document carries copies of exported records; they never become
// host-editable through it.
template <class Data>
Data read_only(Data data) {
    // data was taken by value, so clearing the flag does not touch the caller's record.
    zelto::pimpl::set_editable(data, false);
    return data;
}

// An optional argument fits both overloads, and this more specialized one wins. It unwraps the
// value so that set_editable gets the record itself, and an absent record stays absent.
template <class Data>
std::optional<Data> read_only(const std::optional<Data>& data) {
    if (!data) {
        return std::nullopt;
    }
    return read_only(*data);
}

// A page's or video's record with what every sample carries: its status word
// (checked before anything else), rate and bytes; the caller adds the rest.
template <class Record, class Sample>
std::expected<Record, std::string> sample_record(const Sample& sample) {
    // Record cannot be deduced from the arguments, so callers name it, as in
    // sample_record<BrowseSampleRecord>(sample).
    const auto status = status_from_code(sample.status);
    if (!status) {
        return std::unexpected(fmt::format("invalid sample status {}", code_number(sample.status)));
    }
    Record record;
    record.status = *status;
    record.performanceRate = sample.performanceRate;
    record.bytesTransferred = sample.bytesTransferred;
    return record;
}

// A browse or stream part: the part's status word, then the failure of the
// part's other codes that the caller found (if any), then one record per
// sample in order by `convert`; the first failure fails the part. Status and
// totals are set once everything converted.
template <class Part, class Test, class Record, class Convert>
std::expected<Part, std::string> part_with_samples(const Test& test,
                                                   std::vector<Record> Part::*records,
                                                   Convert convert,
                                                   std::optional<std::string> codes_failure) {
    const auto status = status_from_code(test.status);
    if (!status) {
        return std::unexpected(fmt::format("invalid test status {}", code_number(test.status)));
    }
    // Checked after the status, so when both are bad the text names the status. It must also
    // precede the loop, because the stream converter relies on a valid provider.
    if (codes_failure) {
        return std::unexpected(std::move(*codes_failure));
    }
    // records is a pointer to member, which lets the same loop fill browsedURLs in one part type
    // and watchedVideos in the other.
    Part part;
    auto& list = part.*records;
    list.reserve(test.samples.size());
    for (const auto& sample : test.samples) {
        auto record = convert(sample);
        // Returning here drops the local part with the records converted so far, so the caller
        // never sees a partial list.
        if (!record) {
            return std::unexpected(std::move(record.error()));
        }
        list.push_back(std::move(*record));
    }
    part.status = *status;
    part.bytesTransferred = test.bytesTransferred;
    part.timeElapsed = test.timeElapsed;
    part.performanceRateAvg = test.performanceRateAverage;
    return part;
}

// The three speeds are converted to kbit/s and the other figures are assigned as they are. The
// plain average leaves slow start out, the one ending in SS includes it, and the slow-start time
// goes into downloadCacheDuration.
void fill_download(SpeedTestResult& part, const zelto::pimpl::TestSpeedDownload& download) {
    part.downloadSpeedAvg = kbit_per_second(download.averageExcludingSlowStart);
    part.downloadSpeedMax = kbit_per_second(download.peak);
    part.downloadDuration = download.duration;
    part.downloadConnections = download.threads;
    part.downloadCacheDuration = download.slowStartDuration;
    part.downloadConnectionTime = download.connectionTime;
    part.downloadHandshakeTime = download.handshakeTime;
    part.downloadBytesTransferred = download.bytesTransferred;
    part.downloadSpeedAvgSS = kbit_per_second(download.averageIncludingSlowStart);
    part.downloadPacketLoss = download.tcpPacketLoss;
    part.downloadLoadedLatency = download.tcpLoadedLatency;
    part.downloadLoadedJitter = download.tcpLoadedJitter;
    part.downloadServerIdentifiers = download.serverIdentifiers;
}

// The upload has no packet loss of its own.
void fill_upload(SpeedTestResult& part, const zelto::pimpl::TestSpeedUpload& upload) {
    // Same speed convention as the download: the average without slow start here, the one with it
    // in uploadSpeedAvgSS.
    part.uploadSpeedAvg = kbit_per_second(upload.averageExcludingSlowStart);
    part.uploadSpeedMax = kbit_per_second(upload.peak);
    part.uploadDuration = upload.duration;
    part.uploadCacheDuration = upload.slowStartDuration;
    part.uploadConnections = upload.threads;
    part.uploadConnectionTime = upload.connectionTime;
    part.uploadHandshakeTime = upload.handshakeTime;
    part.uploadBytesTransferred = upload.bytesTransferred;
    part.uploadSpeedAvgSS = kbit_per_second(upload.averageIncludingSlowStart);
    part.uploadLoadedLatency = upload.tcpLoadedLatency;
    part.uploadLoadedJitter = upload.tcpLoadedJitter;
    part.uploadServerIdentifiers = upload.serverIdentifiers;
}

void fill_latency(SpeedTestResult& part, const zelto::pimpl::TestSpeedLatency& latency) {
    part.latencyAvg = latency.average;
    part.latencyMin = latency.minimum;
    part.latencyJitter = latency.jitter;
    part.latencyMedian = latency.median;
    part.latencyServerIdentifiers = latency.serverIdentifiers;
    // The samples are reduced to their count in this part.
    part.latencySamples = static_cast<std::uint32_t>(latency.samples.size());
}

// File size and type go with the file tests only, from the phase that moves
// the file.
void fill_file(SpeedTestResult& part, const zelto::pimpl::TestConfig& config) {
    // For any other test type neither branch runs and both file fields keep their initial values.
    if (config.type.value == zelto::TestType::SpeedDownloadFile) {
        part.fileSize = config.speed.download.fileSize.value;
        part.fileType = config.speed.download.fileType.value;
    } else if (config.type.value == zelto::TestType::SpeedUploadFile) {
        part.fileSize = config.speed.upload.fileSize.value;
        part.fileType = config.speed.upload.fileType.value;
    }
}

// A plain copy, but several names differ between the two sides: osLanguage becomes systemLanguage,
// and the kernel fields gain an "os" prefix.
void fill_device(Request& request, const zelto::pimpl::Device& device) {
    request.uuid = device.uuid;
    request.hwBrand = device.systemBrand;
    request.hwModel = device.systemModel;
    request.hackedDevice = device.hackedDevice;
    request.os = device.os;
    request.osVersion = device.osVersion;
    request.osType = device.osType;
    request.osCodeName = device.osCodeName;
    request.osFlavor = device.osFlavor;
    request.systemLanguage = device.osLanguage;
    request.deviceBoardBrand = device.boardBrand;
    request.deviceBoardModel = device.boardModel;
    request.deviceCpuBrand = device.cpuBrand;
    request.deviceCpuModel = device.cpuModel;
    request.deviceCpuArch = device.cpuArchitecture;
    request.deviceCpuFrequency = device.cpuFrequency;
    request.deviceCpuCores = device.cpuCores;
    request.deviceCpuAesSupport = device.cpuAesSupport;
    request.osKernelType = device.kernelType;
    request.osKernelVersion = device.kernelVersion;
    request.deviceRam = device.ram;
}

// Address, type, name and Wi-Fi facts come from the best network; the
// controller from the start network.
void fill_network(Request& request, const zelto::pimpl::TestResult& result) {
    const auto& best = result.networkBest;
    request.ip = public_ip(best);
    request.networkType = network_type_from_code_or_other(best.type);
    request.networkName = best.name;
    request.networkController = result.networkStart.controllerName;
    // Without Wi-Fi facts the frequency and BSSID keep their initial values.
    if (best.wifi) {
        request.wifiFrequency = best.wifi->frequency;
        request.wifiBssid = best.wifi->bssid;
    }
}

void fill_location(Request& request, const std::optional<zelto::pimpl::Location>& location) {
    // A result without a start location is valid; the location fields are then left as they were.
    if (!location) {
        return;
    }
    request.locationType = location_type_from_code(location->type);
    // The fraction is dropped, so an accuracy of 12.7 is sent as 12.
    request.locationAccuracy = truncate_to<std::uint32_t>(location->accuracy);
    request.locationLat = location->latitude;
    request.locationLng = location->longitude;
    request.locationFake = location->fake;
}

}  // namespace

// Only the default stack's family is looked at. The value 6 selects IPv6 and everything else IPv4;
// if that family has no address the result is empty, even when the other family has one.
std::optional<std::string> public_ip(const zelto::pimpl::Network& network) {
    const auto& ip = network.ipDefaultStack == 6 ? network.ipV6 : network.ipV4;
    if (!ip) {
        return std::nullopt;
    }
    return ip->address;
}

// The fraction of a kbit is dropped: 1999 bit/s gives 1. A rate of 5e12 bit/s would be 5e9 kbit/s
// and is held at 4294967295.
std::uint32_t kbit_per_second(double bits_per_second) {
    return truncate_to<std::uint32_t>(bits_per_second / 1000.0);
}

// Formats seconds since the Unix epoch in UTC, so 86399 gives "1970-01-01 23:59:59". An empty
// result means the time could not be expressed.
std::optional<std::string> utc_date_time_text(std::uint64_t seconds) {
    // Compared while still unsigned; after the cast an oversized count could appear as a negative
    // time.
    if (seconds > static_cast<std::uint64_t>(std::numeric_limits<std::time_t>::max())) {
        return std::nullopt;
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm broken_down{};
    // gmtime_r fills the caller's own structure, so concurrent calls do not share a buffer. It
    // returns null when the year does not fit.
    if (gmtime_r(&time, &broken_down) == nullptr) {
        return std::nullopt;
    }
    char text[64];
    const auto length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &broken_down);
    // strftime reports 0 when the text does not fit, and the buffer's content is then unspecified.
    if (length == 0) {
        return std::nullopt;
    }
    return std::string(text, length);
}

// Merges the per-server figures of the three phases into one record per server id. If server 7
// took part in download and latency and server 9 in upload, two records result: 7 with download
// and latency figures, 9 with upload figures.
std::vector<ServerUsageRecord> server_usage_from_test(const zelto::pimpl::TestSpeed& speed) {
    std::map<std::uint32_t, ServerUsageRecord> servers;
    const auto entry_of = [&](std::uint32_t serverId) -> ServerUsageRecord& {
        // operator[] creates the record at the first sight of an id and returns the existing one
        // later, so a phase adds to what earlier phases stored.
        auto& entry = servers[serverId];
        entry.serverId = serverId;
        return entry;
    };
    if (speed.download) {
        for (const auto& stats : speed.download->serversStats) {
            auto& entry = entry_of(stats.server.serverId);
            // Values are assigned, not summed: if one phase lists a server twice, the later entry
            // wins.
            entry.downloadedBytes = stats.bytesTransferred;
            // The per-server average includes slow start, unlike the downloadSpeedAvg of the whole
            // part.
            entry.downloadSpeedAvg = kbit_per_second(stats.averageIncludingSlowStart);
            entry.downloadSpeedMax = kbit_per_second(stats.peak);
        }
    }
    if (speed.upload) {
        for (const auto& stats : speed.upload->serversStats) {
            auto& entry = entry_of(stats.server.serverId);
            entry.uploadedBytes = stats.bytesTransferred;
            entry.uploadSpeedAvg = kbit_per_second(stats.averageIncludingSlowStart);
            entry.uploadSpeedMax = kbit_per_second(stats.peak);
        }
    }
    if (speed.latency) {
        for (const auto& stats : speed.latency->serversStats) {
            auto& entry = entry_of(stats.server.serverId);
            // Latency figures lose their fraction and stop at 65535, so 12.8 becomes 12.
            entry.latencyAvg = truncate_to<std::uint16_t>(stats.average);
            entry.latencyMin = truncate_to<std::uint16_t>(stats.minimum);
            entry.latencyJitter = truncate_to<std::uint16_t>(stats.jitter);
        }
    }
    std::vector<ServerUsageRecord> usage;
    usage.reserve(servers.size());
    // The map yields ascending server ids, which fixes the order of the output. The entries are
    // bound by non-const reference so that they can be moved out of the local map.
    for (auto& [serverId, entry] : servers) {
        usage.push_back(std::move(entry));
    }
    return usage;
}

// Converts the speed part. The status is checked before the protocol, and both before any figure
// is copied.
std::expected<SpeedTestResult, std::string> speed_from_test(
    const std::optional<zelto::pimpl::TestSpeed>& speed, const zelto::pimpl::TestConfig& config) {
    SpeedTestResult part;
    // A test without a speed part is no failure: the default part is returned as a success.
    if (!speed) {
        return part;
    }
    const auto status = status_from_code(speed->status);
    if (!status) {
        return std::unexpected(fmt::format("invalid test status {}", code_number(speed->status)));
    }
    const auto protocol = speed_protocol_from_code(config.speed.protocol.value);
    if (!protocol) {
        return std::unexpected(
            fmt::format("invalid protocol {}", code_number(config.speed.protocol.value)));
    }
    part.poolId = speed->pool.poolId;
    part.status = *status;
    if (speed->download) {
        fill_download(part, *speed->download);
    }
    if (speed->upload) {
        fill_upload(part, *speed->upload);
    }
    // Whether the pool was chosen automatically comes from the configuration, while the pool id
    // above comes from the test itself.
    part.poolAutoSelect = config.speed.poolId.automatic;
    fill_file(part, config);
    part.protocol = *protocol;
    part.sourcePortRangeMin = speed->sourcePortRangeMin;
    part.sourcePortRangeMax = speed->sourcePortRangeMax;
    if (speed->latency) {
        fill_latency(part, *speed->latency);
    }
    // Runs whichever phases are present; with none of them the list is empty.
    part.serverUsage = server_usage_from_test(*speed);
    return part;
}

std::expected<BrowseSampleRecord, std::string> browse_sample_from_test(
    const zelto::pimpl::TestBrowseSample& sample) {
    auto record = sample_record<BrowseSampleRecord>(sample);
    // On failure the record is skipped and the error text passes through unchanged.
    if (record) {
        record->urlId = sample.urlId;
        record->url = sample.url;
        // For a page the elapsed time is its loading time.
        record->timeElapsed = sample.loadingTime;
        record->firstContentfulPaint = sample.firstContentfulPaint;
    }
    return record;
}

std::expected<BrowseTestResult, std::string> browse_from_test(
    const std::optional<zelto::pimpl::TestBrowse>& browse) {
    if (!browse) {
        return BrowseTestResult{};
    }
    // The part status is the only code of its own that a browse test has to check here, hence no
    // further failure to pass.
    return part_with_samples(*browse, &BrowseTestResult::browsedURLs, browse_sample_from_test,
                             std::nullopt);
}

std::expected<StreamSampleRecord, std::string> stream_sample_from_test(
    const zelto::pimpl::TestStreamSample& sample) {
    auto record = sample_record<StreamSampleRecord>(sample);
    if (record) {
        record->resolution = sample.resolution;
        record->loadingTime = sample.loadingTime;
        record->bufferingTime = sample.bufferingTime;
        // For a video the elapsed time is the playing time; loading and buffering are stored
        // separately.
        record->timeElapsed = sample.playingTime;
        record->serverHost = sample.serverHost;
        record->fps = sample.fps;
        record->transport = sample.transport;
        record->codec = sample.codec;
        record->codecFeatures = sample.codecFeatures;
        record->codecId = sample.codecId;
        record->width = sample.width;
        record->height = sample.height;
    }
    return record;
}

std::expected<StreamTestResult, std::string> stream_from_test(
    const std::optional<zelto::pimpl::TestStream>& stream) {
    if (!stream) {
        return StreamTestResult{};
    }
    const auto provider = stream_provider_from_code(stream->provider);
    // The failure is kept instead of returned at once, so that part_with_samples can report a bad
    // test status ahead of it.
    std::optional<std::string> provider_failure;
    if (!provider) {
        provider_failure = fmt::format("invalid provider {}", code_number(stream->provider));
    }
    // Reached only with a provider: its failure comes before the samples.
    const auto video = [&](const zelto::pimpl::TestStreamSample& sample) {
        // The test's video id, code and provider are repeated in each record, since the sample
        // converter sees only the sample.
        auto record = stream_sample_from_test(sample);
        if (record) {
            record->videoId = stream->videoId;
            record->code = stream->code;
            record->provider = *provider;
        }
        return record;
    };
    auto part = part_with_samples(*stream, &StreamTestResult::watchedVideos, video,
                                  std::move(provider_failure));
    // The player facts belong to the part as a whole and are added only once it exists.
    if (part) {
        part->player = stream->player;
        part->playerVersion = stream->playerVersion;
    }
    return part;
}

// Entry point of the conversion. It yields either a complete request or the first failure's text;
// no partly filled request is returned.
std::expected<Request, std::string> request_from_result(const zelto::pimpl::TestResult& result,
                                                        const UserIdentity& user) {
    const auto global_status = status_from_code(result.globalStatus);
    if (!global_status) {
        return std::unexpected(
            fmt::format("invalid global status {}", code_number(result.globalStatus)));
    }
    auto speed = speed_from_test(result.speed, result.config);
    if (!speed) {
        // Prefixes nest: a speed status numbered 99 without a word would give "invalid speed test
        // invalid test status 99".
        return std::unexpected(fmt::format("invalid speed test {}", speed.error()));
    }
    auto stream = stream_from_test(result.stream);
    if (!stream) {
        return std::unexpected(fmt::format("invalid stream test {}", stream.error()));
    }
    auto browse = browse_from_test(result.browse);
    if (!browse) {
        return std::unexpected(fmt::format("invalid browse test {}", browse.error()));
    }

    Request request;
    request.type = test_type_from_code(result.config.type.value);
    // A start time that cannot be formatted gives an empty value here and does not fail the
    // request.
    request.startDateTimeUTC = utc_date_time_text(result.dateStart);
    request.userIdentity = user.identity;
    request.userCredential = user.credential;
    request.appPlatform = platform_from_name(result.app.appPlatform);
    request.appVersion = result.app.appVersion;
    request.engineVersion = result.app.engineVersion;
    fill_device(request, result.device);
    fill_network(request, result);
    fill_location(request, result.locationStart);
    // The three parts were checked above, so they can be dereferenced and moved out.
    request.speedResult = std::move(*speed);
    request.browseResult = std::move(*browse);
    request.streamResult = std::move(*stream);
    request.bytesTransferred = result.globalBytesTransferred;
    request.globalStatus = *global_status;
    // The interrupt event travels as its number, cut to 16 bits.
    request.statusCode = static_cast<std::uint16_t>(result.interruptEvent);
    request.scenarioMetadata = result.scenarioMetadata;
    request.scenarioRunId = result.scenarioRunId;
    request.testMetadata = result.config.metadata.value;
    // The full records go along beside the single fields taken from them earlier. read_only copies
    // each one, so result keeps its own editable flags.
    request.locationStart = read_only(result.locationStart);
    request.locationEnd = read_only(result.locationEnd);
    request.networkStart = read_only(result.networkStart);
    request.networkEnd = read_only(result.networkEnd);
    request.networkBest = read_only(result.networkBest);
    request.ispApi = read_only(result.ispApi);
    return request;
}

}  // namespace web_service::save_result
