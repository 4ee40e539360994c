// The local web service: routing, the token check, scripted and built-in
// replies, and the record of requests, on top of the HTTP peer.
//
// Hand-off between threads: the HTTP peer calls State::handle on its
// connection threads, any number at once; the test thread scripts and reads.
// Everything mutable sits in State behind `mutex`. handle() takes the lock
// twice, to choose the reply (consuming a script, handing out a token or a
// result id) and to record the request, and calls the observer unlocked;
// opening and sealing envelopes run outside the lock.
#include "support/peers/web_service/web_service_peer.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

#include "support/peers/header_fields.h"
#include "support/peers/web_service/default_replies.h"
#include "support/peers/web_service/envelope.h"

namespace zelto_test::peers {

namespace {

using nlohmann::json;
namespace ws = web_service;

constexpr std::string_view kServicePrefix = "/ruvoV2/";
constexpr std::string_view kInfraCheckPath = "/check.json";

// Covers the statuses the peer's own replies use plus a few that a test may script. Another status
// is still sent with its number, under the phrase "Unknown".
const char* reason_phrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

bool came_over_ipv6(const RecordedRequest& request) {
    return request.over_ipv6;
}

// Draws 40 characters evenly from the 62 in the alphabet. Each pass fetches 64 random bytes, and
// the outer loop fetches more if too many were rejected to fill the token.
std::string random_token() {
    static constexpr std::string_view alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string token;
    while (token.size() < 40) {
        unsigned char bytes[64];
        if (RAND_bytes(bytes, sizeof(bytes)) != 1) {
            throw std::runtime_error("web-service peer: random source failed");
        }
        for (const unsigned char byte : bytes) {
            // Bytes from 248 up are thrown away because 248 is 4 * 62, the largest multiple of the
            // alphabet size that fits a byte. Byte 247 gives index 61, the last character, while
            // 248 would start over at 0 and make the first eight characters more likely than the
            // others.
            if (byte < 248 && token.size() < 40) {
                token.push_back(alphabet[byte % alphabet.size()]);
            }
        }
    }
    return token;
}

HttpPeerOptions tls_options(std::uint16_t port) {
    HttpPeerOptions options;
    options.tls = true;
    options.send_ca = true;
    options.port = port;
    return options;
}

constexpr std::string_view kStartPath = "/";

// "<scenarioRunId> <startDateTimeUTC>" of a result document; none without a
// run id.
std::optional<std::string> result_identity(const json& document) {
    if (!document.is_object()) {
        return std::nullopt;
    }
    const auto run = document.find("scenarioRunId");
    if (run == document.end() || !run->is_string()) {
        return std::nullopt;
    }
    const auto start = document.find("startDateTimeUTC");
    // With run id "r1" and start "T" the identity is "r1 T". A missing or non-text start leaves
    // "r1 " with its trailing space, so all such documents of one run share one identity.
    return run->get<std::string>() + " " +
           (start != document.end() && start->is_string() ? start->get<std::string>() : "");
}

// Decides whether a "saveResult" reply tells the client its result was stored. A scripted error, a
// dropped connection or a raw body does not count, so a later repeat of that document can still
// become the first acceptance.
bool accepted(const WebServiceReply& reply) {
    if (reply.status != 200 || reply.drop || reply.raw_body || !reply.body.is_object()) {
        return false;
    }
    const auto status = reply.body.find("Status");
    return status != reply.body.end() && *status == "OK";
}

// Builds a reply without a body. The raw body is set to an empty text rather than left unset,
// since to_http would otherwise serialize the default empty object and, for a service, seal it.
WebServiceReply status_reply(int status) {
    WebServiceReply reply;
    reply.status = status;
    reply.raw_body = "";
    return reply;
}

WebServiceReply start_page() {
    WebServiceReply reply;
    reply.raw_body = std::string(WebServicePeer::kStartPage);
    return reply;
}

}  // namespace

std::optional<std::string> WebServiceRequest::header(std::string_view name) const {
    return detail::find_header(headers, name);
}

struct WebServicePeer::State {
    // The constructor fills options, port and listens_ipv6 before it installs the handler. Port,
    // listens_ipv6 and options.ipv6 stay unchanged after that and are read without the lock;
    // options.require_token can change later and needs it.
    WebServicePeerOptions options;
    std::uint16_t port = 0;
    bool listens_ipv6 = false;

    mutable std::mutex mutex;
    // Signalled after each request is added to the record. It is mutable, like the mutex, so that
    // the const wait and read methods can use it.
    mutable std::condition_variable recorded_changed;
    // Queues of one-time replies by service, oldest first. A used-up queue stays in the map as an
    // empty deque, so finding the key is not enough: readers must also check that the queue holds
    // something.
    std::map<std::string, std::deque<WebServiceReply>, std::less<>> scripts;
    std::map<std::string, WebServiceReply, std::less<>> defaults;
    WebServiceReply infra_check = status_reply(404);
    json servers;
    std::map<std::string, json, std::less<>> servers_by_test_mode;
    ws::BrowseSettings browse;
    ws::StreamSettings stream;
    ws::StreamMedia media;
    // Tokens that pass the check in choose_locked. They come from authentication replies and from
    // accept_token, and they stay valid until revoke_tokens clears the set.
    std::set<std::string, std::less<>> tokens;
    // The last number drawn for a built-in "saveResult" reply. It is raised before use, so the
    // first one drawn is 1 and 0 remains free to mean that no id is stored.
    std::uint64_t last_result_id = 0;
    std::map<std::string, AcceptedResult, std::less<>> results;
    std::vector<WebServiceRequest> recorded;
    std::function<void(const WebServiceRequest&)> observer;

    // True only if the options allow IPv6 and the HTTP peer also has its ::1 listener. Either one
    // alone is not enough to offer an IPv6 address.
    bool has_ipv6() const { return options.ipv6 && listens_ipv6; }
    std::string origin(bool ipv6) const {
        return ipv6 ? "https://[::1]:" + std::to_string(port)
                    : "https://127.0.0.1:" + std::to_string(port);
    }

    Reply handle(const RecordedRequest& in);
    WebServiceReply answer_service(WebServiceRequest& request, const RecordedRequest& in);
    // The methods ending in _locked expect the caller to hold the mutex and must not take it
    // themselves, because std::mutex cannot be locked twice by one thread.
    WebServiceReply choose_locked(const WebServiceRequest& request);
    void count_result_locked(const WebServiceRequest& request, const WebServiceReply& reply);
    ws::ReplyContext context_locked(bool ipv6) const;
    Reply to_http(const WebServiceReply& reply, bool sealed, std::string_view content_type,
                  WebServiceRequest& request) const;
};

// Copies the current settings into the input for a built-in reply. The token and the result id are
// left to the caller, since choose_locked draws real ones while default_body fills in values that
// change no state.
ws::ReplyContext WebServicePeer::State::context_locked(bool ipv6) const {
    ws::ReplyContext context;
    context.ipv6 = ipv6;
    context.now = ws::utc_now_text();
    context.origin = origin(ipv6);
    // This tells whether the peer offers IPv6 at all, whereas the ipv6 field above tells how this
    // one request arrived. An IPv4 request can therefore have false there and true here.
    context.pool_ipv6 = has_ipv6();
    context.servers = servers;
    context.servers_by_test_mode = servers_by_test_mode;
    context.browse = browse;
    context.stream = stream;
    context.media = media;
    return context;
}

// Steps 4 to 7 of the header's list; the caller holds the lock.
WebServiceReply WebServicePeer::State::choose_locked(const WebServiceRequest& request) {
    // Authentication is exempt because a client has no token before it. The check runs before the
    // script queue is touched, so a refused request does not use up a scripted reply. A payload
    // that is valid JSON but no object has no "token" member and is refused as well.
    if (options.require_token && request.service != "authentication") {
        const auto token = request.body.find("token");
        if (token == request.body.end() || !token->is_string() ||
            !tokens.contains(token->get_ref<const std::string&>())) {
            return status_reply(403);
        }
    }
    WebServiceReply reply;
    if (auto script = scripts.find(request.service);
        script != scripts.end() && !script->second.empty()) {
        // A scripted reply is moved out and removed, so it serves one request. The default in the
        // next branch is copied, so it stays for later requests.
        reply = std::move(script->second.front());
        script->second.pop_front();
    } else if (auto fallback = defaults.find(request.service); fallback != defaults.end()) {
        reply = fallback->second;
    } else if (!ws::is_known_service(request.service)) {
        return status_reply(404);  // its last script went to a request running alongside
    } else {
        ws::ReplyContext context = context_locked(request.ipv6);
        if (request.service == "authentication") {
            context.token = random_token();
        } else if (request.service == "saveResult") {
            const auto identity = result_identity(request.body);
            // A repeated document gets the id of its first acceptance. If identity A is stored
            // under 1, sending A again gives 1 and a new identity B gives 2. A document without an
            // identity draws a new number each time, and so does one whose stored id is 0.
            const auto stored = identity ? results.find(*identity) : results.end();
            context.result_id = stored != results.end() && stored->second.result_id != 0
                                    ? stored->second.result_id
                                    : ++last_result_id;
        }
        reply.body = ws::default_reply(request.service, request.body, context);
    }
    // Looks at the chosen reply whatever its source, so a token in a scripted or default
    // authentication reply becomes valid just like a generated one. A raw body is not searched for
    // a token.
    if (request.service == "authentication" && reply.status == 200 && !reply.raw_body &&
        reply.body.is_object()) {
        if (const auto token = reply.body.find("Token");
            token != reply.body.end() && token->is_string()) {
            tokens.insert(token->get<std::string>());
        }
    }
    if (request.service == "saveResult") {
        // Done under the same lock as the choice of the id. If the lock were released in between,
        // two copies of one document arriving together could both miss the stored entry and draw
        // different ids.
        count_result_locked(request, reply);
    }
    return reply;
}

// Books one delivery of a result document if the reply accepts it. The identity comes from the
// request, the id from the reply, so scripted acceptances are counted too.
void WebServicePeer::State::count_result_locked(const WebServiceRequest& request,
                                                const WebServiceReply& reply) {
    const auto identity = result_identity(request.body);
    if (!identity || !accepted(reply)) {
        return;
    }
    AcceptedResult& stored = results[*identity];
    // The old count is 0 only for an entry that operator[] has just created. Only then are the
    // document and the id kept; later acceptances raise the count and leave both as they were.
    if (stored.deliveries++ == 0) {
        stored.document = request.body;
        const auto id = reply.body.find("ResultId");
        stored.result_id =
            id != reply.body.end() && id->is_number_unsigned() ? id->get<std::uint64_t>() : 0;
    }
}

// Takes a service request through the checks that need no token, opens its payload, then lets
// choose_locked pick the reply. What goes wrong on the way is noted in envelope_error, where a
// test can read it from the record.
WebServiceReply WebServicePeer::State::answer_service(WebServiceRequest& request,
                                                      const RecordedRequest& in) {
    {
        // This lock covers only the existence check and is released before the envelope is opened.
        // Another request may take the last scripted reply in that gap, which is why choose_locked
        // checks for an unknown service again.
        std::lock_guard lock(mutex);
        const auto script = scripts.find(request.service);
        if (!ws::is_known_service(request.service) &&
            (script == scripts.end() || script->second.empty()) &&
            !defaults.contains(request.service)) {
            return status_reply(404);
        }
    }
    if (in.method != "POST") {
        return status_reply(405);
    }
    const auto key = ws::envelope_key();
    // A key that cannot be had is a setup problem on the peer's side, so it answers 500. A body
    // that does not open with the key gets 400.
    if (!key) {
        request.envelope_error = key.error();
        return status_reply(500);
    }
    const auto plaintext = ws::open(in.body, *key);
    if (!plaintext) {
        request.envelope_error = plaintext.error();
        return status_reply(400);
    }
    // Exceptions are turned off here, so bad input comes back as a discarded value. It is replaced
    // by null below because the body is recorded, and readers of the record expect an ordinary
    // JSON value.
    request.body = json::parse(*plaintext, nullptr, false);
    if (request.body.is_discarded()) {
        request.body = nullptr;
        request.envelope_error = "payload is not JSON";
        return status_reply(400);
    }
    std::lock_guard lock(mutex);
    return choose_locked(request);
}

// Turns the chosen reply into an HTTP one, sealing it when asked. It runs without the lock and
// uses no mutable state; the request is passed in only so that a failure can be written to its
// envelope_error before it is recorded.
Reply WebServicePeer::State::to_http(const WebServiceReply& reply, bool sealed,
                                     std::string_view content_type,
                                     WebServiceRequest& request) const {
    Reply http;
    http.status = reply.status;
    http.reason = reason_phrase(reply.status);
    http.delay = reply.delay;
    http.drop = reply.drop;
    if (reply.drop) {
        return http;
    }
    // A raw body goes out untouched even on a service path. This lets a test send a broken
    // envelope or plain text where the client expects a sealed reply.
    if (reply.raw_body) {
        http.body = *reply.raw_body;
    } else {
        std::string text;
        try {
            // Serializing throws when a string in the body is not valid UTF-8, which a scripted
            // reply may contain. The client then gets a 500 and the reason lands in the record,
            // instead of an exception leaving the handler.
            text = reply.body.dump();
        } catch (const json::exception& error) {
            request.envelope_error = std::string("reply is not valid JSON: ") + error.what();
            return Reply::status_only(500, reason_phrase(500));
        }
        if (sealed) {
            const auto key = ws::envelope_key();
            const auto envelope =
                key ? ws::seal(text, *key)
                    : std::expected<std::string, std::string>(std::unexpect, key.error());
            if (!envelope) {
                request.envelope_error = "cannot seal the reply: " + envelope.error();
                return Reply::status_only(500, reason_phrase(500));
            }
            text = std::move(*envelope);
        }
        http.body = std::move(text);
    }
    // Replies with an empty body, such as those from status_reply, carry no Content-Type.
    if (!http.body.empty()) {
        http.headers.emplace_back("Content-Type", std::string(content_type));
    }
    return http;
}

// Serves one request from start to end: derive the service name, choose a reply, convert it,
// record the request, call the observer. The record is written before the reply is returned for
// sending, so a test can see a request as recorded while its client is still waiting.
Reply WebServicePeer::State::handle(const RecordedRequest& in) {
    WebServiceRequest request;
    request.method = in.method;
    request.target = in.target;
    request.headers = in.headers;
    request.raw_body = in.body;
    request.ipv6 = came_over_ipv6(in);
    // The query is cut off for routing only; target keeps it. "/ruvoV2/hello?x=1" gives the path
    // "/ruvoV2/hello" and the service "hello". Without a '?' find returns npos and substr keeps
    // the whole target.
    const std::string_view path = std::string_view(in.target).substr(0, in.target.find('?'));

    if (path == kInfraCheckPath) {
        request.service = kInfraCheck;
    } else if (path.starts_with(kServicePrefix)) {
        request.service = path.substr(kServicePrefix.size());
    }

    WebServiceReply reply;
    const bool sealed = path.starts_with(kServicePrefix);
    // The ::1 listener may exist although the options switch IPv6 off, so such requests are
    // dropped here before any routing. They are still recorded, with status 0.
    if (request.ipv6 && !options.ipv6) {
        reply.drop = true;
    } else if (request.service == kInfraCheck) {
        std::lock_guard lock(mutex);
        reply = infra_check;
    } else if (path == kServicePrefix && in.method == "GET") {
        // The engine's address-family check: any answer on the base address.
        reply = WebServiceReply{.raw_body = std::string()};
    } else if (sealed) {
        reply = answer_service(request, in);
    } else if (path == kStartPath) {
        reply = in.method == "GET" ? start_page() : status_reply(405);
    } else {
        reply = status_reply(404);
    }

    const bool html = path == kStartPath;
    Reply http =
        to_http(reply, sealed, html ? "text/html; charset=utf-8" : "application/json", request);
    request.status = http.drop ? 0 : http.status;
    std::function<void(const WebServiceRequest&)> notify;
    {
        std::lock_guard lock(mutex);
        recorded.push_back(request);
        recorded_changed.notify_all();
        // The observer is copied so that it can run after the lock is released. It may then call
        // methods such as requests() or script(), which take the same mutex and would deadlock if
        // it were still held.
        notify = observer;
    }
    if (notify) {
        notify(request);
    }
    return http;
}

// The HTTP peer is built first because the state needs the port it really got, which differs from
// the option when that is 0. The handler goes in last, once the state is complete, and holds its
// own shared pointer to it.
WebServicePeer::WebServicePeer(WebServicePeerOptions options)
    : state_(std::make_shared<State>()), http_(tls_options(options.port)) {
    state_->options = options;
    state_->port = http_.port();
    state_->listens_ipv6 = http_.has_ipv6();
    state_->servers = web_service::placeholder_servers(state_->port);
    http_.set_handler(
        [state = state_](const RecordedRequest& request) { return state->handle(request); });
}

WebServicePeer::~WebServicePeer() {
    // Connection threads call into state_: they must end before it may go.
    http_.stop();
}

std::string WebServicePeer::base_url(bool ipv6) const {
    if (ipv6 && !has_ipv6()) {
        return {};
    }
    return state_->origin(ipv6) + "/ruvoV2";
}

std::string WebServicePeer::infra_check_url(bool ipv6) const {
    if (ipv6 && !has_ipv6()) {
        return {};
    }
    return state_->origin(ipv6) + std::string(kInfraCheckPath);
}

std::uint16_t WebServicePeer::port() const {
    return state_->port;
}

bool WebServicePeer::has_ipv6() const {
    return state_->has_ipv6();
}

std::string WebServicePeer::ca_pem_path() const {
    return http_.ca()->ca_file();
}

// Replies queue up per service in the order they are scripted. Naming a service that is not built
// in makes it exist until its queue is empty; a default set for it has no such end.
void WebServicePeer::script(std::string service, WebServiceReply reply) {
    std::lock_guard lock(state_->mutex);
    state_->scripts[std::move(service)].push_back(std::move(reply));
}

void WebServicePeer::set_default(std::string service, WebServiceReply reply) {
    std::lock_guard lock(state_->mutex);
    state_->defaults[std::move(service)] = std::move(reply);
}

void WebServicePeer::set_infra_check(WebServiceReply reply) {
    std::lock_guard lock(state_->mutex);
    state_->infra_check = std::move(reply);
}

void WebServicePeer::set_measurement_servers(nlohmann::json server_list) {
    std::lock_guard lock(state_->mutex);
    state_->servers = std::move(server_list);
    // Lists set for single test modes are dropped, so the new list holds for every mode. Call
    // set_test_mode_servers after this method, not before it, or its list is lost.
    state_->servers_by_test_mode.clear();
}

void WebServicePeer::set_test_mode_servers(std::string test_mode, nlohmann::json server_list) {
    std::lock_guard lock(state_->mutex);
    state_->servers_by_test_mode[std::move(test_mode)] = std::move(server_list);
}

// Builds both lists before taking the lock, then stores one for each test mode. The tls flag only
// selects the list for requests that ask for neither mode.
void WebServicePeer::set_measurement_servers(const MeasurementPeer& peer, bool tls,
                                             bool with_ipv6) {
    const auto list = [&](bool over_tls) {
        return ws::measurement_servers(peer.origin(over_tls),
                                       with_ipv6 ? peer.origin(over_tls, true) : "",
                                       peer.port(false), peer.port(true));
    };
    json plain = list(false);
    json secure = list(true);
    std::lock_guard lock(state_->mutex);
    state_->servers = tls ? secure : plain;
    state_->servers_by_test_mode = {{"http", std::move(plain)}, {"https", std::move(secure)}};
}

void WebServicePeer::set_browse_config(web_service::BrowseSettings settings) {
    std::lock_guard lock(state_->mutex);
    state_->browse = std::move(settings);
}

web_service::BrowseSettings WebServicePeer::browse_config() const {
    std::lock_guard lock(state_->mutex);
    return state_->browse;
}

void WebServicePeer::set_browse_pages(const PagesPeer& peer) {
    std::lock_guard lock(state_->mutex);
    // Replaces only the pages. A later set_browse_config overwrites the whole settings, pages
    // included, so this call has to come after it.
    state_->browse.pages = std::vector<web_service::BrowsePage>{{1, peer.url("/page.html", true)},
                                                                {2, peer.url("/page.html", false)}};
}

void WebServicePeer::set_stream_config(web_service::StreamSettings settings) {
    std::lock_guard lock(state_->mutex);
    state_->stream = std::move(settings);
}

web_service::StreamSettings WebServicePeer::stream_config() const {
    std::lock_guard lock(state_->mutex);
    return state_->stream;
}

void WebServicePeer::set_stream_media(const StreamsPeer& peer) {
    ws::StreamMedia media{peer.url(""), peer.url("", true)};
    std::lock_guard lock(state_->mutex);
    state_->media = std::move(media);
}

void WebServicePeer::set_require_token(bool required) {
    std::lock_guard lock(state_->mutex);
    // Applies from the next reply chosen. Tokens are still collected from authentication replies
    // while the check is off, so they are valid once it is turned on again.
    state_->options.require_token = required;
}

void WebServicePeer::accept_token(std::string token) {
    std::lock_guard lock(state_->mutex);
    state_->tokens.insert(std::move(token));
}

void WebServicePeer::revoke_tokens() {
    std::lock_guard lock(state_->mutex);
    // Tokens added through accept_token are forgotten as well.
    state_->tokens.clear();
}

nlohmann::json WebServicePeer::default_body(std::string_view service, const nlohmann::json& request,
                                            bool ipv6) const {
    std::lock_guard lock(state_->mutex);
    web_service::ReplyContext context = state_->context_locked(ipv6);
    // A fixed text that is not entered in the token set by this call. If a test scripts this body
    // as an authentication reply with status 200, the token becomes valid when that reply is
    // chosen.
    context.token = "token-of-a-default-body";
    // Shows the next number without drawing it, so asking for a default body does not shift the
    // ids of later results.
    context.result_id = state_->last_result_id + 1;
    return web_service::default_reply(service, request, context);
}

std::vector<WebServiceRequest> WebServicePeer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorded;
}

std::vector<WebServiceRequest> WebServicePeer::requests_of(std::string_view service) const {
    std::lock_guard lock(state_->mutex);
    std::vector<WebServiceRequest> matching;
    for (const auto& request : state_->recorded) {
        if (request.service == service) {
            matching.push_back(request);
        }
    }
    return matching;
}

std::map<std::string, AcceptedResult> WebServicePeer::accepted_results() const {
    std::lock_guard lock(state_->mutex);
    return {state_->results.begin(), state_->results.end()};
}

bool WebServicePeer::wait_for_requests(std::string_view service, std::size_t n,
                                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    // The count covers the whole record, including requests from before this call, so waiting for
    // one more means passing the earlier count plus one. The condition is tested before the first
    // wait and again at the timeout, and its last value is returned.
    return state_->recorded_changed.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(
                   state_->recorded.begin(), state_->recorded.end(),
                   [&](const WebServiceRequest& r) { return r.service == service; })) >= n;
    });
}

void WebServicePeer::set_observer(std::function<void(const WebServiceRequest&)> observer) {
    std::lock_guard lock(state_->mutex);
    // A request that has already copied the previous observer may still call it after this
    // returns, so whatever that observer refers to must stay alive until such requests are done.
    // An empty function turns observing off.
    state_->observer = std::move(observer);
}

}  // namespace zelto_test::peers
