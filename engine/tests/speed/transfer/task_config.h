// The configuration of one transfer task, filled by the phase's task
// creation on the engine loop and copied into the task's holder.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/network/socket/address_family.h"
#include "engine/network/url/url.h"
#include "engine/tests/speed/transfer/connection_id.h"

namespace test_manager::common {

struct TaskConfig {
    // From the server's IP version (address_family_for).
    utils::network::AddressFamily family = utils::network::AddressFamily::Any;
    network::Url url;
    ConnectionId connection_id = make_connection_id();
    std::uint16_t thread_index = 0;
    // The texts of the User-Agent.
    std::string app_platform;
    std::string app_id;
    std::string app_version;
    std::string engine_version;
    // Connect and transfer limits of every request of the task.
    std::chrono::milliseconds connect_timeout{15000};
    std::chrono::milliseconds transfer_timeout{15000};
};

// The largest piece a transfer task reads from or writes to its socket in
// one call. A fast socket takes this much at once, so the task's CPU goes
// to moving bytes rather than to system calls; other requests keep the
// client's 4096 bytes. Larger pieces sent no faster on loopback and received
// slower (the buffer no longer stays in the core's cache).
inline constexpr std::uint32_t kTransferPieceSize = 64 * 1024;

// A server's IP version as the address family its tasks must use.
constexpr utils::network::AddressFamily address_family_for(std::uint8_t ip_version) {
    return utils::network::address_family_of_ip_version(ip_version);
}

}  // namespace test_manager::common
