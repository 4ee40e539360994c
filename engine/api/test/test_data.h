// zelto::pimpl::Test: the data of the live test and its field list; the parts
// and the configuration are held by value, each with its own editable flag.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>

#include "engine/api/event_type.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test/test.h"
#include "engine/api/test/test_browse_data.h"
#include "engine/api/test/test_isp_api_data.h"
#include "engine/api/test/test_speed_data.h"
#include "engine/api/test/test_stream_data.h"
#include "engine/api/test_config/test_config_data.h"
#include "engine/api/test_status_type.h"

namespace zelto::pimpl {

// Stores the whole state of a run in one value: progress, interruption, the measured parts and the
// configuration. Because the parts are nested values rather than pointers, copying or replacing
// this struct does the same to everything below it. The field list and the type mapping that
// follow let the record code handle it like its parts.
struct Test {
    bool running = false;
    std::uint32_t timeBeforeNextTest = 0;
    EventType step = ZeltoEventNone;
    bool interrupted = false;
    EventType interruptEvent = ZeltoEventNone;
    EventType interruptStep = ZeltoEventNone;
    // An empty optional means the run has no such part, which differs from a part whose fields are
    // still at their defaults.
    std::optional<TestSpeed> speed;
    std::optional<TestBrowse> browse;
    std::optional<TestStream> stream;
    TestStatusType globalStatus = TestStatusNone;
    std::uint64_t globalBytesTransferred = 0;
    std::optional<TestIspApi> ispApi;
    // Not optional: a default-constructed run already has a configuration, so its getter needs no
    // empty case.
    TestConfig config;
    bool editable = false;

    // Two empty parts are equal, an empty and a filled one are not; editable counts as well.
    friend bool operator==(const Test&, const Test&) = default;
};

// Leaves out editable, so code that walks this list does not meet the flag.
constexpr auto record_fields(std::type_identity<Test>) {
    return std::tuple{
        field("running", &Test::running),
        field("timeBeforeNextTest", &Test::timeBeforeNextTest),
        field("step", &Test::step),
        field("interrupted", &Test::interrupted),
        field("interruptEvent", &Test::interruptEvent),
        field("interruptStep", &Test::interruptStep),
        field("speed", &Test::speed),
        field("browse", &Test::browse),
        field("stream", &Test::stream),
        field("globalStatus", &Test::globalStatus),
        field("globalBytesTransferred", &Test::globalBytesTransferred),
        field("ispApi", &Test::ispApi),
        field("config", &Test::config),
    };
}

template <>
struct record_data<zelto::Test> {
    using type = Test;
};

}  // namespace zelto::pimpl
