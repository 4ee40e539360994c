// The desktop program's web service: its envelope, its seven services, and
// the pass-through to the engine's web service.
//
// Hand-off between threads: the front HTTP peer calls State::handle on its
// connection threads, any number at once; the test thread scripts and reads.
// Everything mutable sits in State behind `mutex`; opening, sealing and the
// pass-through (a blocking TLS exchange with the engine's peer) run outside
// the lock.
#include "support/peers/app_service/app_service_peer.h"

#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <stdexcept>
#include <utility>

#include "support/peers/app_service/site_pages.h"
#include "support/peers/loopback_client.h"
#include "support/peers/web_service/envelope.h"

namespace zelto_test::peers {

namespace {

using nlohmann::json;
namespace ws = web_service;

// Answers HTTPS requests from the desktop program and from the engine behind it on one port.
// State::handle serves the installer and site pages itself, relays what is not in the program's
// envelope to the engine's peer, and gives the rest to answer_program. That opens the envelope,
// picks a reply under the lock (scripted, default or built-in) or asks the engine's peer with the
// request sealed anew, and seals the result. The request is then recorded with its status, which
// wakes wait_for_requests. The test's setters change the same State, so they affect the next
// request that is answered.
constexpr std::string_view kProgramServicePrefix = "/ruvoV2/";

// Gives the reason for the status line of direct replies and sealed ones alike. A scripted status
// outside this list still goes out, with "Unknown" as its phrase.
const char* app_reason_phrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        default:
            return "Unknown";
    }
}

// Hashes in one call and writes two lower-case digits per byte, 64 characters in all for SHA-256.
// The width in "%02x" keeps leading zeros: a byte of value 10 gives "0a", not "a".
std::string sha256_hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Two hex digits and the terminating zero that snprintf writes.
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// One exchange with the engine's peer on a connection of its own: the request
// as it came, the answer as it went out (head and Content-Length body). None
// when the engine's peer dropped the connection.
std::optional<std::string> pass_through(const RecordedRequest& in, std::uint16_t port, bool ipv6,
                                        const std::string& ca_file) {
    const int fd = connect_to_loopback(port, ipv6, 120000);
    if (fd < 0) {
        return std::nullopt;
    }
    TlsClient client = start_tls_client(fd, ipv6, ca_file);
    std::optional<std::string> answer;
    if (client.connected) {
        std::string request = in.method + ' ' + in.target + " HTTP/1.1\r\n";
        for (const auto& [name, value] : in.headers) {
            std::string lower = name;
            std::ranges::transform(lower, lower.begin(),
                                   [](unsigned char c) { return std::tolower(c); });
            // These three describe the framing of the incoming message, and this function frames
            // its own. answer_program passes a body that it sealed anew, so the old length need
            // not fit, and a transfer encoding would contradict the Content-Length added below.
            if (lower != "connection" && lower != "content-length" &&
                lower != "transfer-encoding") {
                request += name + ": " + value + "\r\n";
            }
        }
        request += "Content-Length: " + std::to_string(in.body.size()) + "\r\n";
        // Asking the engine's peer to close after its answer lets the read loop end even when the
        // answer has no Content-Length.
        request += "Connection: close\r\n\r\n" + in.body;
        if (SSL_write(client.ssl.get(), request.data(), static_cast<int>(request.size())) ==
            static_cast<int>(request.size())) {
            std::string received;
            char buffer[16384];
            // Reads until the connection ends or the announced body is complete. With the blank
            // line found at offset 100 and a Content-Length of 50, the answer is complete at 100 +
            // 4 + 50 = 154 bytes.
            for (;;) {
                const int n = SSL_read(client.ssl.get(), buffer, sizeof(buffer));
                if (n <= 0) {
                    break;
                }
                received.append(buffer, static_cast<std::size_t>(n));
                const std::size_t head_end = received.find("\r\n\r\n");
                if (head_end == std::string::npos) {
                    continue;
                }
                // The two extra characters keep the line end of the last header, so header_value
                // gets a head made of whole lines.
                const auto length =
                    header_value(received.substr(0, head_end + 2), "Content-Length");
                if (length && received.size() >= head_end + 4 + std::stoul(*length)) {
                    break;
                }
            }
            if (!received.empty()) {
                answer = std::move(received);
            }
        }
    }
    // The TLS object is released first, while the descriptor under it is still open.
    client.ssl.reset();
    ::close(fd);
    return answer;
}

// The status and opened body of an answer of the engine's peer.
struct EngineAnswer {
    int status = 0;
    std::string body;
};

// Splits a raw answer at the first blank line and takes what follows as the body, still sealed. It
// gives nothing when there is no blank line or when the text is too short to hold a status:
// "HTTP/1.1 200" is 12 characters.
std::optional<EngineAnswer> read_answer(const std::string& raw) {
    const std::size_t head_end = raw.find("\r\n\r\n");
    if (head_end == std::string::npos || raw.size() < 12) {
        return std::nullopt;
    }
    EngineAnswer answer;
    // "HTTP/1.1 " takes nine characters, so the three at offset 9 are the status: "HTTP/1.1 404
    // Not Found" gives 404.
    answer.status = std::atoi(raw.substr(9, 3).c_str());
    answer.body = raw.substr(head_end + 4);
    return answer;
}

// A shell script that only exits with 0, served until set_installer replaces it.
std::string default_installer() {
    return "#!/bin/sh\nexit 0\n";
}

// The lambda takes unsigned char because tolower is undefined for negative values, which plain
// char can have for bytes above 127.
std::string lower_case(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A missing member and one that is not a string both read as empty, so callers need a single test:
// a registration without "username" is refused just as one with an empty name.
std::string text_member(const json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A user registered with the peer.
struct RegisteredUser {
    // Counted from 1, which leaves 0 free to mean "nobody signed in" in the hello's User.
    std::uint64_t id = 0;
    std::string name;
    std::string email;
    // Kept as the registration sent it and compared character by character with "userCredential"
    // in hellos and saved results.
    std::string password;
    std::string timezone;
    bool stay_informed = false;
};

// Why a registration is refused, in the order of the form's fields; empty
// when it is accepted.
std::string refusal(const json& request, const std::vector<RegisteredUser>& users) {
    const std::string name = text_member(request, "username");
    const std::string email = text_member(request, "email");
    const std::string password = text_member(request, "password");
    // The pointer to member lets one check serve names and e-mails. Case is ignored, so "Ana" is
    // refused once "ana" is registered.
    const auto taken = [&users](auto member, const std::string& value) {
        return std::ranges::any_of(users, [&](const RegisteredUser& user) {
            return lower_case(user.*member) == lower_case(value);
        });
    };
    if (name.empty()) {
        return "bad_username";
    }
    if (taken(&RegisteredUser::name, name)) {
        return "duplicate_username";
    }
    if (email.find('@') == std::string::npos) {
        return "bad_email";
    }
    if (taken(&RegisteredUser::email, email)) {
        return "duplicate_email";
    }
    if (password.empty()) {
        return "bad_password";
    }
    // A missing "passwordVerify" reads as empty, and the password is known not to be empty here,
    // so that case is a mismatch too.
    if (password != text_member(request, "passwordVerify")) {
        return "mismatching_passwords";
    }
    return {};
}

// The user's counters as the real service keeps them, from the results its
// engine side stored (each document once): the account's tests, saved under
// the user's name or e-mail with its password, and the device's, saved with
// the hello's "uuid" whoever was signed in.
json user_stats(const std::vector<WebServiceRequest>& saved, const RegisteredUser* user,
                const std::string& uuid) {
    // Pairs a document's "type" with the ending of its counters: "streaming" counts in TestsStream
    // and TestsOnDeviceStream. A type outside the table raises the totals only.
    static const std::pair<const char*, const char*> kKinds[] = {
        {"full", "Full"}, {"speed", "Speed"}, {"browse", "Browse"}, {"streaming", "Stream"}};
    json stats = json::object();
    // All ten counters, a total and four kinds for each scope, are set to zero first, so the reply
    // has the same members when nothing was saved or no user matched.
    for (const char* scope : {"Tests", "TestsOnDevice"}) {
        stats[scope] = 0;
        for (const auto& kind : kKinds) {
            stats[std::string(scope) + kind.second] = 0;
        }
    }
    std::set<std::string> counted;
    for (const WebServiceRequest& request : saved) {
        const json& document = request.body;
        // Only uploads answered with 200 count, and only those with a run id, because the
        // duplicate check below is built on it.
        if (request.status != 200 || !document.is_object() || !document.contains("scenarioRunId")) {
            continue;
        }
        // The run id and the start time together identify a result, so a repeated upload is
        // counted once. Using dump() works for an id of any JSON type and keeps the number 7 apart
        // from the string "7".
        const std::string identity =
            document["scenarioRunId"].dump() + " " + text_member(document, "startDateTimeUTC");
        if (!counted.insert(identity).second) {
            continue;
        }
        const std::string who = text_member(document, "userIdentity");
        // The password must match exactly, and so must the name; only the e-mail is compared
        // without regard to case. An upload that names no user belongs to no account.
        const bool account = user != nullptr && !who.empty() &&
                             text_member(document, "userCredential") == user->password &&
                             (who == user->name || lower_case(who) == lower_case(user->email));
        const bool device = !uuid.empty() && text_member(document, "uuid") == uuid;
        const std::string type = text_member(document, "type");
        const auto kind = std::ranges::find_if(
            kKinds, [&type](const auto& known) { return type == known.first; });
        // The two scopes are counted independently. A speed test saved by the signed-in user on
        // this device raises Tests, TestsSpeed, TestsOnDevice and TestsOnDeviceSpeed by one each.
        for (const auto& [scope, counts] :
             {std::pair{"Tests", account}, std::pair{"TestsOnDevice", device}}) {
            if (!counts) {
                continue;
            }
            stats[scope] = stats[scope].get<int>() + 1;
            if (kind != std::end(kKinds)) {
                const std::string member = std::string(scope) + kind->second;
                stats[member] = stats[member].get<int>() + 1;
            }
        }
    }
    return stats;
}

// Copies `from[source]` to `to[target]` when it is there.
void copy_member(const json& from, const char* source, json& to, const char* target) {
    // A null is treated like a missing member, so the target record leaves the member out instead
    // of carrying a null.
    if (const auto found = from.find(source); found != from.end() && !found->is_null()) {
        to[target] = *found;
    }
}

// A result the engine's web service stored, as SYNCHRONIZEHISTORY lists it.
json history_record(std::uint64_t id, const json& document) {
    // The key is derived from the id, so it is the same in every listing: id 7 gives "result-7".
    // The score is a fixed figure, not computed from the document.
    json record = {{"Id", id}, {"Key", "result-" + std::to_string(id)}, {"Score", 5000}};
    const std::pair<const char*, const char*> members[] = {
        {"type", "Type"},
        {"startDateTimeUTC", "DateTimeUtc"},
        {"appVersion", "AppVersion"},
        {"ip", "IpAddress"},
        {"networkType", "NetworkType"},
        {"networkController", "NetworkController"},
        {"locationFullAddress", "LocationFullAddress"},
        {"locationLat", "LocationLatitude"},
        {"locationLng", "LocationLongitude"}};
    for (const auto& [source, target] : members) {
        copy_member(document, source, record, target);
    }
    // The document's rates are in kbit/s, as the record's.
    if (const auto speed = document.find("speedResult"); speed != document.end()) {
        // Members are only renamed here; the values are copied without conversion.
        const std::pair<const char*, const char*> figures[] = {
            {"downloadSpeedMax", "DownloadPeak"}, {"downloadSpeedAvg", "DownloadAvg"},
            {"uploadSpeedMax", "UploadPeak"},     {"uploadSpeedAvg", "UploadAvg"},
            {"latencyAvg", "LatencyAvg"},         {"latencyMin", "LatencyMin"},
            {"latencyJitter", "LatencyJitter"}};
        for (const auto& [source, target] : figures) {
            copy_member(*speed, source, record, target);
        }
    }
    if (const auto browse = document.find("browseResult"); browse != document.end()) {
        copy_member(*browse, "performanceRateAvg", record, "BrowsePRAvg");
        // The list is written even when it is empty, but only for documents with a "browseResult";
        // for the others the record has no BrowsedUrls at all.
        json urls = json::array();
        for (const json& page : browse->value("browsedURLs", json::array())) {
            json url = json::object();
            copy_member(page, "url", url, "url");
            copy_member(page, "performanceRate", url, "performanceRate");
            copy_member(page, "timeElapsed", url, "loadingTime");
            urls.push_back(std::move(url));
        }
        record["BrowsedUrls"] = std::move(urls);
    }
    if (const auto stream = document.find("streamResult"); stream != document.end()) {
        copy_member(*stream, "performanceRateAvg", record, "StreamPRAvg");
        json videos = json::array();
        for (const json& video : stream->value("watchedVideos", json::array())) {
            json watched = json::object();
            for (const char* member :
                 {"resolution", "performanceRate", "loadingTime", "bufferingTime"}) {
                copy_member(video, member, watched, member);
            }
            videos.push_back(std::move(watched));
        }
        record["WatchedVideos"] = std::move(videos);
    }
    return record;
}

// Reads the "ids" of a history request and skips entries that are not non-negative integers: [7,
// -1, "8"] gives just 7. A missing list, or one that is not an array, counts as empty, so a sync
// then lists all results not deleted.
std::vector<std::uint64_t> listed_ids(const json& request) {
    std::vector<std::uint64_t> ids;
    if (const auto found = request.find("ids"); found != request.end() && found->is_array()) {
        for (const json& id : *found) {
            if (id.is_number_unsigned()) {
                ids.push_back(id.get<std::uint64_t>());
            }
        }
    }
    return ids;
}

}  // namespace

namespace app_envelope {

// Encrypts through the engine peer's envelope code and rewrites only the outer object. A missing
// key or a failed encryption throws, since the caller has no reply to send without it.
std::string seal(std::string_view plaintext) {
    const auto key = ws::envelope_key();
    if (!key) {
        throw std::runtime_error(key.error());
    }
    const auto sealed = ws::seal(plaintext, *key);
    if (!sealed) {
        throw std::runtime_error(sealed.error());
    }
    // The engine's form, {"data":...,"iv":...,"keyId":40}, in the program's order.
    const json envelope = json::parse(*sealed);
    // Put together by hand because nlohmann's json sorts members by name and would write data, iv,
    // keyId. dump() still supplies the quotes and any escaping.
    return "{\"keyId\":" + std::to_string(ws::kEnvelopeKeyId) +
           ",\"data\":" + envelope["data"].dump() + ",\"iv\":" + envelope["iv"].dump() + "}";
}

// Checks the exact text before decrypting: a space, another member order or an extra member is an
// error, even where the JSON means the same. Failures come back as text, which answer_program
// records in envelope_error.
std::expected<std::string, std::string> open(std::string_view body) {
    static const std::regex shape(
        R"re(^\{"keyId":([0-9]+),"data":"([A-Za-z0-9+/=]*)","iv":"([A-Za-z0-9]{16})"\}$)re");
    // The matches point into `body` and copy nothing, so they hold only as long as the caller's
    // bytes do.
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(body.begin(), body.end(), match, shape)) {
        return std::unexpected(
            "envelope is not compact JSON with exactly keyId, data, iv in that order");
    }
    // Compared as text, so a number written with leading zeros is refused although its value is
    // equal.
    if (match[1].str() != std::to_string(ws::kEnvelopeKeyId)) {
        return std::unexpected("keyId is not " + std::to_string(ws::kEnvelopeKeyId) + ": " +
                               match[1].str());
    }
    const auto key = ws::envelope_key();
    if (!key) {
        return std::unexpected(key.error());
    }
    // The same members in the engine's order, read by the engine peer's envelope.
    return ws::open("{\"data\":\"" + match[2].str() + "\",\"iv\":\"" + match[3].str() +
                        "\",\"keyId\":" + match[1].str() + "}",
                    *key);
}

}  // namespace app_envelope

// Owned jointly by the peer and the front server's handler. Methods ending in _locked expect the
// caller to hold `mutex` and must not take it themselves, because std::mutex cannot be locked
// twice by one thread.
struct AppServicePeer::State {
    mutable std::mutex mutex;
    mutable std::condition_variable recorded;
    // Replies queued for each service, every one used once, from the front. A used-up queue stays
    // in the map, which is why answer_program also checks for an empty one.
    std::map<std::string, std::deque<WebServiceReply>, std::less<>> scripts;
    // Replies used again and again once a service's queue is empty; they take precedence over user
    // accounts and built-in answers.
    std::map<std::string, WebServiceReply, std::less<>> defaults;
    // In the order in which answers were ready, which can differ from the order of arrival when
    // connections overlap.
    std::vector<AppServiceRequest> requests;
    bool require_token = true;
    bool user_accounts = false;
    std::vector<RegisteredUser> users;
    std::string installer = default_installer();
    // The two ports, the CA path and engine_service are set by the constructor before the handler
    // is installed and do not change afterwards, so they are read without the lock.
    std::uint16_t port = 0;
    std::uint16_t engine_port = 0;
    std::string ca_file;
    // The engine's web service, whose stored results SYNCHRONIZEHISTORY lists
    // and the users' counters count; it outlives the connection threads that
    // read it.
    const WebServicePeer* engine_service = nullptr;
    // The results the program deleted ("delete"): listed no more.
    std::set<std::uint64_t> deleted_results;

    std::string origin(bool ipv6) const {
        return ipv6 ? "https://[::1]:" + std::to_string(port)
                    : "https://127.0.0.1:" + std::to_string(port);
    }

    json built_in_locked(std::string_view service) const;
    json synchronize_locked(const json& request);
    json register_locked(const json& request);
    void name_user_locked(const json& request, json& hello,
                          const std::vector<WebServiceRequest>& saved) const;
    Reply handle(const RecordedRequest& in);
    Reply answer_program(const RecordedRequest& in, AppServiceRequest& request);
    Reply sealed(int status, const json& body) const;
};

// Returns null for "authentication" and "hello", which the engine's peer answers, and for unknown
// names. The caller holds the lock because the installer is read here.
json AppServicePeer::State::built_in_locked(std::string_view service) const {
    if (service == "getAppConfig") {
        // The checksum is computed from the installer held at this moment, so it follows
        // set_installer. The download address is the IPv4 one even for a request that came over
        // IPv6.
        return {{"EULAVersion", "1"},
                {"NewApp",
                 {{"Version", "2.15.12.1"},
                  {"FileURL", origin(false) + std::string(kInstallerPath)},
                  {"FileURLChecksum", sha256_hex(installer)},
                  {"FileURLChecksumType", "SHA256"}}}};
    }
    if (service == "reversegeocode") {
        return {{"Status", "OK"},
                {"Country", "France"},
                {"AAL1", "Île-de-France"},
                {"AAL2", "Paris"},
                {"AAL3", ""},
                {"Locality", "Paris"},
                {"PostCode", "75004"},
                {"FullAddress", "Place de l'Hôtel de Ville, 75004 Paris, France"},
                {"Error", ""}};
    }
    if (service == "register") {
        return {{"Status", "OK"}, {"Error", ""}};
    }
    if (service == "openTicket") {
        return {{"Status", "OK"}, {"TicketID", 1}};
    }
    if (service == "synchronizeHistory") {
        return {{"KnownDevice", true},
                {"WarningDeviceReassigned", false},
                {"UpdatedResults", 0},
                {"SimilarDevices", json::array()},
                {"MissingResults", json::array()}};
    }
    return nullptr;
}

// Starts from the built-in reply and fills in MissingResults. With results 1, 2 and 3 stored, 3
// deleted earlier and 2 listed by the program, only 1 is sent.
json AppServicePeer::State::synchronize_locked(const json& request) {
    json reply = built_in_locked("synchronizeHistory");
    const std::vector<std::uint64_t> ids = listed_ids(request);
    // Any action other than "delete" is handled as a sync. A delete only notes the ids here; the
    // engine peer's store keeps the documents, and the user counters still include them.
    if (text_member(request, "action") == "delete") {
        deleted_results.insert(ids.begin(), ids.end());
        return reply;
    }
    // "sync": every stored result that the program does not list.
    std::vector<std::pair<std::uint64_t, const json*>> missing;
    // This local map has to outlive the loops below, because `missing` holds pointers to documents
    // inside it.
    const auto stored = engine_service != nullptr ? engine_service->accepted_results()
                                                  : std::map<std::string, AcceptedResult>();
    for (const auto& [identity, result] : stored) {
        if (result.result_id != 0 && !deleted_results.contains(result.result_id) &&
            std::ranges::find(ids, result.result_id) == ids.end()) {
            missing.emplace_back(result.result_id, &result.document);
        }
    }
    // The map is ordered by its text keys, so sorting the pairs puts the records in the order of
    // their ids.
    std::ranges::sort(missing);
    for (const auto& [id, document] : missing) {
        reply["MissingResults"].push_back(history_record(id, *document));
    }
    return reply;
}

// The check for duplicates and the insertion happen under one hold of the lock, so two
// simultaneous registrations of the same name cannot both succeed. A refusal stores nothing and
// gives its reason in "Error".
json AppServicePeer::State::register_locked(const json& request) {
    if (std::string reason = refusal(request, users); !reason.empty()) {
        return {{"Status", "KO"}, {"Error", std::move(reason)}};
    }
    const auto stay = request.find("stayInformed");
    // Users are never removed, so size() + 1 gives each a new id: 1 for the first, 2 for the
    // second.
    users.push_back(
        {.id = users.size() + 1,
         .name = text_member(request, "username"),
         .email = text_member(request, "email"),
         .password = text_member(request, "password"),
         .timezone = text_member(request, "timezone"),
         .stay_informed = stay != request.end() && stay->is_boolean() && stay->get<bool>()});
    return {{"Status", "OK"}, {"Error", ""}};
}

void AppServicePeer::State::name_user_locked(const json& request, json& hello,
                                             const std::vector<WebServiceRequest>& saved) const {
    const std::string identity = text_member(request, "userIdentity");
    const std::string credential = text_member(request, "userCredential");
    // An empty identity matches nobody, which covers a program that is not signed in. The name is
    // compared exactly and the e-mail without regard to case, as in user_stats.
    const auto user = std::ranges::find_if(users, [&](const RegisteredUser& registered) {
        return !identity.empty() && registered.password == credential &&
               (registered.name == identity ||
                lower_case(registered.email) == lower_case(identity));
    });
    // Indexing creates "User" as null when the engine's answer has none, and the next step makes
    // it an object. If it is already one, members not set below stay as the engine's peer sent
    // them.
    json& named = hello["User"];
    if (!named.is_object()) {
        named = json::object();
    }
    const bool found = user != users.end();
    named["ID"] = found ? user->id : 0;
    named["Name"] = found ? user->name : "";
    named["Email"] = found ? user->email : "";
    named["StayInformed"] = found && user->stay_informed;
    named["Timezone"] = found ? user->timezone : "";
    // Without a matching user the account's counters stay at zero, while the device's are still
    // counted by "uuid".
    named["Stats"] = user_stats(saved, found ? &*user : nullptr, text_member(request, "uuid"));
}

// Uses no member of State, so it runs without the lock and encryption does not hold up other
// connections.
Reply AppServicePeer::State::sealed(int status, const json& body) const {
    Reply reply;
    reply.status = status;
    reply.reason = app_reason_phrase(status);
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = app_envelope::seal(body.dump());
    return reply;
}

// The checks run in a fixed order: unknown service 404, bad envelope or payload 400, missing token
// 403. `request` is filled in along the way, so that handle records a refused request with
// whatever was learned about it.
Reply AppServicePeer::State::answer_program(const RecordedRequest& in, AppServiceRequest& request) {
    const auto& known = AppServicePeer::services();
    if (std::ranges::find(known, request.service) == known.end()) {
        return Reply::status_only(404, app_reason_phrase(404));
    }
    const auto opened = app_envelope::open(in.body);
    if (!opened) {
        request.envelope_error = opened.error();
        return Reply::status_only(400, app_reason_phrase(400));
    }
    // With exceptions turned off, a parse failure yields a discarded value, which is replaced by
    // null below before the request is recorded.
    request.body = json::parse(*opened, nullptr, false);
    if (request.body.is_discarded() || !request.body.is_object()) {
        request.envelope_error = "payload is not a JSON object";
        request.body = nullptr;
        return Reply::status_only(400, app_reason_phrase(400));
    }

    // Still empty after the locked block means that the engine's peer must answer; name_user then
    // says whether the User member is to be filled in.
    std::optional<WebServiceReply> chosen;
    bool name_user = false;
    {
        std::lock_guard lock(mutex);
        // Only the presence of a non-empty string is checked, not its value. The check comes
        // before the choice of reply, so a request refused here uses up no scripted reply.
        if (request.service != "authentication" && require_token) {
            const auto token = request.body.find("token");
            if (token == request.body.end() || !token->is_string() ||
                token->get<std::string>().empty()) {
                return Reply::status_only(403, app_reason_phrase(403));
            }
        }
        // The first match wins: script, default, user accounts, history, built-in. With one
        // scripted reply and a default for "register", the first request gets the script and later
        // ones the default, and no user is stored by either.
        if (auto script = scripts.find(request.service);
            script != scripts.end() && !script->second.empty()) {
            chosen = std::move(script->second.front());
            script->second.pop_front();
        } else if (auto fallback = defaults.find(request.service); fallback != defaults.end()) {
            chosen = fallback->second;
        } else if (user_accounts && request.service == "register") {
            chosen = WebServiceReply{.body = register_locked(request.body)};
        } else if (user_accounts && request.service == "hello") {
            name_user = true;
        } else if (request.service == "synchronizeHistory") {
            chosen = WebServiceReply{.body = synchronize_locked(request.body)};
        } else if (request.service != "authentication" && request.service != "hello") {
            chosen = WebServiceReply{.body = built_in_locked(request.service)};
        }
    }

    if (!chosen) {
        // One reply for both callers: the engine's web service answers the
        // same request sealed its way, and the answer goes back sealed ours.
        RecordedRequest engine_request = in;
        const auto key = ws::envelope_key();
        engine_request.body = key ? ws::seal(request.body.dump(), *key).value_or("") : "";
        const auto raw = pass_through(engine_request, engine_port, in.over_ipv6, ca_file);
        const auto answer = raw ? read_answer(*raw) : std::nullopt;
        // A connection dropped by the engine's peer is passed on as a drop, so a test that scripts
        // one there sees it here too.
        if (!answer) {
            Reply dropped;
            dropped.drop = true;
            return dropped;
        }
        // Only the status is passed on: the body is sealed in the engine's form, which the
        // program's envelope does not use.
        if (answer->status != 200) {
            return Reply::status_only(answer->status, app_reason_phrase(answer->status));
        }
        json body = json::object();
        if (key) {
            if (const auto plain = ws::open(answer->body, *key)) {
                body = json::parse(*plain, nullptr, false);
            }
        }
        if (body.is_discarded()) {
            body = json::object();
        }
        if (name_user && body.is_object()) {
            // Fetched before the lock is taken, so that copying the uploads does not block other
            // connections.
            const std::vector<WebServiceRequest> saved =
                engine_service != nullptr ? engine_service->requests_of("saveResult")
                                          : std::vector<WebServiceRequest>();
            std::lock_guard lock(mutex);
            name_user_locked(request.body, body, saved);
        }
        return sealed(200, body);
    }
    if (chosen->drop) {
        Reply dropped;
        dropped.drop = true;
        return dropped;
    }
    // A raw body goes out exactly as scripted, unsealed, which lets a test send a malformed
    // envelope. Reply::ok serves only as a base, so status and reason are set again below.
    Reply reply =
        chosen->raw_body ? Reply::ok(*chosen->raw_body) : sealed(chosen->status, chosen->body);
    reply.status = chosen->status;
    reply.reason = app_reason_phrase(chosen->status);
    // A scripted error has an empty body unless the test gave a raw one.
    if (chosen->status != 200 && !chosen->raw_body) {
        reply.body.clear();
    }
    // The delay only travels with the reply; nothing waits here or under the lock.
    reply.delay = chosen->delay;
    return reply;
}

Reply AppServicePeer::State::handle(const RecordedRequest& in) {
    // Cuts off the query for comparing paths. Without a '?' find gives npos, and substr then keeps
    // the whole target.
    const std::string_view target = std::string_view(in.target).substr(0, in.target.find('?'));
    if (in.method == "GET" && target == kInstallerPath) {
        std::lock_guard lock(mutex);
        Reply reply = Reply::ok(installer);
        reply.headers = {{"Content-Type", "application/octet-stream"}};
        return reply;
    }
    if (in.method == "GET") {
        if (auto page = site_page(in.target)) {
            Reply reply = Reply::ok(std::move(*page));
            reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
            return reply;
        }
    }
    // Both envelopes can arrive under the same path, so the first member decides: the program's
    // starts with keyId, the engine's with data. Anything else, such as a body with a space after
    // the brace, is relayed too.
    const bool program =
        target.starts_with(kProgramServicePrefix) && in.body.starts_with("{\"keyId\"");
    if (!program) {
        if (auto raw = pass_through(in, engine_port, in.over_ipv6, ca_file)) {
            Reply reply;
            // The engine peer's bytes go out as received, head included, so nothing is sealed or
            // framed a second time.
            reply.raw = std::move(*raw);
            return reply;
        }
        Reply dropped;
        dropped.drop = true;
        return dropped;
    }

    AppServiceRequest request;
    // The service is what follows the prefix: "/ruvoV2/hello" gives "hello". The prefix was
    // checked above, so the offset is within the target.
    request.service = std::string(target.substr(kProgramServicePrefix.size()));
    request.raw_body = in.body;
    request.ipv6 = in.over_ipv6;
    Reply reply = answer_program(in, request);
    // 0 marks a request whose connection was dropped without an answer.
    request.status = reply.drop ? 0 : reply.status;
    {
        std::lock_guard lock(mutex);
        // Recorded before the reply is returned for sending, so a test that has seen the answer
        // also finds the request in requests().
        requests.push_back(std::move(request));
    }
    recorded.notify_all();
    return reply;
}

AppServicePeer::AppServicePeer(WebServicePeerOptions options)
    : state_(std::make_shared<State>()),
      web_service_(std::make_unique<WebServicePeer>(options)),
      connectivity_(std::make_unique<HttpPeer>()),
      http_(std::make_unique<HttpPeer>(HttpPeerOptions{.tls = true})) {
    state_->require_token = options.require_token;
    state_->port = http_->port();
    state_->engine_port = web_service_->port();
    state_->ca_file = web_service_->ca_pem_path();
    state_->engine_service = web_service_.get();
    // Installed last, when State is complete. The handler holds its own shared_ptr, so State lives
    // as long as the handler does.
    http_->set_handler([state = state_](const RecordedRequest& in) { return state->handle(in); });
}

// The front server goes first, because its connection threads use engine_service, a plain pointer
// to the web service that is destroyed last.
AppServicePeer::~AppServicePeer() {
    http_.reset();
    connectivity_.reset();
    web_service_.reset();
}

// The complete list of names that answer_program accepts; a new service must be added here or it
// gets 404 even when it is scripted.
const std::vector<std::string>& AppServicePeer::services() {
    static const std::vector<std::string> names = {"authentication",    "hello",    "getAppConfig",
                                                   "reversegeocode",    "register", "openTicket",
                                                   "synchronizeHistory"};
    return names;
}

// An empty string tells the test that the front server has no IPv6 listener.
std::string AppServicePeer::base_url(bool ipv6) const {
    if (ipv6 && !http_->has_ipv6()) {
        return {};
    }
    return state_->origin(ipv6) + "/ruvoV2";
}

// handle has no case of its own for this path: a GET is offered to site_page and otherwise relayed
// to the engine's peer.
std::string AppServicePeer::infra_check_url() const {
    return state_->origin(false) + "/check.json";
}

std::string AppServicePeer::installer_url() const {
    return state_->origin(false) + std::string(kInstallerPath);
}

std::uint16_t AppServicePeer::port() const {
    return state_->port;
}

std::string AppServicePeer::ca_pem_path() const {
    return state_->ca_file;
}

WebServicePeer& AppServicePeer::web_service() {
    return *web_service_;
}

std::uint16_t AppServicePeer::connectivity_port() const {
    return connectivity_->port();
}

// Port 0 in the zeroed address makes bind pick a free port, which getsockname then reads back. If
// a step fails, the result is 0.
std::uint16_t AppServicePeer::closed_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    std::uint16_t port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);  // bound, never listened: connections are refused
    }
    return port;
}

// Calls add up: two for the same service answer its next two requests in that order.
void AppServicePeer::script(std::string service, WebServiceReply reply) {
    std::lock_guard lock(state_->mutex);
    state_->scripts[std::move(service)].push_back(std::move(reply));
}

void AppServicePeer::set_default(std::string service, WebServiceReply reply) {
    std::lock_guard lock(state_->mutex);
    state_->defaults[std::move(service)] = std::move(reply);
}

void AppServicePeer::set_require_token(bool required) {
    std::lock_guard lock(state_->mutex);
    state_->require_token = required;
}

// Switching this off keeps the users already registered. "register" then gets the built-in OK and
// stores nobody, and "hello" returns the engine's answer without the user filled in.
void AppServicePeer::set_user_accounts(bool kept) {
    std::lock_guard lock(state_->mutex);
    state_->user_accounts = kept;
}

void AppServicePeer::set_installer(std::string bytes) {
    std::lock_guard lock(state_->mutex);
    state_->installer = std::move(bytes);
}

std::string AppServicePeer::installer_bytes() const {
    std::lock_guard lock(state_->mutex);
    return state_->installer;
}

// Gives the built-in answer whatever is scripted or set as default, as a starting point for a
// changed reply. For "synchronizeHistory" the list of missing results is always empty here.
json AppServicePeer::built_in_reply(std::string_view service) const {
    std::lock_guard lock(state_->mutex);
    return state_->built_in_locked(service);
}

// Returns a copy, so the test can go through it while connection threads add more.
std::vector<AppServiceRequest> AppServicePeer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::vector<AppServiceRequest> AppServicePeer::requests_of(std::string_view service) const {
    std::vector<AppServiceRequest> matching;
    std::lock_guard lock(state_->mutex);
    std::ranges::copy_if(state_->requests, std::back_inserter(matching),
                         [&](const AppServiceRequest& r) { return r.service == service; });
    return matching;
}

// Counts all requests recorded so far, not just new ones: after two hellos, waiting for another
// means asking for 3. Returns at once when there are enough already, and false if the time runs
// out first.
bool AppServicePeer::wait_for_requests(std::string_view service, std::size_t n,
                                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->recorded.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::ranges::count_if(
                   state_->requests,
                   [&](const AppServiceRequest& r) { return r.service == service; })) >= n;
    });
}

}  // namespace zelto_test::peers
