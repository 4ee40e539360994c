// zelto::pimpl::TestSpeed: the data of the speed part and its field list; the
// pool and the present phases are held by value.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>

#include "engine/api/info/info_pool_data.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test/test_speed.h"
#include "engine/api/test/test_speed_phases_data.h"
#include "engine/api/test_status_type.h"

namespace zelto::pimpl {

// Holds the whole speed part as one value: the pool and any phases that run are nested inside it,
// so a copy is deep down to their sample lists. A phase that does not run is an empty optional
// rather than a zeroed struct, which keeps it distinct from a phase that has only just begun.
struct TestSpeed {
    TestStatusType status = TestStatusNone;
    InfoPool pool;
    std::uint8_t ipDefaultStack = 0;
    // Both bounds start at 0, which stands for not yet known; code that widens the range must not
    // take that 0 as a real lowest port.
    std::uint16_t sourcePortRangeMin = 0;
    std::uint16_t sourcePortRangeMax = 0;
    std::optional<TestSpeedDownload> download;
    std::optional<TestSpeedUpload> upload;
    std::optional<TestSpeedLatency> latency;
    // Takes part in equality but has no entry in record_fields, so a walk over the fields does not
    // see it.
    bool editable = false;

    friend bool operator==(const TestSpeed&, const TestSpeed&) = default;
};

// The tag argument is empty and only selects the overload, so the list can be had at compile time
// without a TestSpeed object.
constexpr auto record_fields(std::type_identity<TestSpeed>) {
    return std::tuple{
        field("status", &TestSpeed::status),
        field("pool", &TestSpeed::pool),
        field("ipDefaultStack", &TestSpeed::ipDefaultStack),
        field("sourcePortRangeMin", &TestSpeed::sourcePortRangeMin),
        field("sourcePortRangeMax", &TestSpeed::sourcePortRangeMax),
        field("download", &TestSpeed::download),
        field("upload", &TestSpeed::upload),
        field("latency", &TestSpeed::latency),
    };
}

template <>
struct record_data<zelto::TestSpeed> {
    using type = TestSpeed;
};

}  // namespace zelto::pimpl
