// zelto_test::peers::AppServicePeer: the web service as the desktop program
// and the engine reach it together, on loopback over HTTPS with the test CA.
// It speaks the program's side on its own (it shares no code with the
// program) and keeps the engine's web service (WebServicePeer) behind it:
//
//   POST /ruvoV2/<service>, body in the program's envelope
//        {"keyId":40,"data":"<Base64>","iv":"<16 letters or digits>"}
//        (exactly these members in this order, compact; same key as the
//        engine's envelope)       -> the program's seven services, below
//   GET  /download/zelto-setup    -> the installer (installer_bytes())
//   GET  /pp, /eula, /aboutIos     -> the maker's site pages (site_pages.h),
//                                    site_url() is their origin
//   anything else                 -> passed to the engine's web service as it
//                                    came, and its answer passed back
//
// A program request is answered, first match wins:
//   1. not one of the seven services                         -> 404
//   2. the body does not open                                -> 400
//   3. a service but "authentication" without a "token" text -> 403
//      (set_require_token(false) turns this off)
//   4. the next scripted reply of the service (script), each used once
//   5. the service's default (set_default)
//   6. "authentication" and "hello": the engine's web service answers, so the
//      program and the engine read one reply (the token it hands out is good
//      for both); the other five: the built-in reply (built_in_reply)
// Replies of 1 to 3 have no body; the others are sealed in the program's
// envelope. Every program request is recorded, opened, before its reply.
//
// With user accounts kept (set_user_accounts(true), as zelto_app_service_peer
// runs), the peer holds the users registered with it, for its life, the way
// the real service does, in place of 5 and 6 for two services:
//   "register": refused with {"Status":"KO","Error":<reason>} for an empty
//      user name (bad_username), a name or e-mail already registered
//      (duplicate_username, duplicate_email, in any case), an e-mail without
//      "@" (bad_email), an empty password (bad_password) or a confirmation
//      that differs (mismatching_passwords); otherwise the user is kept and
//      the reply is {"Status":"OK","Error":""}.
//   "hello": the engine's web service still answers, but its "User" names the
//      registered user whose name or e-mail is the request's userIdentity and
//      whose password is its userCredential; for any other identity, or none,
//      the user is blank (ID 0, empty name and e-mail): the device is signed
//      out and a login is refused. Its "Stats" count the results the engine's
//      web service accepted (each document once, by type "full", "speed",
//      "browse", "streaming"): "Tests*" those saved under the user's name or
//      e-mail and password, "TestsOnDevice*" those saved with the hello's
//      "uuid", whoever was signed in.
// Without it (the default) every hello names the engine's web service's user.
//
// "synchronizeHistory" (in place of 6) with the action "delete" forgets the
// listed result ids; with "sync" its "MissingResults" lists, by id, every
// result the engine's web service stored (accepted_results) that the request's
// "ids" do not name and no "delete" named, each as the program's history
// record: "Id", "Key", "Score", the document's type, start, version, address,
// network and location, and its speed, browsing and streaming figures.
//
// The connectivity host: a loopback listener that accepts and drops
// connections (connectivity_port()); closed_port() gives a port nobody
// listens on, for a machine without network.
//
// Thread-safe, like the peers it is built on.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "support/peers/web_service/web_service_peer.h"

namespace zelto_test::peers {

struct AppServiceRequest {
    std::string service;  // "hello" for "/ruvoV2/hello"
    std::string raw_body;
    nlohmann::json body;         // the opened envelope; null when it did not open
    std::string envelope_error;  // why it did not
    bool ipv6 = false;           // came over ::1
    int status = 0;              // what was answered; 0 when dropped
};

class AppServicePeer {
public:
    static constexpr std::string_view kInstallerPath = "/download/zelto-setup";

    explicit AppServicePeer(WebServicePeerOptions options = {});
    AppServicePeer(const AppServicePeer&) = delete;
    AppServicePeer& operator=(const AppServicePeer&) = delete;
    ~AppServicePeer();

    // The seven services of the program.
    static const std::vector<std::string>& services();

    // "https://127.0.0.1:<port>/ruvoV2" (or [::1]): the base URL of both
    // callers (ZELTO_WEB_SERVICE_URL); empty for ipv6 without IPv6.
    std::string base_url(bool ipv6 = false) const;
    // The engine's infrastructure check through this peer.
    std::string infra_check_url() const;
    std::string installer_url() const;
    std::uint16_t port() const;
    std::string ca_pem_path() const;

    // The engine's web service behind this peer: script its replies (also
    // those of "authentication" and "hello", which both callers read) and
    // read what the engine sent.
    WebServicePeer& web_service();

    std::uint16_t connectivity_port() const;
    static std::uint16_t closed_port();

    void script(std::string service, WebServiceReply reply);
    void set_default(std::string service, WebServiceReply reply);
    void set_require_token(bool required);
    // Registration and login as described above.
    void set_user_accounts(bool kept);
    // The installer served at installer_url(); getAppConfig's built-in reply
    // names its SHA-256. Initially a shell script that exits 0.
    void set_installer(std::string bytes);
    std::string installer_bytes() const;

    // The built-in reply of one of the five services of the program alone.
    nlohmann::json built_in_reply(std::string_view service) const;

    // The program's requests, in arrival order.
    std::vector<AppServiceRequest> requests() const;
    std::vector<AppServiceRequest> requests_of(std::string_view service) const;
    bool wait_for_requests(std::string_view service, std::size_t n,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::unique_ptr<WebServicePeer> web_service_;
    std::unique_ptr<HttpPeer> connectivity_;
    // Declared last: destroyed first, so no connection thread outlives the rest.
    std::unique_ptr<HttpPeer> http_;
};

// The program's envelope, as this peer reads and writes it.
namespace app_envelope {
std::string seal(std::string_view plaintext);
// The plaintext, or a text saying what is wrong with the body.
std::expected<std::string, std::string> open(std::string_view body);
}  // namespace app_envelope

}  // namespace zelto_test::peers
