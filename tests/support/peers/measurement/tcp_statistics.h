// Internal to the measurement peer: the kernel's TCP statistics of one
// connection (TCP_INFO) and the "/tcpinfo" reply made of them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace zelto_test::peers::measurement {

struct TcpStatistics {
    std::uint64_t segs_in = 0;
    std::uint64_t segs_out = 0;
    std::uint64_t total_retrans = 0;
    std::uint64_t rtt = 0;     // microseconds, smoothed
    std::uint64_t rttvar = 0;  // microseconds
    std::uint16_t remote_port = 0;
};

// TCP_INFO of a socket, with the client's port as taken at accept time;
// empty when the kernel gives none. It also reads a socket that a reset or
// both sides' close already ended, which no longer has a peer address.
std::optional<TcpStatistics> read_tcp_statistics(int fd, std::uint16_t remote_port);

// {"status":"OK","values":[...]} in the given order, or {"status":"NO_DATA"}
// when there is no connection.
nlohmann::json tcpinfo_reply(const std::vector<TcpStatistics>& connections);

}  // namespace zelto_test::peers::measurement
