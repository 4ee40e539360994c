/*
 * Checks two pieces behind the status request: the choice of its URL, and the conversion of the
 * JSON answer into a Response. The conversion is run through nlohmann's get_to() on parsed text,
 * so the exceptions it throws are seen here directly. It accepts several spellings of the verdict,
 * and throws when a field has a form it cannot read.
 */
#include "engine/network/probes/infra_check.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime/settings/settings.h"

namespace {

using network::infra_check::Response;
using nlohmann::json;

TEST(InfraCheckUrl, DefaultIsTheStatusPage) {
    const auto url = network::infra_check_url();
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), settings::infra_check_host());
    EXPECT_EQ(url.port(), std::nullopt);
    EXPECT_EQ(url.path(), "/check.json");
    EXPECT_EQ(url.query(), "");
}

TEST(InfraCheckUrl, OverrideReplacesTheDefaultOnlyWhenItParses) {
    // An absent override and one that is not a URL both fall back to the default, so a mistyped
    // value does not leave the check without a target.
    EXPECT_EQ(network::infra_check_url(std::nullopt).text(), network::infra_check_url().text());
    EXPECT_EQ(network::infra_check_url("http://127.0.0.1:8080/status.json").text(),
              "http://127.0.0.1:8080/status.json");
    EXPECT_EQ(network::infra_check_url("no url at all").text(), network::infra_check_url().text());
}

TEST(InfraCheckReply, Reads) {
    struct Case {
        const char* body;
        bool alive;
        std::optional<std::map<std::string, std::string>> messages;
    };
    // A verdict given as a string is read as a number, so "0" is false and "7" true, while null
    // counts as false. For the messages, an empty array is as good as an empty object, but null
    // means there are none.
    const Case cases[] = {
        {R"({"alive": true})", true, std::nullopt},
        {R"({"alive": "0", "messages": []})", false, std::map<std::string, std::string>{}},
        {R"({"alive": "7", "messages": {}})", true, std::map<std::string, std::string>{}},
        {R"({"alive": null, "messages": null})", false, std::nullopt},
        {R"({"messages": {"en": "Maintenance tonight", "de": "Wartung"}, "alive": false})", false,
         std::map<std::string, std::string>{{"de", "Wartung"}, {"en", "Maintenance tonight"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Response response;
        // Starts from the opposite value, so a conversion that left the field alone would be
        // caught. For a null verdict it begins as true and has to be set to false.
        response.alive = !c.alive;
        json::parse(c.body).get_to(response);
        EXPECT_EQ(response.alive, c.alive);
        EXPECT_EQ(response.messages, c.messages);
    }
}

TEST(InfraCheckReply, FailsAsAWhole) {
    // Strings are converted but bare numbers are not, so 1 fails where "1" would be read. "yes"
    // gets as far as the number conversion and fails there.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"alive": 1})", "type must be boolean, but is number"},
        {R"({"messages": {}})", "key 'alive' not found"},
        {R"({"alive": true, "messages": {"en": 5}})", "type must be string, but is number"},
        {R"({"alive": true, "messages": "down"})", "type must be object, but is string"},
        {R"({"alive": "yes"})", "invalid stoll argument"},
        {R"([true])", "cannot use at() with array"},
    };
    for (const auto& [body, text] : cases) {
        SCOPED_TRACE(body);
        Response response;
        try {
            json::parse(body).get_to(response);
            // Reached only if nothing was thrown, and records the failure without leaving the
            // loop.
            ADD_FAILURE() << "read";
        } catch (const std::exception& error) {
            // Looks for a part of the text, as the library puts its own prefix with an error
            // number before it.
            EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
        }
    }
}

}  // namespace
