// zelto::pimpl::TestConfig: the data of a test configuration, its speed,
// browse and stream parts nested by value (each with its own editable flag),
// and its field list. Engine code that needs a configuration of its own uses
// this struct's defaults unchanged, so its records stay read-only.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/event_type.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test_config/setting.h"
#include "engine/api/test_config/test_config.h"
#include "engine/api/test_config/test_config_browse_data.h"
#include "engine/api/test_config/test_config_speed_data.h"
#include "engine/api/test_config/test_config_stream_data.h"
#include "engine/api/test_type.h"

namespace zelto::pimpl {

struct TestConfig {
    Setting<TestType> type{TestType::Full};
    Setting<std::uint32_t> idleTimeBeforeNextTest{1000};
    Setting<std::uint32_t> minTimeBetweenTestsStarts{0};
    Setting<std::uint16_t> repeat{0};
    Setting<std::vector<EventType>> customInterruptEvents;
    TestConfigSpeed speed;
    TestConfigBrowse browse;
    TestConfigStream stream;
    Setting<bool> environmentMetadataStart{false};
    Setting<bool> environmentMetadataEnd{false};
    Setting<std::string> metadata;
    bool editable = false;

    friend bool operator==(const TestConfig&, const TestConfig&) = default;
};

constexpr auto record_fields(std::type_identity<TestConfig>) {
    return std::tuple{
        field("type", &TestConfig::type),
        field("idleTimeBeforeNextTest", &TestConfig::idleTimeBeforeNextTest),
        field("minTimeBetweenTestsStarts", &TestConfig::minTimeBetweenTestsStarts),
        field("repeat", &TestConfig::repeat),
        field("customInterruptEvents", &TestConfig::customInterruptEvents),
        field("speed", &TestConfig::speed),
        field("browse", &TestConfig::browse),
        field("stream", &TestConfig::stream),
        field("environmentMetadataStart", &TestConfig::environmentMetadataStart),
        field("environmentMetadataEnd", &TestConfig::environmentMetadataEnd),
        field("metadata", &TestConfig::metadata),
    };
}

template <>
struct record_data<zelto::TestConfig> {
    using type = TestConfig;
};

}  // namespace zelto::pimpl
