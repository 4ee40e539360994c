// zelto::pimpl::TestConfigStream: the data of the streaming test's settings
// with their engine defaults and its field list.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/stream_provider_type.h"
#include "engine/api/test_config/setting.h"
#include "engine/api/test_config/test_config_stream.h"

namespace zelto::pimpl {

// Holds the values behind the public streaming settings, each in a Setting that starts at the
// engine's default. The field list pairs each setting with its key, and record_data links the
// public class to this struct, so generic record code can find both from the type alone. A setting
// added here needs an entry in that list too, or it has no key.
struct TestConfigStream {
    Setting<std::uint32_t> fetchingTimeout{30000};
    Setting<std::uint32_t> preloadingTimeout{10000};
    Setting<std::uint32_t> bufferingTimeout{10000};
    Setting<std::uint32_t> idleTimeBeforeNextResolution{500};
    Setting<std::uint32_t> minTimeBetweenResolutionsStarts{0};
    Setting<std::uint32_t> durationLimit{10000};
    Setting<std::vector<std::uint16_t>> resolutions;
    // A percentage, so half is written 50.0 and not 0.5.
    Setting<double> skipPerformanceLimit{50.0};
    Setting<StreamProviderType> provider{StreamProviderType::None};
    Setting<std::string> code;
    // Left out of record_fields, so it is a state of this object and not a keyed setting.
    bool editable = false;

    // Compares editable as well, so two objects with equal settings but different flags are
    // unequal.
    friend bool operator==(const TestConfigStream&, const TestConfigStream&) = default;
};

// The tag only selects the overload, so the list can be had without an instance.
constexpr auto record_fields(std::type_identity<TestConfigStream>) {
    return std::tuple{
        field("fetchingTimeout", &TestConfigStream::fetchingTimeout),
        field("preloadingTimeout", &TestConfigStream::preloadingTimeout),
        field("bufferingTimeout", &TestConfigStream::bufferingTimeout),
        field("idleTimeBeforeNextResolution", &TestConfigStream::idleTimeBeforeNextResolution),
        field("minTimeBetweenResolutionsStarts",
              &TestConfigStream::minTimeBetweenResolutionsStarts),
        field("durationLimit", &TestConfigStream::durationLimit),
        field("resolutions", &TestConfigStream::resolutions),
        field("skipPerformanceLimit", &TestConfigStream::skipPerformanceLimit),
        field("provider", &TestConfigStream::provider),
        field("code", &TestConfigStream::code),
    };
}

template <>
struct record_data<zelto::TestConfigStream> {
    using type = TestConfigStream;
};

}  // namespace zelto::pimpl
