// For the peers' standalone programs: running until a stop signal, the
// settings file a shell sources to reach the peer, and what a web service
// takes from the measurement server's settings.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>

namespace zelto_test::peers {
class WebServicePeer;
}

namespace zelto_test::peers::program {

// Blocks SIGINT and SIGTERM in the calling thread; threads started later
// inherit the mask, so only wait_for_stop_signal() receives them. Call before
// the peer starts its threads.
sigset_t block_stop_signals();

// Waits for one of `signals` and says which on standard output.
void wait_for_stop_signal(const sigset_t& signals);

// Writes a comment naming `program` and the process, then `settings`, beside
// `path` and renames the file over it, so that a shell sourcing it never reads
// half of it. False when writing or renaming failed (errno tells why).
bool write_env_file(const std::string& path, std::string_view program, std::string_view settings);

// The base URL a program's settings get: `ipv4_url` ("https://127.0.0.1:...")
// with "localhost" for the address when the peer also listens on ::1, so that
// the engine's IPv4-only and IPv6-only requests (a pool chosen for IPv6) both
// reach it; the test CA's certificate names localhost.
std::string settings_url(std::string ipv4_url, bool listens_on_ipv6);

// Points a web service at the measurement server whose settings
// (zelto_measurement_peer's env file) the shell exported before starting this
// program: getServers lists ZELTO_MEASUREMENT_SERVERS, and
// ZELTO_MEASUREMENT_SERVERS_TLS to a request for the test mode "https".
// Without them the service keeps its placeholder servers. False, said on
// standard error, when one is not JSON.
bool take_measurement_servers(WebServicePeer& peer);

// The CA file that a program's settings give the engine
// (ZELTO_EXTRA_CA_FILE): `own_ca`, or, when ZELTO_MEASUREMENT_CA_FILE names
// the measurement server's, both written to `bundle`: each peer process makes
// a CA of its own, and the engine reaches both over HTTPS. Empty when the
// bundle cannot be written.
std::string ca_file_with_measurement_ca(const std::string& own_ca, const std::string& bundle);

}  // namespace zelto_test::peers::program
