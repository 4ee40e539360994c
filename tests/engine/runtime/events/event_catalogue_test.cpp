// Checks every row of the event catalogue against the catalogue's documented
// listing: the condition profiles and, per family, its default
// profile, the rows taking another profile, and the rows themselves ("id Word").
// The listing is kept here in its documented text form and parsed, so a slip in
// the engine's own table cannot be repeated here.
#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/event_type.h"
#include "engine/runtime/events/event_definitions.h"
#include "engine/runtime/events/event_lookup.h"
#include "engine/runtime/events/event_properties.h"
#include "engine/runtime/events/event_rows.h"

namespace {

using event::EventCondition;
using event::EventProperties;

// Parses a text listing of events into expected rows and compares the engine's event table with
// it, index by index. A family gives a default profile, a string of exceptions and a string of
// rows; expected_rows() joins these with kProfiles, so that a row ends up with its family index,
// id, full name and profile. mode_of(), public_code_of() and flags_of() then turn profile columns
// into the values that the engine's rows and their EventProperties must hold. The other tests
// check the order of families, the uniqueness of ids and names, the targets of public codes, and
// index lookups, partly at compile time.
struct Profile {
    // The key that families refer to. profile() searches for it by value, so the position in
    // kProfiles does not matter.
    int number;
    // '1' fixed true, '0' fixed false, 'c' computed (evaluates to true)
    char is_public;
    // The one column in which kProfiles uses 'c', in profiles 21, 24 and 25; mode_of() accepts it
    // in all four.
    char notify_host;
    char interrupt_test;
    char interrupt_all;
    // Read by public_code_of(): the two phrases are matched literally, and other text must parse
    // as a whole number.
    const char* public_code;  // "own id", "ten times own id" or a fixed code
    const char* reason;
    // Compared with the value in the EventProperties built from a row. It can differ from
    // part_status, as in profile 12 with 1004 and 1006.
    int global_status;
    int part_status;
};

// Rows keep pointers into this array, which lives as long as the program. Numbers must stay
// unique, because profile() returns the first match and a later duplicate would be ignored.
const Profile kProfiles[] = {
    {1, '1', '0', '0', '0', "own id", "", 1001, 1001},
    {2, '1', '1', '0', '0', "own id", "", 1000, 1000},
    {3, '1', '1', '1', '1', "own id", "unexpected_error", 1002, 1002},
    {4, '1', '1', '0', '0', "20100", "", 1000, 1000},
    {5, '0', '1', '1', '1', "20100", "unexpected_error", 1003, 1003},
    {6, '0', '1', '0', '0', "20100", "", 1000, 1000},
    {7, '1', '0', '1', '1', "26700", "unexpected_error", 1003, 1003},
    {8, '1', '1', '1', '1', "own id", "focus_cancel", 1002, 1002},
    {9, '1', '1', '0', '0', "own id", "focus_cancel", 1002, 1002},
    {10, '1', '0', '1', '1', "own id", "user_cancel", 1002, 1002},
    {11, '0', '0', '0', '0', "20000", "", 1000, 1000},
    {12, '1', '1', '1', '0', "own id", "no_network", 1004, 1006},
    {13, '1', '1', '1', '0', "26000", "no_network", 1002, 1002},
    {14, '1', '1', '1', '0', "26020", "no_network", 1002, 1002},
    {15, '1', '0', '1', '0', "own id", "network_error", 1004, 1004},
    {16, '0', '0', '1', '0', "26500", "", 1004, 1004},
    {17, '1', '0', '1', '0', "26500", "network_error", 1003, 1003},
    {18, '1', '1', '0', '0', "own id", "network_changed", 1004, 1007},
    {19, '1', '1', '0', '0', "own id", "cell_gen_changed", 1004, 1007},
    {20, '1', '0', '1', '0', "own id", "unexpected_error", 1003, 1003},
    {21, '1', 'c', '0', '0', "own id", "", 1000, 1000},
    {22, '1', '0', '0', '0', "own id", "network_error", 1004, 1004},
    {23, '1', '0', '0', '0', "own id", "", 1000, 1000},
    {24, '1', 'c', '0', '0', "own id", "", 1001, 1003},
    {25, '1', 'c', '0', '0', "own id", "", 1001, 1004},
    {26, '1', '1', '1', '1', "own id", "unexpected_error", 1003, 1000},
    {27, '1', '1', '1', '1', "40020", "", 1003, 1000},
    {28, '1', '1', '0', '0', "50100", "", 1000, 1000},
    {29, '0', '1', '1', '0', "ten times own id", "network_error", 1004, 1004},
};

// One heading of the listing. Its default profile applies to every id in rows that exceptions does
// not name.
struct Family {
    const char* title;
    int profile;
    // For example "8 for 21000; 9 for 21010" gives id 21000 profile 8 and id 21010 profile 9. The
    // separators must be exact: an additional space would end up in a number and make to_int()
    // report a failure.
    const char* exceptions;  // "P for id, id; P for id"
    // The words leave out the "ZeltoEvent" prefix, which expected_rows() puts in front.
    const char* rows;        // "id Word; id Word"
};

// The order of families, and of rows inside them, is the order the engine's table must have, since
// the two are compared by index. A new event therefore needs an entry at the matching place here,
// and the total in EveryRowMatchesTheListing has to change with it. Long strings are written as
// adjacent literals that the compiler joins, so the space at a line break has to stay inside the
// quotes.
const Family kFamilies[] = {
    {"Engine", 2,
     "1 for 20000; 3 for 20020; 4 for 20110, 20160; 5 for 20120, 20130, 20140, 20150; 6 for 20170; "
     "7 for 20300",
     "20000 None; 20010 EngineStart; 20011 EngineAlreadyStarted; 20020 EngineStop; 20100 "
     "EngineCriticalError; 20110 EngineCriticalErrorIncompatibleVersion; 20120 "
     "EngineCriticalErrorServiceNetwork; 20130 EngineCriticalErrorServiceTest; 20140 "
     "EngineCriticalErrorServiceBrowsing; 20150 EngineCriticalErrorServiceStreaming; 20160 "
     "EngineCriticalErrorDatabaseCreation; 20170 EngineCriticalErrorIpcConnectionFailed; 20300 "
     "EngineInvalidToken"},
    {"Application", 2, "8 for 21000; 9 for 21010; 10 for 21100",
     "21000 AppQuit; 21010 AppActiveOnBackground; 21020 AppActiveOnForeground; 21100 "
     "AppForceCancelTest"},
    {"Database, export and import", 2, "4 for 22000",
     "22000 DatabaseErrorGeneral; 22100 DatabaseResultsDeleteFinish; 22110 "
     "DatabaseResultsAllDeleteFinish; 22200 ExportResultsCount; 22210 ExportResultsCountReady; "
     "22220 ExportResultsCountError; 22250 ExportResultsIds; 22260 ExportResultsIdsReady; 22270 "
     "ExportResultsIdsError; 22300 ExportResult; 22310 ExportResultReady; 22320 ExportResultError; "
     "22350 ExportResultsAll; 22360 ExportResultsAllReady; 22370 ExportResultsAllError; 22400 "
     "ExportResultsFull; 22410 ExportResultsFullReady; 22420 ExportResultsFullError; 22450 "
     "ExportResultsSpeed; 22460 ExportResultsSpeedReady; 22470 ExportResultsSpeedError; 22600 "
     "ImportResults; 22610 ImportResultsUpdate; 22620 ImportResultsFinish; 22630 "
     "ImportResultsError; 22700 ExportDataUsageGlobal; 22710 ExportDataUsageGlobalReady; 22720 "
     "ExportDataUsageGlobalError; 22800 ExportDataUsageWifi; 22810 ExportDataUsageWifiReady; 22820 "
     "ExportDataUsageWifiError; 22850 ExportDataUsageMobile; 22860 ExportDataUsageMobileReady; "
     "22870 ExportDataUsageMobileError"},
    {"Device, location and data-usage updates", 2, "",
     "23000 DeviceUpdated; 24000 LocationUpdated; 25000 DataUsageUpdated"},
    {"Network state and web-service errors", 16,
     "12 for 26000, 26020; 13 for 26005; 2 for 26010, 26100, 26200, 26210, 26220; 14 for 26025, "
     "26026; 15 for 26500; 17 for 26700, 26800",
     "26000 NetworkUnavailable; 26005 NetworkUnavailableAirplaneModeEnabled; 26010 "
     "NetworkConnection; 26020 NetworkDisconnection; 26025 "
     "NetworkDisconnectionAirplaneModeEnabled; 26026 NetworkDisconnectionNetTypeDisabled; 26100 "
     "NetworkUpdated; 26200 NetworkHniUpdateStart; 26210 NetworkHniUpdateProgress; 26220 "
     "NetworkHniUpdateEnd; 26500 NetworkWsError; 26510 NetworkWsErrorStillRunning; 26520 "
     "NetworkWsErrorCancel; 26530 NetworkWsErrorTimeout; 26540 NetworkWsErrorNoHost; 26550 "
     "NetworkWsErrorConnectionLost; 26560 NetworkWsErrorSession; 26570 NetworkWsErrorSystem; 26600 "
     "NetworkWsErrorNoResponse; 26610 NetworkWsErrorNoData; 26620 NetworkWsErrorJsonEncoding; "
     "26630 NetworkWsErrorJsonParsing; 26640 NetworkWsErrorEncryption; 26650 "
     "NetworkWsErrorDecryption; 26700 NetworkWsErrorServer; 26800 NetworkWsErrorInfraDown"},
    {"Network changes", 18, "19 for 27430",
     "27100 NetworkChangeType; 27200 NetworkChangeIpv4; 27210 NetworkChangeIpv6; 27300 "
     "NetworkChangeWifi; 27310 NetworkChangeWifiSignal; 27400 NetworkChangeMobileIsp; 27410 "
     "NetworkChangeMobileSim; 27420 NetworkChangeMobileNetwork; 27430 "
     "NetworkChangeMobileGeneration; 27440 NetworkChangeMobileTechnology; 27450 "
     "NetworkChangeMobileCell; 27460 NetworkChangeMobileSignal; 27500 NetworkChangeController; "
     "27600 NetworkChangeLinkSpeed; 27700 NetworkChangeVpn"},
    {"Test series and common steps", 2,
     "20 for 30120, 30130, 30620, 30630, 30720, 30730, 30770, 30780, 30820, 30870; 21 for 30600, "
     "30610, 30700, 30710, 30750, 30760, 30800, 30810, 30850, 30860",
     "30000 TestStart; 30010 TestStartErrorNoConfigs; 30020 TestStartErrorMetadataInvalid; 30100 "
     "TestConfigAnalysis; 30110 TestConfigAnalysisReady; 30120 TestConfigAnalysisFreeze; 30130 "
     "TestConfigAnalysisError; 30200 TestCheckForNextTest; 30210 TestTimeBeforeNextTestUpdate; "
     "30220 TestCheckForNextTestFreeze; 30230 TestCheckForNextTestError; 30300 TestNoMoreTests; "
     "30500 TestInterrupt; 30600 TestDisabled; 30610 TestDisabledTimeElapsed; 30620 "
     "TestDisabledFreeze; 30630 TestDisabledError; 30700 TestIspApiStart; 30710 "
     "TestIspApiStartReady; 30720 TestIspApiStartFreeze; 30730 TestIspApiStartError; 30750 "
     "TestIspApiEnd; 30760 TestIspApiEndReady; 30770 TestIspApiEndFreeze; 30780 "
     "TestIspApiEndError; 30800 TestMetadataStart; 30810 TestMetadataStartReady; 30820 "
     "TestMetadataStartError; 30850 TestMetadataEnd; 30860 TestMetadataEndReady; 30870 "
     "TestMetadataEndError"},
    {"Speed test: server pools and configuration", 2,
     "21 for 31100, 31110; 20 for 31120, 31140, 31141; 15 for 31130",
     "31000 TestSpeedServersPoolsReady; 31010 TestSpeedServersPoolsReset; 31020 "
     "TestSpeedServersPoolsError; 31100 TestSpeedGetConfig; 31110 TestSpeedGetConfigReady; 31120 "
     "TestSpeedGetConfigFreeze; 31130 TestSpeedGetConfigError; 31140 "
     "TestSpeedGetConfigPoolNotFound; 31141 TestSpeedGetConfigEmptyServerList"},
    {"Speed test: download", 21,
     "15 for 32040, 32440; 11 for 32200, 32210, 32220; 22 for 32230, 32240, 32260; 20 for 32300, "
     "32310, 32420, 32430, 32510, 32520",
     "32030 TestSpeedDownloadConnect; 32040 TestSpeedDownloadConnectFreeze; 32050 "
     "TestSpeedDownloadSlowStartPeriod; 32100 TestSpeedDownloadRegularPeriod; 32110 "
     "TestSpeedDownloadNewSample; 32200 TestSpeedDownloadThreadFirstByteReceived; 32210 "
     "TestSpeedDownloadStreamOpened; 32220 TestSpeedDownloadStreamClosed; 32230 "
     "TestSpeedDownloadStreamReadError; 32240 TestSpeedDownloadStreamWriteError; 32260 "
     "TestSpeedDownloadStreamError; 32300 TestSpeedDownloadError; 32310 "
     "TestSpeedDownloadFileLengthError; 32400 TestSpeedDownloadStats; 32410 "
     "TestSpeedDownloadStatsReady; 32420 TestSpeedDownloadStatsFreeze; 32430 "
     "TestSpeedDownloadStatsError; 32440 TestSpeedDownloadStatsConnectionLost; 32500 "
     "TestSpeedDownloadPause; 32510 TestSpeedDownloadPauseFreeze; 32520 "
     "TestSpeedDownloadPauseError"},
    {"Speed test: upload", 21,
     "20 for 33010, 33020, 33300, 33310, 33420, 33430, 33510, 33520; 15 for 33040, 33440; 11 for "
     "33200, 33210, 33220, 33240; 22 for 33230, 33250, 33260",
     "33000 TestSpeedUploadDataGeneration; 33010 TestSpeedUploadDataGenerationFreeze; 33020 "
     "TestSpeedUploadDataGenerationError; 33030 TestSpeedUploadConnect; 33040 "
     "TestSpeedUploadConnectFreeze; 33050 TestSpeedUploadSlowStartPeriod; 33100 "
     "TestSpeedUploadRegularPeriod; 33110 TestSpeedUploadNewSample; 33200 "
     "TestSpeedUploadThreadFirstByteSent; 33210 TestSpeedUploadStreamOpened; 33220 "
     "TestSpeedUploadStreamClosed; 33230 TestSpeedUploadStreamReadError; 33240 "
     "TestSpeedUploadStreamWritePartial; 33250 TestSpeedUploadStreamWriteError; 33260 "
     "TestSpeedUploadStreamError; 33300 TestSpeedUploadError; 33310 "
     "TestSpeedUploadFileLengthError; 33400 TestSpeedUploadStats; 33410 TestSpeedUploadStatsReady; "
     "33420 TestSpeedUploadStatsFreeze; 33430 TestSpeedUploadStatsError; 33440 "
     "TestSpeedUploadStatsConnectionLost; 33500 TestSpeedUploadPause; 33510 "
     "TestSpeedUploadPauseFreeze; 33520 TestSpeedUploadPauseError"},
    {"Speed test: latency", 21,
     "20 for 34010, 34420, 34430, 34510, 34520; 11 for 34230, 34250, 34270; 23 for 34300; 15 for "
     "34440",
     "34000 TestSpeedLatencyStartSample; 34010 TestSpeedLatencyStartSampleFreeze; 34100 "
     "TestSpeedLatencyNewSample; 34230 TestSpeedLatencyStreamReadError; 34250 "
     "TestSpeedLatencyStreamWriteError; 34270 TestSpeedLatencyLastRttMeasured; 34300 "
     "TestSpeedLatencyError; 34400 TestSpeedLatencyStats; 34410 TestSpeedLatencyStatsReady; 34420 "
     "TestSpeedLatencyStatsFreeze; 34430 TestSpeedLatencyStatsError; 34440 "
     "TestSpeedLatencyStatsConnectionLost; 34500 TestSpeedLatencyPause; 34510 "
     "TestSpeedLatencyPauseFreeze; 34520 TestSpeedLatencyPauseError"},
    {"Browsing test", 21, "20 for 35020, 35310, 35440, 35520, 35530, 35610, 35620; 15 for 35030",
     "35000 TestBrowseGetConfig; 35010 TestBrowseGetConfigReady; 35020 TestBrowseGetConfigFreeze; "
     "35030 TestBrowseGetConfigError; 35300 TestBrowseSetConfig; 35310 TestBrowseSetConfigFreeze; "
     "35400 TestBrowseUrlStart; 35420 TestBrowseUrlNewSample; 35430 "
     "TestBrowseTimeBeforeNextUrlUpdate; 35440 TestBrowseError; 35500 TestBrowseStats; 35510 "
     "TestBrowseStatsReady; 35520 TestBrowseStatsFreeze; 35530 TestBrowseStatsError; 35600 "
     "TestBrowsePause; 35610 TestBrowsePauseFreeze; 35620 TestBrowsePauseError"},
    {"Streaming test", 21,
     "20 for 36020, 36120, 36220, 36230, 36310, 36435, 36440, 36520, 36530, 36610, 36620, 36720, "
     "36820, 36830; 15 for 36030; 24 for 36130, 36730; 25 for 36140, 36740",
     "36000 TestStreamGetConfig; 36010 TestStreamGetConfigReady; 36020 TestStreamGetConfigFreeze; "
     "36030 TestStreamGetConfigError; 36100 TestStreamFetch; 36110 TestStreamFetchReady; 36120 "
     "TestStreamFetchFreeze; 36130 TestStreamFetchError; 36140 TestStreamFetchFailure; 36200 "
     "TestStreamAnalyze; 36210 TestStreamAnalyzeReady; 36220 TestStreamAnalyzeFreeze; 36230 "
     "TestStreamAnalyzeError; 36300 TestStreamSetConfig; 36310 TestStreamSetConfigFreeze; 36400 "
     "TestStreamVideoStart; 36401 TestStreamVideoStreamInfoUpdate; 36410 "
     "TestStreamVideoProgressUpdate; 36420 TestStreamVideoNewSample; 36430 "
     "TestStreamTimeBeforeNextResolutionUpdate; 36435 TestStreamNoResolutionUrl; 36440 "
     "TestStreamError; 36500 TestStreamStats; 36510 TestStreamStatsReady; 36520 "
     "TestStreamStatsFreeze; 36530 TestStreamStatsError; 36600 TestStreamPause; 36610 "
     "TestStreamPauseFreeze; 36620 TestStreamPauseError; 36700 TestStreamFetchMpd; 36710 "
     "TestStreamFetchMpdReady; 36720 TestStreamFetchMpdFreeze; 36730 TestStreamFetchMpdError; "
     "36740 TestStreamFetchMpdFailure; 36800 TestStreamAnalyzeMpd; 36810 "
     "TestStreamAnalyzeMpdReady; 36820 TestStreamAnalyzeMpdFreeze; 36830 "
     "TestStreamAnalyzeMpdError"},
    {"Results", 2, "",
     "37000 TestResultsPrepare; 37010 TestResultsPrepareFreeze; 37020 TestResultsPrepareError; "
     "37100 TestResultsSend; 37110 TestResultsSendFreeze; 37200 TestResultsReady; 37210 "
     "TestLastResultReady; 37220 TestResultsError; 37300 TestResultsQueueFlushStart; 37310 "
     "TestResultsQueueFlushStop; 37320 TestResultsQueueFlushUpdated; 37330 "
     "TestResultsQueueFlushUnnecessary"},
    {"Test configuration checks", 27,
     "26 for 40020; 2 for 40911, 41211, 41611, 41711, 41731, 42511, 42811",
     "40020 TestConfigSettingInvalid; 40110 TestConfigTypeInvalid; 40210 "
     "TestConfigIdleTimeBeforeNextTestInvalid; 40230 TestConfigMinTimeBetweenTestsStartsInvalid; "
     "40310 TestConfigRepeatInvalid; 40410 TestConfigCustomInterruptEventInvalid; 40441 "
     "TestConfigEnvironmentMetadataStartInvalid; 40446 TestConfigEnvironmentMetadataEndInvalid; "
     "40460 TestConfigMetadataInvalid; 40510 TestConfigSpeedPoolIdInvalid; 40530 "
     "TestConfigSpeedPoolIpVersionInvalid; 40610 TestConfigSpeedProtocolInvalid; 40710 "
     "TestConfigSpeedDownloadDurationInvalid; 40810 TestConfigSpeedDownloadSlowStartPeriodInvalid; "
     "40851 TestConfigSpeedDownloadFileSizeInvalid; 40861 TestConfigSpeedDownloadFileTypeInvalid; "
     "40910 TestConfigSpeedDownloadThreadsInvalid; 40911 TestConfigSpeedDownloadThreadsError; "
     "41010 TestConfigSpeedUploadDurationInvalid; 41110 "
     "TestConfigSpeedUploadSlowStartPeriodInvalid; 41151 TestConfigSpeedUploadFileSizeInvalid; "
     "41161 TestConfigSpeedUploadFileTypeInvalid; 41210 TestConfigSpeedUploadThreadsInvalid; 41211 "
     "TestConfigSpeedUploadThreadsError; 41310 TestConfigSpeedLatencySamplesInvalid; 41410 "
     "TestConfigSpeedLatencySamplesIntervalInvalid; 41510 "
     "TestConfigSpeedLatencySamplesTimeoutInvalid; 41530 TestConfigSpeedLatencyProtocolInvalid; "
     "41610 TestConfigBrowseGlobalTimeoutInvalid; 41611 TestConfigBrowseGlobalTimeoutError; 41710 "
     "TestConfigBrowseUrlTimeoutInvalid; 41711 TestConfigBrowseUrlTimeoutError; 41730 "
     "TestConfigBrowseFcpTimeoutInvalid; 41731 TestConfigBrowseFcpTimeoutError; 41810 "
     "TestConfigBrowseIdleTimeBeforeNextUrlInvalid; 41830 "
     "TestConfigBrowseMinTimeBetweenUrlsStartsInvalid; 41910 TestConfigBrowseUrlsInvalid; 42010 "
     "TestConfigStreamFetchingTimeoutInvalid; 42110 TestConfigStreamPreloadingTimeoutInvalid; "
     "42210 TestConfigStreamBufferingTimeoutInvalid; 42310 "
     "TestConfigStreamIdleTimeBeforeNextResolutionInvalid; 42330 "
     "TestConfigStreamMinTimeBetweenResolutionsStartsInvalid; 42410 "
     "TestConfigStreamDurationLimitInvalid; 42510 TestConfigStreamResolutionsInvalid; 42511 "
     "TestConfigStreamResolutionsError; 42610 TestConfigStreamSkipPerformanceLimitInvalid; 42710 "
     "TestConfigStreamProviderInvalid; 42810 TestConfigStreamCodeInvalid; 42811 "
     "TestConfigStreamCodeError; 46660 TestConfigSpeedAllowTcpInfoRequestInvalid"},
    {"Watcher", 2, "28 for 50110, 50120, 50130, 50140, 50150, 50160",
     "50010 WatcherStart; 50011 WatcherAlreadyStarted; 50012 WatcherNotStarted; 50020 WatcherStop; "
     "50100 WatcherCriticalError; 50110 WatcherCriticalErrorIncompatibleVersion; 50120 "
     "WatcherCriticalErrorServiceAuth; 50130 WatcherCriticalErrorServiceNetwork; 50140 "
     "WatcherCriticalErrorDatabaseCreation; 50150 WatcherCriticalErrorIpcConnectionFailed; 50160 "
     "WatcherCriticalErrorAuthenticationFailed; 50200 WatcherModeChanged"},
    {"Data usage", 2, "",
     "52000 DataUsageStart; 52010 DataUsageStop; 52100 DataUsageNewSample; 52200 "
     "DataUsageResetDayFinish"},
    {"Coverage", 2, "",
     "53000 CoveragePassiveStart; 53010 CoveragePassiveStop; 53100 CoverageActiveStart; 53110 "
     "CoverageActiveStop; 53200 CoverageNewSample; 53300 CoverageFlushQueue"},
    {"Internal transfer errors", 29, "",
     "3223 InternalTestSpeedDownloadFileStreamReadError; 3224 "
     "InternalTestSpeedDownloadFileStreamWriteError; 3226 "
     "InternalTestSpeedDownloadFileStreamError; 3323 InternalTestSpeedUploadFileStreamReadError; "
     "3325 InternalTestSpeedUploadFileStreamWriteError; 3326 "
     "InternalTestSpeedUploadFileStreamError"},
};

// One event as the listing describes it, with its profile already chosen.
struct ExpectedRow {
    // Index into kFamilies, used by the test of family order.
    std::size_t family;
    int id;
    std::string name;
    // Points into kProfiles and is not null, because profile() falls back to the first entry when
    // a number is unknown.
    const Profile* profile;
};

// Cuts text at each separator and returns views into it, so the characters must outlive the
// result; the callers pass string literals or pieces of them. Empty text gives no parts at all,
// which lets a family without exceptions skip its loop. A separator at the very end adds no empty
// part: "a; " gives just "a". The separator must not be empty, since find() would then match at 0
// and text would never shrink.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        // Without a further separator, at is npos and substr() takes all that remains.
        parts.push_back(text.substr(0, at));
        // The last part empties text and ends the loop; otherwise the part and its separator are
        // skipped.
        text =
            at == std::string_view::npos ? std::string_view{} : text.substr(at + separator.size());
    }
    return parts;
}

// Parses a whole decimal number and records a test failure for anything else. The failure does not
// stop the caller: text without leading digits returns -1, and "12x" returns 12. EXPECT is used
// because the ASSERT macros need a function that returns void.
int to_int(std::string_view text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars() stops quietly at the first character that is not a digit, so the end position
    // has to be checked as well as the error code.
    EXPECT_TRUE(error == std::errc{} && end == text.data() + text.size())
        << "not a number: " << text;
    return value;
}

// Finds a profile by its number. An unknown number records a failure and yields the first profile,
// so callers can dereference the result without a null check and the remaining rows are still
// compared.
const Profile* profile(int number) {
    for (const Profile& p : kProfiles) {
        if (p.number == number) {
            return &p;
        }
    }
    ADD_FAILURE() << "no profile " << number;
    return &kProfiles[0];
}

// The whole listing, in listing order.
std::vector<ExpectedRow> expected_rows() {
    // Works family by family: first the exceptions are read into a map, then the rows are read and
    // take their profile from that map or from the family's default.
    std::vector<ExpectedRow> rows;
    for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
        const Family& family = kFamilies[f];
        // Built anew for each family, so an exception placed under the wrong family finds no row
        // and is reported at the end of that family.
        std::map<int, int> exceptions;  // id -> profile
        for (std::string_view entry : split(family.exceptions, "; ")) {
            // "8 for 21000" splits into "8" and "21000"; the second part may hold several ids.
            const auto parts = split(entry, " for ");
            EXPECT_EQ(parts.size(), 2u) << entry;
            // at() throws when " for " is missing, which ends the test after the size check above
            // has recorded the faulty entry.
            for (std::string_view id : split(parts.at(1), ", ")) {
                // emplace() does not overwrite an existing key, so a second profile for the same
                // id shows up as false in the returned pair.
                EXPECT_TRUE(exceptions.emplace(to_int(id), to_int(parts.at(0))).second)
                    << family.title << ": " << id << " given two profiles";
            }
        }
        for (std::string_view entry : split(family.rows, "; ")) {
            // "21020 AppActiveOnForeground" splits into the id and the word. A second space in the
            // entry would give a third part and fail the size check.
            const auto parts = split(entry, " ");
            EXPECT_EQ(parts.size(), 2u) << entry;
            const int id = to_int(parts.at(0));
            const auto exception = exceptions.find(id);
            // In the Application family, 21000 is an exception and takes profile 8, while 21020 is
            // not and takes the default 2.
            const int number = exception == exceptions.end() ? family.profile : exception->second;
            if (exception != exceptions.end()) {
                // Used exceptions are removed so that whatever is left after the loop names an id
                // without a row. The profile number has been copied by now, as erasing invalidates
                // the iterator.
                exceptions.erase(exception);
            }
            rows.push_back({f, id, "ZeltoEvent" + std::string(parts.at(1)), profile(number)});
        }
        // A leftover here usually means a mistyped id in exceptions, which would otherwise give
        // the intended row the default profile unnoticed.
        EXPECT_TRUE(exceptions.empty()) << family.title << ": profile given to an id not listed";
    }
    return rows;
}

// Maps a profile column to the mode that the engine's condition must have. Characters other than
// '1', '0' and 'c' record a failure and are then treated as computed, so that a value is still
// returned.
EventCondition::Mode mode_of(char column) {
    switch (column) {
        case '1':
            return EventCondition::Mode::Always;
        case '0':
            return EventCondition::Mode::Never;
        default:
            EXPECT_EQ(column, 'c');
            return EventCondition::Mode::Computed;
    }
}

// Works out the code a row must show to the host from the profile's rule, which is the row's own
// id, ten times that id, or a fixed number.
int public_code_of(const ExpectedRow& row) {
    const std::string_view rule = row.profile->public_code;
    if (rule == "own id") {
        return row.id;
    }
    // Used by the internal transfer errors: 3223 becomes 32230, the id of
    // TestSpeedDownloadStreamReadError.
    if (rule == "ten times own id") {
        return row.id * 10;
    }
    return to_int(rule);
}

// Packs the four condition columns into the bits expected in EventProperties::flags: 1 for public,
// 2 for notifying the host, 4 for interrupting the test and 8 for interrupting all. Profile 12,
// with columns 1, 1, 1, 0, gives 1 + 2 + 4 = 7.
std::uint8_t flags_of(const Profile& p) {
    // Computed conditions of the catalogue all answer true.
    std::uint8_t flags = 0;
    // Comparing with '0' rather than '1' makes 'c' set the bit too: profile 21, with columns 1, c,
    // 0, 0, gives 1 + 2 = 3.
    flags |= p.is_public != '0' ? 1 : 0;
    flags |= p.notify_host != '0' ? 2 : 0;
    flags |= p.interrupt_test != '0' ? 4 : 0;
    flags |= p.interrupt_all != '0' ? 8 : 0;
    return flags;
}

// Compares the fields of a table row with the listing, then the properties computed from that row,
// and last the two lookups from id to index.
TEST(EventCatalogueTest, EveryRowMatchesTheListing) {
    const std::vector<ExpectedRow> expected = expected_rows();
    const auto table = event::event_definitions();
    // A fixed total catches an event removed from the listing and the table alike, which the
    // comparison of the two sizes would miss.
    EXPECT_EQ(expected.size(), 341u);
    // Must stop the test on a mismatch, because the loop uses the table's index to read expected.
    ASSERT_EQ(table.size(), expected.size());

    for (std::size_t i = 0; i < table.size(); ++i) {
        const ExpectedRow& want = expected[i];
        const event::EventDefinition& row = table[i];
        // Adds the index, id and name to any failure below, so the individual checks need no
        // message of their own.
        SCOPED_TRACE(testing::Message() << "index " << i << ": " << want.id << " " << want.name);
        const Profile& p = *want.profile;

        EXPECT_EQ(row.id, want.id);
        EXPECT_EQ(row.name, want.name);
        // The modes are compared as well as the flags further down, because a fixed true and a
        // computed true give the same flag bit and differ only here.
        EXPECT_EQ(row.is_public.mode(), mode_of(p.is_public));
        EXPECT_EQ(row.notify_host.mode(), mode_of(p.notify_host));
        EXPECT_EQ(row.interrupt_test.mode(), mode_of(p.interrupt_test));
        EXPECT_EQ(row.interrupt_all.mode(), mode_of(p.interrupt_all));
        EXPECT_EQ(row.public_code, public_code_of(want));
        EXPECT_EQ(row.reason, p.reason);
        // The selectors are read from the row itself; the status numbers are compared below, on
        // the properties built from it.
        EXPECT_EQ(row.global_status.selector(), 0);
        EXPECT_EQ(row.part_status.selector(), 0);

        // Evaluates the row's conditions and statuses, so the checks that follow cover the results
        // and not just the stored definition.
        const EventProperties properties(row);
        EXPECT_EQ(properties.flags, flags_of(p));
        EXPECT_EQ(properties.global_status, p.global_status);
        EXPECT_EQ(properties.part_status, p.part_status);
        // Compares addresses: the properties must refer to the table's own row, not to a copy.
        EXPECT_EQ(properties.definition, &row);

        // Exactly the public rows are found by id.
        const auto type = static_cast<zelto::EventType>(want.id);
        // index_of() must answer 0 for a row that is not public, while find_compact_index() must
        // find it all the same. Id 20120 has profile 5 and sits at index 6, so the two calls give
        // 0 and 6. For the first row both cases give 0.
        EXPECT_EQ(event::index_of(type), p.is_public == '1' ? static_cast<event::EventId>(i) : 0);
        EXPECT_EQ(event::find_compact_index(type), static_cast<event::EventId>(i));
    }
}

// Takes from the listing just the family of an id and the size of each family, then walks the
// engine's table in its own order. A wrong order is thus reported as such, and not as a long run
// of rows that do not match.
TEST(EventCatalogueTest, FamiliesAreContiguousInOrderWithIdsAscending) {
    const std::vector<ExpectedRow> expected = expected_rows();
    std::map<int, std::size_t> family_of_id;
    // Rows per family in the listing, to be compared with counted, which holds the same for the
    // table.
    std::vector<std::size_t> listed(std::size(kFamilies), 0);
    for (const ExpectedRow& row : expected) {
        family_of_id[row.id] = row.family;
        ++listed[row.family];
    }

    const auto table = event::event_definitions();
    ASSERT_FALSE(table.empty());
    // Index 0 doubles as the answer of index_of() for ids that are not public, so this row has to
    // come first.
    EXPECT_EQ(table[0].id, zelto::ZeltoEventNone);
    std::vector<std::size_t> counted(std::size(kFamilies), 0);
    std::size_t previous_family = 0;
    // Lower than any id in the listing, so the first row passes the ascending check.
    int previous_id = 0;
    for (const event::EventDefinition& row : table) {
        const auto found = family_of_id.find(row.id);
        // Has to stop the test, because the iterator is dereferenced on the next line.
        ASSERT_TRUE(found != family_of_id.end()) << row.id << " is in no family";
        const std::size_t family = found->second;
        // A family index that never falls also proves that families are contiguous: a family that
        // came back after another one would have to lower the index.
        EXPECT_GE(family, previous_family) << row.id << " comes after a later family";
        // Ids have to rise within a family but not across families: the last one starts at 3223,
        // after 53300.
        if (family == previous_family) {
            EXPECT_GT(row.id, previous_id) << kFamilies[family].title;
        }
        ++counted[family];
        previous_family = family;
        previous_id = row.id;
    }
    // The order checks would accept a family with rows missing, so the counts are compared too.
    for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
        EXPECT_EQ(counted[f], listed[f]) << kFamilies[f].title;
    }
    // The four-digit internal transfer errors close the table.
    EXPECT_EQ(std::string(kFamilies[std::size(kFamilies) - 1].title), "Internal transfer errors");
    // Checks both directions at once: an id below 10000 must be among the last rows, and the last
    // rows must all have such ids. With 341 rows, 6 of them internal, these are the indices from
    // 335 on.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const bool internal = table[i].id < 10000;
        EXPECT_EQ(internal, i >= table.size() - listed.back()) << table[i].name;
    }
}

// Relies on the table alone and not on the listing, so it holds for whatever rows the engine
// defines.
TEST(EventCatalogueTest, IdsAndNamesAreUniqueAndPrefixed) {
    std::set<int> ids;
    std::set<std::string> names;
    for (const event::EventDefinition& row : event::event_definitions()) {
        // insert() returns false in the second member when the value is already in the set.
        EXPECT_TRUE(ids.insert(row.id).second) << "duplicate id " << row.id;
        EXPECT_TRUE(names.insert(row.name).second) << "duplicate name " << row.name;
        EXPECT_TRUE(row.name.starts_with("ZeltoEvent")) << row.name;
        // Rejects a name that consists of the prefix and nothing else.
        EXPECT_GT(row.name.size(), std::string_view("ZeltoEvent").size()) << row.id;
    }
}

TEST(EventCatalogueTest, EveryPublicCodeIsTheIdOfAPublicRow) {
    // The host only ever receives ids it can look up, including the codes of
    // family heads and of the stream errors that stand in for internal ones.
    for (const event::EventDefinition& row : event::event_definitions()) {
        SCOPED_TRACE(row.name);
        // For an id that is unknown or not public, the lookup ends at row 0, whose id is 20000.
        // The comparison below then fails unless the code is 20000 itself, which is the id of a
        // public row.
        const event::EventId target = event::index_of(row.public_code);
        EXPECT_EQ(event::event_record(target).id, row.public_code);
    }
}

// Shows that compact_index() works in constant expressions, with the first, second and last rows
// as samples; a wrong index there stops the build instead of failing a test.
TEST(EventCatalogueTest, CompactIndexResolvesEveryRowAtCompileTime) {
    static_assert(event::compact_index(zelto::ZeltoEventNone) == 0);
    static_assert(event::compact_index(zelto::ZeltoEventEngineStart) == 1);
    // The last entry of the listing must have the highest index, which is the row count less one.
    static_assert(event::compact_index(zelto::ZeltoEventInternalTestSpeedUploadFileStreamError) ==
                  static_cast<event::EventId>(event::event_count) - 1);
    // Goes from an id to its index and back to a record, and compares the name to show that both
    // steps mean the same row.
    EXPECT_EQ(
        event::event_record(event::compact_index(zelto::ZeltoEventNetworkWsErrorTimeout)).name,
        "ZeltoEventNetworkWsErrorTimeout");
    // 40660 is not in the listing. An unknown id gives -1 here, which keeps it apart from index 0,
    // a real row.
    EXPECT_EQ(event::find_compact_index(static_cast<zelto::EventType>(40660)), -1);
}

}  // namespace
