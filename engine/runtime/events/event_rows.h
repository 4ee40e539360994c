// The engine's event catalogue as constant data: the profiles that give a row
// its conditions, public code, reason and statuses, and one row per event (id,
// name, profile) in catalogue order. A row's position is its compact index
// (event::EventId). event_definitions() builds the runtime rows from here.
//
// Engine code names an event by its compact index, obtained at compile time:
//     emit(event::compact_index(zelto::ZeltoEventTestStart));
//
// Order: ZeltoEventNone first (compact index 0 stands for "no event"), then the
// families in id order, ids ascending within a family, and the internal transfer
// errors last.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/api/event_type.h"
#include "engine/api/test_status_type.h"
#include "engine/runtime/events/event_definition.h"

namespace event {

// The compile-time form of a condition, which make_condition() turns into an EventCondition. The
// numbering differs from EventCondition::Mode, where Always is 0 and Never is 1, so converting by
// cast would swap the two. Computed stands for a call to always_true().
enum class ConditionValue : std::uint8_t { Never, Always, Computed };

// Tells make_public_code() where a row's public code comes from. The rule is applied once and its
// result is not looked up again: a Fixed code naming a row that itself has a Fixed code stays as
// written.
enum class PublicCodeRule : std::uint8_t {
    OwnId,          // the row's id
    Fixed,          // EventProfile::code: the head of the family, or ZeltoEventNone
    // With an id of 1234 the public code would be 12340. The product is cast straight to EventType
    // without a check that such an event exists, so a new row under this rule needs a matching
    // public id.
    TenTimesOwnId,  // internal transfer errors report as the public stream error
};

// A plain aggregate, so profiles and the rows that copy them can be constant expressions. The
// profiles below are filled by position: the order of the fields is the order of the table's
// columns, and two neighbouring fields of the same type could be swapped without a compile error.
struct EventProfile {
    // Always puts the row in the id map. With Never, index_of() gives 0 and event_name() gives
    // "invalid event" for its id, though compact_index() still finds the row.
    ConditionValue is_public;
    // Independent of is_public: a row can notify the host under another event's code while its own
    // id cannot be looked up.
    ConditionValue notify_host;
    ConditionValue interrupt_test;
    // In the profiles below, each one that sets this to Always sets interrupt_test to Always as
    // well.
    ConditionValue interrupt_all;
    PublicCodeRule code_rule;
    // Profiles with the other two rules put ZeltoEventNone here as filler. With Fixed,
    // ZeltoEventNone is a real choice and becomes the row's public code.
    zelto::EventType code;  // meaningful with PublicCodeRule::Fixed only
    // A view of a string literal, which lives as long as the program; make_definition() copies it
    // into the runtime row's std::string.
    std::string_view reason;
    // make_definition() wraps both statuses as fixed values, so selector() is 0 for every row
    // built from a profile.
    zelto::TestStatusType global_status;
    zelto::TestStatusType part_status;
};

namespace profiles {

using enum ConditionValue;
using enum PublicCodeRule;
using namespace zelto;

// clang-format off
// Columns: is_public, notify_host, interrupt_test, interrupt_all, public code, reason,
// global_status, part_status.
//                                                          public  notify    test    all     code rule      code                                reason              global status       part status
inline constexpr EventProfile kNoEvent                     {Always, Never,    Never,  Never,  OwnId,         ZeltoEventNone,                     "",                 TestStatusOk,       TestStatusOk};
// Evaluates to IsPublic | NotifyHost, 1 + 2 = 3. The heads EngineCriticalError and
// WatcherCriticalError also use it, so they carry their own id while their variants point at them
// through a Fixed code.
inline constexpr EventProfile kNotify                      {Always, Always,   Never,  Never,  OwnId,         ZeltoEventNone,                     "",                 TestStatusNone,     TestStatusNone};
// Sets all four flags, 1 + 2 + 4 + 8 = 15, so the running test and the series both stop. It
// differs from kAppQuit in the reason alone.
inline constexpr EventProfile kEngineStop                  {Always, Always,   Always, Always, OwnId,         ZeltoEventNone,                     "unexpected_error", TestStatusCanceled, TestStatusCanceled};
// The host receives ZeltoEventEngineCriticalError whichever row was emitted, while event_name() on
// the row's own id still gives the specific name. DatabaseErrorGeneral uses this profile too, and
// so reports under the engine's head rather than one of its own.
inline constexpr EventProfile kCriticalError               {Always, Always,   Never,  Never,  Fixed,         ZeltoEventEngineCriticalError,      "",                 TestStatusNone,     TestStatusNone};
// The flags are 2 + 4 + 8 = 14: the host hears of it and the series stops, but the row's id is
// missing from the id map. The specific cause is therefore available only from the row itself, not
// from the code the host receives.
inline constexpr EventProfile kCriticalErrorInterrupting   {Never,  Always,   Always, Always, Fixed,         ZeltoEventEngineCriticalError,      "unexpected_error", TestStatusError,    TestStatusError};
// Same as kCriticalError except that the row is not public, which leaves NotifyHost alone, a flags
// value of 2. Looking up the row's own id gives 0, but the code sent to the host is a public
// row's.
inline constexpr EventProfile kCriticalErrorHidden         {Never,  Always,   Never,  Never,  Fixed,         ZeltoEventEngineCriticalError,      "",                 TestStatusNone,     TestStatusNone};
// The host is not notified, so the code matters for what the interrupted test records. It stays
// ZeltoEventNetworkWsErrorServer: that row has a Fixed code of its own, ZeltoEventNetworkWsError,
// but make_public_code() does not follow it a second step. The flags are 1 + 4 + 8 = 13.
inline constexpr EventProfile kInvalidToken                {Always, Never,    Always, Always, Fixed,         ZeltoEventNetworkWsErrorServer,     "unexpected_error", TestStatusError,    TestStatusError};
// Shares its reason and statuses with kAppBackground and differs in the interrupt columns: 15 here
// against 3 there.
inline constexpr EventProfile kAppQuit                     {Always, Always,   Always, Always, OwnId,         ZeltoEventNone,                     "focus_cancel",     TestStatusCanceled, TestStatusCanceled};
// Neither interrupt flag is set, so emitting the row does not by itself ask for the test to end.
// EventProperties still evaluates and carries the Canceled statuses, so their presence must not be
// read as an interruption; only the flags say that.
inline constexpr EventProfile kAppBackground               {Always, Always,   Never,  Never,  OwnId,         ZeltoEventNone,                     "focus_cancel",     TestStatusCanceled, TestStatusCanceled};
// Stops the test and the series without notifying the host, 1 + 4 + 8 = 13. With OwnId the
// interrupted test records this very event as the cause.
inline constexpr EventProfile kUserCancel                  {Always, Never,    Always, Always, OwnId,         ZeltoEventNone,                     "user_cancel",      TestStatusCanceled, TestStatusCanceled};
// All flags are clear, giving 0, and the public code is ZeltoEventNone. Such rows serve engine
// code alone, which reaches them through compact_index(), since that search ignores is_public.
inline constexpr EventProfile kSilent                      {Never,  Never,    Never,  Never,  Fixed,         ZeltoEventNone,                     "",                 TestStatusNone,     TestStatusNone};
// Interrupts the running test but leaves the series going, 1 + 2 + 4 = 7. The two statuses differ:
// the run becomes Failed while the running part records NetworkDown. NetworkUnavailable and
// NetworkDisconnection use it, and both are heads for the variants that follow.
inline constexpr EventProfile kNetworkLost                 {Always, Always,   Always, Never,  OwnId,         ZeltoEventNone,                     "no_network",       TestStatusFailed,   TestStatusNetworkDown};
// Reports under the head's code but does not share its statuses: both are Canceled here, against
// Failed and NetworkDown in kNetworkLost. Code that handles the shared public code must therefore
// not derive the statuses from it.
inline constexpr EventProfile kNetworkUnavailableVariant   {Always, Always,   Always, Never,  Fixed,         ZeltoEventNetworkUnavailable,       "no_network",       TestStatusCanceled, TestStatusCanceled};
// Identical to kNetworkUnavailableVariant apart from the head it reports as. A change meant for
// the variants of both families has to be made in both profiles.
inline constexpr EventProfile kNetworkDisconnectionVariant {Always, Always,   Always, Never,  Fixed,         ZeltoEventNetworkDisconnection,     "no_network",       TestStatusCanceled, TestStatusCanceled};
// Ends the running test without notifying the host, 1 + 4 = 5. Besides NetworkWsError it covers
// steps of the speed, browsing and streaming tests; because of OwnId, each of those records its
// own id, not the head of a family.
inline constexpr EventProfile kNetworkFailure              {Always, Never,    Always, Never,  OwnId,         ZeltoEventNone,                     "network_error",    TestStatusFailed,   TestStatusFailed};
// Only InterruptTest is set, a value of 4. The test records ZeltoEventNetworkWsError, and the
// reason is empty although the head's own profile, kNetworkFailure, has "network_error"; the
// reason belongs to the emitted row and is not taken from the head.
inline constexpr EventProfile kWsErrorVariant              {Never,  Never,    Always, Never,  Fixed,         ZeltoEventNetworkWsError,           "",                 TestStatusFailed,   TestStatusFailed};
// Unlike kWsErrorVariant, these rows can be found by id, have a reason, and give Error instead of
// Failed. The recorded code is the same for both profiles, so the code alone does not tell them
// apart.
inline constexpr EventProfile kWsErrorPublic               {Always, Never,    Always, Never,  Fixed,         ZeltoEventNetworkWsError,           "network_error",    TestStatusError,    TestStatusError};
// Has a reason and failure statuses, yet both interrupt columns are Never and the flags come to 3.
// Emitting a change thus notifies the host and leaves the test running as far as this row decides;
// the statuses describe an interruption that the flags do not request.
inline constexpr EventProfile kNetworkChange               {Always, Always,   Never,  Never,  OwnId,         ZeltoEventNone,                     "network_changed",  TestStatusFailed,   TestStatusNetworkChanged};
// Differs from kNetworkChange in the reason only, so that a change of mobile generation can be
// told from the other changes by its cause as well as by its id.
inline constexpr EventProfile kCellGenerationChange        {Always, Always,   Never,  Never,  OwnId,         ZeltoEventNone,                     "cell_gen_changed", TestStatusFailed,   TestStatusNetworkChanged};
// Has the same flags as kNetworkFailure, 5, but blames the step and not the network: the reason is
// "unexpected_error" and both statuses are Error instead of Failed. The host is not notified by
// the row itself.
inline constexpr EventProfile kStepFailure                 {Always, Never,    Always, Never,  OwnId,         ZeltoEventNone,                     "unexpected_error", TestStatusError,    TestStatusError};
// NotifyHost comes from calling always_true() at each evaluation, so the flags are 3, as with
// kNotify. The difference shows in mode(), which returns Computed here: code that tests for
// Mode::Always would treat the two profiles differently.
inline constexpr EventProfile kStepProgress                {Always, Computed, Never,  Never,  OwnId,         ZeltoEventNone,                     "",                 TestStatusNone,     TestStatusNone};
// Only IsPublic is set, a value of 1: a stream error neither reaches the host nor ends the test
// through its row. The reason and the Failed statuses are still there for a subscriber to read.
inline constexpr EventProfile kStreamError                 {Always, Never,    Never,  Never,  OwnId,         ZeltoEventNone,                     "network_error",    TestStatusFailed,   TestStatusFailed};
// Evaluates to 1 like kStreamError, but with no reason and with None for both statuses. What the
// row adds over kSilent is that its id resolves by lookup and that it keeps its own public code.
inline constexpr EventProfile kQuietPublic                 {Always, Never,    Never,  Never,  OwnId,         ZeltoEventNone,                     "",                 TestStatusNone,     TestStatusNone};
// The two statuses disagree on purpose of scope: Ok for the run, Error for the part. With no
// interrupt flag set, a fetch that goes wrong leaves the test running; the host is notified
// through always_true(), giving flags of 3.
inline constexpr EventProfile kFetchError                  {Always, Computed, Never,  Never,  OwnId,         ZeltoEventNone,                     "",                 TestStatusOk,       TestStatusError};
// The same as kFetchError but for the part's status, Failed in place of Error, so the two outcomes
// of a fetch stay distinct while the run's status is Ok in both.
inline constexpr EventProfile kFetchFailure                {Always, Computed, Never,  Never,  OwnId,         ZeltoEventNone,                     "",                 TestStatusOk,       TestStatusFailed};
// The head for kInvalidSetting, and the only row of that family to carry a reason. All four flags
// are set, 15, and the part's status is None while the run's is Error.
inline constexpr EventProfile kSettingHead                 {Always, Always,   Always, Always, OwnId,         ZeltoEventNone,                     "unexpected_error", TestStatusError,    TestStatusNone};
// Each invalid setting stops the series and reaches the host as
// ZeltoEventTestConfigSettingInvalid. Which setting it was can be read from the row's name or id,
// not from the public code. The rows ending in "Error" among the configuration checks use kNotify
// instead and interrupt nothing.
inline constexpr EventProfile kInvalidSetting              {Always, Always,   Always, Always, Fixed,         ZeltoEventTestConfigSettingInvalid, "",                 TestStatusError,    TestStatusNone};
// Matches kCriticalError in everything but the head, so watcher failures reach the host under the
// watcher's code and not the engine's. None of these rows interrupts a test, the flags being 3.
inline constexpr EventProfile kWatcherCriticalError        {Always, Always,   Never,  Never,  Fixed,         ZeltoEventWatcherCriticalError,     "",                 TestStatusNone,     TestStatusNone};
// Notifies the host and ends the running test, 2 + 4 = 6, but leaves the series alone. The row's
// own id is absent from the id map; what goes out is ten times that id, so a row can use this
// profile only if that product is a valid public event.
inline constexpr EventProfile kInternalTransferError       {Never,  Always,   Always, Never,  TenTimesOwnId, ZeltoEventNone,                     "network_error",    TestStatusFailed,   TestStatusFailed};
// clang-format on

}  // namespace profiles

// Holds its profile by value, so a row is complete without a reference to the profiles namespace.
// make_definition() reads it to build the EventDefinition at the same position, which keeps
// compact indexes from this array valid in the runtime table.
struct EventRow {
    zelto::EventType id;
    // Spelled by the macro's stringised word, so it is a literal with static storage, as is the
    // profile's reason.
    std::string_view name;
    EventProfile profile;
};

// The enumerator and the name come from the same word, so they cannot drift apart.
#define ZELTO_ROW(word, profile)                                       \
    EventRow {                                                         \
        zelto::ZeltoEvent##word, "ZeltoEvent" #word, profiles::profile \
    }

// std::to_array rather than the array's deduction guide, which checks the
// element types with one fold over all rows: deeper than clang's nesting limit.
// clang-format off
inline constexpr auto event_rows = std::to_array<EventRow>({
    // Engine
    ZELTO_ROW(None, kNoEvent),
    ZELTO_ROW(EngineStart, kNotify),
    ZELTO_ROW(EngineAlreadyStarted, kNotify),
    ZELTO_ROW(EngineStop, kEngineStop),
    ZELTO_ROW(EngineCriticalError, kNotify),
    ZELTO_ROW(EngineCriticalErrorIncompatibleVersion, kCriticalError),
    ZELTO_ROW(EngineCriticalErrorServiceNetwork, kCriticalErrorInterrupting),
    ZELTO_ROW(EngineCriticalErrorServiceTest, kCriticalErrorInterrupting),
    ZELTO_ROW(EngineCriticalErrorServiceBrowsing, kCriticalErrorInterrupting),
    ZELTO_ROW(EngineCriticalErrorServiceStreaming, kCriticalErrorInterrupting),
    ZELTO_ROW(EngineCriticalErrorDatabaseCreation, kCriticalError),
    ZELTO_ROW(EngineCriticalErrorIpcConnectionFailed, kCriticalErrorHidden),
    ZELTO_ROW(EngineInvalidToken, kInvalidToken),
    // Application
    ZELTO_ROW(AppQuit, kAppQuit),
    ZELTO_ROW(AppActiveOnBackground, kAppBackground),
    ZELTO_ROW(AppActiveOnForeground, kNotify),
    ZELTO_ROW(AppForceCancelTest, kUserCancel),
    // Database, export and import
    ZELTO_ROW(DatabaseErrorGeneral, kCriticalError),
    ZELTO_ROW(DatabaseResultsDeleteFinish, kNotify),
    ZELTO_ROW(DatabaseResultsAllDeleteFinish, kNotify),
    ZELTO_ROW(ExportResultsCount, kNotify),
    ZELTO_ROW(ExportResultsCountReady, kNotify),
    ZELTO_ROW(ExportResultsCountError, kNotify),
    ZELTO_ROW(ExportResultsIds, kNotify),
    ZELTO_ROW(ExportResultsIdsReady, kNotify),
    ZELTO_ROW(ExportResultsIdsError, kNotify),
    ZELTO_ROW(ExportResult, kNotify),
    ZELTO_ROW(ExportResultReady, kNotify),
    ZELTO_ROW(ExportResultError, kNotify),
    ZELTO_ROW(ExportResultsAll, kNotify),
    ZELTO_ROW(ExportResultsAllReady, kNotify),
    ZELTO_ROW(ExportResultsAllError, kNotify),
    ZELTO_ROW(ExportResultsFull, kNotify),
    ZELTO_ROW(ExportResultsFullReady, kNotify),
    ZELTO_ROW(ExportResultsFullError, kNotify),
    ZELTO_ROW(ExportResultsSpeed, kNotify),
    ZELTO_ROW(ExportResultsSpeedReady, kNotify),
    ZELTO_ROW(ExportResultsSpeedError, kNotify),
    ZELTO_ROW(ImportResults, kNotify),
    ZELTO_ROW(ImportResultsUpdate, kNotify),
    ZELTO_ROW(ImportResultsFinish, kNotify),
    ZELTO_ROW(ImportResultsError, kNotify),
    ZELTO_ROW(ExportDataUsageGlobal, kNotify),
    ZELTO_ROW(ExportDataUsageGlobalReady, kNotify),
    ZELTO_ROW(ExportDataUsageGlobalError, kNotify),
    ZELTO_ROW(ExportDataUsageWifi, kNotify),
    ZELTO_ROW(ExportDataUsageWifiReady, kNotify),
    ZELTO_ROW(ExportDataUsageWifiError, kNotify),
    ZELTO_ROW(ExportDataUsageMobile, kNotify),
    ZELTO_ROW(ExportDataUsageMobileReady, kNotify),
    ZELTO_ROW(ExportDataUsageMobileError, kNotify),
    // Device, location and data-usage updates
    ZELTO_ROW(DeviceUpdated, kNotify),
    ZELTO_ROW(LocationUpdated, kNotify),
    ZELTO_ROW(DataUsageUpdated, kNotify),
    // Network state and web-service errors
    ZELTO_ROW(NetworkUnavailable, kNetworkLost),
    ZELTO_ROW(NetworkUnavailableAirplaneModeEnabled, kNetworkUnavailableVariant),
    ZELTO_ROW(NetworkConnection, kNotify),
    ZELTO_ROW(NetworkDisconnection, kNetworkLost),
    ZELTO_ROW(NetworkDisconnectionAirplaneModeEnabled, kNetworkDisconnectionVariant),
    ZELTO_ROW(NetworkDisconnectionNetTypeDisabled, kNetworkDisconnectionVariant),
    ZELTO_ROW(NetworkUpdated, kNotify),
    ZELTO_ROW(NetworkHniUpdateStart, kNotify),
    ZELTO_ROW(NetworkHniUpdateProgress, kNotify),
    ZELTO_ROW(NetworkHniUpdateEnd, kNotify),
    ZELTO_ROW(NetworkWsError, kNetworkFailure),
    ZELTO_ROW(NetworkWsErrorStillRunning, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorCancel, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorTimeout, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorNoHost, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorConnectionLost, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorSession, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorSystem, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorNoResponse, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorNoData, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorJsonEncoding, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorJsonParsing, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorEncryption, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorDecryption, kWsErrorVariant),
    ZELTO_ROW(NetworkWsErrorServer, kWsErrorPublic),
    ZELTO_ROW(NetworkWsErrorInfraDown, kWsErrorPublic),
    // Network changes
    ZELTO_ROW(NetworkChangeType, kNetworkChange),
    ZELTO_ROW(NetworkChangeIpv4, kNetworkChange),
    ZELTO_ROW(NetworkChangeIpv6, kNetworkChange),
    ZELTO_ROW(NetworkChangeWifi, kNetworkChange),
    ZELTO_ROW(NetworkChangeWifiSignal, kNetworkChange),
    ZELTO_ROW(NetworkChangeMobileIsp, kNetworkChange),
    ZELTO_ROW(NetworkChangeMobileSim, kNetworkChange),
    ZELTO_ROW(NetworkChangeMobileNetwork, kNetworkChange),
    ZELTO_ROW(NetworkChangeMobileGeneration, kCellGenerationChange),
    ZELTO_ROW(NetworkChangeMobileTechnology, kNetworkChange),
    ZELTO_ROW(NetworkChangeMobileCell, kNetworkChange),
    ZELTO_ROW(NetworkChangeMobileSignal, kNetworkChange),
    ZELTO_ROW(NetworkChangeController, kNetworkChange),
    ZELTO_ROW(NetworkChangeLinkSpeed, kNetworkChange),
    ZELTO_ROW(NetworkChangeVpn, kNetworkChange),
    // Test series and common steps
    ZELTO_ROW(TestStart, kNotify),
    ZELTO_ROW(TestStartErrorNoConfigs, kNotify),
    ZELTO_ROW(TestStartErrorMetadataInvalid, kNotify),
    ZELTO_ROW(TestConfigAnalysis, kNotify),
    ZELTO_ROW(TestConfigAnalysisReady, kNotify),
    ZELTO_ROW(TestConfigAnalysisFreeze, kStepFailure),
    ZELTO_ROW(TestConfigAnalysisError, kStepFailure),
    ZELTO_ROW(TestCheckForNextTest, kNotify),
    ZELTO_ROW(TestTimeBeforeNextTestUpdate, kNotify),
    ZELTO_ROW(TestCheckForNextTestFreeze, kNotify),
    ZELTO_ROW(TestCheckForNextTestError, kNotify),
    ZELTO_ROW(TestNoMoreTests, kNotify),
    ZELTO_ROW(TestInterrupt, kNotify),
    ZELTO_ROW(TestDisabled, kStepProgress),
    ZELTO_ROW(TestDisabledTimeElapsed, kStepProgress),
    ZELTO_ROW(TestDisabledFreeze, kStepFailure),
    ZELTO_ROW(TestDisabledError, kStepFailure),
    ZELTO_ROW(TestIspApiStart, kStepProgress),
    ZELTO_ROW(TestIspApiStartReady, kStepProgress),
    ZELTO_ROW(TestIspApiStartFreeze, kStepFailure),
    ZELTO_ROW(TestIspApiStartError, kStepFailure),
    ZELTO_ROW(TestIspApiEnd, kStepProgress),
    ZELTO_ROW(TestIspApiEndReady, kStepProgress),
    ZELTO_ROW(TestIspApiEndFreeze, kStepFailure),
    ZELTO_ROW(TestIspApiEndError, kStepFailure),
    ZELTO_ROW(TestMetadataStart, kStepProgress),
    ZELTO_ROW(TestMetadataStartReady, kStepProgress),
    ZELTO_ROW(TestMetadataStartError, kStepFailure),
    ZELTO_ROW(TestMetadataEnd, kStepProgress),
    ZELTO_ROW(TestMetadataEndReady, kStepProgress),
    ZELTO_ROW(TestMetadataEndError, kStepFailure),
    // Speed test: server pools and configuration
    ZELTO_ROW(TestSpeedServersPoolsReady, kNotify),
    ZELTO_ROW(TestSpeedServersPoolsReset, kNotify),
    ZELTO_ROW(TestSpeedServersPoolsError, kNotify),
    ZELTO_ROW(TestSpeedGetConfig, kStepProgress),
    ZELTO_ROW(TestSpeedGetConfigReady, kStepProgress),
    ZELTO_ROW(TestSpeedGetConfigFreeze, kStepFailure),
    ZELTO_ROW(TestSpeedGetConfigError, kNetworkFailure),
    ZELTO_ROW(TestSpeedGetConfigPoolNotFound, kStepFailure),
    ZELTO_ROW(TestSpeedGetConfigEmptyServerList, kStepFailure),
    // Speed test: download
    ZELTO_ROW(TestSpeedDownloadConnect, kStepProgress),
    ZELTO_ROW(TestSpeedDownloadConnectFreeze, kNetworkFailure),
    ZELTO_ROW(TestSpeedDownloadSlowStartPeriod, kStepProgress),
    ZELTO_ROW(TestSpeedDownloadRegularPeriod, kStepProgress),
    ZELTO_ROW(TestSpeedDownloadNewSample, kStepProgress),
    ZELTO_ROW(TestSpeedDownloadThreadFirstByteReceived, kSilent),
    ZELTO_ROW(TestSpeedDownloadStreamOpened, kSilent),
    ZELTO_ROW(TestSpeedDownloadStreamClosed, kSilent),
    ZELTO_ROW(TestSpeedDownloadStreamReadError, kStreamError),
    ZELTO_ROW(TestSpeedDownloadStreamWriteError, kStreamError),
    ZELTO_ROW(TestSpeedDownloadStreamError, kStreamError),
    ZELTO_ROW(TestSpeedDownloadError, kStepFailure),
    ZELTO_ROW(TestSpeedDownloadFileLengthError, kStepFailure),
    ZELTO_ROW(TestSpeedDownloadStats, kStepProgress),
    ZELTO_ROW(TestSpeedDownloadStatsReady, kStepProgress),
    ZELTO_ROW(TestSpeedDownloadStatsFreeze, kStepFailure),
    ZELTO_ROW(TestSpeedDownloadStatsError, kStepFailure),
    ZELTO_ROW(TestSpeedDownloadStatsConnectionLost, kNetworkFailure),
    ZELTO_ROW(TestSpeedDownloadPause, kStepProgress),
    ZELTO_ROW(TestSpeedDownloadPauseFreeze, kStepFailure),
    ZELTO_ROW(TestSpeedDownloadPauseError, kStepFailure),
    // Speed test: upload
    ZELTO_ROW(TestSpeedUploadDataGeneration, kStepProgress),
    ZELTO_ROW(TestSpeedUploadDataGenerationFreeze, kStepFailure),
    ZELTO_ROW(TestSpeedUploadDataGenerationError, kStepFailure),
    ZELTO_ROW(TestSpeedUploadConnect, kStepProgress),
    ZELTO_ROW(TestSpeedUploadConnectFreeze, kNetworkFailure),
    ZELTO_ROW(TestSpeedUploadSlowStartPeriod, kStepProgress),
    ZELTO_ROW(TestSpeedUploadRegularPeriod, kStepProgress),
    ZELTO_ROW(TestSpeedUploadNewSample, kStepProgress),
    ZELTO_ROW(TestSpeedUploadThreadFirstByteSent, kSilent),
    ZELTO_ROW(TestSpeedUploadStreamOpened, kSilent),
    ZELTO_ROW(TestSpeedUploadStreamClosed, kSilent),
    ZELTO_ROW(TestSpeedUploadStreamReadError, kStreamError),
    ZELTO_ROW(TestSpeedUploadStreamWritePartial, kSilent),
    ZELTO_ROW(TestSpeedUploadStreamWriteError, kStreamError),
    ZELTO_ROW(TestSpeedUploadStreamError, kStreamError),
    ZELTO_ROW(TestSpeedUploadError, kStepFailure),
    ZELTO_ROW(TestSpeedUploadFileLengthError, kStepFailure),
    ZELTO_ROW(TestSpeedUploadStats, kStepProgress),
    ZELTO_ROW(TestSpeedUploadStatsReady, kStepProgress),
    ZELTO_ROW(TestSpeedUploadStatsFreeze, kStepFailure),
    ZELTO_ROW(TestSpeedUploadStatsError, kStepFailure),
    ZELTO_ROW(TestSpeedUploadStatsConnectionLost, kNetworkFailure),
    ZELTO_ROW(TestSpeedUploadPause, kStepProgress),
    ZELTO_ROW(TestSpeedUploadPauseFreeze, kStepFailure),
    ZELTO_ROW(TestSpeedUploadPauseError, kStepFailure),
    // Speed test: latency
    ZELTO_ROW(TestSpeedLatencyStartSample, kStepProgress),
    ZELTO_ROW(TestSpeedLatencyStartSampleFreeze, kStepFailure),
    ZELTO_ROW(TestSpeedLatencyNewSample, kStepProgress),
    ZELTO_ROW(TestSpeedLatencyStreamReadError, kSilent),
    ZELTO_ROW(TestSpeedLatencyStreamWriteError, kSilent),
    ZELTO_ROW(TestSpeedLatencyLastRttMeasured, kSilent),
    ZELTO_ROW(TestSpeedLatencyError, kQuietPublic),
    ZELTO_ROW(TestSpeedLatencyStats, kStepProgress),
    ZELTO_ROW(TestSpeedLatencyStatsReady, kStepProgress),
    ZELTO_ROW(TestSpeedLatencyStatsFreeze, kStepFailure),
    ZELTO_ROW(TestSpeedLatencyStatsError, kStepFailure),
    ZELTO_ROW(TestSpeedLatencyStatsConnectionLost, kNetworkFailure),
    ZELTO_ROW(TestSpeedLatencyPause, kStepProgress),
    ZELTO_ROW(TestSpeedLatencyPauseFreeze, kStepFailure),
    ZELTO_ROW(TestSpeedLatencyPauseError, kStepFailure),
    // Browsing test
    ZELTO_ROW(TestBrowseGetConfig, kStepProgress),
    ZELTO_ROW(TestBrowseGetConfigReady, kStepProgress),
    ZELTO_ROW(TestBrowseGetConfigFreeze, kStepFailure),
    ZELTO_ROW(TestBrowseGetConfigError, kNetworkFailure),
    ZELTO_ROW(TestBrowseSetConfig, kStepProgress),
    ZELTO_ROW(TestBrowseSetConfigFreeze, kStepFailure),
    ZELTO_ROW(TestBrowseUrlStart, kStepProgress),
    ZELTO_ROW(TestBrowseUrlNewSample, kStepProgress),
    ZELTO_ROW(TestBrowseTimeBeforeNextUrlUpdate, kStepProgress),
    ZELTO_ROW(TestBrowseError, kStepFailure),
    ZELTO_ROW(TestBrowseStats, kStepProgress),
    ZELTO_ROW(TestBrowseStatsReady, kStepProgress),
    ZELTO_ROW(TestBrowseStatsFreeze, kStepFailure),
    ZELTO_ROW(TestBrowseStatsError, kStepFailure),
    ZELTO_ROW(TestBrowsePause, kStepProgress),
    ZELTO_ROW(TestBrowsePauseFreeze, kStepFailure),
    ZELTO_ROW(TestBrowsePauseError, kStepFailure),
    // Streaming test
    ZELTO_ROW(TestStreamGetConfig, kStepProgress),
    ZELTO_ROW(TestStreamGetConfigReady, kStepProgress),
    ZELTO_ROW(TestStreamGetConfigFreeze, kStepFailure),
    ZELTO_ROW(TestStreamGetConfigError, kNetworkFailure),
    ZELTO_ROW(TestStreamFetch, kStepProgress),
    ZELTO_ROW(TestStreamFetchReady, kStepProgress),
    ZELTO_ROW(TestStreamFetchFreeze, kStepFailure),
    ZELTO_ROW(TestStreamFetchError, kFetchError),
    ZELTO_ROW(TestStreamFetchFailure, kFetchFailure),
    ZELTO_ROW(TestStreamAnalyze, kStepProgress),
    ZELTO_ROW(TestStreamAnalyzeReady, kStepProgress),
    ZELTO_ROW(TestStreamAnalyzeFreeze, kStepFailure),
    ZELTO_ROW(TestStreamAnalyzeError, kStepFailure),
    ZELTO_ROW(TestStreamSetConfig, kStepProgress),
    ZELTO_ROW(TestStreamSetConfigFreeze, kStepFailure),
    ZELTO_ROW(TestStreamVideoStart, kStepProgress),
    ZELTO_ROW(TestStreamVideoStreamInfoUpdate, kStepProgress),
    ZELTO_ROW(TestStreamVideoProgressUpdate, kStepProgress),
    ZELTO_ROW(TestStreamVideoNewSample, kStepProgress),
    ZELTO_ROW(TestStreamTimeBeforeNextResolutionUpdate, kStepProgress),
    ZELTO_ROW(TestStreamNoResolutionUrl, kStepFailure),
    ZELTO_ROW(TestStreamError, kStepFailure),
    ZELTO_ROW(TestStreamStats, kStepProgress),
    ZELTO_ROW(TestStreamStatsReady, kStepProgress),
    ZELTO_ROW(TestStreamStatsFreeze, kStepFailure),
    ZELTO_ROW(TestStreamStatsError, kStepFailure),
    ZELTO_ROW(TestStreamPause, kStepProgress),
    ZELTO_ROW(TestStreamPauseFreeze, kStepFailure),
    ZELTO_ROW(TestStreamPauseError, kStepFailure),
    ZELTO_ROW(TestStreamFetchMpd, kStepProgress),
    ZELTO_ROW(TestStreamFetchMpdReady, kStepProgress),
    ZELTO_ROW(TestStreamFetchMpdFreeze, kStepFailure),
    ZELTO_ROW(TestStreamFetchMpdError, kFetchError),
    ZELTO_ROW(TestStreamFetchMpdFailure, kFetchFailure),
    ZELTO_ROW(TestStreamAnalyzeMpd, kStepProgress),
    ZELTO_ROW(TestStreamAnalyzeMpdReady, kStepProgress),
    ZELTO_ROW(TestStreamAnalyzeMpdFreeze, kStepFailure),
    ZELTO_ROW(TestStreamAnalyzeMpdError, kStepFailure),
    // Results
    ZELTO_ROW(TestResultsPrepare, kNotify),
    ZELTO_ROW(TestResultsPrepareFreeze, kNotify),
    ZELTO_ROW(TestResultsPrepareError, kNotify),
    ZELTO_ROW(TestResultsSend, kNotify),
    ZELTO_ROW(TestResultsSendFreeze, kNotify),
    ZELTO_ROW(TestResultsReady, kNotify),
    ZELTO_ROW(TestLastResultReady, kNotify),
    ZELTO_ROW(TestResultsError, kNotify),
    ZELTO_ROW(TestResultsQueueFlushStart, kNotify),
    ZELTO_ROW(TestResultsQueueFlushStop, kNotify),
    ZELTO_ROW(TestResultsQueueFlushUpdated, kNotify),
    ZELTO_ROW(TestResultsQueueFlushUnnecessary, kNotify),
    // Test configuration checks
    ZELTO_ROW(TestConfigSettingInvalid, kSettingHead),
    ZELTO_ROW(TestConfigTypeInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigIdleTimeBeforeNextTestInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigMinTimeBetweenTestsStartsInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigRepeatInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigCustomInterruptEventInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigEnvironmentMetadataStartInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigEnvironmentMetadataEndInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigMetadataInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedPoolIdInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedPoolIpVersionInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedProtocolInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedDownloadDurationInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedDownloadSlowStartPeriodInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedDownloadFileSizeInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedDownloadFileTypeInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedDownloadThreadsInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedDownloadThreadsError, kNotify),
    ZELTO_ROW(TestConfigSpeedUploadDurationInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedUploadSlowStartPeriodInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedUploadFileSizeInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedUploadFileTypeInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedUploadThreadsInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedUploadThreadsError, kNotify),
    ZELTO_ROW(TestConfigSpeedLatencySamplesInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedLatencySamplesIntervalInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedLatencySamplesTimeoutInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigSpeedLatencyProtocolInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigBrowseGlobalTimeoutInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigBrowseGlobalTimeoutError, kNotify),
    ZELTO_ROW(TestConfigBrowseUrlTimeoutInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigBrowseUrlTimeoutError, kNotify),
    ZELTO_ROW(TestConfigBrowseFcpTimeoutInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigBrowseFcpTimeoutError, kNotify),
    ZELTO_ROW(TestConfigBrowseIdleTimeBeforeNextUrlInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigBrowseMinTimeBetweenUrlsStartsInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigBrowseUrlsInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamFetchingTimeoutInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamPreloadingTimeoutInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamBufferingTimeoutInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamIdleTimeBeforeNextResolutionInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamMinTimeBetweenResolutionsStartsInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamDurationLimitInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamResolutionsInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamResolutionsError, kNotify),
    ZELTO_ROW(TestConfigStreamSkipPerformanceLimitInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamProviderInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamCodeInvalid, kInvalidSetting),
    ZELTO_ROW(TestConfigStreamCodeError, kNotify),
    ZELTO_ROW(TestConfigSpeedAllowTcpInfoRequestInvalid, kInvalidSetting),
    // Watcher
    ZELTO_ROW(WatcherStart, kNotify),
    ZELTO_ROW(WatcherAlreadyStarted, kNotify),
    ZELTO_ROW(WatcherNotStarted, kNotify),
    ZELTO_ROW(WatcherStop, kNotify),
    ZELTO_ROW(WatcherCriticalError, kNotify),
    ZELTO_ROW(WatcherCriticalErrorIncompatibleVersion, kWatcherCriticalError),
    ZELTO_ROW(WatcherCriticalErrorServiceAuth, kWatcherCriticalError),
    ZELTO_ROW(WatcherCriticalErrorServiceNetwork, kWatcherCriticalError),
    ZELTO_ROW(WatcherCriticalErrorDatabaseCreation, kWatcherCriticalError),
    ZELTO_ROW(WatcherCriticalErrorIpcConnectionFailed, kWatcherCriticalError),
    ZELTO_ROW(WatcherCriticalErrorAuthenticationFailed, kWatcherCriticalError),
    ZELTO_ROW(WatcherModeChanged, kNotify),
    // Data usage
    ZELTO_ROW(DataUsageStart, kNotify),
    ZELTO_ROW(DataUsageStop, kNotify),
    ZELTO_ROW(DataUsageNewSample, kNotify),
    ZELTO_ROW(DataUsageResetDayFinish, kNotify),
    // Coverage
    ZELTO_ROW(CoveragePassiveStart, kNotify),
    ZELTO_ROW(CoveragePassiveStop, kNotify),
    ZELTO_ROW(CoverageActiveStart, kNotify),
    ZELTO_ROW(CoverageActiveStop, kNotify),
    ZELTO_ROW(CoverageNewSample, kNotify),
    ZELTO_ROW(CoverageFlushQueue, kNotify),
    // Internal transfer errors
    ZELTO_ROW(InternalTestSpeedDownloadFileStreamReadError, kInternalTransferError),
    ZELTO_ROW(InternalTestSpeedDownloadFileStreamWriteError, kInternalTransferError),
    ZELTO_ROW(InternalTestSpeedDownloadFileStreamError, kInternalTransferError),
    ZELTO_ROW(InternalTestSpeedUploadFileStreamReadError, kInternalTransferError),
    ZELTO_ROW(InternalTestSpeedUploadFileStreamWriteError, kInternalTransferError),
    ZELTO_ROW(InternalTestSpeedUploadFileStreamError, kInternalTransferError),
});
// clang-format on

#undef ZELTO_ROW

// Sizes both the runtime table and the index sequence that fills it, so adding a row needs no
// other count to be changed.
inline constexpr std::size_t event_count = event_rows.size();

// Compact index of the row with `id`, or -1 when no row has it.
constexpr EventId find_compact_index(zelto::EventType id) {
    // A linear search is enough because compact_index() runs it during compilation. If two rows
    // had the same id, the first would win, as it does in the id map's emplace.
    for (std::size_t i = 0; i < event_rows.size(); ++i) {
        if (event_rows[i].id == id) {
            return static_cast<EventId>(i);
        }
    }
    // The miss value cannot be 0, since 0 is the valid index of ZeltoEventNone.
    return -1;
}

// Compact index of the row with `id`, public or not; an id without a row does
// not compile.
consteval EventId compact_index(zelto::EventType id) {
    const EventId index = find_compact_index(id);
    if (index < 0) {
        // Being consteval, the function runs only in the compiler, where reaching a throw makes
        // the call not a constant expression. A call such as compact_index(zelto::ZeltoEventNone)
        // passes with 0, which is why the test above is for less than 0.
        throw "no event with this id";
    }
    return index;
}

// index_of() returns a literal 0 for an id it does not find, which means "no event" only while
// this row is first. Putting another row ahead of it stops the build here.
static_assert(event_rows[0].id == zelto::ZeltoEventNone);

}  // namespace event
