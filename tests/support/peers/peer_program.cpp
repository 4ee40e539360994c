/*
 * Frames a peer program's run: stop signals are blocked first, measurement servers and an extra CA
 * are read from the environment, settings go out as a file, and the main thread then sleeps until
 * a signal comes. The CA bundle has to be made before the settings text, which names its path.
 * Failures come back as false or an empty string, leaving the exit code to main().
 */
#include "support/peers/peer_program.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "support/peers/web_service/web_service_peer.h"

namespace zelto_test::peers::program {

sigset_t block_stop_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

void wait_for_stop_signal(const sigset_t& signals) {
    int received = 0;
    sigwait(&signals, &received);
    std::cout << "stopping (" << strsignal(received) << ')' << std::endl;
}

bool write_env_file(const std::string& path, std::string_view program, std::string_view settings) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << "# " << program << ", pid " << ::getpid() << "\n" << settings;
        // Flushed by hand because the destructor would swallow a write error; the block closes the
        // stream before the rename.
        if (!out.flush()) {
            return false;
        }
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

std::string settings_url(std::string ipv4_url, bool listens_on_ipv6) {
    constexpr std::string_view kLoopback = "127.0.0.1";
    if (const auto at = ipv4_url.find(kLoopback); listens_on_ipv6 && at != std::string::npos) {
        ipv4_url.replace(at, kLoopback.size(), "localhost");
    }
    return ipv4_url;
}

namespace {

// The JSON in environment variable `name`: none when it is unset or empty, a
// discarded value when it holds no JSON.
std::optional<nlohmann::json> json_setting(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace

bool take_measurement_servers(WebServicePeer& peer) {
    auto plain = json_setting("ZELTO_MEASUREMENT_SERVERS");
    auto secure = json_setting("ZELTO_MEASUREMENT_SERVERS_TLS");
    // Both values are checked before either is applied, so a bad second one leaves the peer as it
    // was.
    for (const auto& [name, list] : {std::pair{"ZELTO_MEASUREMENT_SERVERS", &plain},
                                     std::pair{"ZELTO_MEASUREMENT_SERVERS_TLS", &secure}}) {
        if (*list && (*list)->is_discarded()) {
            std::cerr << name << " is not JSON\n";
            return false;
        }
    }
    if (plain) {
        peer.set_measurement_servers(std::move(*plain));
    }
    if (secure) {
        peer.set_test_mode_servers("https", std::move(*secure));
    }
    return true;
}

std::string ca_file_with_measurement_ca(const std::string& own_ca, const std::string& bundle) {
    const char* measurement_ca = std::getenv("ZELTO_MEASUREMENT_CA_FILE");
    if (measurement_ca == nullptr || *measurement_ca == '\0') {
        return own_ca;
    }
    std::ifstream first(own_ca);
    std::ifstream second(measurement_ca);
    std::ofstream out(bundle, std::ios::trunc);
    // Inserting an empty or unopened file's buffer sets failbit on `out`, so an empty CA file also
    // ends in the failure return below.
    out << first.rdbuf() << second.rdbuf();
    if (!first || !second || !out.flush()) {
        return {};
    }
    return bundle;
}

}  // namespace zelto_test::peers::program
