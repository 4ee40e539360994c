// zelto_web_service_peer: the local web service as a program of its own, the
// default deployment of ./run.sh on a machine without the real service.
//
//   zelto_web_service_peer [--env-file PATH] [--no-ipv6] [--no-token-check]
//                          [--stream-road page|injection|player|direct]
//                          [--no-manifest]
//
// Starts the peer, writes PATH (when given) with the settings that point the
// engine at it, for a shell to source:
//
//   export ZELTO_WEB_SERVICE_URL='https://localhost:<port>/ruvoV2'   (127.0.0.1
//                                   without IPv6)
//   export ZELTO_INFRA_CHECK_URL='https://127.0.0.1:<port>/check.json'
//   export ZELTO_EXTRA_CA_FILE='<PEM of the test CA>'   (and of the
//                                   measurement server's, PATH.ca.pem)
//
// takes its measurement servers from zelto_measurement_peer's settings when
// they are set (ZELTO_MEASUREMENT_SERVERS, and ZELTO_MEASUREMENT_SERVERS_TLS
// for a getServers request asking for the test mode "https"; its CA,
// ZELTO_MEASUREMENT_CA_FILE, joins the one of PATH), starts a pages peer
// whose pages getBrowseConfig hands out and a streams peer over the test media
// whose video page and streams getStreamConfig, getStreams and getStreamsMpd
// hand out (on the road --stream-road names: the fetched video page by
// default, the page analysed in the browser, the web player, or the direct
// URL; with --no-manifest getStreams names no DASH manifest, so the page road
// plays the H.264 clips), prints the URLs, logs one line per request
// (service and status, never a body: bodies carry the token and the user's credential) and runs
// until SIGINT or SIGTERM, then removes the file.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "support/peers/pages/pages_peer.h"
#include "support/peers/peer_program.h"
#include "support/peers/streams/streams_peer.h"
#include "support/peers/web_service/web_service_peer.h"

namespace {

using zelto_test::peers::WebServicePeer;
using zelto_test::peers::WebServicePeerOptions;
using zelto_test::peers::WebServiceRequest;

using zelto_test::peers::web_service::StreamPath;

struct Arguments {
    std::optional<std::string> env_file;
    WebServicePeerOptions options;
    StreamPath stream_road = StreamPath::page_fetch;
    bool manifest = true;
};

constexpr const char* kUsage =
    "usage: zelto_web_service_peer [--env-file PATH] [--no-ipv6] [--no-token-check]\n"
    "                              [--stream-road page|injection|player|direct]\n"
    "                              [--no-manifest]\n";

std::optional<StreamPath> stream_road(std::string_view name) {
    if (name == "page") {
        return StreamPath::page_fetch;
    }
    if (name == "injection") {
        return StreamPath::page_injection;
    }
    if (name == "player") {
        return StreamPath::web_player;
    }
    if (name == "direct") {
        return StreamPath::direct_url;
    }
    return std::nullopt;
}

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
        } else if (argument == "--stream-road" && i + 1 < argc) {
            const auto road = stream_road(argv[++i]);
            if (!road) {
                return std::nullopt;
            }
            arguments.stream_road = *road;
        } else if (argument == "--no-manifest") {
            arguments.manifest = false;
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

// Its CA bundle, beside the settings file.
std::string bundle_path(const std::string& env_file) {
    return env_file + ".ca.pem";
}

bool write_env_file(const std::string& path, const WebServicePeer& peer) {
    const std::string ca = zelto_test::peers::program::ca_file_with_measurement_ca(
        peer.ca_pem_path(), bundle_path(path));
    if (ca.empty()) {
        return false;
    }
    std::ostringstream out;
    out << "export ZELTO_WEB_SERVICE_URL='"
        << zelto_test::peers::program::settings_url(peer.base_url(), !peer.base_url(true).empty())
        << "'\n"
        << "export ZELTO_INFRA_CHECK_URL='" << peer.infra_check_url() << "'\n"
        << "export ZELTO_EXTRA_CA_FILE='" << ca << "'\n";
    return zelto_test::peers::program::write_env_file(path, "zelto_web_service_peer", out.str());
}

void log_request(const WebServiceRequest& request) {
    // Connection threads log at once; a line must not interleave with another.
    static std::mutex mutex;
    const std::string_view target =
        std::string_view(request.target).substr(0, request.target.find('?'));
    std::lock_guard lock(mutex);
    std::cout << request.method << ' ' << (request.service.empty() ? target : request.service)
              << (request.ipv6 ? " (IPv6)" : "") << " -> "
              << (request.status == 0 ? std::string("dropped") : std::to_string(request.status));
    if (!request.envelope_error.empty()) {
        std::cout << " (" << request.envelope_error << ')';
    }
    // Tells the results apart in a delivery ledger.
    if (request.service == "saveResult" && request.body.is_object()) {
        std::cout << " run " << request.body.value("scenarioRunId", std::string("?"));
    }
    std::cout << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::cerr << kUsage;
        return 2;
    }

    const sigset_t stop_signals = zelto_test::peers::program::block_stop_signals();

    WebServicePeer peer(arguments->options);
    peer.set_observer(log_request);
    // The browsing test's pages; the same test CA as the web service.
    const zelto_test::peers::PagesPeer pages;
    peer.set_browse_pages(pages);
    // The streaming test's video page and media (the build's test media).
    const zelto_test::peers::StreamsPeer streams(
        zelto_test::peers::StreamsPeerOptions{ZELTO_TEST_MEDIA_DIR, nullptr});
    peer.set_stream_media(streams);
    auto stream_settings = peer.stream_config();
    stream_settings.path = arguments->stream_road;
    stream_settings.manifest = arguments->manifest;
    peer.set_stream_config(std::move(stream_settings));
    if (!zelto_test::peers::program::take_measurement_servers(peer)) {
        return 2;
    }
    if (arguments->env_file && !write_env_file(*arguments->env_file, peer)) {
        std::cerr << "cannot write " << *arguments->env_file << ": " << std::strerror(errno)
                  << '\n';
        return 1;
    }

    std::cout << "web service:  " << peer.base_url() << '\n'
              << "infra check:  " << peer.infra_check_url() << '\n';
    if (peer.has_ipv6()) {
        std::cout << "over IPv6:    " << peer.base_url(true) << '\n';
    }
    std::cout << "pages:        " << pages.url("/", true) << ", " << pages.url("/") << '\n'
              << "streams:      " << streams.url("/", true) << ", " << streams.url("/") << '\n'
              << "test CA:      " << peer.ca_pem_path() << std::endl;

    zelto_test::peers::program::wait_for_stop_signal(stop_signals);
    if (arguments->env_file) {
        std::remove(arguments->env_file->c_str());
        std::remove(bundle_path(*arguments->env_file).c_str());
    }
    return 0;
}
