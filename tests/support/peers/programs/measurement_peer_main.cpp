// zelto_measurement_peer: the local measurement server as a program of its
// own, beside zelto_web_service_peer for ./run.sh and the speed benchmark.
//
//   zelto_measurement_peer [--env-file PATH] [--no-ipv6] [--download-size N|endless]
//                          [--rate BYTES_PER_SECOND] [--upload-limit BYTES]
//                          [--lenient-upload] [--identifier TEXT] [--quiet]
//
// Starts the peer, writes PATH (when given) for a shell to source:
//
//   export ZELTO_MEASUREMENT_HTTP_URL='http://127.0.0.1:<port>'
//   export ZELTO_MEASUREMENT_HTTPS_URL='https://127.0.0.1:<port>'
//   export ZELTO_MEASUREMENT_HTTP_URL_V6='http://[::1]:<port>'     (with IPv6)
//   export ZELTO_MEASUREMENT_HTTPS_URL_V6='https://[::1]:<port>'   (with IPv6)
//   export ZELTO_MEASUREMENT_CA_FILE='<PEM of this process's test CA>'
//   export ZELTO_MEASUREMENT_SERVERS='<"ServerList" JSON, over HTTP>'
//   export ZELTO_MEASUREMENT_SERVERS_TLS='<the same over HTTPS>'
//
// The server lists hold one server over IPv4 and, with IPv6, one over IPv6,
// as the web service's getServers reply carries them. The test CA is this
// process's own: a client that talks to both local peers over HTTPS trusts
// both CA files (one PEM file may hold both certificates).
//
// A download without "size=" gets 10^12 bytes unless --download-size says
// otherwise: the engine never asks for a size and closes each download's
// connection after its body, so a short default body (the in-process peer's
// 100 MB) made it reconnect and start slowly again every few seconds of a
// phase, a loss of link rate that a real server's large file does not cause.
//
// Logs one line per request unless --quiet, and runs until SIGINT or SIGTERM,
// then removes the file.

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "support/peers/measurement/measurement_peer.h"
#include "support/peers/measurement/measurement_target.h"
#include "support/peers/peer_program.h"
#include "support/peers/web_service/default_replies.h"

namespace {

using zelto_test::peers::MeasurementPeer;
using zelto_test::peers::MeasurementPeerOptions;
using zelto_test::peers::MeasurementRequest;

struct Arguments {
    std::optional<std::string> env_file;
    MeasurementPeerOptions options;
    bool quiet = false;
};

constexpr const char* kUsage =
    "usage: zelto_measurement_peer [--env-file PATH] [--no-ipv6] [--download-size N|endless]\n"
    "                              [--rate BYTES_PER_SECOND] [--upload-limit BYTES]\n"
    "                              [--lenient-upload] [--identifier TEXT] [--quiet]\n";

std::optional<Arguments> parse_arguments(int argc, char** argv) {
    namespace m = zelto_test::peers::measurement;
    Arguments arguments;
    arguments.options.download_size = 1'000'000'000'000;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--env-file" && has_value) {
            arguments.env_file = argv[++i];
        } else if (argument == "--no-ipv6") {
            arguments.options.ipv6 = false;
        } else if (argument == "--download-size" && has_value) {
            const std::string_view value = argv[++i];
            if (value == "endless") {
                arguments.options.download_size.reset();
            } else if (const auto size = m::parse_decimal(value)) {
                arguments.options.download_size = *size;
            } else {
                return std::nullopt;
            }
        } else if ((argument == "--rate" || argument == "--upload-limit") && has_value) {
            const auto value = m::parse_decimal(argv[++i]);
            if (!value) {
                return std::nullopt;
            }
            (argument == "--rate" ? arguments.options.download_rate
                                  : arguments.options.upload_limit) = *value;
        } else if (argument == "--lenient-upload") {
            arguments.options.check_upload_layout = false;
        } else if (argument == "--identifier" && has_value) {
            arguments.options.identifier = argv[++i];
        } else if (argument == "--quiet") {
            arguments.quiet = true;
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

nlohmann::json server_list(const MeasurementPeer& peer, bool tls) {
    return zelto_test::peers::web_service::measurement_servers(
        peer.origin(tls), peer.origin(tls, true), peer.port(false), peer.port(true));
}

bool write_env_file(const std::string& path, const MeasurementPeer& peer) {
    std::ostringstream out;
    out << "export ZELTO_MEASUREMENT_HTTP_URL='" << peer.origin(false) << "'\n"
        << "export ZELTO_MEASUREMENT_HTTPS_URL='" << peer.origin(true) << "'\n";
    if (peer.has_ipv6()) {
        out << "export ZELTO_MEASUREMENT_HTTP_URL_V6='" << peer.origin(false, true) << "'\n"
            << "export ZELTO_MEASUREMENT_HTTPS_URL_V6='" << peer.origin(true, true) << "'\n";
    }
    // JSON holds no single quote, so it stays one shell word.
    out << "export ZELTO_MEASUREMENT_CA_FILE='" << peer.ca_pem_path() << "'\n"
        << "export ZELTO_MEASUREMENT_SERVERS='" << server_list(peer, false).dump() << "'\n"
        << "export ZELTO_MEASUREMENT_SERVERS_TLS='" << server_list(peer, true).dump() << "'\n";
    return zelto_test::peers::program::write_env_file(path, "zelto_measurement_peer", out.str());
}

const char* endpoint_name(MeasurementRequest::Endpoint endpoint) {
    switch (endpoint) {
        case MeasurementRequest::Endpoint::download:
            return "download";
        case MeasurementRequest::Endpoint::upload:
            return "upload";
        case MeasurementRequest::Endpoint::latency:
            return "latency";
        case MeasurementRequest::Endpoint::tcpinfo:
            return "tcpinfo";
        case MeasurementRequest::Endpoint::other:
            break;
    }
    return "other";
}

// The peer records requests as they end; this thread prints the new ones
// until the peer stops. It copies only those: a copy of the whole record, made
// under the lock that every connection takes at the end of each request,
// grew with every request served and held uploads back once it was long.
// Once the peer stopped, what it recorded last is printed too.
void log_requests(const MeasurementPeer& peer, const std::atomic<bool>& stopping) {
    std::size_t printed = 0;
    for (bool last = false; !last;) {
        last = stopping;
        if (!last && !peer.wait_for_requests(printed + 1, std::chrono::milliseconds(200))) {
            continue;
        }
        const auto added = peer.requests(printed);
        printed += added.size();
        for (const MeasurementRequest& r : added) {
            std::cout << endpoint_name(r.endpoint) << ' ' << r.method << ' ' << r.target
                      << (r.tls ? " tls" : "") << (r.over_ipv6 ? " ipv6" : "")
                      << " id=" << (r.connection_id.empty() ? "-" : r.connection_id) << " -> "
                      << (r.status == 0 ? std::string("no reply") : std::to_string(r.status))
                      << " in " << r.body_length << " out " << r.reply_body_bytes
                      << (r.reply_complete ? "" : " (cut)") << '\n';
        }
        std::cout.flush();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::cerr << kUsage;
        return 2;
    }

    const sigset_t stop_signals = zelto_test::peers::program::block_stop_signals();

    MeasurementPeer peer(arguments->options);
    if (arguments->env_file && !write_env_file(*arguments->env_file, peer)) {
        std::cerr << "cannot write " << *arguments->env_file << ": " << std::strerror(errno)
                  << '\n';
        return 1;
    }
    std::cout << "measurement server: " << peer.origin(false) << "  " << peer.origin(true) << '\n';
    if (peer.has_ipv6()) {
        std::cout << "over IPv6:          " << peer.origin(false, true) << "  "
                  << peer.origin(true, true) << '\n';
    }
    std::cout << "test CA:            " << peer.ca_pem_path() << std::endl;

    // Set by the main thread once the peer stopped; the logger then ends.
    std::atomic<bool> stopping = false;
    std::thread logger;
    if (!arguments->quiet) {
        logger = std::thread([&] { log_requests(peer, stopping); });
    }

    zelto_test::peers::program::wait_for_stop_signal(stop_signals);
    peer.stop();
    if (arguments->env_file) {
        std::remove(arguments->env_file->c_str());
    }
    stopping = true;
    if (logger.joinable()) {
        logger.join();
    }
    return 0;
}
