// zelto::pimpl::TestResultShare: the data of zelto::TestResultShare and its
// field list.
#pragma once

#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test_result/test_result_share.h"

namespace zelto::pimpl {

// Keeps the links of a saved result as plain strings, empty until filled, and names each one's key
// for generic record code.
struct TestResultShare {
    std::string resultUrl;
    std::string pictureUrl;
    std::string facebookUrl;
    std::string twitterUrl;
    // Has no entry in the list below, but the comparison still includes it.
    bool editable = false;

    friend bool operator==(const TestResultShare&, const TestResultShare&) = default;
};

// Takes a type tag instead of an object, so the list is available at compile time.
constexpr auto record_fields(std::type_identity<TestResultShare>) {
    return std::tuple{
        field("resultUrl", &TestResultShare::resultUrl),
        field("pictureUrl", &TestResultShare::pictureUrl),
        field("facebookUrl", &TestResultShare::facebookUrl),
        field("twitterUrl", &TestResultShare::twitterUrl),
    };
}

template <>
struct record_data<zelto::TestResultShare> {
    using type = TestResultShare;
};

}  // namespace zelto::pimpl
