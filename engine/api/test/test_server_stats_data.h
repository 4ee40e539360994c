// zelto::pimpl::TestServerBitrateStats and zelto::pimpl::TestServerLatencyStats:
// the data of the per-server speed figures and their field lists. Each holds
// its server and its samples by value.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/info/info_pool_data.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test/test_server_stats.h"
#include "engine/api/test/test_speed_samples_data.h"

namespace zelto::pimpl {

// Plain value structs that hold one server's share of a speed test, one for the transfer phases
// and one for latency, each tied to its public class through record_data. The record_fields
// overload for a struct pairs names with member pointers, so generic code can walk the fields
// without knowing the struct. Copying a struct copies its server and sample list too, since both
// are direct members. A new member needs its own entry in record_fields, whereas the defaulted
// comparison picks it up by itself.
struct TestServerBitrateStats {
    InfoServer server;
    std::string tag;
    std::uint64_t bytesTransferred = 0;
    double averageExcludingSlowStart = 0;
    double averageIncludingSlowStart = 0;
    double peak = 0;
    double tcpPacketLoss = 0;
    double tcpLoadedLatency = 0;
    double tcpLoadedJitter = 0;
    std::string tcpInfo;
    std::vector<TestBitrateSample> samples;
    // Left out of record_fields but read by the defaulted comparison: two objects whose listed
    // fields all match are still unequal when this flag differs.
    bool editable = false;

    friend bool operator==(const TestServerBitrateStats&, const TestServerBitrateStats&) = default;
};

constexpr auto record_fields(std::type_identity<TestServerBitrateStats>) {
    using S = TestServerBitrateStats;
    return std::tuple{
        field("server", &S::server),
        field("tag", &S::tag),
        field("bytesTransferred", &S::bytesTransferred),
        field("averageExcludingSlowStart", &S::averageExcludingSlowStart),
        field("averageIncludingSlowStart", &S::averageIncludingSlowStart),
        field("peak", &S::peak),
        field("tcpPacketLoss", &S::tcpPacketLoss),
        field("tcpLoadedLatency", &S::tcpLoadedLatency),
        field("tcpLoadedJitter", &S::tcpLoadedJitter),
        field("tcpInfo", &S::tcpInfo),
        field("samples", &S::samples),
    };
}

// The zelto:: qualifier is needed: inside pimpl the bare name finds the data struct above, and the
// mapping would then be keyed on the wrong type.
template <>
struct record_data<zelto::TestServerBitrateStats> {
    using type = TestServerBitrateStats;
};

struct TestServerLatencyStats {
    InfoServer server;
    std::string tag;
    double average = 0;
    double minimum = 0;
    double jitter = 0;
    std::vector<TestLatencySample> samples;
    bool editable = false;

    friend bool operator==(const TestServerLatencyStats&, const TestServerLatencyStats&) = default;
};

constexpr auto record_fields(std::type_identity<TestServerLatencyStats>) {
    using S = TestServerLatencyStats;
    return std::tuple{
        field("server", &S::server),   field("tag", &S::tag),       field("average", &S::average),
        field("minimum", &S::minimum), field("jitter", &S::jitter), field("samples", &S::samples),
    };
}

template <>
struct record_data<zelto::TestServerLatencyStats> {
    using type = TestServerLatencyStats;
};

}  // namespace zelto::pimpl
