// For the peers' standalone programs: running until a stop signal, and the
// settings file a shell sources to reach the peer.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>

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

}  // namespace zelto_test::peers::program
