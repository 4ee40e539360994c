// zelto::pimpl::TestBitrateSample and zelto::pimpl::TestLatencySample: the
// data of the speed samples and their field lists.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test/test_speed_samples.h"
#include "engine/api/test_status_type.h"

namespace zelto::pimpl {

// Stores one measurement per object, either a transfer tick or a latency request, in small structs
// that the phases and per-server figures keep in vectors. The field lists expose the measured
// values by name, and record_data leads from the public class to the struct. Vector comparison
// uses the equality defined here element by element.
struct TestBitrateSample {
    double timeProgressExcludingSlowStart = 0;
    double timeProgressIncludingSlowStart = 0;
    double sizeProgressIncludingSlowStart = 0;
    bool slowStartPeriod = false;
    double bitrate = 0;
    // Together with the byte count this gives the rate of the single tick: 1250000 bytes in 100 ms
    // is 100000000 bit/s, which may differ from the smoothed bitrate.
    std::uint32_t duration = 0;
    std::uint64_t bytesTransferred = 0;
    // No entry in the list below, yet it counts in comparisons of samples and hence of the vectors
    // that hold them.
    bool editable = false;

    friend bool operator==(const TestBitrateSample&, const TestBitrateSample&) = default;
};

constexpr auto record_fields(std::type_identity<TestBitrateSample>) {
    return std::tuple{
        field("timeProgressExcludingSlowStart", &TestBitrateSample::timeProgressExcludingSlowStart),
        field("timeProgressIncludingSlowStart", &TestBitrateSample::timeProgressIncludingSlowStart),
        field("sizeProgressIncludingSlowStart", &TestBitrateSample::sizeProgressIncludingSlowStart),
        field("slowStartPeriod", &TestBitrateSample::slowStartPeriod),
        field("bitrate", &TestBitrateSample::bitrate),
        field("duration", &TestBitrateSample::duration),
        field("bytesTransferred", &TestBitrateSample::bytesTransferred),
    };
}

template <>
struct record_data<zelto::TestBitrateSample> {
    using type = TestBitrateSample;
};

struct TestLatencySample {
    TestStatusType status = TestStatusNone;
    double progress = 0;
    // A 0 here is also the value for a request that was not completed, so status decides whether
    // it is a measurement.
    double latency = 0;
    bool editable = false;

    // Compares doubles exactly, with no tolerance, and a NaN in any of them makes a sample unequal
    // even to itself.
    friend bool operator==(const TestLatencySample&, const TestLatencySample&) = default;
};

constexpr auto record_fields(std::type_identity<TestLatencySample>) {
    return std::tuple{
        field("status", &TestLatencySample::status),
        field("progress", &TestLatencySample::progress),
        field("latency", &TestLatencySample::latency),
    };
}

template <>
struct record_data<zelto::TestLatencySample> {
    using type = TestLatencySample;
};

}  // namespace zelto::pimpl
