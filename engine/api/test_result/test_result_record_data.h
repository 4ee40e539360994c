// zelto::pimpl::TestResultRecord: the data of zelto::TestResultRecord and its
// field list.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test_result/test_result_record.h"

namespace zelto::pimpl {

// Stores an area's best value with its holder and update time, and lists them by key for generic
// record code.
struct TestResultRecord {
    std::uint64_t lastUpdate = 0;
    std::string isp;
    double value = 0;
    bool editable = false;

    // The value is compared exactly, without a tolerance, and editable takes part.
    friend bool operator==(const TestResultRecord&, const TestResultRecord&) = default;
};

// Leaves out editable, which therefore has no key.
constexpr auto record_fields(std::type_identity<TestResultRecord>) {
    return std::tuple{
        field("lastUpdate", &TestResultRecord::lastUpdate),
        field("isp", &TestResultRecord::isp),
        field("value", &TestResultRecord::value),
    };
}

template <>
struct record_data<zelto::TestResultRecord> {
    using type = TestResultRecord;
};

}  // namespace zelto::pimpl
