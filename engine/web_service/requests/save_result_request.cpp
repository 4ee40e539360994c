/*
 * Converts a test result record to JSON and back. One table pairs each JSON key with a Request
 * member, and both to_json and from_json hand that table to shared message helpers, so the two
 * directions cannot drift apart. serialize and parse wrap them for the result queue, which stores
 * the text in a database row and later rebuilds the record from it. Exceptions pass through
 * to_json and from_json, and become error texts only in serialize and parse. The calls share no
 * state.
 */
#include "engine/web_service/requests/save_result_request.h"

#include <exception>
#include <tuple>

#include "engine/api/record/record_json.h"
#include "engine/runtime/json/compact_text.h"
#include "engine/runtime/json/parse_document.h"
#include "engine/web_service/requests/message_fields.h"

namespace web_service::save_result {

namespace {

// Declaration order: the order of writing and reading.
constexpr auto fields() {
    using R = Request;
    // Each row ties a key to a pointer to member, and the tuple keeps every member's own type. A
    // member added to Request without a row here still compiles, but is neither sent nor restored.
    // Two rows with crossed members of one type, say a Start and an End, also survive a round trip
    // unnoticed, because both directions use the same wrong pairing; only the service would see
    // swapped values. Renaming the key of a non-optional member makes rows already queued under
    // the old key fail to parse, and the queue then removes them.
    return std::tuple{
        message_field("type", &R::type),
        message_field("startDateTimeUTC", &R::startDateTimeUTC),
        message_field("ip", &R::ip),
        message_field("uuid", &R::uuid),
        message_field("userIdentity", &R::userIdentity),
        message_field("userCredential", &R::userCredential),
        message_field("appPlatform", &R::appPlatform),
        message_field("appVersion", &R::appVersion),
        message_field("engineVersion", &R::engineVersion),
        message_field("hwBrand", &R::hwBrand),
        message_field("hwModel", &R::hwModel),
        message_field("hackedDevice", &R::hackedDevice),
        message_field("networkType", &R::networkType),
        message_field("networkMode", &R::networkMode),
        message_field("os", &R::os),
        message_field("osVersion", &R::osVersion),
        message_field("osType", &R::osType),
        message_field("osCodeName", &R::osCodeName),
        message_field("osFlavor", &R::osFlavor),
        message_field("systemLanguage", &R::systemLanguage),
        message_field("networkName", &R::networkName),
        message_field("networkController", &R::networkController),
        message_field("locationType", &R::locationType),
        message_field("locationAccuracy", &R::locationAccuracy),
        message_field("locationLat", &R::locationLat),
        message_field("locationLng", &R::locationLng),
        message_field("locationCountryIso", &R::locationCountryIso),
        message_field("locationAal1", &R::locationAal1),
        message_field("locationAal2", &R::locationAal2),
        message_field("locationLocality", &R::locationLocality),
        message_field("locationFullAddress", &R::locationFullAddress),
        message_field("locationFake", &R::locationFake),
        message_field("mobileNetworkMcc", &R::mobileNetworkMcc),
        message_field("mobileNetworkMnc", &R::mobileNetworkMnc),
        message_field("mobileRoaming", &R::mobileRoaming),
        message_field("mobileSimMcc", &R::mobileSimMcc),
        message_field("mobileSimMnc", &R::mobileSimMnc),
        message_field("mobileSimOperator", &R::mobileSimOperator),
        message_field("mobileSimUuid", &R::mobileSimUuid),
        message_field("mobileAPN", &R::mobileAPN),
        message_field("mobileCellId", &R::mobileCellId),
        message_field("mobileBaseStationId", &R::mobileBaseStationId),
        message_field("mobileNetworkId", &R::mobileNetworkId),
        message_field("mobileLac", &R::mobileLac),
        message_field("mobileTac", &R::mobileTac),
        message_field("mobilePsc", &R::mobilePsc),
        message_field("mobilePci", &R::mobilePci),
        message_field("mobileSystemId", &R::mobileSystemId),
        message_field("mobileRssiStart", &R::mobileRssiStart),
        message_field("mobileRssiEnd", &R::mobileRssiEnd),
        message_field("mobileRscpStart", &R::mobileRscpStart),
        message_field("mobileRscpEnd", &R::mobileRscpEnd),
        message_field("mobileRsrpStart", &R::mobileRsrpStart),
        message_field("mobileRsrpEnd", &R::mobileRsrpEnd),
        message_field("mobileRsrqStart", &R::mobileRsrqStart),
        message_field("mobileRsrqEnd", &R::mobileRsrqEnd),
        message_field("mobileRssnrStart", &R::mobileRssnrStart),
        message_field("mobileRssnrEnd", &R::mobileRssnrEnd),
        message_field("mobileLevelStart", &R::mobileLevelStart),
        message_field("mobileLevelEnd", &R::mobileLevelEnd),
        message_field("wifiFrequency", &R::wifiFrequency),
        message_field("wifiBssid", &R::wifiBssid),
        message_field("speedResult", &R::speedResult),
        message_field("browseResult", &R::browseResult),
        message_field("streamResult", &R::streamResult),
        message_field("bytesTransferred", &R::bytesTransferred),
        message_field("globalStatus", &R::globalStatus),
        message_field("statusCode", &R::statusCode),
        message_field("forceIp", &R::forceIp),
        message_field("sandbox", &R::sandbox),
        message_field("mobileCqiStart", &R::mobileCqiStart),
        message_field("mobileCqiEnd", &R::mobileCqiEnd),
        message_field("mobileAsuStart", &R::mobileAsuStart),
        message_field("mobileAsuEnd", &R::mobileAsuEnd),
        message_field("mobileEcioStart", &R::mobileEcioStart),
        message_field("mobileEcioEnd", &R::mobileEcioEnd),
        message_field("mobileBerStart", &R::mobileBerStart),
        message_field("mobileBerEnd", &R::mobileBerEnd),
        message_field("mobileSnrStart", &R::mobileSnrStart),
        message_field("mobileSnrEnd", &R::mobileSnrEnd),
        message_field("mobileArfcnStart", &R::mobileArfcnStart),
        message_field("mobileArfcnEnd", &R::mobileArfcnEnd),
        message_field("mobileTimingAdvanceStart", &R::mobileTimingAdvanceStart),
        message_field("mobileTimingAdvanceEnd", &R::mobileTimingAdvanceEnd),
        message_field("mobileBandwidthStart", &R::mobileBandwidthStart),
        message_field("mobileBandwidthEnd", &R::mobileBandwidthEnd),
        message_field("mobileCaStart", &R::mobileCaStart),
        message_field("mobileCaEnd", &R::mobileCaEnd),
        message_field("mobileCsiRsrpStart", &R::mobileCsiRsrpStart),
        message_field("mobileCsiRsrpEnd", &R::mobileCsiRsrpEnd),
        message_field("mobileCsiRsrqStart", &R::mobileCsiRsrqStart),
        message_field("mobileCsiRsrqEnd", &R::mobileCsiRsrqEnd),
        message_field("mobileCsiSinrStart", &R::mobileCsiSinrStart),
        message_field("mobileCsiSinrEnd", &R::mobileCsiSinrEnd),
        message_field("mobileSsRsrpStart", &R::mobileSsRsrpStart),
        message_field("mobileSsRsrpEnd", &R::mobileSsRsrpEnd),
        message_field("mobileSsRsrqStart", &R::mobileSsRsrqStart),
        message_field("mobileSsRsrqEnd", &R::mobileSsRsrqEnd),
        message_field("mobileSsSinrStart", &R::mobileSsSinrStart),
        message_field("mobileSsSinrEnd", &R::mobileSsSinrEnd),
        message_field("deviceBoardBrand", &R::deviceBoardBrand),
        message_field("deviceBoardModel", &R::deviceBoardModel),
        message_field("deviceCpuBrand", &R::deviceCpuBrand),
        message_field("deviceCpuModel", &R::deviceCpuModel),
        message_field("deviceCpuArch", &R::deviceCpuArch),
        message_field("deviceCpuFrequency", &R::deviceCpuFrequency),
        message_field("deviceCpuCores", &R::deviceCpuCores),
        message_field("deviceCpuAesSupport", &R::deviceCpuAesSupport),
        message_field("osKernelType", &R::osKernelType),
        message_field("osKernelVersion", &R::osKernelVersion),
        message_field("deviceRam", &R::deviceRam),
        message_field("scenarioMetadata", &R::scenarioMetadata),
        message_field("scenarioRunId", &R::scenarioRunId),
        message_field("testMetadata", &R::testMetadata),
        message_field("locationStart", &R::locationStart),
        message_field("locationEnd", &R::locationEnd),
        message_field("networkStart", &R::networkStart),
        message_field("networkEnd", &R::networkEnd),
        message_field("networkBest", &R::networkBest),
        message_field("ispApi", &R::ispApi),
    };
}

}  // namespace

// The name and signature are what the JSON library looks up by argument type, so a Request can
// also be assigned straight to a json value.
void to_json(nlohmann::json& target, const Request& request) {
    // An unset optional adds no key, while a plain member is written even at its default: with
    // hackedDevice unset and bytesTransferred 0, the first key is absent and the second is 0.
    write_message(target, request, fields());
}

// Nothing here clears request beforehand or undoes a partial read, so after an exception the
// record must be thrown away, as parse does with its local one.
void from_json(const nlohmann::json& source, Request& request) {
    // A text without "ip" leaves that optional empty, but one without "engineVersion" throws,
    // since that member is a plain string.
    read_message(source, request, fields());
}

// Lets the queue treat a record that cannot be written like a failed database write: enqueueResult
// wraps the error text in a database error and stores no row.
std::expected<std::string, std::string> serialize(const Request& request) {
    try {
        // Starts as a JSON null, which the field writer turns into an object.
        nlohmann::json document;
        to_json(document, request);
        // Printing has to stay inside the try block, because invalid UTF-8 in a text member is
        // detected only here, not while the document is being filled.
        return utils::json::compact_text(document);
    } catch (const std::exception& error) {
        // The message is copied into a string because what() points to memory that the exception
        // may own, and the exception ends with this handler.
        return std::unexpected(std::string(error.what()));
    }
}

// An error from here costs the stored result: sendOldestResult drops a row whose text does not
// parse. Any stricter reading rule therefore also applies to rows queued before the change.
std::expected<Request, std::string> parse(const std::string& text) {
    try {
        // Malformed text throws here, before a record exists.
        const auto document = utils::json::parse_document(text);
        // A fresh record gives absent optional keys their empty value.
        Request request;
        from_json(document, request);
        return request;
    } catch (const std::exception& error) {
        // Broken JSON and a missing required key both end here and differ only in their text, so a
        // caller can log the cause but not branch on it.
        return std::unexpected(std::string(error.what()));
    }
}

}  // namespace web_service::save_result
