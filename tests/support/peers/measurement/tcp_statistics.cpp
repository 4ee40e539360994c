// TCP statistics of the measurement peer's connections. The kernel's own
// struct tcp_info is used (not the C library's, which lacks the segment
// counters), so this file includes no other TCP header.
#include "support/peers/measurement/tcp_statistics.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace zelto_test::peers::measurement {

std::optional<TcpStatistics> read_tcp_statistics(int fd, std::uint16_t remote_port) {
    tcp_info info{};
    socklen_t length = sizeof(info);
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) {
        return std::nullopt;
    }
    TcpStatistics statistics;
    statistics.segs_in = info.tcpi_segs_in;
    statistics.segs_out = info.tcpi_segs_out;
    statistics.total_retrans = info.tcpi_total_retrans;
    statistics.rtt = info.tcpi_rtt;
    statistics.rttvar = info.tcpi_rttvar;
    statistics.remote_port = remote_port;
    return statistics;
}

nlohmann::json tcpinfo_reply(const std::vector<TcpStatistics>& connections) {
    if (connections.empty()) {
        return {{"status", "NO_DATA"}};
    }
    nlohmann::json values = nlohmann::json::array();
    for (const TcpStatistics& c : connections) {
        values.push_back({{"segs_in", c.segs_in},
                          {"segs_out", c.segs_out},
                          {"total_retrans", c.total_retrans},
                          {"rtt", c.rtt},
                          {"rttvar", c.rttvar},
                          {"remote_port", c.remote_port}});
    }
    return {{"status", "OK"}, {"values", std::move(values)}};
}

}  // namespace zelto_test::peers::measurement
