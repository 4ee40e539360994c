// zelto::TestSpeedDownload, zelto::TestSpeedUpload and zelto::TestSpeedLatency:
// getters over their data and the record pattern.
#include "engine/api/test/test_speed_phases.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test/test_speed_phases_data.h"

namespace zelto {

// Gives read access to the data of the three speed phases. Scalar getters return the stored figure
// unchanged, so averages, peaks and jitter must already have been worked out by whatever fills the
// data. List getters come in two kinds: samples and per-server figures are wrapped into a new
// vector of views, while server identifiers are handed out by reference. Download and upload have
// separate but parallel getters, so a change to one usually has its counterpart in the other.
template class Record<TestSpeedDownload>;
template class Record<TestSpeedUpload>;
template class Record<TestSpeedLatency>;
// These three checks fail the build if a phase class gains a data member of its own; state belongs
// in the pimpl structs.
static_assert(sizeof(TestSpeedDownload) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(TestSpeedUpload) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(TestSpeedLatency) == sizeof(std::shared_ptr<void>));

std::uint8_t TestSpeedDownload::threads() const {
    return pimpl::data_of(*this).threads;
}

// With 12000 ms since the first sample and a slow start of 2000 ms, the stored value is 10000; the
// subtraction is not done here.
std::uint32_t TestSpeedDownload::duration() const {
    return pimpl::data_of(*this).duration;
}

std::uint32_t TestSpeedDownload::slowStartDuration() const {
    return pimpl::data_of(*this).slowStartDuration;
}

std::uint32_t TestSpeedDownload::connectionTime() const {
    return pimpl::data_of(*this).connectionTime;
}

std::uint32_t TestSpeedDownload::handshakeTime() const {
    return pimpl::data_of(*this).handshakeTime;
}

double TestSpeedDownload::averageExcludingSlowStart() const {
    return pimpl::data_of(*this).averageExcludingSlowStart;
}

// For example, 125000000 bytes over 10000 ms is 1000000000 bits in 10 s, stored as 100000000
// bit/s.
double TestSpeedDownload::averageIncludingSlowStart() const {
    return pimpl::data_of(*this).averageIncludingSlowStart;
}

double TestSpeedDownload::peak() const {
    return pimpl::data_of(*this).peak;
}

// Check for -1 before using this as a percentage. Where segments were counted, 4 retransmitted out
// of 200 give 2.
double TestSpeedDownload::tcpPacketLoss() const {
    return pimpl::data_of(*this).tcpPacketLoss;
}

double TestSpeedDownload::tcpLoadedLatency() const {
    return pimpl::data_of(*this).tcpLoadedLatency;
}

double TestSpeedDownload::tcpLoadedJitter() const {
    return pimpl::data_of(*this).tcpLoadedJitter;
}

std::uint64_t TestSpeedDownload::bytesTransferred() const {
    return pimpl::data_of(*this).bytesTransferred;
}

// Builds the vector anew, so keep the result in a local when looping instead of calling this for
// each index.
std::vector<TestBitrateSample> TestSpeedDownload::samples() const {
    return pimpl::views_of<TestBitrateSample>(pimpl::data_of(*this).samples);
}

std::vector<TestServerBitrateStats> TestSpeedDownload::serversStats() const {
    return pimpl::views_of<TestServerBitrateStats>(pimpl::data_of(*this).serversStats);
}

// Returns the stored vector itself without a copy, so the reference is good only while the
// record's data lives; copy it to keep it longer.
const std::vector<std::string>& TestSpeedDownload::serverIdentifiers() const {
    return pimpl::data_of(*this).serverIdentifiers;
}

// Can differ between two calls during a run, unlike the download's configured count.
std::uint8_t TestSpeedUpload::threads() const {
    return pimpl::data_of(*this).threads;
}

std::uint32_t TestSpeedUpload::duration() const {
    return pimpl::data_of(*this).duration;
}

std::uint32_t TestSpeedUpload::slowStartDuration() const {
    return pimpl::data_of(*this).slowStartDuration;
}

std::uint32_t TestSpeedUpload::connectionTime() const {
    return pimpl::data_of(*this).connectionTime;
}

std::uint32_t TestSpeedUpload::handshakeTime() const {
    return pimpl::data_of(*this).handshakeTime;
}

double TestSpeedUpload::averageExcludingSlowStart() const {
    return pimpl::data_of(*this).averageExcludingSlowStart;
}

double TestSpeedUpload::averageIncludingSlowStart() const {
    return pimpl::data_of(*this).averageIncludingSlowStart;
}

double TestSpeedUpload::peak() const {
    return pimpl::data_of(*this).peak;
}

// As for download, -1 marks that no value was reported and must be kept out of sums and charts.
double TestSpeedUpload::tcpLoadedLatency() const {
    return pimpl::data_of(*this).tcpLoadedLatency;
}

double TestSpeedUpload::tcpLoadedJitter() const {
    return pimpl::data_of(*this).tcpLoadedJitter;
}

std::uint64_t TestSpeedUpload::bytesTransferred() const {
    return pimpl::data_of(*this).bytesTransferred;
}

std::vector<TestBitrateSample> TestSpeedUpload::samples() const {
    return pimpl::views_of<TestBitrateSample>(pimpl::data_of(*this).samples);
}

// The entries are views into this phase's data and must not be used after that data is gone.
std::vector<TestServerBitrateStats> TestSpeedUpload::serversStats() const {
    return pimpl::views_of<TestServerBitrateStats>(pimpl::data_of(*this).serversStats);
}

const std::vector<std::string>& TestSpeedUpload::serverIdentifiers() const {
    return pimpl::data_of(*this).serverIdentifiers;
}

// Answered latencies of 10, 12, 17 and 21 ms give an average of 15, a minimum of 10, a median of
// 14.5 and a jitter of 11. The average alone does not show whether anything was answered, since it
// can hold the time-out instead.
double TestSpeedLatency::average() const {
    return pimpl::data_of(*this).average;
}

double TestSpeedLatency::minimum() const {
    return pimpl::data_of(*this).minimum;
}

double TestSpeedLatency::median() const {
    return pimpl::data_of(*this).median;
}

double TestSpeedLatency::jitter() const {
    return pimpl::data_of(*this).jitter;
}

// Includes requests that were not completed, whose latency is 0; filter by sample status before
// recomputing statistics from this list.
std::vector<TestLatencySample> TestSpeedLatency::samples() const {
    return pimpl::views_of<TestLatencySample>(pimpl::data_of(*this).samples);
}

std::vector<TestServerLatencyStats> TestSpeedLatency::serversStats() const {
    return pimpl::views_of<TestServerLatencyStats>(pimpl::data_of(*this).serversStats);
}

const std::vector<std::string>& TestSpeedLatency::serverIdentifiers() const {
    return pimpl::data_of(*this).serverIdentifiers;
}

}  // namespace zelto
