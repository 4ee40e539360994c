// zelto::pimpl::TestSpeedDownload, zelto::pimpl::TestSpeedUpload and
// zelto::pimpl::TestSpeedLatency: the data of the speed phases and their field
// lists. The upload phase is the download phase without tcpPacketLoss.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test/test_server_stats_data.h"
#include "engine/api/test/test_speed_phases.h"
#include "engine/api/test/test_speed_samples_data.h"

namespace zelto::pimpl {

// Defines the storage behind the three phase classes, with per-server figures and samples nested
// by value so that a phase can be copied or compared as a whole. Each struct comes with a
// record_fields overload that lists its members by name and a record_data specialization that
// links it to the public class. Initializers give the numeric members a defined value from the
// start, which the defaulted comparison relies on. The structs share no base, so a member common
// to all of them has to be added to each struct and to each list.
struct TestSpeedDownload {
    // Eight bits hold at most 255 threads; 256 would wrap to 0.
    std::uint8_t threads = 0;
    std::uint32_t duration = 0;
    std::uint32_t slowStartDuration = 0;
    std::uint32_t connectionTime = 0;
    std::uint32_t handshakeTime = 0;
    double averageExcludingSlowStart = 0;
    double averageIncludingSlowStart = 0;
    double peak = 0;
    // Starts at 0, not at the -1 that means no segment was counted, so a 0 seen before any TCP
    // statistics arrive is not a measured loss.
    double tcpPacketLoss = 0;
    double tcpLoadedLatency = 0;
    double tcpLoadedJitter = 0;
    std::uint64_t bytesTransferred = 0;
    std::vector<TestBitrateSample> samples;
    // Each entry carries its own sample list beside the phase-wide one above, so the memory used
    // grows with ticks times servers.
    std::vector<TestServerBitrateStats> serversStats;
    // Stays empty until the phase ends, so an empty list during a run says nothing about the
    // servers in use.
    std::vector<std::string> serverIdentifiers;
    // Not a listed field, though a difference here alone makes two phases unequal.
    bool editable = false;

    friend bool operator==(const TestSpeedDownload&, const TestSpeedDownload&) = default;
};

// Found through the pimpl struct named in the tag type, as argument-dependent lookup also searches
// the namespaces of template arguments. The overload therefore has to stay in the struct's own
// namespace.
constexpr auto record_fields(std::type_identity<TestSpeedDownload>) {
    using P = TestSpeedDownload;
    return std::tuple{
        field("threads", &P::threads),
        field("duration", &P::duration),
        field("slowStartDuration", &P::slowStartDuration),
        field("connectionTime", &P::connectionTime),
        field("handshakeTime", &P::handshakeTime),
        field("averageExcludingSlowStart", &P::averageExcludingSlowStart),
        field("averageIncludingSlowStart", &P::averageIncludingSlowStart),
        field("peak", &P::peak),
        field("tcpPacketLoss", &P::tcpPacketLoss),
        field("tcpLoadedLatency", &P::tcpLoadedLatency),
        field("tcpLoadedJitter", &P::tcpLoadedJitter),
        field("bytesTransferred", &P::bytesTransferred),
        field("samples", &P::samples),
        field("serversStats", &P::serversStats),
        field("serverIdentifiers", &P::serverIdentifiers),
    };
}

// Must be visible before anything asks for record_data of this class, since a specialization
// declared after its first implicit use is ill-formed.
template <>
struct record_data<zelto::TestSpeedDownload> {
    using type = TestSpeedDownload;
};

// A separate type rather than a download with an unused field, so asking an upload for packet loss
// fails to compile instead of yielding a misleading 0.
struct TestSpeedUpload {
    std::uint8_t threads = 0;
    std::uint32_t duration = 0;
    std::uint32_t slowStartDuration = 0;
    std::uint32_t connectionTime = 0;
    std::uint32_t handshakeTime = 0;
    double averageExcludingSlowStart = 0;
    double averageIncludingSlowStart = 0;
    double peak = 0;
    double tcpLoadedLatency = 0;
    double tcpLoadedJitter = 0;
    std::uint64_t bytesTransferred = 0;
    std::vector<TestBitrateSample> samples;
    std::vector<TestServerBitrateStats> serversStats;
    std::vector<std::string> serverIdentifiers;
    bool editable = false;

    friend bool operator==(const TestSpeedUpload&, const TestSpeedUpload&) = default;
};

// The names match those of the download list apart from tcpPacketLoss, which has no member to
// point to here.
constexpr auto record_fields(std::type_identity<TestSpeedUpload>) {
    using P = TestSpeedUpload;
    return std::tuple{
        field("threads", &P::threads),
        field("duration", &P::duration),
        field("slowStartDuration", &P::slowStartDuration),
        field("connectionTime", &P::connectionTime),
        field("handshakeTime", &P::handshakeTime),
        field("averageExcludingSlowStart", &P::averageExcludingSlowStart),
        field("averageIncludingSlowStart", &P::averageIncludingSlowStart),
        field("peak", &P::peak),
        field("tcpLoadedLatency", &P::tcpLoadedLatency),
        field("tcpLoadedJitter", &P::tcpLoadedJitter),
        field("bytesTransferred", &P::bytesTransferred),
        field("samples", &P::samples),
        field("serversStats", &P::serversStats),
        field("serverIdentifiers", &P::serverIdentifiers),
    };
}

template <>
struct record_data<zelto::TestSpeedUpload> {
    using type = TestSpeedUpload;
};

// The four figures are stored beside the samples they summarize, and nothing in the struct keeps
// them in step: code that changes samples has to update them too.
struct TestSpeedLatency {
    double average = 0;
    double minimum = 0;
    double median = 0;
    double jitter = 0;
    std::vector<TestLatencySample> samples;
    std::vector<TestServerLatencyStats> serversStats;
    std::vector<std::string> serverIdentifiers;
    bool editable = false;

    friend bool operator==(const TestSpeedLatency&, const TestSpeedLatency&) = default;
};

// The median is listed here for the phase as a whole; the per-server latency list has no such
// entry.
constexpr auto record_fields(std::type_identity<TestSpeedLatency>) {
    using P = TestSpeedLatency;
    return std::tuple{
        field("average", &P::average),
        field("minimum", &P::minimum),
        field("median", &P::median),
        field("jitter", &P::jitter),
        field("samples", &P::samples),
        field("serversStats", &P::serversStats),
        field("serverIdentifiers", &P::serverIdentifiers),
    };
}

template <>
struct record_data<zelto::TestSpeedLatency> {
    using type = TestSpeedLatency;
};

}  // namespace zelto::pimpl
