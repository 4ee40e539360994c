/*
 * Checks how the ISP API block of a reply is turned into a run configuration and the matching part
 * of the test result. prepareIspApi validates the block, picks the following step and returns both
 * objects together, or an error text. The start URL must parse at this point, while the end URL is
 * only stored as text, because its placeholder is filled in after the start call. Nothing is sent
 * in these tests.
 */
#include "engine/system/isp_api/prepare_isp_api.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using network::http::Method;
using web_service::UrlMethod;

// The two possible answers for the following step. They only have to differ, so that the tests can
// tell which one was chosen.
constexpr isp_api::StepId kNext = 19;
constexpr isp_api::StepId kIspApiStep = 18;

web_service::UrlRequest call(std::string url, UrlMethod method = UrlMethod::Get) {
    web_service::UrlRequest request;
    request.url = std::move(url);
    request.method = method;
    return request;
}

// Either call may be left out; a block with neither is used below as well.
web_service::IspApi block(std::optional<web_service::UrlRequest> start,
                          std::optional<web_service::UrlRequest> end) {
    web_service::IspApi api;
    api.apiSpec = "FR-ARCEP-V1";
    api.apiStartCall = std::move(start);
    api.apiEndCall = std::move(end);
    return api;
}

// A row without a next step expects an error and compares only its text. The other rows expect a
// step and check whether a run was prepared.
TEST(PrepareIspApi, StepChoiceAndErrors) {
    struct Case {
        const char* name;
        std::optional<web_service::IspApi> block;
        bool already_prepared;
        std::optional<isp_api::StepId> next;  // none: an error
        std::string error;
        bool prepared;
    };
    std::vector<Case> cases;
    cases.push_back({"no block", std::nullopt, false, kNext, "", false});
    // A run that already exists wins over a valid block: the step is passed over and no second run
    // is returned.
    cases.push_back({"already prepared", block(call("https://isp.test/s"), std::nullopt), true,
                     kNext, "", false});
    cases.push_back({"start call", block(call("https://isp.test/s"), std::nullopt), false,
                     kIspApiStep, "", true});
    // A run is prepared, yet the following step is the ordinary one, since the ISP API step is
    // chosen only when there is a start call.
    cases.push_back(
        {"end call only", block(std::nullopt, call("https://isp.test/e")), false, kNext, "", true});
    // One bad start URL fails the whole preparation, although the end call is good.
    cases.push_back({"start URL that does not parse",
                     block(call("isp.test/s"), call("https://isp.test/e")), false, std::nullopt,
                     "Could not find expected token: ://", false});
    // The cast makes a method value that the preparation does not know. It is refused with an
    // error and not replaced by GET.
    cases.push_back({"unknown start method",
                     block(call("https://isp.test/s", static_cast<UrlMethod>(2)), std::nullopt),
                     false, std::nullopt, "Unknown http method", false});
    // The end method is checked at once, unlike the end URL, so an unknown one fails before the
    // start call could be sent.
    cases.push_back(
        {"unknown end method",
         block(call("https://isp.test/s"), call("https://isp.test/e", static_cast<UrlMethod>(7))),
         false, std::nullopt, "Unknown http method", false});
    // This text would fail as a start URL. For the end call it is accepted here and can only be
    // judged once the id is in place.
    cases.push_back({"end URL that does not parse is kept as text",
                     block(call("https://isp.test/s"), call("not a url {UNIQUE_ID}")), false,
                     kIspApiStep, "", true});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<web_service::IspApiRun> current;
        if (c.already_prepared) {
            // Any present run counts as already prepared; its content plays no part in the choice.
            current.emplace().apiSpec = "earlier";
        }
        const auto result = isp_api::prepareIspApi(c.block, 4, kNext, kIspApiStep, current);
        // The error rows stop here, because there is no result to look into.
        if (!c.next) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(), c.error);
            continue;
        }
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(result->next, *c.next);
        // The run and the test part appear together or not at all.
        EXPECT_EQ(result->run.has_value(), c.prepared);
        EXPECT_EQ(result->ispApi.has_value(), c.prepared);
    }
}

// Follows the fields of a full block into the two results: what is needed for sending goes into
// the run, while the address and the authorisation details go into the test part.
TEST(PrepareIspApi, RunConfigurationAndTestPart) {
    web_service::IspApi api = block(call("https://isp.test/start?a=1", UrlMethod::Post),
                                    call("https://isp.test/end/{UNIQUE_ID}"));
    api.apiStartCall->headers = {{"Authorization", "Bearer k"}, {"X-Client", "zelto"}};
    api.apiStartCall->payload = R"({"line":"0102"})";
    api.apiStartCall->timeout = 3000;
    api.ipv4 = "192.0.2.7";
    api.apiAuthStatus = "AUTHORIZED";
    api.apiAuthStatusCode = 404;
    api.apiAuthTime = 1'700'000'000'123;
    // api is moved from here on, so later comparisons read the block through reply.
    std::optional<web_service::IspApi> reply(std::move(api));

    const auto result = isp_api::prepareIspApi(reply, 4, kNext, kIspApiStep, std::nullopt);
    ASSERT_TRUE(result) << result.error();
    const web_service::IspApiRun& run = *result->run;
    EXPECT_EQ(run.apiSpec, "FR-ARCEP-V1");
    ASSERT_TRUE(run.start);
    EXPECT_EQ(run.start->url.text(), "https://isp.test/start?a=1");
    EXPECT_EQ(run.start->method, Method::Post);
    // Compares with the block itself, which also shows that the preparation left its headers in
    // place.
    EXPECT_EQ(run.start->headers, reply->apiStartCall->headers);
    EXPECT_EQ(run.start->payload, R"({"line":"0102"})");
    EXPECT_EQ(run.start->timeout, 3000);
    ASSERT_TRUE(run.end);
    EXPECT_EQ(run.end->method, Method::Get);
    EXPECT_EQ(run.end->url.text(), "") << "completed only after the start call";
    // The template is kept with its placeholder. Together with the blank URL and endReady being
    // false, this is the state the start reply later completes.
    EXPECT_EQ(run.endUrl, "https://isp.test/end/{UNIQUE_ID}");
    EXPECT_FALSE(run.endReady);
    EXPECT_EQ(run.family, utils::network::AddressFamily::IPv4);

    const zelto::pimpl::TestIspApi& test = *result->ispApi;
    EXPECT_EQ(test.apiSpec, "FR-ARCEP-V1");
    EXPECT_EQ(test.ipv4, "192.0.2.7");
    // Fields that the block leaves unset, here ipv6 and the authorisation error, arrive as empty
    // strings.
    EXPECT_EQ(test.ipv6, "");
    EXPECT_EQ(test.authStatus, "AUTHORIZED");
    EXPECT_EQ(test.authStatusCode, 404);
    EXPECT_EQ(test.authError, "");
    EXPECT_EQ(test.authTime, 1'700'000'000'123u);
    // The response records stay absent until the calls have been made.
    EXPECT_FALSE(test.apiStartResp);
    EXPECT_FALSE(test.apiEndResp);
}

// Only the exact values 4 and 6 select a family. Others, such as 0 or 46, leave the choice open
// with Any and are not an error.
TEST(PrepareIspApi, TheRunsFamilyFollowsTheIpVersion) {
    using utils::network::AddressFamily;
    const std::vector<std::pair<std::uint32_t, AddressFamily>> table = {{4, AddressFamily::IPv4},
                                                                        {6, AddressFamily::IPv6},
                                                                        {0, AddressFamily::Any},
                                                                        {5, AddressFamily::Any},
                                                                        {46, AddressFamily::Any}};
    for (const auto& [version, family] : table) {
        // A block without calls still gives a run, so the family can be checked without setting up
        // an endpoint.
        std::optional<web_service::IspApi> reply(block(std::nullopt, std::nullopt));
        const auto result =
            isp_api::prepareIspApi(reply, version, kNext, kIspApiStep, std::nullopt);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->run->family, family) << version;
    }
}

}  // namespace
