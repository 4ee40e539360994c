/*
 * Checks how the reply to the start call completes the URL of the end call. Each table row puts a
 * URL template and an API profile into a run, passes a reply body to updateEndCallUrl, and then
 * compares the template text, the ready flag, the endpoint's parsed URL and the number of error
 * lines. The last tests cover a run without an end call and the reading of the id by itself.
 */
#include "engine/system/isp_api/end_call_url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "isp_api_test_support.h"

namespace {

// The endpoint helper reports a failure for a URL that does not parse, so it gets a parseable one,
// which is then blanked. With the empty URL as the starting state, a text found there later can
// only come from updateEndCallUrl.
web_service::IspApiRun run_with_end(std::string spec, std::string end_url) {
    web_service::IspApiRun run;
    run.apiSpec = std::move(spec);
    run.end = isp_api_test::endpoint("http://unused.test/");
    run.end->url = network::Url();
    run.endUrl = std::move(end_url);
    return run;
}

TEST(EndCallUrl, Table) {
    struct Case {
        const char* name;
        std::string spec;
        std::string end_url;
        std::string body;
        std::string url_after;  // endUrl afterwards
        bool ready;
        std::size_t error_lines;
    };
    const std::vector<Case> cases = {
        {"id in the path", "FR-ARCEP-V1", "https://isp.test/end/{UNIQUE_ID}", R"({"id":"abc"})",
         "https://isp.test/end/abc", true, 0},
        {"id in the query", "FR-ARCEP-V1", "https://isp.test/end?id={UNIQUE_ID}&v=1",
         R"({"id":"abc"})", "https://isp.test/end?id=abc&v=1", true, 0},
        {"an id that needs encoding stays one component", "FR-ARCEP-V1",
         "https://isp.test/end?id={UNIQUE_ID}&v=1", R"({"id":"a b/c?d&e=f#g%\u00e9"})",
         "https://isp.test/end?id=a%20b%2Fc%3Fd%26e%3Df%23g%25%C3%A9&v=1", true, 0},
        {"only the first placeholder", "FR-ARCEP-V1", "https://isp.test/{UNIQUE_ID}/{UNIQUE_ID}",
         R"({"id":"x"})", "https://isp.test/x/{UNIQUE_ID}", true, 0},
        {"numeric id", "FR-ARCEP-V1", "https://isp.test/end/{UNIQUE_ID}", R"({"id":12})",
         "https://isp.test/end/{UNIQUE_ID}", false, 1},
        {"no id", "FR-ARCEP-V1", "https://isp.test/end/{UNIQUE_ID}", R"({"other":"x"})",
         "https://isp.test/end/{UNIQUE_ID}", false, 1},
        {"body not JSON", "FR-ARCEP-V1", "https://isp.test/end/{UNIQUE_ID}", "<html>",
         "https://isp.test/end/{UNIQUE_ID}", false, 1},
        {"no placeholder: no end call, no line", "FR-ARCEP-V1", "https://isp.test/end",
         R"({"id":"abc"})", "https://isp.test/end", false, 0},
        {"another API profile uses the URL as it is", "OTHER-V2",
         "https://isp.test/end/{UNIQUE_ID}", R"({"id":"abc"})", "https://isp.test/end/{UNIQUE_ID}",
         true, 0},
        {"an end URL that does not parse", "OTHER-V2", "isp.test/end", "", "isp.test/end", false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must exist before the call under test, because step_lines reads the captured lines
        // afterwards.
        zelto_test::LogCapture log;
        auto run = run_with_end(c.spec, c.end_url);
        isp_api::updateEndCallUrl(c.body, run);
        EXPECT_EQ(run.endUrl, c.url_after);
        EXPECT_EQ(run.endReady, c.ready);
        // The endpoint's URL is set exactly when the run is ready; in the other rows it stays
        // blank, even if endUrl holds text.
        EXPECT_EQ(run.end->url.text(), c.ready ? c.url_after : "");
        EXPECT_EQ(isp_api_test::step_lines("error").size(), c.error_lines);
    }
}

// The reply and the template would both be good here; the absent end endpoint alone stops the
// update, and the update must not create one.
TEST(EndCallUrl, WithoutAnEndCallNothingHappens) {
    web_service::IspApiRun run;
    run.apiSpec = "FR-ARCEP-V1";
    run.endUrl = "https://isp.test/end/{UNIQUE_ID}";
    isp_api::updateEndCallUrl(R"({"id":"abc"})", run);
    EXPECT_EQ(run.endUrl, "https://isp.test/end/{UNIQUE_ID}");
    EXPECT_FALSE(run.endReady);
    EXPECT_FALSE(run.end);
}

TEST(EndCallUrl, ReadIdFieldGivesTheLibrarysMessage) {
    EXPECT_EQ(isp_api::read_id_field(R"({"id":"abc","n":1})"), "abc");
    // An empty body, a JSON value that is not an object, and an id that is null or an object all
    // come back as an error with a text, not as an empty id.
    for (const char* body : {"", "[1]", R"({"id":null})", R"({"id":{"a":1}})"}) {
        const auto id = isp_api::read_id_field(body);
        ASSERT_FALSE(id) << body;
        EXPECT_FALSE(id.error().empty()) << body;
    }
}

}  // namespace
