// zelto_test::peers::WebServicePeer: the engine's web service on loopback,
// over HTTPS with the test CA, speaking the protocol on its own (it shares no
// code with the engine, so a fault on both sides cannot hide).
//
//   POST /ruvoV2/<service>   body and reply in the payload envelope (envelope.h)
//   any  /check.json         the infrastructure check: plain JSON, not sealed
//   GET  /                   a small HTML page (kStartPage), what a browser
//                            loads to warm up; other methods get 405
// Any other path gets 404. The TLS chain holds the test CA after the leaf.
//
// How a request to a service is answered, first match wins:
//   1. the path is no known service (the ten of default_replies.h, or one
//      with a scripted reply waiting or a default)       -> 404
//   2. not a POST                                        -> 405
//   3. the body does not open, or holds no JSON          -> 400
//   4. a service but "authentication" whose body carries no "token", or one
//      the peer never handed out (set_require_token(false) turns this off) -> 403
//   5. the next scripted reply of the service (script), each used once
//   6. the service's default (set_default)
//   7. the built-in reply (default_replies.h)
// Replies of steps 1 to 4 have no body. Every request is recorded, with its
// opened body, before its reply is sent.
//
// A result document ("saveResult") is known by its identity, its
// "scenarioRunId" and "startDateTimeUTC". The service stores a result once:
// a document whose identity it already accepted gets, from the built-in
// reply, the result id of the first acceptance, so an engine that repeats a
// result after a crash finds it accepted and nothing stored twice.
// accepted_results() counts how often each identity was accepted. A token is "handed out" by every
// authentication reply with status 200 whose body holds a "Token" text.
//
// Address family: the peer listens on 127.0.0.1 and, when the host has it,
// on ::1, on the same port. A request counts as IPv6 when it came in on the
// ::1 listener; "IP" and "IPVersion" of the replies follow.
//
// Thread-safe: requests are served on the HTTP peer's connection threads
// while the test scripts and reads from its own.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/peers/http_peer.h"
#include "support/peers/measurement/measurement_peer.h"
#include "support/peers/pages/pages_peer.h"
#include "support/peers/streams/streams_peer.h"
#include "support/peers/web_service/default_replies.h"

namespace zelto_test::peers {

struct WebServiceReply {
    int status = 200;
    nlohmann::json body = nlohmann::json::object();      // sealed into the envelope
    std::optional<std::string> raw_body = std::nullopt;  // sent as is instead (not sealed)
    std::chrono::milliseconds delay{0};                  // before the first byte
    bool drop = false;                                   // close the connection, answer nothing
};

struct WebServiceRequest {
    // "hello" for "/ruvoV2/hello"; "check.json" for the infrastructure check;
    // empty for any other path.
    std::string service;
    std::string method;
    std::string target;
    HeaderList headers;
    std::string raw_body;
    nlohmann::json body;         // the opened envelope; null when it did not open
    std::string envelope_error;  // why it did not
    bool ipv6 = false;           // came over ::1 (see the family note above)
    int status = 0;              // what the peer answered; 0 when it dropped the connection

    // First value of the header, matched without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

// One result the service stored, and how many times its document was
// accepted (answered 200 with "Status" "OK").
struct AcceptedResult {
    std::uint64_t result_id = 0;  // "ResultId" of the first acceptance
    std::size_t deliveries = 0;
    nlohmann::json document;  // the first accepted document
};

struct WebServicePeerOptions {
    // False: behave as a service without IPv6: base_url(true) is empty and a
    // request that came over ::1 is dropped unanswered.
    bool ipv6 = true;
    bool require_token = true;
    // 0: an ephemeral port. A fixed one serves a host whose engine fixed the
    // browser's warm-up page (this service's "/") while it loaded, from the
    // ZELTO_WEB_SERVICE_URL it was started with.
    std::uint16_t port = 0;
};

class WebServicePeer {
public:
    static constexpr std::string_view kInfraCheck = "check.json";
    // The body of GET "/".
    static constexpr std::string_view kStartPage =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Zelto web service</title>"
        "</head>\n<body><h1>Zelto web service</h1><p>Local test service.</p></body></html>\n";

    explicit WebServicePeer(WebServicePeerOptions options = {});
    WebServicePeer(const WebServicePeer&) = delete;
    WebServicePeer& operator=(const WebServicePeer&) = delete;
    ~WebServicePeer();

    // "https://127.0.0.1:<port>/ruvoV2", or "https://[::1]:<port>/ruvoV2";
    // empty for ipv6 when the peer has no IPv6.
    std::string base_url(bool ipv6 = false) const;
    // The same origin with "/check.json".
    std::string infra_check_url(bool ipv6 = false) const;
    std::uint16_t port() const;
    bool has_ipv6() const;
    // PEM file of the test CA; it outlives the peer.
    std::string ca_pem_path() const;

    void script(std::string service, WebServiceReply reply);
    void set_default(std::string service, WebServiceReply reply);
    // The answer of /check.json; until set, 404 (no status page).
    void set_infra_check(WebServiceReply reply);
    // "ServerList" of the built-in getServers reply, whatever test mode the
    // request asks for; until set, one server whose addresses point at this
    // peer (placeholder_servers).
    void set_measurement_servers(nlohmann::json server_list);
    // The "ServerList" of a request whose "testMode" is `test_mode` ("http",
    // "https") from now on, until set_measurement_servers.
    void set_test_mode_servers(std::string test_mode, nlohmann::json server_list);
    // Points it at `peer`: one server over IPv4 (id 1) and, with `with_ipv6`
    // when the peer has IPv6, a second one over IPv6 (id 2). Their URLs use
    // the port of the test mode asked for: the HTTPS port for "https", the
    // plain one for "http"; a request asking for none gets the HTTPS port when
    // `tls`, else the plain one.
    void set_measurement_servers(const MeasurementPeer& peer, bool tls = false,
                                 bool with_ipv6 = false);

    // The "BrowseConfig" block of the built-in getBrowseConfig reply; until
    // set, the defaults of web_service::BrowseSettings, whose one page is this
    // service's start page.
    void set_browse_config(web_service::BrowseSettings settings);
    web_service::BrowseSettings browse_config() const;
    // Points the pages of the browsing test at `peer`, keeping the time
    // limits: /page.html over HTTPS (id 1), then over plain HTTP (id 2).
    void set_browse_pages(const PagesPeer& peer);

    // The "StreamConfig" block of the built-in getStreamConfig reply, and the
    // road it sends the streaming test on; until set, the defaults of
    // web_service::StreamSettings (a quick run without a browser).
    void set_stream_config(web_service::StreamSettings settings);
    web_service::StreamSettings stream_config() const;
    // Serves the streaming test from `peer`: the video's pages and the
    // streams of getStreams and getStreamsMpd point at its origins. Until
    // set they point at this service, which answers them with 404. The
    // getStreams and getStreamsMpd requests keep what the engine sent
    // ("pageBody", "mpd") in their recorded bodies.
    void set_stream_media(const StreamsPeer& peer);

    void set_require_token(bool required);
    // Makes `token` valid as if an authentication had handed it out.
    void accept_token(std::string token);
    // Forgets every token handed out: later requests carrying one get 403.
    void revoke_tokens();

    // The built-in reply of `service` to `request`, as it would be sent now
    // (tests patch it into a scripted reply). Null for an unknown service.
    nlohmann::json default_body(std::string_view service,
                                const nlohmann::json& request = nlohmann::json::object(),
                                bool ipv6 = false) const;

    std::vector<WebServiceRequest> requests() const;
    std::vector<WebServiceRequest> requests_of(std::string_view service) const;
    // Waits until at least `n` requests of `service` were recorded; false when
    // the timeout passed first.
    bool wait_for_requests(std::string_view service, std::size_t n,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Stored results by identity, "<scenarioRunId> <startDateTimeUTC>";
    // documents without a "scenarioRunId" are not counted.
    std::map<std::string, AcceptedResult> accepted_results() const;

    // Called on a connection thread for every request, once it is recorded.
    void set_observer(std::function<void(const WebServiceRequest&)> observer);

    struct State;

private:
    std::shared_ptr<State> state_;
    // Declared last: destroyed first, so no connection thread outlives state_.
    HttpPeer http_;
};

}  // namespace zelto_test::peers
