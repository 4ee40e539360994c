// The measurement servers of a getServers reply as the speed test uses them:
// the protocol of the run (when the host left it automatic) and the run's
// server list with the servers' TCP-statistics addresses.
#pragma once

#include <vector>

#include "engine/api/protocol_type.h"
#include "engine/tests/run/run_state.h"
#include "engine/web_service/replies/pool_and_server.h"

namespace test_manager::step {

// The protocol named by the scheme of the first server's download address:
// "http", "https", "ws", "wss" (exactly so); anything else is HTTP, logged
// ("unknown sheme {}" as a warning, "unknown protocol for url {}" as an error
// when the address does not parse). `servers` must not be empty.
zelto::ProtocolType server_list_protocol(const std::vector<web_service::Server>& servers);

// Appends the servers to the run's list, in reply order, with the addresses
// that the run's extended parameters override replaced. For each download
// address that parses, the run also gets its TCP-statistics address: the same
// scheme and authority, the path "/tcpinfo"; a server whose address does not
// parse stays in the list without one ("invalid downlaod url {}").
void add_servers(std::vector<web_service::Server> servers, test::RunState& run);

}  // namespace test_manager::step
