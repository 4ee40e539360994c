// zelto::pimpl::TestConfigSpeed: the data of the speed test's settings, its
// download, upload and latency parts nested by value, and its field list.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>

#include "engine/api/protocol_type.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test_config/setting.h"
#include "engine/api/test_config/test_config_speed.h"
#include "engine/api/test_config/test_config_speed_phases_data.h"

namespace zelto::pimpl {

// Holds the values behind a speed handle, along with the two hooks that tie it to the record code:
// record_fields names each setting and phase, and record_data leads from the public class to this
// struct. A new setting needs both a member here and an entry in that list. The phases are nested
// by value, so copying or comparing this struct copies or compares them too.
struct TestConfigSpeed {
    Setting<std::uint32_t> poolId{0};
    Setting<std::uint8_t> poolIpVersion{0};
    Setting<ProtocolType> protocol{ProtocolType::Http};
    Setting<bool> allowTcpInfoRequest{true};
    TestConfigSpeedDownload download;
    TestConfigSpeedUpload upload;
    TestConfigSpeedLatency latency;
    // Left out of record_fields but part of the defaulted comparison: two records with identical
    // settings are unequal when only one of them is editable.
    bool editable = false;

    friend bool operator==(const TestConfigSpeed&, const TestConfigSpeed&) = default;
};

constexpr auto record_fields(std::type_identity<TestConfigSpeed>) {
    return std::tuple{
        field("poolId", &TestConfigSpeed::poolId),
        field("poolIpVersion", &TestConfigSpeed::poolIpVersion),
        field("protocol", &TestConfigSpeed::protocol),
        field("allowTcpInfoRequest", &TestConfigSpeed::allowTcpInfoRequest),
        field("download", &TestConfigSpeed::download),
        field("upload", &TestConfigSpeed::upload),
        field("latency", &TestConfigSpeed::latency),
    };
}

template <>
struct record_data<zelto::TestConfigSpeed> {
    using type = TestConfigSpeed;
};

}  // namespace zelto::pimpl
