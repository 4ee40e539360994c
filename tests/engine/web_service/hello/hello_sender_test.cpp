// Hello against the local web service: what its reply writes into the device
// and the location, the events that follow, and the failures that change
// nothing.
#include "engine/web_service/hello/hello_sender.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime/logging/engine_loggers.h"
#include "support/logger_lines.h"
#include "engine/web_service/client/service_fixture.h"

namespace {

using web_service_test::log_lines;
using zelto::LocationType;
using zelto_test::peers::WebServiceReply;

// Event ids as the recorder stores them. When a reply carries both blocks, the device event comes
// before the location event.
constexpr int kDeviceUpdated = 23000;
constexpr int kLocationUpdated = 24000;
// Location timestamps count units of 100 nanoseconds, ten million to the second.
constexpr std::uint64_t kTicksPerSecond = 10'000'000;

// Turns a void task into one with a result, so that ASSERT_TRUE has a value to test once the task
// has run to its end.
utils::async::Task<bool> finished(utils::async::Task<void> task) {
    co_await task;
    co_return true;
}

// Starts from a known brand and a timestamp of 42, values the scripted replies do not produce, so
// a test can tell an untouched field from a written one.
class HelloTest : public web_service_test::ServiceTest {
protected:
    HelloTest() {
        // The sender's constructor is given *manager, so the manager has to exist first.
        make_manager();
        hello = std::make_unique<web_service::HelloSender>(&root, data, events, *manager);
        data.device.zeltoBrand = "old brand";
        data.location.emplace();
        data.location->timestamp = 42;
    }
    // Order matters: cancel ends a call still in flight, wait lets its coroutine finish on the
    // loop, and only then is the sender destroyed. A task left running could otherwise resume into
    // a freed object.
    void TearDown() override {
        hello->cancel(utils::event_loop::ResumeReason::Interrupted);
        run(finished(hello->wait()));
        hello.reset();
    }

    void send() { ASSERT_TRUE(run(finished(hello->send_hello()))); }

    // The built-in hello reply with `changes` applied (null removes a key).
    nlohmann::json reply(const nlohmann::json& changes) const {
        nlohmann::json body = peer.default_body("hello");
        for (const auto& [key, value] : changes.items()) {
            // Null stands for a missing key here, so this helper cannot send a literal null at the
            // top level.
            if (value.is_null()) {
                body.erase(key);
            } else {
                body[key] = value;
            }
        }
        return body;
    }

    std::unique_ptr<web_service::HelloSender> hello;
};

TEST_F(HelloTest, TheReplySetsDeviceAndLocation) {
    zelto_test::LoggerLines debug{logging::loggers::engine_process()};
    // One day after the epoch gives a timestamp easy to work out: 86400 s * 10,000,000 =
    // 864,000,000,000 ticks.
    peer.script("hello", {.body = reply({{"DateTime", "1970-01-02 00:00:00"},
                                         {"GeoIP",
                                          {{"Latitude", 45.75},
                                           {"Longitude", 4.85},
                                           {"RegionCode", "ARA"},
                                           {"CountryCode", "FR"}}}})});
    send();

    const auto requests = peer.requests_of("hello");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].ipv6);
    EXPECT_EQ(data.device.zeltoBrand, "Zelto Test");
    EXPECT_EQ(data.device.zeltoModel, "Loopback Device");
    EXPECT_EQ(data.device.zeltoHashtag, "#loopback");
    zelto::pimpl::Location expected;
    expected.timestamp = 86400 * kTicksPerSecond;
    expected.type = LocationType::GeoIp;
    expected.latitude = 45.75;
    expected.longitude = 4.85;
    // Comparing the whole location, not just the four fields set above, also catches a stray write
    // elsewhere in it.
    EXPECT_EQ(data.location, expected);
    EXPECT_EQ(recorder.ids, (std::vector<int>{kDeviceUpdated, kLocationUpdated}));
    EXPECT_EQ(debug.lines(), std::vector<std::string>{"[debug] start update location"});
}

TEST_F(HelloTest, EachBlockChangesOnlyWhatItCarries) {
    struct Case {
        const char* name;
        nlohmann::json changes;
        bool device;
        bool location;
        std::vector<int> events;
        std::vector<std::string> errors;
    };
    // Device and position are applied independently, each with its own event. The key is
    // case-sensitive: "GeoIP" is read, "GeoIp" is ignored. A date with a T between day and time
    // fails to parse, yet the position from that reply is still stored and announced; the
    // timestamp alone stays at 42.
    const Case cases[] = {
        {"neither block", {{"Terminal", nullptr}, {"GeoIP", nullptr}}, false, false, {}, {}},
        {"terminal only", {{"GeoIP", nullptr}}, true, false, {kDeviceUpdated}, {}},
        {"position only", {{"Terminal", nullptr}}, false, true, {kLocationUpdated}, {}},
        {"the netInfo spelling is no position",
         {{"Terminal", nullptr},
          {"GeoIP", nullptr},
          {"GeoIp", {{"Latitude", 1}, {"Longitude", 2}, {"RegionCode", ""}, {"CountryCode", ""}}}},
         false,
         false,
         {},
         {}},
        {"a date that does not parse",
         {{"Terminal", nullptr}, {"DateTime", "2024-01-01T00:00:00"}},
         false,
         true,
         {kLocationUpdated},
         {"Failed to parse time 2024-01-01T00:00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sender and its data live through the whole loop, so logs, events and fields are put
        // back before each case; otherwise the result of one case could pass for that of the next.
        zelto_test::LogCapture::clear();
        recorder.ids.clear();
        data.device.zeltoBrand = "old brand";
        // A fresh location has type None and latitude 0, the values expected below when no
        // position arrives.
        data.location.emplace();
        data.location->timestamp = 42;
        peer.script("hello", {.body = reply(c.changes)});

        send();

        EXPECT_EQ(data.device.zeltoBrand, c.device ? "Zelto Test" : "old brand");
        EXPECT_EQ(data.location->type, c.location ? LocationType::GeoIp : LocationType::None);
        // 48.8566 is the latitude in the peer's built-in reply, which these cases leave in place.
        EXPECT_EQ(data.location->latitude, c.location ? 48.8566 : 0);
        if (c.location && c.errors.empty()) {
            EXPECT_NE(data.location->timestamp, 42u);
        } else {
            EXPECT_EQ(data.location->timestamp, 42u);
        }
        EXPECT_EQ(recorder.ids, c.events);
        EXPECT_EQ(log_lines("engine-process", "error"), c.errors);
    }
}

TEST_F(HelloTest, FailuresChangeNothing) {
    struct Case {
        const char* name;
        std::string platform;
        std::optional<WebServiceReply> reply;
        std::string error;
        std::size_t sent;
    };
    // Three stages of failure: the request cannot be built, the service answers 500, and the reply
    // is JSON of the wrong shape. The last has no text of its own to expect, so its empty error
    // means that just the common prefix is checked.
    const Case cases[] = {
        {"no request", "toaster", std::nullopt,
         "Error when creating hello request: Invalid platform type", 0},
        {"refused", "", WebServiceReply{.status = 500},
         "Hello web service fails with error: Internal Server Error", 1},
        {"no reply record", "", WebServiceReply{.body = {{"Terminal", "not an object"}}}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelto_test::LogCapture::clear();
        recorder.ids.clear();
        // The peer keeps the requests of earlier cases, so the check is on the difference: 0 for
        // "toaster", which fails before sending, and 1 for the others.
        const std::size_t before = peer.requests_of("hello").size();
        data.info.app.appPlatform = c.platform;
        if (c.reply) {
            peer.script("hello", *c.reply);
        }

        send();

        EXPECT_EQ(peer.requests_of("hello").size(), before + c.sent);
        const auto errors = log_lines("engine-process", "error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with(c.error.empty() ? "Hello web service fails with error: "
                                                          : c.error))
            << errors[0];
        EXPECT_EQ(data.device.zeltoBrand, "old brand");
        EXPECT_EQ(data.location->timestamp, 42u);
        EXPECT_FALSE(recorder.contains(kDeviceUpdated));
        EXPECT_FALSE(recorder.contains(kLocationUpdated));
        // A call that reached the service leaves an event behind even though it failed, but
        // neither update event; a request that could not be built leaves none.
        EXPECT_EQ(recorder.ids.empty(), c.sent == 0) << "a failed call has the manager's event";
    }
}

// Follows one call through start, wait and cancel. The task taken from wait before the cancel is
// the one that must complete after it.
TEST_F(HelloTest, StartKeepsTheTaskThatWaitAwaitsAndCancelEndsIt) {
    EXPECT_TRUE(hello->wait().done()) << "nothing started yet";
    // The long delay keeps the reply outstanding, so the cancel below meets a call in flight.
    peer.script("hello", {.delay = std::chrono::seconds(30)});
    hello->start();
    // Waits until the request has reached the peer; cancelling sooner could end the task before
    // anything was sent.
    ASSERT_TRUE(loop.run_until([&] { return !peer.requests_of("hello").empty(); }));
    auto waited = hello->wait();
    EXPECT_FALSE(waited.done());

    hello->cancel(utils::event_loop::ResumeReason::Interrupted);

    ASSERT_TRUE(run(finished(std::move(waited))));
    EXPECT_EQ(data.device.zeltoBrand, "old brand");
    hello->start();  // cancelled for good: sends nothing more
    ASSERT_TRUE(run(finished(hello->wait())));
    // The single request is the one from the first start.
    EXPECT_EQ(peer.requests_of("hello").size(), 1u);
}

}  // namespace
