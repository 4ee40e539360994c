/*
 * Checks what becomes of the outcome of an ISP API call, be it a reply or an error, without using
 * a network. buildIspApiUrlResponse turns the outcome, the duration and the endpoint into a record
 * and writes a log line. onIspApiResponse stores such a record in its destination and, for a start
 * call with a reply, also completes the end URL in the run. Replies are made by parsing a head
 * text, and errors are set directly.
 */
#include "engine/system/isp_api/isp_api_response.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/logging/engine_loggers.h"
#include "isp_api_test_support.h"
#include "support/logger_lines.h"

namespace {

using isp_api::IspApiCall;
using isp_api::IspApiOutcome;
using network::http::Error;
using network::http::ErrorCode;
using network::http::Method;

// Durations are given in microseconds and recorded in whole milliseconds, rounded down: 150000
// gives 150, 2999 gives 2 and 999 gives 0. A failed call records time 0 whatever it took, as the
// time-out row with 5000000 shows.
TEST(IspApiResponse, OutcomeTable) {
    struct Case {
        const char* name;
        IspApiOutcome outcome;
        std::int64_t micros;
        std::uint16_t status;
        std::string message;
        std::string body;
        std::uint32_t time;
    };
    std::vector<Case> cases;
    cases.push_back({"ok", isp_api_test::reply(200, "OK", {}, R"({"id":"abc"})"), 150000, 200, "OK",
                     R"({"id":"abc"})", 150});
    cases.push_back({"not found keeps its status", isp_api_test::reply(404, "Not Found"), 2999, 404,
                     "Not Found", "", 2});
    // 599 does not fit into eight bits, so a status narrowed to one byte on its way would show
    // here.
    cases.push_back(
        {"status above 255 kept whole", isp_api_test::reply(599, "Odd"), 999, 599, "Odd", "", 0});
    cases.push_back({"time-out", std::unexpected(Error(ErrorCode::Timeout)), 5000000,
                     zelto::pimpl::kIspApiStatusTimeout, "TIMEOUT", "", 0});
    // Errors other than a time-out share one status and message; a cancelled call cannot be told
    // from a socket error in the record.
    cases.push_back({"socket error", std::unexpected(Error(ErrorCode::SocketError)), 7000,
                     zelto::pimpl::kIspApiStatusError, "ERROR", "", 0});
    cases.push_back({"cancelled", std::unexpected(Error(ErrorCode::Cancelled)), 7000,
                     zelto::pimpl::kIspApiStatusError, "ERROR", "", 0});

    // URL and method in the record come from this endpoint, so they are filled in for failed calls
    // too.
    const auto call = isp_api_test::endpoint("https://isp.test/api/start?x=1", Method::Post);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = isp_api::buildIspApiUrlResponse(c.outcome, c.micros, call);
        EXPECT_EQ(record.url, "https://isp.test/api/start?x=1");
        EXPECT_EQ(record.method, "POST");
        EXPECT_EQ(record.statusCode, c.status);
        EXPECT_EQ(record.statusMessage, c.message);
        EXPECT_EQ(record.body, c.body);
        EXPECT_EQ(record.time, c.time);
        if (!c.outcome) {
            EXPECT_TRUE(record.headers.empty());
        }
    }
}

// Pins the name for each number from 0 to 8. The values 9 and -1 match no method and must give
// "Unknown".
TEST(IspApiResponse, MethodNamesFollowTheClient) {
    const std::vector<std::pair<int, std::string>> names = {
        {0, "GET"},     {1, "HEAD"},  {2, "POST"},  {3, "PUT"},     {4, "DELETE"},  {5, "CONNECT"},
        {6, "OPTIONS"}, {7, "TRACE"}, {8, "PATCH"}, {9, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [number, name] : names) {
        auto call = isp_api_test::endpoint("http://isp.test/");
        call.method = static_cast<Method>(number);
        // An error outcome is enough here, since the method name does not depend on a reply.
        const auto record = isp_api::buildIspApiUrlResponse(
            std::unexpected(Error(ErrorCode::SocketError)), 0, call);
        EXPECT_EQ(record.method, name) << number;
    }
}

// A header name that occurs twice has one entry in the map, so its values are joined in order of
// arrival: the two Set-Cookie lines become "a=1, b=2". Overwriting would lose the first.
TEST(IspApiResponse, EveryReplyHeaderIsKept) {
    const auto record = isp_api::buildIspApiUrlResponse(
        isp_api_test::reply(
            200, "OK",
            {"Content-Type: application/json", "X-Line: 7", "Set-Cookie: a=1", "Set-Cookie: b=2"}),
        0, isp_api_test::endpoint("http://isp.test/"));
    const std::map<std::string, std::string> expected = {
        {"Content-Type", "application/json"}, {"X-Line", "7"}, {"Set-Cookie", "a=1, b=2"}};
    EXPECT_EQ(record.headers, expected);
}

// One reply and one failure give one line each, on different levels: the reply on debug, the
// failure on error.
TEST(IspApiResponse, LogLines) {
    zelto_test::LogCapture log;
    zelto_test::LoggerLines debug(logging::loggers::step());
    const auto call = isp_api_test::endpoint("http://isp.test/");
    isp_api::buildIspApiUrlResponse(
        isp_api_test::reply(200, "OK", {}, R"({"id":"abc","access_token":"t0k3n"})"), 150000, call);
    isp_api::buildIspApiUrlResponse(std::unexpected(Error(ErrorCode::Timeout)), 0, call);

    // The logged body is written anew from the parsed JSON with sorted keys, which is why
    // access_token stands before id although the reply has them the other way round.
    EXPECT_EQ(
        debug.messages("debug"),
        std::vector<std::string>{R"(isp api response [200] {"access_token":"***","id":"abc"})"});
    EXPECT_EQ(debug.messages("error"),
              std::vector<std::string>{"isp api failed with error: timeout"});
    EXPECT_EQ(log.count("t0k3n"), 0u);
}

// Two conditions must hold before the end URL is built: the call is the start call, and it has a
// reply. Each of the other rows breaks one of them. The HTTP status is no condition.
TEST(IspApiResponse, OnlyAStartReplyBuildsTheEndUrl) {
    struct Case {
        const char* name;
        IspApiCall call;
        bool replied;
        bool endReady;
    };
    const Case cases[] = {
        {"start with a reply", IspApiCall::Start, true, true},
        {"start without a reply", IspApiCall::Start, false, false},
        {"end with a reply", IspApiCall::End, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        web_service::IspApiRun run;
        run.apiSpec = "FR-ARCEP-V1";
        run.end = isp_api_test::endpoint("http://isp.test/");
        run.end->url = network::Url();
        run.endUrl = "http://isp.test/end/{UNIQUE_ID}";
        // The destination begins with an older record, so the test can see that it is replaced
        // even when the call failed.
        std::optional<zelto::pimpl::TestIspApiUrlResp> destination;
        destination.emplace().url = "earlier";

        // A 500 still counts as a reply: its body gives the id.
        const IspApiOutcome outcome =
            c.replied
                ? IspApiOutcome(isp_api_test::reply(500, "Server Error", {}, R"({"id":"z9"})"))
                : IspApiOutcome(std::unexpected(Error(ErrorCode::Timeout)));
        // The endpoint passed here supplies the recorded URL; the end endpoint inside the run is
        // the one that may be completed.
        isp_api::onIspApiResponse(c.call, destination, outcome, 1000,
                                  isp_api_test::endpoint("http://isp.test/start"), run);

        ASSERT_TRUE(destination);
        EXPECT_EQ(destination->url, "http://isp.test/start");
        EXPECT_EQ(run.endReady, c.endReady);
        // The id "z9" replaces the placeholder; in the other rows the URL stays blank, as set
        // above.
        EXPECT_EQ(run.end->url.text(), c.endReady ? "http://isp.test/end/z9" : "");
    }
}

}  // namespace
