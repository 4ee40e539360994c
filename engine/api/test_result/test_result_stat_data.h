// zelto::pimpl::TestResultStat: the data of zelto::TestResultStat and its
// field list.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test_result/test_result_stat.h"

namespace zelto::pimpl {

// Stores one ISP's averages for an area, with everything zero or empty until filled, and lists the
// members by key for generic record code.
struct TestResultStat {
    std::uint64_t lastUpdate = 0;
    std::uint32_t samples = 0;
    std::string isp;
    std::string ispColor;
    double scoreAverage = 0;
    double downloadAverage = 0;
    double uploadAverage = 0;
    double browseAverage = 0;
    double streamAverage = 0;
    bool editable = false;

    // Averages are compared exactly, so values that differ only by rounding, such as 0.1 + 0.2 and
    // 0.3, make two rows unequal.
    friend bool operator==(const TestResultStat&, const TestResultStat&) = default;
};

constexpr auto record_fields(std::type_identity<TestResultStat>) {
    using S = TestResultStat;
    // The tuple's type is deduced from its entries, so adding one needs no other change here.
    return std::tuple{
        field("lastUpdate", &S::lastUpdate),
        field("samples", &S::samples),
        field("isp", &S::isp),
        field("ispColor", &S::ispColor),
        field("scoreAverage", &S::scoreAverage),
        field("downloadAverage", &S::downloadAverage),
        field("uploadAverage", &S::uploadAverage),
        field("browseAverage", &S::browseAverage),
        field("streamAverage", &S::streamAverage),
    };
}

// Leads from the public class to this struct, which shares its name but lives in pimpl.
template <>
struct record_data<zelto::TestResultStat> {
    using type = TestResultStat;
};

}  // namespace zelto::pimpl
