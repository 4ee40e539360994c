// zelto::TestServerBitrateStats and zelto::TestServerLatencyStats: getters
// over their data and the record pattern.
#include "engine/api/test/test_server_stats.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test/test_server_stats_data.h"

namespace zelto {

// Reads one server's share of a speed phase, either bit rates with TCP figures or latencies. All
// values were worked out before they were stored, so nothing is averaged or converted here. The
// server and the samples are handed out as views on data nested in the entry, and the texts as
// references into it. Both Record instantiations promised by the header are made here.
template class Record<TestServerBitrateStats>;
template class Record<TestServerLatencyStats>;
// Guards the layout of both handles: each is one shared_ptr and nothing more.
static_assert(sizeof(TestServerBitrateStats) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(TestServerLatencyStats) == sizeof(std::shared_ptr<void>));

InfoServer TestServerBitrateStats::server() const {
    return pimpl::view_of<InfoServer>(pimpl::data_of(*this).server);
}

const std::string& TestServerBitrateStats::tag() const {
    return pimpl::data_of(*this).tag;
}

std::uint64_t TestServerBitrateStats::bytesTransferred() const {
    return pimpl::data_of(*this).bytesTransferred;
}

double TestServerBitrateStats::averageExcludingSlowStart() const {
    return pimpl::data_of(*this).averageExcludingSlowStart;
}

double TestServerBitrateStats::averageIncludingSlowStart() const {
    return pimpl::data_of(*this).averageIncludingSlowStart;
}

double TestServerBitrateStats::peak() const {
    return pimpl::data_of(*this).peak;
}

double TestServerBitrateStats::tcpPacketLoss() const {
    // record_tcp_figures stores a whole number here, so 2.9 percent reads as 2 and 0 can still
    // mean a few retransmissions. Leave out -1 before combining servers.
    return pimpl::data_of(*this).tcpPacketLoss;
}

double TestServerBitrateStats::tcpLoadedLatency() const {
    return pimpl::data_of(*this).tcpLoadedLatency;
}

double TestServerBitrateStats::tcpLoadedJitter() const {
    // Shares its count with tcpLoadedLatency(), so record_tcp_figures sets both to -1 or neither.
    return pimpl::data_of(*this).tcpLoadedJitter;
}

const std::string& TestServerBitrateStats::tcpInfo() const {
    return pimpl::data_of(*this).tcpInfo;
}

std::vector<TestBitrateSample> TestServerBitrateStats::samples() const {
    // Builds one handle per stored sample on each call; keep the result in a local when looping
    // over it.
    return pimpl::views_of<TestBitrateSample>(pimpl::data_of(*this).samples);
}

InfoServer TestServerLatencyStats::server() const {
    return pimpl::view_of<InfoServer>(pimpl::data_of(*this).server);
}

const std::string& TestServerLatencyStats::tag() const {
    return pimpl::data_of(*this).tag;
}

double TestServerLatencyStats::average() const {
    return pimpl::data_of(*this).average;
}

double TestServerLatencyStats::minimum() const {
    return pimpl::data_of(*this).minimum;
}

double TestServerLatencyStats::jitter() const {
    return pimpl::data_of(*this).jitter;
}

std::vector<TestLatencySample> TestServerLatencyStats::samples() const {
    // Can be empty for a server other than the first, so check before taking an element.
    return pimpl::views_of<TestLatencySample>(pimpl::data_of(*this).samples);
}

}  // namespace zelto
