// The infrastructure check against the HTTP peer's status page.
#include "engine/network/probes/infrastructure_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/info/info_data.h"
#include "support/log_capture.h"
#include "support/peers/http_peer.h"
#include "support/test_loop.h"

namespace {

using network::InfraCheckOutcome;
using utils::async::Task;
using utils::event_loop::AsyncScope;
using utils::event_loop::ResumeReason;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;
using Messages = std::map<std::string, std::string>;

// Collects the messages logged as web-service errors. The tag is 22 characters long, so the text
// starts at `at + 22`; the length `size - at - 23` also leaves out the line's last character.
// Lines without the tag, including web-service lines of other levels, are skipped.
std::vector<std::string> error_lines() {
    std::vector<std::string> lines;
    for (const auto& line : zelto_test::LogCapture::lines()) {
        const auto at = line.text.find("[web-service] [error] ");
        if (at != std::string::npos) {
            lines.push_back(line.text.substr(at + 22, line.text.size() - at - 23));
        }
    }
    return lines;
}

// The host itself is not pinned, only that there is one; no port means the URL names none
// explicitly.
TEST(DefaultInfraCheckUrl, IsTheStatusPageOfTheStatusHost) {
    const auto& url = network::default_infra_check_url();
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.path(), "/check.json");
    EXPECT_FALSE(url.port());
    EXPECT_FALSE(url.host().empty());
}

class InfrastructureCheckTest : public testing::Test {
protected:
    // Runs one check to its end on the test loop and returns its outcome. What the check learns
    // beyond that is in `record`, to which the owner holds a pointer.
    InfraCheckOutcome run_check(const std::string& status_url, std::int64_t timeout_ms = 0) {
        network::InfraCheckOwner owner{&record, *network::Url::parse(status_url), timeout_ms};
        std::optional<InfraCheckOutcome> outcome;
        auto run = [&]() -> Task<void> {
            outcome = co_await network::checkInfrastructure(owner, context);
        };
        // Declared after the owner, the result and the closure it refers to, so it is destroyed
        // before them.
        Task<void> task = run();
        EXPECT_TRUE(loop.run_until([&] { return outcome.has_value(); }));
        // If the loop gave up, the expectation above has already failed the test; the fallback
        // only avoids reading an empty optional.
        return outcome.value_or(InfraCheckOutcome::Failed);
    }

    // Members are destroyed in reverse order, so the loop outlives the peer and the context that
    // are used with it.
    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    HttpPeer peer;
    AsyncScope context;
    // Starts with recognisable old values, so a test can tell an untouched record from a rewritten
    // one.
    zelto::pimpl::InfoInfraCheck record{.alive = true, .messages = {{"old", "message"}}};
};

TEST_F(InfrastructureCheckTest, Status200GivesThePagesVerdict) {
    // One page body with the outcome, the record contents and the presence of an error line that
    // it must lead to.
    struct Case {
        const char* body;
        InfraCheckOutcome outcome;
        bool alive;
        Messages messages;
        bool logged;
    };
    const Case cases[] = {
        {R"({"alive":false,"messages":{"en":"down for maintenance"}})",
         InfraCheckOutcome::Down,
         false,
         {{"en", "down for maintenance"}},
         false},
        {R"({"alive":true,"messages":{"en":"all systems go"}})",
         InfraCheckOutcome::Alive,
         true,
         {{"en", "all systems go"}},
         false},
        {R"({"alive":true})", InfraCheckOutcome::Alive, true, {}, false},
        // Unreadable pages keep the old reading of any 200: an outage.
        {R"({"en":"no verdict"})", InfraCheckOutcome::Down, false, {}, true},
        {"[1,2]", InfraCheckOutcome::Down, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        zelto_test::LogCapture::clear();
        // Seeds the opposite verdict and a stale message, so the expectations hold only if the
        // check wrote both. A body of `{"alive":true}` starts from alive = false and must end with
        // true and an empty map, not with the old message.
        record = {.alive = !c.alive, .messages = {{"old", "message"}}};
        peer.enqueue(Reply::ok(c.body));
        EXPECT_EQ(run_check(peer.url("/check.json")), c.outcome);
        EXPECT_EQ(record.alive, c.alive);
        EXPECT_EQ(record.messages, c.messages);
        const auto lines = error_lines();
        // Stops the test on a wrong count, because `lines[0]` is read below. An unreadable page
        // logs one line although its outcome is Down, not Failed.
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_TRUE(lines[0].starts_with("infra response deserialization failed: "))
                << lines[0];
        }
    }
    // The peer keeps its requests over all the cases, so five cases must have made five requests:
    // one for each check, with no retry.
    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/check.json");
}

TEST_F(InfrastructureCheckTest, OtherAnswersAndErrorsFailAndLeaveTheRecord) {
    Reply unavailable = Reply::status_only(503, "Service Unavailable");
    unavailable.close = true;  // the next check finds nobody listening
    peer.enqueue(unavailable);
    // Taken once while the peer is up, so both checks and the expected log lines use the same
    // address.
    const std::string url = peer.url("/check.json");
    EXPECT_EQ(run_check(url), InfraCheckOutcome::Failed);

    peer.stop();  // nobody listens any more: connection refused
    EXPECT_EQ(run_check(url), InfraCheckOutcome::Failed);

    EXPECT_TRUE(record.alive);
    EXPECT_EQ(record.messages, (Messages{{"old", "message"}}));
    // The log is not cleared between the checks, so it holds one identical line for each failure,
    // whether a 503 answer or a refused connection.
    EXPECT_EQ(error_lines(), std::vector<std::string>(2, "infra check failed, url: " + url));
}

TEST_F(InfrastructureCheckTest, CancellingTheCallerIsCancelledWithoutALine) {
    Reply stall;
    stall.stall = true;
    peer.enqueue(stall);
    // Built by hand instead of through run_check(), which would block until the end and leave no
    // moment to cancel.
    network::InfraCheckOwner owner{&record, *network::Url::parse(peer.url("/check.json"))};
    std::optional<InfraCheckOutcome> outcome;
    auto run = [&]() -> Task<void> {
        outcome = co_await network::checkInfrastructure(owner, context);
    };
    Task<void> task = run();
    // Waits until the request has reached the peer, so the cancel hits a check that is waiting for
    // its answer and not one that has yet to send.
    ASSERT_TRUE(loop.run_until([&] { return peer.request_count() == 1; }));
    context.cancel(ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return outcome.has_value(); }));
    // Cancelling has an outcome of its own: unlike a failure it logs nothing, and the record keeps
    // its old verdict.
    EXPECT_EQ(*outcome, InfraCheckOutcome::Cancelled);
    EXPECT_TRUE(record.alive);
    EXPECT_TRUE(error_lines().empty());
}

// A status host that takes the request and never answers must not hold the
// failed request's caller: the owner's time-out ends the check.
TEST_F(InfrastructureCheckTest, AStatusHostThatNeverAnswersFailsAtTheTimeOut) {
    Reply stall;
    stall.stall = true;
    peer.enqueue(stall);
    const std::string url = peer.url("/check.json");

    // With a limit of 200 ms and a peer that stays silent, only the time-out can end this check.
    // It is reported like any other failure, with the same line.
    EXPECT_EQ(run_check(url, 200), InfraCheckOutcome::Failed);
    EXPECT_EQ(error_lines(), std::vector<std::string>{"infra check failed, url: " + url});
}

}  // namespace
