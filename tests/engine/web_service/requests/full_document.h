// A save-result document with every member set, the members the conversion
// never fills included, each to a value that differs from its default: what
// the results queue must give back unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/web_service/requests/save_result_request.h"

namespace request_test {

// The document is built in one local object and returned by value, so a caller gets its own copy
// to change. Plain members are assigned first, then the speed, browse and stream results, then the
// remaining measurements, and last the locations, networks and ISP replies, which nest values
// inside optionals. Many numbers sit at the edge of an integer width, so that a queue that narrows
// a value or changes its sign on the way cannot return an equal document.
inline web_service::save_result::Request full_document() {
    namespace ws = web_service;
    ws::save_result::Request d;
    d.type = ws::TestType::Full;
    d.startDateTimeUTC = "2024-02-29 13:14:15";
    d.ip = "2001:db8::7";
    d.uuid = "u-1";
    d.userIdentity = "alice";
    d.userCredential = "s3cret";
    d.appPlatform = ws::Platform::Desktop;
    d.appVersion = "2.1.0";
    d.engineVersion = "5.0.1";
    d.hwBrand = "Acme";
    d.hwModel = "X1";
    d.hackedDevice = false;
    d.networkType = ws::NetworkType::Wifi;
    d.networkMode = "lte";
    d.os = "Debian GNU/Linux";
    d.osVersion = "12";
    d.osType = "linux";
    d.osCodeName = "bookworm";
    d.osFlavor = "desktop";
    d.systemLanguage = "fr-FR";
    // The three escaped bytes are one UTF-8 character, a check mark, so the name has more bytes
    // than characters and must come back byte for byte.
    d.networkName = "home \xe2\x9c\x93";
    d.networkController = "Intel";
    d.locationType = ws::LocationType::Gps;
    d.locationAccuracy = 12;
    d.locationLat = 48.8566;
    // The longitude is negative and the latitude positive, so a lost sign or a swap of the two
    // shows.
    d.locationLng = -2.3522;
    d.locationCountryIso = "FR";
    d.locationAal1 = "IDF";
    d.locationAal2 = "Paris";
    d.locationLocality = "Paris 1er";
    d.locationFullAddress = "1 rue X";
    d.locationFake = true;
    d.mobileNetworkMcc = 208;
    d.mobileNetworkMnc = 15;
    d.mobileRoaming = true;
    d.mobileSimMcc = 208;
    d.mobileSimMnc = 1;
    d.mobileSimOperator = "Op";
    d.mobileSimUuid = "sim";
    d.mobileAPN = "apn";
    d.mobileCellId = "cell";
    d.mobileBaseStationId = "bs";
    d.mobileNetworkId = "net";
    d.mobileLac = "lac";
    d.mobileTac = "tac";
    d.mobilePsc = "psc";
    d.mobilePci = "pci";
    d.mobileSystemId = "sys";
    // From here to mobileRssnrEnd the start and end of a pair differ by one. A writer or reader
    // that takes one for the other gives a document that is no longer equal.
    d.mobileRssiStart = -70;
    d.mobileRssiEnd = -71;
    d.mobileRscpStart = -80;
    d.mobileRscpEnd = -81;
    d.mobileRsrpStart = -90;
    d.mobileRsrpEnd = -91;
    d.mobileRsrqStart = -10;
    d.mobileRsrqEnd = -11;
    d.mobileRssnrStart = 20;
    d.mobileRssnrEnd = 21;
    d.mobileLevelStart = 3;
    // 255 is the largest value eight unsigned bits can hold; read as a signed byte it would come
    // back as -1.
    d.mobileLevelEnd = 255;
    d.wifiFrequency = 5180;
    d.wifiBssid = "aa:bb:cc:dd:ee:ff";

    // The reference writes straight into d. Taking a copy here would lose the speed values set
    // below.
    auto& speed = d.speedResult;
    // 4000000000 is above 2147483647, so a path through a signed 32-bit integer would make it
    // negative.
    speed.poolId = 4000000000u;
    speed.status = ws::Status::Timeout;
    speed.downloadSpeedAvg = 123456;
    speed.downloadSpeedMax = 200000;
    speed.uploadSpeedAvg = 45678;
    speed.uploadSpeedMax = 50000;
    speed.latencyAvg = 12.5;
    speed.latencyMin = 9.25;
    // 0.1 has no exact binary form, unlike the 12.5, 9.25 and 11.75 around it. It compares equal
    // after a round trip only if the text carries enough digits to restore the same double.
    speed.latencyJitter = 0.1;
    speed.latencyMedian = 11.75;
    speed.latencyServerIdentifiers = std::vector<std::string>{"lat-1"};
    // The first entry names its members, which must follow their declaration order to compile. The
    // second is positional: 9 is the serverId and the zeros fill the rest, so reordering the
    // struct would change its meaning silently. 1u << 31 is 2147483648, one more than a signed
    // 32-bit integer holds.
    speed.serverUsage = {{.serverId = 7,
                          .downloadedBytes = 1u << 31,
                          .downloadSpeedAvg = 1,
                          .downloadSpeedMax = 2,
                          .uploadedBytes = 3,
                          .uploadSpeedAvg = 4,
                          .uploadSpeedMax = 5,
                          .latencyAvg = 6,
                          .latencyMin = 7,
                          .latencyJitter = 65535},
                         {9, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    speed.poolAutoSelect = true;
    speed.downloadDuration = 5000;
    speed.uploadDuration = 5001;
    speed.uploadCacheDuration = 1500;
    speed.latencySamples = 10;
    speed.downloadConnections = 8;
    speed.uploadConnections = 255;
    speed.downloadCacheDuration = 0;
    speed.downloadConnectionTime = 31;
    speed.uploadConnectionTime = 32;
    speed.downloadHandshakeTime = 41;
    speed.uploadHandshakeTime = 42;
    // This is 2^64 - 1. A double cannot represent it and would round it to 2^64, so the count has
    // to stay an integer through the whole trip.
    speed.downloadBytesTransferred = 18446744073709551615u;
    speed.uploadBytesTransferred = 99;
    speed.downloadSpeedAvgSS = 111;
    speed.uploadSpeedAvgSS = 222;
    speed.fileSize = 10485760;
    speed.fileType = "dat";
    speed.fileUrl = "https://files.example/10M.dat";
    speed.downloadPacketLoss = 0.5;
    speed.downloadLoadedLatency = 30.25;
    speed.downloadLoadedJitter = 2.5;
    speed.downloadServerIdentifiers = std::vector<std::string>{"dl-1", "dl-2"};
    speed.uploadLoadedLatency = 40.5;
    speed.uploadLoadedJitter = 3.5;
    // An empty list, next to one with a single entry and one with two, so a reader that skips
    // empty lists or stops after one entry has something to trip over.
    speed.uploadServerIdentifiers = std::vector<std::string>{};
    speed.protocol = ws::Protocol::Https;
    speed.sourcePortRangeMin = 1024;
    speed.sourcePortRangeMax = 65535;

    // The assignment replaces the whole browse result, so it has to come before the two lines that
    // edit browsedURLs[1]. The empty braces at the end create that second entry; without them
    // index 1 would be out of range.
    d.browseResult = {.status = ws::Status::FcpTimeout,
                      .bytesTransferred = 5000000,
                      .timeElapsed = 30000,
                      .performanceRateAvg = 87.5,
                      .browsedURLs = {{.urlId = 1,
                                       .url = "https://news.example/",
                                       .status = ws::Status::Ok,
                                       .performanceRate = 90,
                                       .bytesTransferred = 100,
                                       .timeElapsed = 1200,
                                       .firstContentfulPaint = 400},
                                      {}}};
    // Only the id and the status are changed, so the other members of this page keep their
    // defaults beside a first page that is filled in.
    d.browseResult.browsedURLs[1].urlId = 2;
    d.browseResult.browsedURLs[1].status = ws::Status::Disabled;
    // The designators follow the declaration order of the stream types, as the language requires.
    // A member added to those types compiles without an entry here and silently keeps its default.
    d.streamResult = {.status = ws::Status::NetChanged,
                      .bytesTransferred = 7000000,
                      .timeElapsed = 60000,
                      .performanceRateAvg = 66.5,
                      .watchedVideos = {{.videoId = 3,
                                         .resolution = 1080,
                                         .status = ws::Status::Ok,
                                         .performanceRate = 70,
                                         .bytesTransferred = 200,
                                         .loadingTime = 300,
                                         .bufferingTime = 10,
                                         .timeElapsed = 20000,
                                         .code = "abc",
                                         .provider = ws::StreamProvider::Youtube,
                                         .serverHost = "cdn.example",
                                         .fps = 60,
                                         .transport = "h2",
                                         .codec = "vp9",
                                         .codecFeatures = "hdr",
                                         .codecId = "vp09",
                                         .width = 1920,
                                         .height = 1080}},
                      .player = "shaka",
                      .playerVersion = "4.3",
                      .streamFetchMode = ws::StreamFetchMode::Browser,
                      .streamMode = ws::StreamMode::Browser,
                      .injectionVersion = "9",
                      .browserConsole = "",
                      .jsLog = "log"};

    d.bytesTransferred = 12000000;
    d.globalStatus = ws::Status::Aborted;
    d.statusCode = 20001;
    d.forceIp = "4";
    d.sandbox = false;
    d.mobileCqiStart = -1;
    d.mobileCqiEnd = 15;
    // The lowest 32-bit integer is written as a subtraction because 2147483648 alone does not fit
    // in an int. Together with mobileAsuEnd it spans the full signed range.
    d.mobileAsuStart = -2147483647 - 1;
    d.mobileAsuEnd = 2147483647;
    d.mobileEcioStart = -3;
    d.mobileEcioEnd = -4;
    d.mobileBerStart = 5;
    d.mobileBerEnd = 6;
    d.mobileSnrStart = 7;
    d.mobileSnrEnd = 8;
    d.mobileArfcnStart = 9;
    d.mobileArfcnEnd = 10;
    d.mobileTimingAdvanceStart = 11;
    d.mobileTimingAdvanceEnd = 12;
    d.mobileBandwidthStart = 13;
    d.mobileBandwidthEnd = 14;
    d.mobileCaStart = "ca1";
    d.mobileCaEnd = "ca2";
    d.mobileCsiRsrpStart = -100;
    d.mobileCsiRsrpEnd = -101;
    d.mobileCsiRsrqStart = -12;
    d.mobileCsiRsrqEnd = -13;
    d.mobileCsiSinrStart = 14;
    d.mobileCsiSinrEnd = 15;
    d.mobileSsRsrpStart = -102;
    d.mobileSsRsrpEnd = -103;
    d.mobileSsRsrqStart = -16;
    d.mobileSsRsrqEnd = -17;
    d.mobileSsSinrStart = 18;
    // -32768 is the lowest signed 16-bit value; its positive counterpart, 32768, would not fit in
    // that width.
    d.mobileSsSinrEnd = -32768;
    d.deviceBoardBrand = "BoardCo";
    d.deviceBoardModel = "B-1";
    d.deviceCpuBrand = "CpuCo";
    d.deviceCpuModel = "C-9";
    d.deviceCpuArch = "x86_64";
    // 3.6 thousand million fits in 32 bits only when they are unsigned.
    d.deviceCpuFrequency = 3600000000u;
    d.deviceCpuCores = 16;
    d.deviceCpuAesSupport = true;
    d.osKernelType = "Linux";
    d.osKernelVersion = "6.1.0";
    // This is 2^35. Cut to 32 bits it would become 0, not merely a wrong number.
    d.deviceRam = 34359738368u;
    d.scenarioMetadata = "scenario";
    d.scenarioRunId = "run-1";
    // JSON text held as a string: its quotes are escaped on the way out, and it must come back as
    // the same text, not as a parsed object.
    d.testMetadata = "{\"k\":[1,2]}";

    // These enums come from zelto, not from ws as in locationType above. The accuracy keeps its
    // fraction, 12.9, while locationAccuracy holds 12.
    d.locationStart = zelto::pimpl::Location{.timestamp = 1700000000,
                                             .type = zelto::LocationType::Gps,
                                             .latitude = 48.8566,
                                             .longitude = -2.3522,
                                             .accuracy = 12.9,
                                             .altitude = 0,
                                             .altitudeAccuracy = 0,
                                             .fake = true,
                                             .editable = false};
    // The optional must be engaged before the arrow is used on it. Everything but type and
    // altitude stays at its default, in contrast to locationStart.
    d.locationEnd.emplace();
    d.locationEnd->type = zelto::LocationType::User;
    d.locationEnd->altitude = 35;
    zelto::pimpl::Network network;
    network.type = zelto::NetworkInterfaceType::Wifi;
    network.name = "home";
    network.controllerName = "Intel";
    network.ipV4.emplace();
    network.ipV4->available = true;
    network.ipV4->openedPorts = {80, 443};
    network.ipV4->address = "192.0.2.1";
    network.ipDefaultStack = 4;
    network.wifi.emplace();
    network.wifi->ssid = "home";
    network.wifi->frequency = 5180;
    network.wifi->signalRssi = -55;
    // The document takes a copy, so the later changes to network do not reach networkStart, which
    // keeps stack 4 and no IPv6 part.
    d.networkStart = network;
    d.networkEnd = zelto::pimpl::Network{};
    network.ipDefaultStack = 6;
    network.ipV6.emplace();
    network.ipV6->available = true;
    network.ipV6->address = "2001:db8::7";
    // The best network is the start network plus the edits since then: it still has the IPv4 and
    // Wi-Fi parts and now has stack 6 and an IPv6 address.
    d.networkBest = network;
    // emplace() returns a reference to the new value inside d, so the lines below fill the
    // document directly. The start reply nested in it works the same way.
    auto& isp = d.ispApi.emplace();
    isp.apiSpec = "1.0";
    isp.ipv4 = "192.0.2.1";
    isp.authStatusCode = 200;
    auto& start = isp.apiStartResp.emplace();
    start.url = "https://isp.example/start";
    start.method = "GET";
    start.statusCode = 200;
    start.headers = {{"Content-Type", "application/json"}};
    start.body = "{}";
    start.time = 120;
    return d;
}

}  // namespace request_test
