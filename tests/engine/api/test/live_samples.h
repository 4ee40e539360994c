// Live test data as the engine builds it (every editable flag clear), with
// every field of every record away from its default, so that a round trip or
// a getter that drops or swaps a field shows.
#pragma once

#include <cstdint>
#include <string>

#include "engine/api/info/info_pool_data.h"
#include "engine/api/test/test_browse_data.h"
#include "engine/api/test/test_data.h"
#include "engine/api/test/test_isp_api_data.h"
#include "engine/api/test/test_server_stats_data.h"
#include "engine/api/test/test_speed_data.h"
#include "engine/api/test/test_speed_phases_data.h"
#include "engine/api/test/test_speed_samples_data.h"
#include "engine/api/test/test_stream_data.h"

namespace live_samples {

namespace pimpl = zelto::pimpl;

// Small builders return filled records by value and larger ones nest them: servers go into
// per-server statistics, these into the download, upload and latency phases, the phases into the
// speed part, and that joins the browse, stream and ISP data in one whole test. Nothing is shared
// and no order of calls is needed, as each result depends on the arguments alone. Where records of
// one type sit side by side, the number passed in sets them apart, so that a lost, repeated or
// misplaced element shows in a comparison.
inline pimpl::InfoServer sample_server(std::uint32_t id) {
    pimpl::InfoServer server;
    server.serverId = id;
    // The id's decimal digits are pasted into the texts: 9 gives S9, s9.example and 2001:db8::9.
    // An address group holds at most four digits, so an id above 9999 would no longer give a
    // well-formed address.
    server.name = "S" + std::to_string(id);
    server.hostName = "s" + std::to_string(id) + ".example";
    server.ip = "2001:db8::" + std::to_string(id);
    server.ipVersion = 6;
    server.downloadUrl = "https://s/down";
    server.uploadUrl = "https://s/up";
    server.latencyUrl = "wss://s/lat";
    server.tcpPort = 8080;
    server.upLink = 500;
    server.downLink = 1000;
    return server;
}

inline pimpl::InfoPool sample_pool() {
    pimpl::InfoPool pool;
    pool.poolId = 42;
    pool.name = "Munich";
    pool.type = "ips";
    pool.ipV6 = true;
    pool.hoster = "Hosting AG";
    pool.hosterUrl = "https://h";
    pool.hosterLogoUrl = "https://h/logo.png";
    pool.provider = "Carrier";
    pool.globalBandwidth = 10000;
    // Neither coordinate has an exact binary form, so the text between writing and reading needs
    // enough digits to give the very same double again.
    pool.locationLatitude = 48.137;
    pool.locationLongitude = 11.575;
    pool.locationCountry = "DE";
    pool.locationAal1 = "Bayern";
    pool.locationAal2 = "Oberbayern";
    // Text outside ASCII has to come back byte for byte.
    pool.locationAal3 = "München";
    pool.locationCity = "München";
    return pool;
}

// Use a k of 1 or more: 0 turns the products into zeros, and a negative k wraps in the unsigned
// byte count. For k = 3 the progress values are 31.5 and 60.75, the bit rate is 280370367.375 and
// the duration 103.
inline pimpl::TestBitrateSample sample_bitrate(int k) {
    pimpl::TestBitrateSample sample;
    sample.timeProgressExcludingSlowStart = 10.5 * k;
    sample.timeProgressIncludingSlowStart = 20.25 * k;
    // For k = 3 this is 0.30000000000000004 rather than 0.3, so a writer that rounds to fewer
    // digits is noticed.
    sample.sizeProgressIncludingSlowStart = 0.1 * k;
    sample.slowStartPeriod = true;
    sample.bitrate = 93456789.125 * k;
    sample.duration = 100 + k;
    sample.bytesTransferred = 5'000'000'000ULL * k;  // beyond 32 bits
    return sample;
}

inline pimpl::TestLatencySample sample_latency(int k) {
    pimpl::TestLatencySample sample;
    // Odd k gives Ok and even k Timeout, so a list made with 1, 2, 3 alternates and a shift by one
    // position shows in the status.
    sample.status = k % 2 ? zelto::TestStatusOk : zelto::TestStatusTimeout;
    sample.progress = 10.0 * k;
    sample.latency = 12.345 * k;
    return sample;
}

inline pimpl::TestServerBitrateStats sample_server_bitrate(std::uint32_t id) {
    pimpl::TestServerBitrateStats stats;
    stats.server = sample_server(id);
    stats.tag = "tag" + std::to_string(id);
    // Cut to 32 bits, 7'000'000'000 would come back as 2'705'032'704; the added id keeps the
    // servers' totals apart.
    stats.bytesTransferred = 7'000'000'000ULL + id;
    stats.averageExcludingSlowStart = 1.5e8;
    stats.averageIncludingSlowStart = 1.25e8;
    stats.peak = 2.0e8;
    stats.tcpPacketLoss = 3;
    // The marker for a latency that could not be measured; it checks that a negative number keeps
    // its sign.
    stats.tcpLoadedLatency = -1;
    stats.tcpLoadedJitter = 4;
    // The text carries quotes of its own, which must not end the surrounding JSON string early.
    stats.tcpInfo = "{\"rtt\":1}";
    stats.samples = {sample_bitrate(1), sample_bitrate(2)};
    return stats;
}

inline pimpl::TestServerLatencyStats sample_server_latency(std::uint32_t id) {
    pimpl::TestServerLatencyStats stats;
    stats.server = sample_server(id);
    stats.tag = "lat" + std::to_string(id);
    // The phase built by sample_latency_phase has 25, 10 and 30 for these three figures. The
    // fractions here tell the two levels apart and show a cut to whole numbers.
    stats.average = 25.5;
    stats.minimum = 10.25;
    stats.jitter = 30.125;
    stats.samples = {sample_latency(1), sample_latency(2)};
    return stats;
}

inline pimpl::TestSpeedDownload sample_download() {
    pimpl::TestSpeedDownload phase;
    phase.threads = 8;
    phase.duration = 5000;
    phase.slowStartDuration = 1500;
    phase.connectionTime = 12;
    phase.handshakeTime = 34;
    phase.averageExcludingSlowStart = 9.5e8;
    phase.averageIncludingSlowStart = 9.25e8;
    phase.peak = 9.75e8;
    phase.tcpPacketLoss = 2;
    phase.tcpLoadedLatency = 21;
    phase.tcpLoadedJitter = 5;
    phase.bytesTransferred = 6'000'000'000ULL;
    phase.samples = {sample_bitrate(1), sample_bitrate(2), sample_bitrate(3)};
    // Servers 1 and 2 belong to the download, 3 to the upload and 4 to the latency phase, so the
    // serverId reveals a server that ended up in the wrong phase. Each one brings two samples of
    // its own, which tests lists inside lists.
    phase.serversStats = {sample_server_bitrate(1), sample_server_bitrate(2)};
    phase.serverIdentifiers = {"a", "b"};
    return phase;
}

inline pimpl::TestSpeedUpload sample_upload() {
    pimpl::TestSpeedUpload phase;
    phase.threads = 16;
    phase.duration = 4000;
    phase.slowStartDuration = 1000;
    phase.connectionTime = 13;
    phase.handshakeTime = 35;
    phase.averageExcludingSlowStart = 4.5e7;
    phase.averageIncludingSlowStart = 4.25e7;
    phase.peak = 4.75e7;
    phase.tcpLoadedLatency = 31;
    phase.tcpLoadedJitter = 6;
    phase.bytesTransferred = 300'000'000;
    // Lists of a single element must stay lists; the download covers those with several.
    phase.samples = {sample_bitrate(4)};
    phase.serversStats = {sample_server_bitrate(3)};
    phase.serverIdentifiers = {"up"};
    return phase;
}

inline pimpl::TestSpeedLatency sample_latency_phase() {
    pimpl::TestSpeedLatency phase;
    phase.average = 25;
    phase.minimum = 10;
    phase.median = 25.5;
    phase.jitter = 30;
    phase.samples = {sample_latency(1), sample_latency(2), sample_latency(3)};
    phase.serversStats = {sample_server_latency(4)};
    phase.serverIdentifiers = {"lat-a"};
    return phase;
}

inline pimpl::TestSpeed sample_speed() {
    pimpl::TestSpeed speed;
    speed.status = zelto::TestStatusOk;
    speed.pool = sample_pool();
    speed.ipDefaultStack = 6;
    // Both ports lie above 32767, and 65535 is the largest 16-bit value. A signed 16-bit step on
    // the way would turn them into -25536 and -1.
    speed.sourcePortRangeMin = 40000;
    speed.sourcePortRangeMax = 65535;
    speed.download = sample_download();
    speed.upload = sample_upload();
    speed.latency = sample_latency_phase();
    return speed;
}

inline pimpl::TestBrowseSample sample_browse_page(int k) {
    pimpl::TestBrowseSample sample;
    sample.status = zelto::TestStatusOk;
    // Pages 1 to 3 give 25, 50 and 75, the last being the globalProgress in sample_browse; k above
    // 4 would pass 100.
    sample.progress = 25.0 * k;
    sample.url = "https://page" + std::to_string(k) + ".example/é";
    sample.urlId = 100 + k;
    sample.firstContentfulPaint = 300 + k;
    sample.loadingTime = 1200 + k;
    sample.performanceRate = 88.5;
    sample.bytesTransferred = 1'500'000 + k;
    return sample;
}

inline pimpl::TestBrowse sample_browse() {
    pimpl::TestBrowse browse;
    browse.status = zelto::TestStatusTimeout;
    browse.ipDefaultStack = 4;
    browse.globalProgress = 75;
    browse.timeBeforeNextUrl = 500;
    browse.timeElapsed = 3603;
    // Differs from the 88.5 of each page, so the average and a page's own rate cannot be confused.
    browse.performanceRateAverage = 66.625;
    // The sum of the three pages: 1'500'001 + 1'500'002 + 1'500'003.
    browse.bytesTransferred = 4'500'006;
    browse.samples = {sample_browse_page(1), sample_browse_page(2), sample_browse_page(3)};
    return browse;
}

inline pimpl::TestStreamSample sample_resolution(std::uint16_t resolution) {
    pimpl::TestStreamSample sample;
    sample.status = zelto::TestStatusAborted;
    sample.progress = 50;
    sample.serverHost = "cdn.example";
    sample.resolution = resolution;
    // The product comes first, in int: 1440 * 16 / 9 is 2560, while 16 / 9 on its own would be 1.
    // From a resolution of 36864 on, the width no longer fits 16 bits.
    sample.width = static_cast<std::uint16_t>(resolution * 16 / 9);
    // 1080 gives 1072. A resolution below 8 would wrap to a value near 65535.
    sample.height = static_cast<std::uint16_t>(resolution - 8);  // not the resolution itself
    sample.fps = 60;
    sample.transport = "dash";
    sample.codec = "vp9";
    sample.codecId = "vp09.00.40.08";
    sample.codecFeatures = "hdr";
    sample.loadingTime = 800;
    sample.bufferingTime = 1200;
    sample.bufferingCount = 3;
    sample.playingTime = 9000;
    sample.performanceRate = 91.25;
    sample.bytesTransferred = 12'000'000;
    return sample;
}

inline pimpl::TestStream sample_stream() {
    pimpl::TestStream stream;
    stream.status = zelto::TestStatusError;
    stream.ipDefaultStack = 6;
    stream.player = "chromium";
    stream.playerVersion = "120.0";
    stream.provider = zelto::StreamProviderType::Youtube;
    stream.code = "dQw";
    stream.videoId = 77;
    stream.globalProgress = 62.5;
    stream.currentPlayingProgress = 25;
    stream.currentLoadingProgress = 40;
    stream.timeBeforeNextResolution = 1500;
    stream.timeElapsed = 19800;
    stream.performanceRateAverage = 45.5;
    // Twice the 12'000'000 bytes of a single resolution sample.
    stream.bytesTransferred = 24'000'000;
    stream.samples = {sample_resolution(720), sample_resolution(1080)};
    return stream;
}

// An exchange that got a reply with `status`.
inline pimpl::TestIspApiUrlResp sample_exchange(std::uint16_t status) {
    pimpl::TestIspApiUrlResp exchange;
    exchange.url = "https://isp.example/api/start";
    exchange.method = "POST";
    exchange.statusCode = status;
    exchange.statusMessage = "Not Found";
    exchange.headers = {{"Server", "isp"}, {"Content-Type", "application/json"}};
    // The body is JSON kept as text: it must return as this string, not as a nested object.
    exchange.body = R"({"ok":false})";
    exchange.time = 87;
    return exchange;
}

inline pimpl::TestIspApi sample_isp_api() {
    pimpl::TestIspApi isp;
    isp.apiSpec = "spec-1";
    isp.ipv4 = "192.0.2.1";
    isp.ipv6 = "2001:db8::2";
    isp.authStatus = "OK";
    isp.authStatusCode = 200;
    isp.authError = "none";
    // Needs more than 32 bits but stays below 2^53, so even a reader that goes through a double
    // keeps it exact.
    isp.authTime = 1'700'000'000'000ULL;
    // Only the status code tells the start exchange from the end exchange, so 404 and 503 are what
    // reveals a swap.
    isp.apiStartResp = sample_exchange(404);
    isp.apiEndResp = sample_exchange(503);
    return isp;
}

inline pimpl::Test sample_test() {
    pimpl::Test test;
    test.running = true;
    test.timeBeforeNextTest = 2500;
    // This step, the interrupt event and the interrupt step hold three different event values, so
    // that none can stand in for another.
    test.step = zelto::ZeltoEventTestBrowseUrlStart;
    test.interrupted = true;
    test.interruptEvent = zelto::ZeltoEventEngineStop;
    test.interruptStep = zelto::ZeltoEventTestCheckForNextTest;
    test.speed = sample_speed();
    test.browse = sample_browse();
    test.stream = sample_stream();
    test.globalStatus = zelto::TestStatusCanceled;
    test.globalBytesTransferred = 9'000'000'000ULL;
    test.ispApi = sample_isp_api();
    test.config.type.fix(zelto::TestType::Speed);
    // A setting three levels down, so the nested configuration has to travel too. Its 4 differs
    // from the 8 and 16 threads of the measured phases.
    test.config.speed.download.threads.fix(4);
    return test;
}

}  // namespace live_samples
