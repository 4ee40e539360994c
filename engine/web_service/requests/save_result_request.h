// web_service::save_result::Request: the record of one finished test as the web
// service receives it, both the body of "saveResult" and the text the results
// queue keeps (compact JSON without "token"). Reading that text back gives a
// record equal to the one stored: every member is written and read with one
// kind, from one field list. The only loss is the JSON text's own: a double
// that is not finite is written as null and reads back as 0 (plain) or empty
// (optional).
//
// Members marked "not filled" belong to the format (written when set, read
// when present) but the conversion of a result (save_result_conversion.h)
// leaves them empty. "mobileAPN" is spelled so here, unlike "mobileApn" of
// the configuration requests.
#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/api/info/location_data.h"
#include "engine/api/network/network_data.h"
#include "engine/api/test/test_isp_api_data.h"
#include "engine/web_service/messages/vocabularies.h"
#include "engine/web_service/requests/save_result_parts.h"

namespace web_service::save_result {

struct Request {
    std::optional<TestType> type;
    std::optional<std::string> startDateTimeUTC;  // "%Y-%m-%d %H:%M:%S", UTC
    std::optional<std::string> ip;
    std::optional<std::string> uuid;
    std::optional<std::string> userIdentity;
    std::optional<std::string> userCredential;
    std::optional<Platform> appPlatform;
    std::optional<std::string> appVersion;
    std::string engineVersion;
    std::optional<std::string> hwBrand;
    std::optional<std::string> hwModel;
    std::optional<bool> hackedDevice;
    std::optional<NetworkType> networkType;
    std::optional<std::string> networkMode;  // not filled
    std::string os;
    std::string osVersion;
    std::string osType;
    std::string osCodeName;
    std::string osFlavor;
    std::optional<std::string> systemLanguage;
    std::optional<std::string> networkName;
    std::optional<std::string> networkController;
    std::optional<LocationType> locationType;
    std::optional<std::uint32_t> locationAccuracy;
    std::optional<double> locationLat;
    std::optional<double> locationLng;
    // Not filled, down to "mobileLevelEnd".
    std::optional<std::string> locationCountryIso;
    std::optional<std::string> locationAal1;
    std::optional<std::string> locationAal2;
    std::optional<std::string> locationLocality;
    std::optional<std::string> locationFullAddress;
    std::optional<bool> locationFake;  // filled
    std::optional<std::uint16_t> mobileNetworkMcc;
    std::optional<std::uint16_t> mobileNetworkMnc;
    std::optional<bool> mobileRoaming;
    std::optional<std::uint16_t> mobileSimMcc;
    std::optional<std::uint16_t> mobileSimMnc;
    std::optional<std::string> mobileSimOperator;
    std::optional<std::string> mobileSimUuid;
    std::optional<std::string> mobileAPN;
    std::optional<std::string> mobileCellId;
    std::optional<std::string> mobileBaseStationId;
    std::optional<std::string> mobileNetworkId;
    std::optional<std::string> mobileLac;
    std::optional<std::string> mobileTac;
    std::optional<std::string> mobilePsc;
    std::optional<std::string> mobilePci;
    std::optional<std::string> mobileSystemId;
    std::optional<std::int16_t> mobileRssiStart;
    std::optional<std::int16_t> mobileRssiEnd;
    std::optional<std::int16_t> mobileRscpStart;
    std::optional<std::int16_t> mobileRscpEnd;
    std::optional<std::int16_t> mobileRsrpStart;
    std::optional<std::int16_t> mobileRsrpEnd;
    std::optional<std::int16_t> mobileRsrqStart;
    std::optional<std::int16_t> mobileRsrqEnd;
    std::optional<std::int16_t> mobileRssnrStart;
    std::optional<std::int16_t> mobileRssnrEnd;
    std::optional<std::uint8_t> mobileLevelStart;
    std::optional<std::uint8_t> mobileLevelEnd;
    std::optional<std::uint32_t> wifiFrequency;
    std::optional<std::string> wifiBssid;
    SpeedTestResult speedResult;
    BrowseTestResult browseResult;
    StreamTestResult streamResult;
    std::uint64_t bytesTransferred = 0;
    Status globalStatus{};
    std::optional<std::uint16_t> statusCode;
    // Not filled, down to "mobileSsSinrEnd".
    std::optional<std::string> forceIp;
    std::optional<bool> sandbox;
    std::optional<std::int16_t> mobileCqiStart;
    std::optional<std::int16_t> mobileCqiEnd;
    std::optional<std::int32_t> mobileAsuStart;
    std::optional<std::int32_t> mobileAsuEnd;
    std::optional<std::int32_t> mobileEcioStart;
    std::optional<std::int32_t> mobileEcioEnd;
    std::optional<std::int32_t> mobileBerStart;
    std::optional<std::int32_t> mobileBerEnd;
    std::optional<std::int32_t> mobileSnrStart;
    std::optional<std::int32_t> mobileSnrEnd;
    std::optional<std::int32_t> mobileArfcnStart;
    std::optional<std::int32_t> mobileArfcnEnd;
    std::optional<std::int32_t> mobileTimingAdvanceStart;
    std::optional<std::int32_t> mobileTimingAdvanceEnd;
    std::optional<std::int32_t> mobileBandwidthStart;
    std::optional<std::int32_t> mobileBandwidthEnd;
    std::optional<std::string> mobileCaStart;
    std::optional<std::string> mobileCaEnd;
    std::optional<std::int16_t> mobileCsiRsrpStart;
    std::optional<std::int16_t> mobileCsiRsrpEnd;
    std::optional<std::int16_t> mobileCsiRsrqStart;
    std::optional<std::int16_t> mobileCsiRsrqEnd;
    std::optional<std::int16_t> mobileCsiSinrStart;
    std::optional<std::int16_t> mobileCsiSinrEnd;
    std::optional<std::int16_t> mobileSsRsrpStart;
    std::optional<std::int16_t> mobileSsRsrpEnd;
    std::optional<std::int16_t> mobileSsRsrqStart;
    std::optional<std::int16_t> mobileSsRsrqEnd;
    std::optional<std::int16_t> mobileSsSinrStart;
    std::optional<std::int16_t> mobileSsSinrEnd;
    std::optional<std::string> deviceBoardBrand;
    std::optional<std::string> deviceBoardModel;
    std::optional<std::string> deviceCpuBrand;
    std::optional<std::string> deviceCpuModel;
    std::optional<std::string> deviceCpuArch;
    std::optional<std::uint64_t> deviceCpuFrequency;
    std::optional<std::uint16_t> deviceCpuCores;
    std::optional<bool> deviceCpuAesSupport;
    std::optional<std::string> osKernelType;
    std::optional<std::string> osKernelVersion;
    std::optional<std::uint64_t> deviceRam;
    std::string scenarioMetadata;
    std::string scenarioRunId;
    std::optional<std::string> testMetadata;
    // Whole records, in the exported records' own JSON.
    std::optional<zelto::pimpl::Location> locationStart;
    std::optional<zelto::pimpl::Location> locationEnd;
    std::optional<zelto::pimpl::Network> networkStart;
    std::optional<zelto::pimpl::Network> networkEnd;
    std::optional<zelto::pimpl::Network> networkBest;
    std::optional<zelto::pimpl::TestIspApi> ispApi;

    friend bool operator==(const Request&, const Request&) = default;
};

// Adds the document's keys to target (a null target becomes an object). Throws
// std::out_of_range "no name from enum: {}" for a vocabulary value without a
// word.
void to_json(nlohmann::json& target, const Request& request);

// Reads the document's keys into request, which should be default-made. Keys
// that are not members ("token") are ignored; a missing plain key throws the
// JSON library's out_of_range 403.
void from_json(const nlohmann::json& source, Request& request);

// The queue's text: compact JSON, keys in byte order, raw UTF-8; or the
// exception's text (a text member that is not valid UTF-8, a value without a
// word).
std::expected<std::string, std::string> serialize(const Request& request);

// The stored text read back: one strict JSON document (no comments) into a
// default-made record; or the exception's text.
std::expected<Request, std::string> parse(const std::string& text);

}  // namespace web_service::save_result
