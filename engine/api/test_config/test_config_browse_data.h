// zelto::pimpl::TestConfigBrowse: the data of the browse test's settings with
// their engine defaults and its field list.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test_config/setting.h"
#include "engine/api/test_config/test_config_browse.h"

namespace zelto::pimpl {

// Keeps the browse settings with their defaults, each starting with its automatic flag set, and
// lists them for the generic record code. Setting's constructor is explicit, so defaults are
// written in braces, which also reject a constant that does not fit.
struct TestConfigBrowse {
    Setting<std::uint32_t> globalTimeout{30000};
    Setting<std::uint32_t> urlTimeout{10000};
    Setting<std::uint32_t> fcpTimeout{0};
    Setting<std::uint32_t> idleTimeBeforeNextUrl{500};
    Setting<std::uint32_t> minTimeBetweenUrlsStarts{0};
    Setting<std::vector<std::string>> urls;
    bool editable = false;

    friend bool operator==(const TestConfigBrowse&, const TestConfigBrowse&) = default;
};

// One entry stands for two JSON members: "urlTimeout" yields "urlTimeoutAuto" and "urlTimeout".
// Reading {"urlTimeout": -1} stores 4294967295 and leaves the flag unchanged. The editable flag is
// not listed.
constexpr auto record_fields(std::type_identity<TestConfigBrowse>) {
    return std::tuple{
        field("globalTimeout", &TestConfigBrowse::globalTimeout),
        field("urlTimeout", &TestConfigBrowse::urlTimeout),
        field("fcpTimeout", &TestConfigBrowse::fcpTimeout),
        field("idleTimeBeforeNextUrl", &TestConfigBrowse::idleTimeBeforeNextUrl),
        field("minTimeBetweenUrlsStarts", &TestConfigBrowse::minTimeBetweenUrlsStarts),
        field("urls", &TestConfigBrowse::urls),
    };
}

template <>
struct record_data<zelto::TestConfigBrowse> {
    using type = TestConfigBrowse;
};

}  // namespace zelto::pimpl
