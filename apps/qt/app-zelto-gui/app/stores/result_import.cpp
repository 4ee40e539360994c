/*
 * Turns the server's records of past results into engine results and hands them to the history
 * store. importResults parses the reply and passes the listed elements one by one to
 * resultFromServerRecord, which assembles a JSON document from the parts that networkOf, speedOf
 * and samplesPartOf build and lets TestResult::fromJson read it. The parts start from engine
 * defaults, so members with no counterpart in the server's record keep the engine's shape. The
 * test type has to be settled first, because it decides whether score, speed, stream and browse
 * are filled. No state is kept between calls.
 */
#include "app/stores/result_import.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtDebug>
#include <string>
#include <vector>

#include "app/stores/history_database.h"
#include "engine/api/info/info_pool.h"
#include "engine/api/network/network.h"
#include "engine/api/network/network_ip.h"
#include "engine/api/test/test_browse.h"
#include "engine/api/test/test_speed.h"
#include "engine/api/test/test_speed_phases.h"
#include "engine/api/test/test_stream.h"
#include "engine/api/test_config/test_config.h"
#include "engine/api/test_type.h"

namespace app {
namespace {

using nlohmann::json;

// The JSON toJson writes for a newly constructed record of type T.
template <typename T>
json defaultOf() {
    return json::parse(T().toJson());
}

// target[to] = record[from]; a member missing from the record removes the
// target member.
void copyMember(json& target, const char* to, const json& record, const char* from) {
    // A member that is present but null counts as found, so the null replaces the default. Erasing
    // in the other case keeps an engine default from passing for a value the server sent.
    const auto it = record.find(from);
    if (it == record.end()) {
        target.erase(to);
    } else {
        target[to] = *it;
    }
}

// A missing member, a null and a number written as text, such as "12.5", all give 0, so callers
// can calculate with the answer unchecked.
double numberOf(const json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The type is tested first because get would throw on a member that is not a string. Such a member
// reads as empty, just like a missing one.
std::string textOf(const json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The server writes its results' start as "yyyy-MM-dd hh:mm:ss" in UTC.
json startDateOf(const json& record) {
    // Two cases stay apart: a missing member gives null, which makes resultFromServerRecord drop
    // "dateStart", while a text that cannot be read gives 0.
    const auto it = record.find("DateTimeUtc");
    if (it == record.end()) {
        return nullptr;
    }
    const QString text = QString::fromStdString(it->is_string() ? it->get<std::string>() : "");
    // Read in UTC from the start: a local reading could shift or drop a
    // wall-clock time that a daylight-saving change skips.
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    // The separator at position 10 is skipped without a look at what it is. "1970-01-02 00:00:10"
    // has the 19 characters required below and gives 86400 + 10 = 86410.
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("hh:mm:ss"));
    const QDateTime date(day, time, QTimeZone::utc());
    return text.size() == 19 && date.isValid() ? json(date.toSecsSinceEpoch()) : json(0);
}

json networkOf(const json& record) {
    json network = defaultOf<zelto::Network>();
    json ip = defaultOf<zelto::NetworkIp>();
    copyMember(ip, "address", record, "IpAddress");
    copyMember(ip, "addressReverse", record, "IpReverse");
    copyMember(ip, "ispName", record, "IspName");
    copyMember(ip, "technology", record, "NetworkTechno");
    network[textOf(record, "IpAddress").find(':') != std::string::npos ? "ipV6" : "ipV4"] = ip;
    const std::string type = textOf(record, "NetworkType");
    // The comparison is case-sensitive, and a text that matches none of the three leaves the
    // default network's type in place.
    if (type == "wifi") {
        network["type"] = 2001;
    } else if (type == "mobile") {
        network["type"] = 2002;
    } else if (type == "ethernet") {
        network["type"] = 2003;
    }
    copyMember(network, "controllerName", record, "NetworkController");
    return network;
}

// Rates pass through numberOf, so a missing one becomes 0, whereas a missing latency or pool name
// is removed from its part by copyMember.
json speedOf(const json& record) {
    json speed = defaultOf<zelto::TestSpeed>();
    json download = defaultOf<zelto::TestSpeedDownload>();
    // Peaks and averages are scaled by a thousand in both directions, so 12.5 in the record
    // becomes 12500 here; latencies are copied unscaled.
    download["peak"] = numberOf(record, "DownloadPeak") * 1000;
    download["averageExcludingSlowStart"] = numberOf(record, "DownloadAvg") * 1000;
    json upload = defaultOf<zelto::TestSpeedUpload>();
    upload["peak"] = numberOf(record, "UploadPeak") * 1000;
    upload["averageExcludingSlowStart"] = numberOf(record, "UploadAvg") * 1000;
    json latency = defaultOf<zelto::TestSpeedLatency>();
    copyMember(latency, "average", record, "LatencyAvg");
    copyMember(latency, "minimum", record, "LatencyMin");
    copyMember(latency, "jitter", record, "LatencyJitter");
    json pool = defaultOf<zelto::InfoPool>();
    copyMember(pool, "name", record, "PoolName");
    speed["download"] = download;
    speed["upload"] = upload;
    speed["latency"] = latency;
    speed["pool"] = pool;
    return speed;
}

// Part gives the enclosing record and Sample the shape of each entry; `members` are keys that have
// the same name in the server's element and in the engine's sample.
template <typename Part, typename Sample>
json samplesPartOf(const json& record, const char* average, const char* list,
                   std::initializer_list<const char*> members) {
    json part = defaultOf<Part>();
    copyMember(part, "performanceRateAverage", record, average);
    json samples = json::array();
    const auto it = record.find(list);
    if (it != record.end() && it->is_array()) {
        for (const json& element : *it) {
            json sample = defaultOf<Sample>();
            for (const char* member : members) {
                // An element that is not an object still yields a sample, the default one without
                // the listed members, so the samples match the server's list in number and order.
                if (element.is_object()) {
                    copyMember(sample, member, element, member);
                } else {
                    sample.erase(member);
                }
            }
            samples.push_back(sample);
        }
    }
    part["samples"] = samples;
    return part;
}

}  // namespace

std::optional<zelto::TestResult> resultFromServerRecord(const json& record) {
    if (!record.is_object() || record.empty()) {
        return std::nullopt;
    }
    json document = defaultOf<zelto::TestResult>();

    using zelto::TestType;
    json config = defaultOf<zelto::TestConfig>();
    const std::string type = textOf(record, "Type");
    const auto setType = [&config](TestType value) { config["type"] = static_cast<int>(value); };
    if (type == "full") {
        setType(TestType::Full);
    } else if (type == "speed") {
        setType(TestType::Speed);
    } else if (type == "streaming") {
        setType(TestType::Streaming);
    } else if (type == "browse") {
        setType(TestType::Browse);
    }
    // The assignment copies `config`, so its type must be set before this point. An unrecognised
    // "Type" leaves the type of the default configuration, and Full is assumed below if that has
    // none.
    document["config"] = config;
    const auto testType =
        static_cast<TestType>(config.value("type", static_cast<int>(TestType::Full)));
    const bool full = testType == TestType::Full;

    copyMember(document, "resultId", record, "Id");
    copyMember(document, "resultKey", record, "Key");
    if (full || testType == TestType::Speed) {
        copyMember(document, "score", record, "Score");
    }
    if (json start = startDateOf(record); start.is_null()) {
        document.erase("dateStart");
    } else {
        document["dateStart"] = start;
    }

    json app = defaultOf<zelto::InfoApp>();
    copyMember(app, "appVersion", record, "AppVersion");
    document["app"] = app;
    document["networkStart"] = networkOf(record);

    json geocoding = defaultOf<zelto::LocationGeocoding>();
    copyMember(geocoding, "fullAddress", record, "LocationFullAddress");
    document["locationGeocoding"] = geocoding;
    json location = defaultOf<zelto::Location>();
    copyMember(location, "latitude", record, "LocationLatitude");
    copyMember(location, "longitude", record, "LocationLongitude");
    document["locationStart"] = location;
    // The record has one position per result, which therefore fills both location members.
    document["locationUser"] = location;

    // A full test takes all three parts. A browse record replaces "browse" alone and keeps the
    // default result's speed and stream members, even if it carries values for them.
    if (full || testType == TestType::Speed) {
        document["speed"] = speedOf(record);
    }
    if (full || testType == TestType::Streaming) {
        document["stream"] = samplesPartOf<zelto::TestStream, zelto::TestStreamSample>(
            record, "StreamPRAvg", "WatchedVideos",
            {"resolution", "performanceRate", "loadingTime", "bufferingTime"});
    }
    if (full || testType == TestType::Browse) {
        document["browse"] = samplesPartOf<zelto::TestBrowse, zelto::TestBrowseSample>(
            record, "BrowsePRAvg", "BrowsedUrls", {"url", "performanceRate", "loadingTime"});
    }

    zelto::TestResult result;
    // A failure reported here costs this one result: importResults skips the empty optional and
    // goes on with the next element.
    if (!result.fromJson(document.dump())) {
        qCritical() << "failed deserialization";
        return std::nullopt;
    }
    return result;
}

bool importResults(const QString& replyText, HistoryDatabase& history) {
    json reply;
    try {
        reply = json::parse(replyText.toStdString());
    } catch (const json::exception&) {
        return false;
    }
    if (!reply.is_object() || reply.empty()) {
        return false;
    }
    std::vector<zelto::TestResult> results;
    const auto missing = reply.find("MissingResults");
    // A reply without this list, or with something other than an array under the name, still
    // counts as an answer: an empty batch goes to the store and the result is true.
    if (missing != reply.end() && missing->is_array()) {
        for (const json& element : *missing) {
            if (auto result =
                    resultFromServerRecord(element.is_object() ? element : json::object())) {
                results.push_back(*result);
            }
        }
    }
    history.storeResults(results);
    return true;
}

}  // namespace app
