// The measurement servers' TCP statistics of one connection identifier, as
// "/tcpinfo" returns them:
//
//   {"status": "OK", "values": [{"segs_in": 1000, "segs_out": 400,
//     "total_retrans": 7, "rtt": 20500, "rttvar": 1999, "remote_port": 50123}]}
//
// "status" "NO_DATA" says the server holds nothing for the identifier. The
// numbers are read leniently (digits as text, null as 0).
#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace test_manager::common {

// One TCP connection as the server saw it; rtt and rttvar in microseconds.
struct TcpInfo {
    std::uint64_t segs_in = 0;
    std::uint64_t segs_out = 0;
    std::uint64_t total_retrans = 0;
    std::uint64_t rtt = 0;
    std::uint64_t rttvar = 0;
    std::uint16_t remote_port = 0;  // the client's port; 0 when unknown

    friend bool operator==(const TcpInfo&, const TcpInfo&) = default;
};

struct TcpStats {
    std::string status;
    std::vector<TcpInfo> values;
};

inline constexpr std::string_view kNoTcpData = "NO_DATA";

// Reads one entry of "values"; every key is required. Throws the JSON
// library's errors ("key 'rtt' not found", "type must be number, ...").
TcpInfo readTcpInfo(const nlohmann::json& object);

// Parses a whole reply body: exactly one JSON value (white space may follow,
// nothing else, no comments). The error is the exception's text.
std::expected<TcpStats, std::string> readTcpStats(std::string_view body);

}  // namespace test_manager::common
