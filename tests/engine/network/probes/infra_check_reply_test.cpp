// Reading the status page's answer.
#include "engine/network/probes/infra_check_reply.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

using Messages = std::map<std::string, std::string>;

TEST(InfraCheckReply, ReadsTheVerdictAndMessagesOrLogsWhyNot) {
    struct Case {
        const char* body;
        bool alive;
        std::optional<Messages> messages;
        bool logged;
    };
    // A missing "messages" gives no map and an empty object gives an empty one, and the two stay
    // distinct. A reply that cannot be read in full yields false and no map, even where "alive"
    // itself was readable.
    const Case cases[] = {
        {R"({"alive":false,"messages":{"en":"maintenance","fr":"maintenance en cours"}})", false,
         Messages{{"en", "maintenance"}, {"fr", "maintenance en cours"}}, false},
        {R"({"alive":true,"messages":{}})", true, Messages{}, false},
        {R"({"alive":true})", true, std::nullopt, false},
        {R"({"alive":"1"})", true, std::nullopt, false},
        {R"({"messages":{"en":"no verdict"}})", false, std::nullopt, true},
        {R"({"alive":false,"messages":{"en":1}})", false, std::nullopt, true},
        {R"({"alive":false} trailing)", false, std::nullopt, true},
        {"", false, std::nullopt, true},
    };
    zelto_test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        zelto_test::LogCapture::clear();
        const auto response = network::infra_check::read_response(c.body);
        EXPECT_EQ(response.alive, c.alive);
        EXPECT_EQ(response.messages, c.messages);
        // Does not tell a missing map from an empty one: both come back empty.
        EXPECT_EQ(network::infra_check::read_messages(c.body), c.messages.value_or(Messages{}));
        const auto errors = zelto_test::log_lines("web-service", "error");
        // A bad body is read twice here, once by each function, and each reading logs its own
        // error. Hence two lines, or none for a good body.
        ASSERT_EQ(errors.size(), c.logged ? 2u : 0u);
        if (c.logged) {
            EXPECT_TRUE(errors[0].starts_with("infra response deserialization failed: "))
                << errors[0];
        }
    }
}

}  // namespace
