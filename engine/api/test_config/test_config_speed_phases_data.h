// zelto::pimpl::TestConfigSpeedDownload, TestConfigSpeedUpload and
// TestConfigSpeedLatency: the data of the speed phases' settings with their
// engine defaults (every flag set, editable clear) and their field lists.
// Download and upload differ only in the default of slowStartPeriod.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/latency_protocol_type.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test_config/setting.h"
#include "engine/api/test_config/test_config_speed_phases.h"

namespace zelto::pimpl {

// Holds the values behind the three phase handles and describes them to the record code. For each
// phase a struct gives the defaults, record_fields pairs a name with each setting, and record_data
// maps the public class to the struct. A new setting must be added to the struct and to its list.
// The constant below is worked out in int before it is widened: 10 * 1024 * 1024 = 10485760 fits,
// but a first factor of 2048 would overflow and fail to compile.
inline constexpr std::uint64_t kDefaultTransferFileSize = 10 * 1024 * 1024;

struct TestConfigSpeedDownload {
    Setting<std::uint32_t> duration{5000};
    Setting<std::uint16_t> slowStartPeriod{0};
    Setting<std::uint64_t> fileSize{kDefaultTransferFileSize};
    Setting<std::string> fileType{"dat"};
    Setting<std::uint8_t> threads{8};
    // A plain bool rather than a Setting, so it has no flag of its own and no entry in the field
    // list.
    bool editable = false;

    // Defaulted, so a new member joins the comparison by itself; its type needs an operator== or
    // this one becomes deleted.
    friend bool operator==(const TestConfigSpeedDownload&,
                           const TestConfigSpeedDownload&) = default;
};

// The std::type_identity argument is an empty tag that picks the overload by type, so the list can
// be had without building a record. Its template argument also lets argument-dependent lookup find
// this function in zelto::pimpl.
constexpr auto record_fields(std::type_identity<TestConfigSpeedDownload>) {
    return std::tuple{
        field("duration", &TestConfigSpeedDownload::duration),
        field("slowStartPeriod", &TestConfigSpeedDownload::slowStartPeriod),
        field("fileSize", &TestConfigSpeedDownload::fileSize),
        field("fileType", &TestConfigSpeedDownload::fileType),
        field("threads", &TestConfigSpeedDownload::threads),
    };
}

// The zelto:: prefix is needed, as the bare name here means the data struct. The specialization
// must be visible before record_data is first used for this class.
template <>
struct record_data<zelto::TestConfigSpeedDownload> {
    using type = TestConfigSpeedDownload;
};

struct TestConfigSpeedUpload {
    Setting<std::uint32_t> duration{5000};
    // Ramp-up ahead of the measured time: with the defaults, 1500 + 5000 = 6500 ms for the phase.
    Setting<std::uint16_t> slowStartPeriod{1500};
    Setting<std::uint64_t> fileSize{kDefaultTransferFileSize};
    Setting<std::string> fileType{"dat"};
    Setting<std::uint8_t> threads{8};
    bool editable = false;

    friend bool operator==(const TestConfigSpeedUpload&, const TestConfigSpeedUpload&) = default;
};

constexpr auto record_fields(std::type_identity<TestConfigSpeedUpload>) {
    return std::tuple{
        field("duration", &TestConfigSpeedUpload::duration),
        field("slowStartPeriod", &TestConfigSpeedUpload::slowStartPeriod),
        field("fileSize", &TestConfigSpeedUpload::fileSize),
        field("fileType", &TestConfigSpeedUpload::fileType),
        field("threads", &TestConfigSpeedUpload::threads),
    };
}

template <>
struct record_data<zelto::TestConfigSpeedUpload> {
    using type = TestConfigSpeedUpload;
};

// Shares no members with the transfer phases: it is sized by a count of samples rather than by a
// duration.
struct TestConfigSpeedLatency {
    Setting<std::uint8_t> samples{10};
    Setting<std::uint16_t> samplesInterval{10};
    Setting<std::uint16_t> samplesTimeout{3000};
    Setting<LatencyProtocolType> protocol{LatencyProtocolType::TcpOc};
    bool editable = false;

    friend bool operator==(const TestConfigSpeedLatency&, const TestConfigSpeedLatency&) = default;
};

// Names are written out by hand, so renaming a member leaves its string unchanged until that is
// edited as well.
constexpr auto record_fields(std::type_identity<TestConfigSpeedLatency>) {
    return std::tuple{
        field("samples", &TestConfigSpeedLatency::samples),
        field("samplesInterval", &TestConfigSpeedLatency::samplesInterval),
        field("samplesTimeout", &TestConfigSpeedLatency::samplesTimeout),
        field("protocol", &TestConfigSpeedLatency::protocol),
    };
}

template <>
struct record_data<zelto::TestConfigSpeedLatency> {
    using type = TestConfigSpeedLatency;
};

}  // namespace zelto::pimpl
