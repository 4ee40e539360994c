// zelto::pimpl::TestIspApi and zelto::pimpl::TestIspApiUrlResp: the data of
// the ISP API part and its field lists; the exchanges are optional parts held
// by value.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test/test_isp_api.h"

namespace zelto::pimpl {

// statusCode of an exchange that got no reply. Real HTTP statuses start at
// 100, so the markers never meet one; the field is 16 bits wide so that every
// status is kept whole.
inline constexpr std::uint16_t kIspApiStatusTimeout = 1;
inline constexpr std::uint16_t kIspApiStatusError = 2;

struct TestIspApiUrlResp {
    std::string url;
    std::string method;
    std::uint16_t statusCode = 0;
    std::string statusMessage;
    std::map<std::string, std::string> headers;
    std::string body;
    std::uint32_t time = 0;
    bool editable = false;

    friend bool operator==(const TestIspApiUrlResp&, const TestIspApiUrlResp&) = default;
};

constexpr auto record_fields(std::type_identity<TestIspApiUrlResp>) {
    using R = TestIspApiUrlResp;
    return std::tuple{
        field("url", &R::url),
        field("method", &R::method),
        field("statusCode", &R::statusCode),
        field("statusMessage", &R::statusMessage),
        field("headers", &R::headers),
        field("body", &R::body),
        field("time", &R::time),
    };
}

template <>
struct record_data<zelto::TestIspApiUrlResp> {
    using type = TestIspApiUrlResp;
};

struct TestIspApi {
    std::string apiSpec;
    std::string ipv4;
    std::string ipv6;
    std::string authStatus;
    std::uint16_t authStatusCode = 0;
    std::string authError;
    std::uint64_t authTime = 0;
    std::optional<TestIspApiUrlResp> apiStartResp;
    std::optional<TestIspApiUrlResp> apiEndResp;
    bool editable = false;

    friend bool operator==(const TestIspApi&, const TestIspApi&) = default;
};

constexpr auto record_fields(std::type_identity<TestIspApi>) {
    using A = TestIspApi;
    return std::tuple{
        field("apiSpec", &A::apiSpec),
        field("ipv4", &A::ipv4),
        field("ipv6", &A::ipv6),
        field("authStatus", &A::authStatus),
        field("authStatusCode", &A::authStatusCode),
        field("authError", &A::authError),
        field("authTime", &A::authTime),
        field("apiStartResp", &A::apiStartResp),
        field("apiEndResp", &A::apiEndResp),
    };
}

template <>
struct record_data<zelto::TestIspApi> {
    using type = TestIspApi;
};

}  // namespace zelto::pimpl
