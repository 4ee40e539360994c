/*
 * Runs the latency phase against a small HTTP server on this machine and checks what becomes of
 * each sample: its status, value and progress, the events it raises and the requests that were
 * sent. The fixture prepares settings, one server entry and a manager on shared engine data; tests
 * change these before calling run(), then read the record the phase left there. Failures are made
 * by replies that are late, never come or break off, by a refused port and by a cancelled step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/core/results/run_latency_statistics.h"
#include "engine/network/socket/run_task.h"
#include "engine/tests/speed/latency/latency_task.h"
#include "engine/tests/speed/latency/latency_test_manager.h"
#include "support/event_recorder.h"
#include "support/peers/http_peer.h"
#include "support/test_loop.h"

namespace test_manager::latency {
namespace {

using namespace std::chrono_literals;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;

// Not alternatives: a lost sample raises both, the error and the new sample that records it as a
// time-out.
constexpr int kNewSample = 34100;
constexpr int kSampleError = 34300;

// With a connect of 5000 and an exchange of 12000 the sample is 5000; with 20000 and 8000 it is
// 8000. A missing connect time leaves the exchange as the only value.
TEST(LatencySample, IsTheSmallerOfConnectAndExchange) {
    struct Case {
        std::optional<std::int64_t> connect;
        std::int64_t exchange;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {5'000, 12'000, 5'000},
        {20'000, 8'000, 8'000},
        {7'000, 7'000, 7'000},
        {std::nullopt, 8'000, 8'000},  // no connection of its own was timed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sampleLatency(c.connect, c.exchange), c.expected)
            << c.connect.value_or(-1) << " / " << c.exchange;
    }
}

// Starts with four samples, 10 ms apart, from one working server. The peer is a member, so it
// already exists when the constructor body asks for its URL.
class LatencyPhase : public testing::Test {
protected:
    LatencyPhase() {
        auto& test = data.test.emplace();
        auto& latency = test.config.speed.latency;
        latency.samples.value = 4;
        latency.samplesInterval.value = 10;
        latency.samplesTimeout.value = 3000;
        data.info.app.appPlatform = "linux";
        servers.push_back(server(21, peer.url("/latency")));
    }

    static web_service::Server server(std::uint32_t id, std::string latencyUrl) {
        web_service::Server s;
        s.id = id;
        s.ipVersion = 4;
        s.latencyUrl = std::move(latencyUrl);
        return s;
    }

    // Settings and servers are read when the phase is started, so a test may change them until
    // this call and may call it again afterwards; the record then holds only the new samples.
    std::optional<LatencyOutcome> run(std::chrono::milliseconds deadline = 20s) {
        return zelto_test::run_to_end(loop, runLatencyTest(manager, servers, {}), deadline);
    }

    // Refers to the engine data itself, so later statistics show through it. value() throws if no
    // phase has filled the record yet.
    const zelto::pimpl::TestSpeedLatency& record() const {
        return data.test.value().speed.value().latency.value();
    }

    std::vector<zelto::TestStatusType> statuses() const {
        std::vector<zelto::TestStatusType> out;
        for (const auto& s : record().samples) {
            out.push_back(s.status);
        }
        return out;
    }

    zelto_test::TestLoop loop;
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    core::EngineData data;
    HttpPeer peer;
    std::vector<web_service::Server> servers;
    utils::event_loop::AsyncContext step;
    LatencyTestManager manager{&step, events, data};
};

TEST_F(LatencyPhase, EverySampleIsANewConnectionWithItsOwnMeasure) {
    // Two reply headers end up in the results: "Server" as the tag of the server's entry, and the
    // identifier in the phase's list.
    Reply reply = Reply::ok("pong");
    reply.headers = {{"Server", "lat-7"}, {"zeltoServer-Identifier", "id-7"}};
    peer.set_default_reply(reply);

    ASSERT_EQ(run(), LatencyOutcome::Done);
    const auto& phase = record();
    ASSERT_EQ(phase.samples.size(), 4U);
    std::vector<double> progress;
    for (const auto& sample : phase.samples) {
        EXPECT_EQ(sample.status, zelto::TestStatusOk);
        EXPECT_GT(sample.latency, 0.0);
        progress.push_back(sample.progress);
    }
    // After sample i of 4 the progress is i * 100 / 4.
    EXPECT_EQ(progress, (std::vector<double>{25, 50, 75, 100}));
    ASSERT_EQ(phase.serversStats.size(), 1U);
    EXPECT_EQ(phase.serversStats[0].samples, phase.samples);
    EXPECT_EQ(phase.serversStats[0].tag, "lat-7");
    EXPECT_EQ(phase.serversStats[0].server.serverId, 21U);
    EXPECT_EQ(phase.serverIdentifiers, (std::vector<std::string>{"id-7"}));
    EXPECT_EQ(recorder.count(kNewSample), 4);
    EXPECT_EQ(recorder.count(kSampleError), 0);

    // Four connections for four requests: none was reused for a second sample.
    EXPECT_EQ(peer.connections_accepted(), 4U);
    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 4U);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/latency");
        EXPECT_EQ(request.header("Connection"), "close");
        // A missing header turns into an empty string here, so it fails the check on the length
        // instead of throwing.
        EXPECT_EQ(request.header("zelto-Connection-ID").value_or("").size(), 8U);
        EXPECT_NE(request.header("User-Agent").value_or("").find("-Latency-Test/"),
                  std::string::npos);
    }
}

TEST_F(LatencyPhase, ASlowReplyDoesNotCountWhenTheConnectWasFaster) {
    Reply reply = Reply::ok("pong");
    reply.delay = 400ms;
    peer.set_default_reply(reply);
    data.test->config.speed.latency.samples.value = 2;
    // Well above the 400 ms delay, so that the late replies still count as answers.
    data.test->config.speed.latency.samplesTimeout.value = 5000;

    ASSERT_EQ(run(), LatencyOutcome::Done);
    ASSERT_EQ(statuses(), (std::vector{zelto::TestStatusOk, zelto::TestStatusOk}));
    for (const auto& sample : record().samples) {
        // A loopback connect takes far less than the 400 ms the reply took.
        EXPECT_LT(sample.latency, 400.0);
    }
}

TEST_F(LatencyPhase, LostSamplesAreTimeOutsAndTheAverageIsTheTimeOut) {
    struct Case {
        const char* name;
        Reply reply;
        bool errorReported;
    };
    Reply stall;
    stall.stall = true;
    Reply drop;
    drop.drop = true;
    const std::vector<Case> cases = {
        {"no answer within the time-out", stall, true},
        {"connection dropped", drop, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer.set_default_reply(c.reply);
        // The recorder keeps ids across the cases, and the exact counts below are meant for one
        // case.
        recorder.ids.clear();
        data.test->config.speed.latency.samples.value = 2;
        data.test->config.speed.latency.samplesTimeout.value = 300;

        ASSERT_EQ(run(), LatencyOutcome::Done);
        EXPECT_EQ(statuses(), (std::vector{zelto::TestStatusTimeout, zelto::TestStatusTimeout}));
        for (const auto& sample : record().samples) {
            // A lost sample keeps a latency of zero; its status is what marks it as lost.
            EXPECT_EQ(sample.latency, 0.0);
        }
        EXPECT_EQ(recorder.count(kNewSample), 2);
        EXPECT_EQ(recorder.count(kSampleError), 2);

        // The zeros of the lost samples are not averaged. With nothing measured, the average
        // becomes the configured time-out, 300, so a dead connection does not look like a perfect
        // one.
        computeStatistics(*data.test, false);
        EXPECT_EQ(record().average, 300.0);
    }
}

TEST_F(LatencyPhase, ARefusedConnectionIsReportedAndTimesOut) {
    servers.clear();
    // A port where normally nothing listens, so the connect is turned down at once. The sample
    // still ends as a time-out, and the error event alone tells that something else went wrong.
    servers.push_back(server(21, "http://127.0.0.1:1/latency"));
    data.test->config.speed.latency.samples.value = 1;
    data.test->config.speed.latency.samplesTimeout.value = 300;

    ASSERT_EQ(run(), LatencyOutcome::Done);
    EXPECT_EQ(statuses(), (std::vector{zelto::TestStatusTimeout}));
    EXPECT_EQ(recorder.count(kSampleError), 1);
}

TEST_F(LatencyPhase, OnlyTheFirstServerIsMeasured) {
    HttpPeer other;
    servers.push_back(server(22, other.url("/latency")));

    ASSERT_EQ(run(), LatencyOutcome::Done);
    // Each server has an entry in the statistics, measured or not; the second one stays without
    // samples and is never contacted.
    ASSERT_EQ(record().serversStats.size(), 2U);
    EXPECT_EQ(record().serversStats[0].samples.size(), 4U);
    EXPECT_TRUE(record().serversStats[1].samples.empty());
    EXPECT_EQ(record().serversStats[1].server.serverId, 22U);
    EXPECT_EQ(other.request_count(), 0U);
}

TEST_F(LatencyPhase, WithoutAUsableServerNoTaskStarts) {
    for (const bool withServers : {false, true}) {
        servers.clear();
        if (withServers) {
            // The bad address stands first and a working server second. The phase does not move on
            // to the second, so the outcome is the same as with an empty list.
            servers.push_back(server(21, "not a url"));
            servers.push_back(server(22, peer.url("/latency")));
        }
        ASSERT_EQ(run(), LatencyOutcome::NoTask);
        EXPECT_TRUE(record().samples.empty());
        // The entries are made even though no task starts: 0 in the first round, 2 in the second.
        EXPECT_EQ(record().serversStats.size(), servers.size());
    }
    EXPECT_EQ(peer.request_count(), 0U);
}

TEST_F(LatencyPhase, NoSamplesConfiguredSendsNothing) {
    data.test->config.speed.latency.samples.value = 0;
    // Unlike a missing server, a sample count of zero is a finished phase and not a NoTask.
    ASSERT_EQ(run(), LatencyOutcome::Done);
    EXPECT_TRUE(record().samples.empty());
    EXPECT_EQ(peer.request_count(), 0U);
}

TEST_F(LatencyPhase, AnInterruptStopsTheTaskWithoutASampleForTheCutOne) {
    Reply stall;
    stall.stall = true;
    peer.set_default_reply(stall);
    // Long enough that the sample is still waiting when the interrupt comes, and is not lost to
    // its own time-out.
    data.test->config.speed.latency.samplesTimeout.value = 10000;

    std::optional<LatencyOutcome> outcome;
    // Starts the phase without waiting for its end, so that the test can step in halfway;
    // `outcome` stays empty until the phase is over.
    auto keeper = zelto_test::keep_result(runLatencyTest(manager, servers, {}), outcome);
    // Once the request has arrived, the sample is under way and the cancel really cuts one. That
    // sample leaves neither an entry nor an error event.
    ASSERT_TRUE(loop.run_until([&] { return peer.request_count() == 1; }));
    step.cancel(utils::event_loop::ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return outcome.has_value(); }));

    EXPECT_EQ(outcome, LatencyOutcome::Interrupted);
    EXPECT_TRUE(record().samples.empty());
    EXPECT_EQ(recorder.count(kSampleError), 0);
}

}  // namespace
}  // namespace test_manager::latency
