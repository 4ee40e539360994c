// zelto::pimpl::TestBrowse and zelto::pimpl::TestBrowseSample: the data of the
// browsing part and its field lists; the samples are held by value.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test/test_browse.h"
#include "engine/api/test_status_type.h"

namespace zelto::pimpl {

// Holds what the browsing getters read and describes it to the record code. Each struct comes with
// a record_fields overload, which pairs names with member pointers, and a record_data
// specialisation, which leads from the public class to the struct. Pages sit by value inside the
// browsing part, so copying that part copies its pages too.
struct TestBrowseSample {
    TestStatusType status = TestStatusNone;
    double progress = 0;
    std::string url;
    std::uint32_t urlId = 0;
    std::uint32_t firstContentfulPaint = 0;
    std::uint32_t loadingTime = 0;
    double performanceRate = 0;
    std::uint64_t bytesTransferred = 0;
    // Has no entry in record_fields, but the defaulted comparison below does include it.
    bool editable = false;

    friend bool operator==(const TestBrowseSample&, const TestBrowseSample&) = default;
};

// The type_identity argument carries no data; it selects the overload by type, so the list is
// available without an object.
constexpr auto record_fields(std::type_identity<TestBrowseSample>) {
    using S = TestBrowseSample;
    return std::tuple{
        field("status", &S::status),
        field("progress", &S::progress),
        field("url", &S::url),
        field("urlId", &S::urlId),
        field("firstContentfulPaint", &S::firstContentfulPaint),
        field("loadingTime", &S::loadingTime),
        field("performanceRate", &S::performanceRate),
        field("bytesTransferred", &S::bytesTransferred),
    };
}

// Inside this namespace the unqualified name means the data struct, hence the zelto:: prefix for
// the public class.
template <>
struct record_data<zelto::TestBrowseSample> {
    using type = TestBrowseSample;
};

struct TestBrowse {
    TestStatusType status = TestStatusNone;
    std::uint8_t ipDefaultStack = 0;
    double globalProgress = 0;
    std::uint32_t timeBeforeNextUrl = 0;
    std::uint32_t timeElapsed = 0;
    double performanceRateAverage = 0;
    std::uint64_t bytesTransferred = 0;
    // Appending may reallocate and move the pages, which invalidates pointers and references to
    // them.
    std::vector<TestBrowseSample> samples;
    bool editable = false;

    // Compares member by member, the pages in order; a NaN average makes even an exact copy
    // compare unequal.
    friend bool operator==(const TestBrowse&, const TestBrowse&) = default;
};

constexpr auto record_fields(std::type_identity<TestBrowse>) {
    using B = TestBrowse;
    // A member added to the struct is not listed by itself; it needs an entry here as well.
    return std::tuple{
        field("status", &B::status),
        field("ipDefaultStack", &B::ipDefaultStack),
        field("globalProgress", &B::globalProgress),
        field("timeBeforeNextUrl", &B::timeBeforeNextUrl),
        field("timeElapsed", &B::timeElapsed),
        field("performanceRateAverage", &B::performanceRateAverage),
        field("bytesTransferred", &B::bytesTransferred),
        field("samples", &B::samples),
    };
}

template <>
struct record_data<zelto::TestBrowse> {
    using type = TestBrowse;
};

}  // namespace zelto::pimpl
