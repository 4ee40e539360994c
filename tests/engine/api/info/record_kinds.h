// The information records as a table the tests can loop over: each kind
// knows its class and data struct, and a JSON text that sets every field to a
// value other than its default.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/api/info/device.h"
#include "engine/api/info/device_data.h"
#include "engine/api/info/environment.h"
#include "engine/api/info/environment_data.h"
#include "engine/api/info/info.h"
#include "engine/api/info/info_data.h"
#include "engine/api/info/info_pool.h"
#include "engine/api/info/info_pool_data.h"
#include "engine/api/info/location.h"
#include "engine/api/info/location_data.h"
#include "engine/api/record/record_data.h"
#include "engine/api/record/record_json.h"

namespace info_test {

// The functions hide the record class and its data struct, so kinds of different types fit in one
// vector and a test can loop over them. The two string views own nothing: their text must outlive
// the table, as string literals do.
struct RecordKind {
    std::string_view name;
    // EveryFieldSurvivesARoundTrip checks this rule, so a field added to a record needs a value
    // here too.
    std::string_view filled;  // every key present, none at its default
    std::function<std::string()> default_text;
    // Reads text into a record that holds `start`; gives fromJson's result and
    // the record's text afterwards.
    std::function<std::pair<bool, std::string>(std::string_view start, std::string_view text)> read;
    // Writes `text` into one record and reads the result into another; true
    // when both hold equal data.
    std::function<bool(std::string_view text)> round_trip;
    // The error text of reading `text`, or empty when it reads.
    std::function<std::string(std::string_view text)> parse_error;
};

// R cannot be deduced from the arguments and has to be named by the caller; the data struct
// follows from it through record_data_t.
template <class R>
RecordKind kind_of(std::string_view name, std::string_view filled) {
    using Data = zelto::pimpl::record_data_t<R>;
    // Returns a copy of the data behind the record, so two records can be compared by their fields
    // instead of by their written text.
    const auto data = [](const R& record) { return *static_cast<const Data*>(record.impl()); };
    return RecordKind{
        name,
        filled,
        [] { return R().toJson(); },
        [](std::string_view start, std::string_view text) {
            R record;
            // An empty start means a default record. A refused start ends the call before `text`
            // is read, and its message is deliberately not JSON, so a caller that parses it as a
            // record fails.
            if (!start.empty() && !record.fromJson(std::string(start))) {
                return std::pair<bool, std::string>(false, "start text refused");
            }
            // Kept as its own statement so that the read is finished before toJson runs; as two
            // arguments of one call, their order would not be fixed.
            const bool ok = record.fromJson(std::string(text));
            // The text is taken after a failed read as well, which is how a test sees that the
            // record stayed as it was.
            return std::pair<bool, std::string>(ok, record.toJson());
        },
        [data](std::string_view text) {
            // Two separate records, so a field lost in writing stays at its default in the second
            // and the comparison shows it.
            R first;
            R second;
            // The steps run left to right and stop at the first failure, so the data is compared
            // only when both reads succeeded. A false result does not tell which step failed.
            return first.fromJson(std::string(text)) && second.fromJson(first.toJson()) &&
                   data(first) == data(second);
        },
        [](std::string_view text) {
            // Goes straight to the parser because fromJson reports only success or failure. No
            // record takes part, so the message does not depend on values held before.
            const auto parsed = zelto::pimpl::parse_record_json<Data>(std::string(text));
            return parsed ? std::string() : parsed.error();
        },
    };
}

// Zero, false and the empty string are a pool's defaults, so none of them may appear here. The
// pool nested in Info's text below is written out separately, and a new pool field belongs in
// both.
inline constexpr std::string_view filled_pool =
    R"({"globalBandwidth":10000,"hoster":"Hosting AG","hosterLogoUrl":"https://h/logo.png",)"
    R"("hosterUrl":"https://h","ipV6":true,"locationAal1":"Bayern","locationAal2":"Oberbayern",)"
    R"("locationAal3":"München","locationCity":"München","locationCountry":"DE",)"
    R"("locationLatitude":48.137,"locationLongitude":11.575,"name":"Munich","poolId":42,)"
    R"("provider":"Carrier","type":"ips"})";

// Built on the first call and kept until the program ends, so references to its entries stay
// valid. A record type added here is picked up by the round-trip test without further changes,
// while the tables of default texts and reading rules need rows of their own.
inline const std::vector<RecordKind>& record_kinds() {
    // Some values are large so that a field stored too narrowly shows up: ram 17179869184 is 4 *
    // 2^32, which cut to 32 bits would be 0, its default. Others hold accented letters, so the
    // round trip also covers text beyond ASCII.
    static const std::vector<RecordKind> kinds = {
        kind_of<zelto::Environment>(
            "Environment", R"({"batteryCharging":true,"batteryLevel":0.75,"metadata":"après"})"),
        kind_of<zelto::Device>(
            "Device",
            R"({"boardBrand":"bb","boardModel":"bm","cpuAesSupport":true,"cpuArchitecture":"x86_64",)"
            R"("cpuBrand":"GenuineIntel","cpuCores":16,"cpuFrequency":3600,"cpuModel":"cm",)"
            R"("hackedDevice":true,"kernelType":"Linux","kernelVersion":"6.1.0","os":"Debian GNU/Linux",)"
            R"("osCodeName":"bookworm","osFlavor":"Home","osLanguage":"fr","osType":"linux",)"
            R"("osVersion":"12","ram":17179869184,"systemBrand":"sb","systemModel":"sm",)"
            R"("uuid":"0f0e","zeltoBrand":"zb","zeltoHashtag":"#z","zeltoModel":"zm"})"),
        kind_of<zelto::Location>(
            "Location",
            R"({"accuracy":5.5,"altitude":35.0,"altitudeAccuracy":2.5,"fake":true,"latitude":48.85,)"
            R"("longitude":-2.35,"timestamp":17000000000000000,"type":3005})"),
        kind_of<zelto::LocationGeocoding>(
            "LocationGeocoding",
            R"({"aal1":"Île-de-France","aal2":"Paris","country":"FR","fullAddress":"1 Rue X, Paris",)"
            R"("locality":"Paris 1er"})"),
        kind_of<zelto::InfoPool>("InfoPool", filled_pool),
        kind_of<zelto::InfoServer>(
            "InfoServer",
            R"({"downLink":1000,"downloadUrl":"https://s/down","hostName":"s.example","ip":"2001:db8::1",)"
            R"("ipVersion":6,"latencyUrl":"wss://s/lat","name":"S1","serverId":7,"tcpPort":8080,)"
            R"("upLink":500,"uploadUrl":"https://s/up"})"),
        kind_of<zelto::InfoApp>(
            "InfoApp",
            R"({"appPlatform":"desktop","appVersion":"2.15.12.3","appVersionShort":"2.15.12",)"
            R"("engineVersion":"4.15.11.1","engineVersionShort":"4.15.11"})"),
        kind_of<zelto::InfoInfraCheck>("InfoInfraCheck",
                                       R"({"alive":false,"messages":{"de":"weg","en":"down"}})"),
        kind_of<zelto::Info>(
            "Info",
            R"({"app":{"appPlatform":"desktop","appVersion":"2","appVersionShort":"2",)"
            R"("engineVersion":"4","engineVersionShort":"4"},"databasesPaths":["/a","/b"],)"
            R"("hniUpdating":true,"hniUpdatingProgress":0.5,)"
            R"("infraCheck":{"alive":false,"messages":{"en":"down"}},"nextTestType":4,)"
            R"("queueFlushing":true,"queueSize":3,"scenarioMetadata":"night run",)"
            R"("serversPoolsList":[)"
            R"({"globalBandwidth":1,"hoster":"h","hosterLogoUrl":"l",)"
            R"("hosterUrl":"u","ipV6":true,"locationAal1":"a1","locationAal2":"a2","locationAal3":"a3",)"
            R"("locationCity":"c","locationCountry":"DE","locationLatitude":1.5,)"
            R"("locationLongitude":2.5,"name":"n","poolId":42,"provider":"p","type":"os"}],)"
            R"("testsActive":true,"testsCurrentIndex":1,"testsTotal":2})"),
    };
    return kinds;
}

// Matches the whole name, including case, and returns a reference into the static table, so the
// caller may keep it.
inline const RecordKind& record_kind(std::string_view name) {
    for (const auto& kind : record_kinds()) {
        if (kind.name == name) {
            return kind;
        }
    }
    // A reference has to refer to some entry, so there is no "not found" result to return.
    // Throwing with the name ends the calling test and shows which name was wrong.
    throw std::out_of_range(std::string(name));
}

}  // namespace info_test
