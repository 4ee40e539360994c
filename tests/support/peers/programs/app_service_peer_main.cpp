// zelto_app_service_peer: the web service of the desktop program and the
// engine together as a program of its own, for ./run.sh on a machine without
// the real service.
//
//   zelto_app_service_peer [--env-file PATH] [--no-ipv6] [--no-token-check] [--no-network]
//
// Starts the peer and writes PATH (when given) with the settings that point
// the program and its engine at it, for a shell to source:
//
//   export ZELTO_WEB_SERVICE_URL='https://localhost:<port>/ruvoV2'   (127.0.0.1
//                                   without IPv6)
//   export ZELTO_INFRA_CHECK_URL='https://127.0.0.1:<port>/check.json'
//   export ZELTO_EXTRA_CA_FILE='<PEM of the test CA>'   (and of the
//                                   measurement server's, PATH.ca.pem)
//   export ZELTO_SITE_URL='https://127.0.0.1:<port>'   (the site pages)
//   export ZELTO_CONNECTIVITY_HOST='127.0.0.1'
//   export ZELTO_CONNECTIVITY_PORT='<port>'   (a closed one with --no-network)
//
// The device starts signed out: the peer keeps the users registered with it
// while it runs, and a hello names one only for its name or e-mail and its
// password (AppServicePeer::set_user_accounts), so that a new user can create
// an account and log in.
//
// It takes the engine's measurement servers from zelto_measurement_peer's
// settings when they are set (ZELTO_MEASUREMENT_SERVERS, and
// ZELTO_MEASUREMENT_SERVERS_TLS for a getServers request asking for the test
// mode "https"; its CA, ZELTO_MEASUREMENT_CA_FILE, joins the one of PATH),
// hands out five pages of a pages peer to the browsing test and a streams peer
// over the test media to the streaming test (video page road, no DASH
// manifest), logs one line per request of the program (service and status,
// never a body: bodies carry the token and the user's credential) and runs
// until SIGINT or SIGTERM, then removes the file.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "support/peers/app_service/app_service_peer.h"
#include "support/peers/pages/pages_peer.h"
#include "support/peers/peer_program.h"
#include "support/peers/streams/streams_peer.h"

namespace {

using zelto_test::peers::AppServicePeer;
using zelto_test::peers::WebServicePeerOptions;

struct Arguments {
    std::optional<std::string> env_file;
    WebServicePeerOptions options;
    bool network = true;
};

constexpr const char* kUsage =
    "usage: zelto_app_service_peer [--env-file PATH] [--no-ipv6] [--no-token-check] "
    "[--no-network]\n";

std::optional<Arguments> parse_arguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--env-file" && i + 1 < argc) {
            arguments.env_file = argv[++i];
        } else if (argument == "--no-ipv6") {
            arguments.options.ipv6 = false;
        } else if (argument == "--no-token-check") {
            arguments.options.require_token = false;
        } else if (argument == "--no-network") {
            arguments.network = false;
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::cerr << kUsage;
        return 2;
    }

    const sigset_t stop_signals = zelto_test::peers::program::block_stop_signals();

    AppServicePeer peer(arguments->options);
    peer.set_require_token(arguments->options.require_token);
    peer.set_user_accounts(true);
    // The browsing test's pages and the streaming test's video page and media
    // (the build's test media), the same test CA as the web service. No DASH
    // manifest in getStreams, so that the video page's H.264 clips are played.
    // Five pages, as the program's browsing page shows five cards: over TLS and
    // plain HTTP, by address and by name, two of them answered late.
    const zelto_test::peers::PagesPeer pages;
    auto browse = peer.web_service().browse_config();
    browse.pages = std::vector<zelto_test::peers::web_service::BrowsePage>{
        {1, pages.url("/page.html", true)},
        {2, pages.url("/page.html")},
        {3, pages.localhost_url("/page.html", true)},
        {4, pages.url("/slow.html?ms=400", true)},
        {5, pages.localhost_url("/slow.html?ms=800")}};
    peer.web_service().set_browse_config(std::move(browse));
    const zelto_test::peers::StreamsPeer streams(
        zelto_test::peers::StreamsPeerOptions{ZELTO_TEST_MEDIA_DIR, nullptr});
    peer.web_service().set_stream_media(streams);
    auto stream_settings = peer.web_service().stream_config();
    stream_settings.manifest = false;
    peer.web_service().set_stream_config(std::move(stream_settings));
    if (!zelto_test::peers::program::take_measurement_servers(peer.web_service())) {
        return 2;
    }
    const std::uint16_t connectivity =
        arguments->network ? peer.connectivity_port() : AppServicePeer::closed_port();

    // The CA bundle, beside the settings file.
    const std::string bundle = arguments->env_file ? *arguments->env_file + ".ca.pem" : "";
    if (arguments->env_file) {
        const std::string ca =
            zelto_test::peers::program::ca_file_with_measurement_ca(peer.ca_pem_path(), bundle);
        std::ostringstream out;
        out << "export ZELTO_WEB_SERVICE_URL='"
            << zelto_test::peers::program::settings_url(peer.base_url(),
                                                        !peer.base_url(true).empty())
            << "'\n"
            << "export ZELTO_INFRA_CHECK_URL='" << peer.infra_check_url() << "'\n"
            << "export ZELTO_EXTRA_CA_FILE='" << ca << "'\n"
            << "export ZELTO_SITE_URL='https://127.0.0.1:" << peer.port() << "'\n"
            << "export ZELTO_CONNECTIVITY_HOST='127.0.0.1'\n"
            << "export ZELTO_CONNECTIVITY_PORT='" << connectivity << "'\n";
        if (ca.empty() || !zelto_test::peers::program::write_env_file(
                              *arguments->env_file, "zelto_app_service_peer", out.str())) {
            std::cerr << "cannot write " << *arguments->env_file << ": " << std::strerror(errno)
                      << '\n';
            return 1;
        }
    }

    std::cout << "web service:  " << peer.base_url() << '\n'
              << "infra check:  " << peer.infra_check_url() << '\n'
              << "installer:    " << peer.installer_url() << '\n'
              << "connectivity: 127.0.0.1:" << connectivity
              << (arguments->network ? "" : " (closed: no network)") << '\n'
              << "test CA:      " << peer.ca_pem_path() << std::endl;

    // The program's requests, as they arrive (the engine's are the web
    // service's own business).
    std::jthread logger([&peer](std::stop_token stop) {
        std::size_t shown = 0;
        while (!stop.stop_requested()) {
            const auto requests = peer.requests();
            for (; shown < requests.size(); ++shown) {
                const auto& request = requests[shown];
                std::cout << "POST " << request.service << (request.ipv6 ? " (IPv6)" : "") << " -> "
                          << (request.status == 0 ? std::string("dropped")
                                                  : std::to_string(request.status));
                if (!request.envelope_error.empty()) {
                    std::cout << " (" << request.envelope_error << ')';
                }
                std::cout << std::endl;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    zelto_test::peers::program::wait_for_stop_signal(stop_signals);
    logger.request_stop();
    logger.join();
    if (arguments->env_file) {
        std::remove(arguments->env_file->c_str());
        std::remove(bundle.c_str());
    }
    return 0;
}
