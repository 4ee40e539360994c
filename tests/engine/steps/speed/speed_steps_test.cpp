/*
 * Runs the steps of the speed test one at a time on a test loop against local peers: latency
 * sampling, the transfers, the making of the upload data and the statistics. The steps work
 * together through the fixture's engine data and run state. A sampling or transfer step fills its
 * phase record, a transfer also leaves its connection id, and the statistics step after it reads
 * both and sends the events. Upload data must therefore exist before the upload, and a phase
 * record before its statistics. The tests check the id of the next step, the order of events, the
 * time-out timer and the requests the peers received.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/network/socket/run_task.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/tests/run/run_state.h"
#include "engine/steps/speed/download_test_step.h"
#include "engine/steps/speed/latency_steps.h"
#include "engine/steps/speed/transfer_stats_steps.h"
#include "engine/steps/speed/upload_steps.h"
#include "support/event_recorder.h"
#include "support/log_capture.h"
#include "support/peers/http_peer.h"
#include "support/peers/measurement/measurement_peer.h"
#include "support/test_loop.h"

namespace test_manager::step {
namespace {

using namespace std::chrono_literals;
using step_manager::BaseStep;
using step_manager::StepId;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;

// Keeps a task's value or its exception.
template <typename T>
utils::async::Task<void> capture(utils::async::Task<T> task, std::optional<T>& value,
                                 std::exception_ptr& error) {
    // Exactly one of value and error is set when the task ends, so a test can wait for either.
    // Catching here keeps the exception for the test to inspect.
    try {
        value.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
}

// Event ids as the recorder stores them. The ready event is sent whether or not the connection was
// lost; a lost event comes before it.
constexpr int kDownloadLost = 32440;
constexpr int kDownloadReady = 32410;
constexpr int kUploadLost = 33440;
constexpr int kUploadReady = 33410;
constexpr int kLatencyLost = 34440;
constexpr int kLatencyReady = 34410;

// One server, id 5, whose latency and download URLs lead to the local HttpPeer. The speed record
// exists but its phases are empty: a test either runs the step that fills a phase or emplaces it
// by hand. The pool of the run state is left empty as well, so tests of the transfers that should
// succeed have to create it.
class SpeedSteps : public testing::Test {
protected:
    SpeedSteps() {
        auto& test = data.test.emplace();
        test.speed.emplace();
        auto& latency = test.config.speed.latency;
        latency.samples.value = 3;
        latency.samplesInterval.value = 10;
        latency.samplesTimeout.value = 3000;
        web_service::Server server;
        server.id = 5;
        server.ipVersion = 4;
        server.latencyUrl = peer.url("/latency");
        server.downloadUrl = peer.url("/download");
        run_state.servers.push_back(std::move(server));
    }

    // Executes the step to its end with a running time-out timer.
    StepId execute(BaseStep& step) {
        // There are two levels to unpack: the outer one is empty when the step did not end, the
        // inner one when it ended without a next step. Both cases fail an expectation and give
        // kNoStep, so nothing empty is dereferenced.
        const auto result = zelto_test::run_to_end(loop, step.execute(timeout));
        EXPECT_TRUE(result.has_value()) << "the step did not end";
        EXPECT_TRUE(result && result->has_value());
        return result && result->has_value() ? **result : step_manager::kNoStep;
    }

    zelto::pimpl::TestSpeed& speed() { return data.test->speed.value(); }

    // Declared first and so destroyed last, after the scope, the recorder and the peer.
    zelto_test::TestLoop loop;
    utils::event_loop::AsyncScope root;
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    core::EngineData data;
    test::RunState run_state;
    HttpPeer peer;
    zelto::Timer timeout{10000ms, true};
};

TEST_F(SpeedSteps, LatencyStepSamplesTheServerAndComputesTheStatistics) {
    // execute() hands the timer over without starting it. Unless it is started here, the check
    // below that the step has stopped it would hold for a step that ignores it.
    timeout.start();
    SpeedLatencyStartSampleStep step(&root, &events, &data, &run_state, 99);
    EXPECT_EQ(execute(step), 13);
    EXPECT_FALSE(timeout.isRunning());
    const auto& phase = speed().latency.value();
    EXPECT_EQ(phase.samples.size(), 3U);
    EXPECT_GT(phase.average, 0.0);
    // Real timings vary, so only the sign is checked. One of the two values may be zero, as long
    // as the sum is positive.
    EXPECT_GT(phase.jitter + phase.minimum, 0.0);
}

TEST_F(SpeedSteps, LatencyStepWithEverySampleLostAveragesTheTimeOut) {
    Reply stall;
    stall.stall = true;
    peer.set_default_reply(stall);
    data.test->config.speed.latency.samples.value = 2;
    data.test->config.speed.latency.samplesTimeout.value = 300;

    SpeedLatencyStartSampleStep step(&root, &events, &data, &run_state, 99);
    EXPECT_EQ(execute(step), 13);
    // A lost sample counts with its full time-out: (300 + 300) / 2 = 300.
    EXPECT_EQ(speed().latency->average, 300.0);

    // Works on the samples the step above left in the phase record. The lost event comes although
    // the average is 300 and not zero, because for latency the sample statuses decide.
    SpeedLatencyStatsStep stats(&root, &events, &data, &run_state, 99);
    EXPECT_EQ(execute(stats), 14);
    EXPECT_EQ(recorder.count(kLatencyLost), 1);
}

TEST_F(SpeedSteps, LatencyStepEndsTheTestWhenInterrupted) {
    Reply stall;
    stall.stall = true;
    peer.set_default_reply(stall);
    // Long enough that the sample does not time out by itself before the interrupt.
    data.test->config.speed.latency.samplesTimeout.value = 10000;

    SpeedLatencyStartSampleStep step(&root, &events, &data, &run_state, 99);
    std::optional<BaseStep::Result> result;
    auto keeper = zelto_test::keep_result(step.execute(timeout), result);
    // Waits until the request has reached the peer, so the interrupt hits a sample that is being
    // awaited and not a step that has yet to send one.
    ASSERT_TRUE(loop.run_until([&] { return peer.request_count() == 1; }));
    step.interrupt();
    ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
    EXPECT_EQ(*result, step_manager::kTestEndStep);
    // The interrupted sample is dropped, not counted as a time-out: the phase record exists but
    // has no samples, and its average stays 0.
    EXPECT_TRUE(speed().latency->samples.empty());
    EXPECT_EQ(speed().latency->average, 0.0);
}

TEST_F(SpeedSteps, LatencyStatsReportAPhaseWithoutAnswers) {
    using zelto::TestStatusOk;
    using zelto::TestStatusTimeout;
    struct Case {
        const char* name;
        std::vector<zelto::TestStatusType> statuses;
        bool lost;
    };
    // A phase is lost when no sample was answered, which includes having no sample at all. A
    // single answer among time-outs is enough to keep it.
    const std::vector<Case> cases = {
        {"no sample", {}, true},
        {"all timed out", {TestStatusTimeout, TestStatusTimeout}, true},
        {"one answered", {TestStatusTimeout, TestStatusOk}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the record of the previous row, so its samples do not carry over.
        auto& phase = speed().latency.emplace();
        for (const auto status : c.statuses) {
            zelto::pimpl::TestLatencySample sample;
            sample.status = status;
            phase.samples.push_back(sample);
        }
        recorder.ids.clear();
        SpeedLatencyStatsStep step(&root, &events, &data, &run_state, 99);
        EXPECT_EQ(execute(step), 14);
        EXPECT_EQ(recorder.count(kLatencyLost), c.lost ? 1 : 0);
        ASSERT_EQ(recorder.count(kLatencyReady), 1);
        if (c.lost) {
            // find() gives end() for an event that was not sent, so a missing lost event fails
            // this comparison too.
            EXPECT_LT(std::find(recorder.ids.begin(), recorder.ids.end(), kLatencyLost),
                      std::find(recorder.ids.begin(), recorder.ids.end(), kLatencyReady));
        }
    }
}

TEST_F(SpeedSteps, TransferStatsAskForTcpInfoOnlyWithAnEchoedIdAndPermission) {
    peer.set_default_reply(
        Reply::ok(R"({"status":"OK","values":[{"segs_in":1000,"segs_out":10,"total_retrans":20,)"
                  R"("rtt":20500,"rttvar":3000,"remote_port":50001}]})"));
    struct Case {
        const char* name;
        bool allowed;
        bool echoed;
        bool asked;
    };
    // The request goes out only when both conditions hold; each of the last two rows takes one of
    // them away.
    const std::vector<Case> cases = {
        {"allowed with an echoed id", true, true, true},
        {"not allowed", false, true, false},
        {"id not echoed", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.test->config.speed.allowTcpInfoRequest.value = c.allowed;
        run_state.downloadConnectionId = {"AbCd1234", c.echoed};
        // A fresh record for each row, or the figures of the first row would still be there in the
        // rows that must not ask.
        auto& download = speed().download.emplace();
        download.averageIncludingSlowStart = 12.5;
        download.serversStats.emplace_back().server.serverId = 5;
        // The peer keeps counting across the rows, so each row looks at the difference.
        const std::size_t before = peer.request_count();
        recorder.ids.clear();

        timeout.start();
        SpeedDownloadStatsStep step(&root, &events, &data, &run_state, 99);
        EXPECT_EQ(execute(step), 7);
        EXPECT_FALSE(timeout.isRunning());
        EXPECT_EQ(peer.request_count() - before, c.asked ? 1U : 0U);
        // The round trip time is cut to whole thousands: 20500 gives 20. For the loss below, 20
        // retransmissions against 1000 segments give 2 percent.
        EXPECT_EQ(download.tcpLoadedLatency, c.asked ? 20 : 0);
        EXPECT_EQ(download.serversStats[0].tcpPacketLoss, c.asked ? 2 : 0);
        EXPECT_EQ(recorder.count(kDownloadLost), 0);
        EXPECT_EQ(recorder.count(kDownloadReady), 1);
    }
    // Only the first row asks, so the front request is the one that carries its connection id.
    EXPECT_EQ(peer.requests().front().header("zelto-Connection-ID"), "AbCd1234");
}

TEST_F(SpeedSteps, TransferStatsReportAZeroAverageAsALostConnection) {
    data.test->config.speed.allowTcpInfoRequest.value = false;
    // The average of a new record is 0, which the statistics step reports as a lost connection.
    // The upload's 3.0 below is not.
    speed().download.emplace();
    speed().upload.emplace().averageIncludingSlowStart = 3.0;

    SpeedDownloadStatsStep download(&root, &events, &data, &run_state, 99);
    EXPECT_EQ(execute(download), 7);
    SpeedUploadStatsStep upload(&root, &events, &data, &run_state, 99);
    EXPECT_EQ(execute(upload), 11);

    EXPECT_EQ(recorder.count(kDownloadLost), 1);
    EXPECT_EQ(recorder.count(kUploadLost), 0);
    // Position of the first event with this id, or end() if it was not sent.
    const auto at = [&](int id) { return std::find(recorder.ids.begin(), recorder.ids.end(), id); };
    EXPECT_LT(at(kDownloadLost), at(kDownloadReady));
    EXPECT_LT(at(kDownloadReady), at(kUploadReady));
}

TEST_F(SpeedSteps, StatsStepsNeedTheirPhaseRecord) {
    // No upload record has been emplaced, so the step fails with an exception instead of reporting
    // a lost connection.
    SpeedUploadStatsStep upload(&root, &events, &data, &run_state, 99);
    std::optional<BaseStep::Result> result;
    std::exception_ptr error;
    auto keeper = capture(upload.execute(timeout), result, error);
    ASSERT_TRUE(loop.run_until([&] { return error || result.has_value(); }));
    // An assertion, because rethrowing a null exception_ptr is undefined.
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), std::bad_optional_access);
}

}  // namespace
}  // namespace test_manager::step

namespace test_manager::step {
namespace {

// The download step and its statistics step against a measurement server
// that echoes the phase's connection id: the statistics are asked for by it.
TEST_F(SpeedSteps, DownloadThenItsStatisticsFromTheMeasurementServer) {
    zelto_test::peers::MeasurementPeerOptions options;
    options.download_rate = 4'000'000;
    zelto_test::peers::MeasurementPeer measurement(options);
    // Drops the fixture's server, so that the measurement server is the only one the step can use.
    run_state.servers.clear();
    web_service::Server server;
    server.id = 8;
    server.ipVersion = 4;
    server.downloadUrl = measurement.download_url();
    run_state.servers.push_back(std::move(server));
    // The transfer steps throw without a pool.
    run_state.pool.emplace();
    auto& download = data.test->config.speed.download;
    download.duration.value = 600;
    download.slowStartPeriod.value = 0;
    download.threads.value = 2;

    timeout.start();
    DownloadTest<false> step(&root, &events, &data, &run_state, 99);
    ASSERT_EQ(execute(step), 6);
    EXPECT_FALSE(timeout.isRunning());
    // The statistics step below depends on both results: the id is what it asks with, and an id
    // that was not echoed would keep it from asking.
    ASSERT_EQ(run_state.downloadConnectionId.value.size(), 8U);
    EXPECT_TRUE(run_state.downloadConnectionId.echoed);

    SpeedDownloadStatsStep stats(&root, &events, &data, &run_state, 99);
    EXPECT_EQ(execute(stats), 7);
    const auto& phase = speed().download.value();
    ASSERT_EQ(phase.serversStats.size(), 1U);

    // The server files a request once its reply is out, which may be a
    // moment after the step read it.
    const auto asked = [&] {
        for (const auto& request : measurement.requests()) {
            // Both have to match: the transfer itself also sends requests to this server, and a
            // statistics request with another id would not belong to this phase.
            if (request.endpoint == zelto_test::peers::MeasurementRequest::Endpoint::tcpinfo &&
                request.connection_id == run_state.downloadConnectionId.value) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(loop.run_until(asked, 5s));
    EXPECT_EQ(recorder.count(kDownloadReady), 1);
}

TEST_F(SpeedSteps, TransferStepsNeedThePoolOfTheRun) {
    // Runs a step that must end with an exception. The assertion leaves only the lambda, so the
    // upload is still tried when the download's check fails.
    const auto fails = [&](BaseStep& step) {
        std::optional<BaseStep::Result> result;
        std::exception_ptr error;
        auto keeper = capture(step.execute(timeout), result, error);
        EXPECT_TRUE(loop.run_until([&] { return error || result.has_value(); }));
        ASSERT_TRUE(error);
        EXPECT_THROW(std::rethrow_exception(error), std::bad_optional_access);
    };
    DownloadTest<true> download(&root, &events, &data, &run_state, 99);
    fails(download);
    UploadTest<false> upload(&root, &events, &data, &run_state, 99);
    fails(upload);
}

TEST_F(SpeedSteps, UploadDataIsMadeInFullEvenWhenTheStepIsInterrupted) {
    run_state.upload.randomBufferSize = 4'000'000;
    for (const bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt ? "interrupted" : "not interrupted");
        // Emptied so that the size checked below comes from this pass alone.
        run_state.uploadPayload.clear();
        recorder.ids.clear();
        timeout.start();
        SpeedUploadDataGenerationStep step(&root, &events, &data, &run_state, 99);
        std::optional<BaseStep::Result> result;
        auto keeper = zelto_test::keep_result(step.execute(timeout), result);
        // The interrupt comes before the loop is run. The step still makes all of its data, and
        // the interrupt shows only in the next step and the event.
        if (interrupt) {
            step.interrupt();
        }
        ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
        EXPECT_EQ(*result, interrupt ? step_manager::kTestEndStep : StepId{9});
        ASSERT_EQ(run_state.uploadPayload.size(), 4'000'000U);
        // The parameter is unsigned because isalnum is undefined for negative values other than
        // EOF, which a signed char could produce.
        EXPECT_TRUE(std::all_of(run_state.uploadPayload.begin(), run_state.uploadPayload.end(),
                                [](unsigned char c) { return std::isalnum(c) != 0; }));
        // The generation leaves the time-out armed.
        EXPECT_TRUE(timeout.isRunning());
        EXPECT_EQ(recorder.count(30500), interrupt ? 1 : 0);
        timeout.stop();
    }
}

// The upload data, the upload step and its statistics step against a
// measurement server that echoes the phase's connection id.
TEST_F(SpeedSteps, UploadThenItsStatisticsFromTheMeasurementServer) {
    zelto_test::peers::MeasurementPeer measurement;
    run_state.servers.clear();
    web_service::Server server;
    server.id = 8;
    server.ipVersion = 4;
    server.downloadUrl = measurement.download_url();
    server.uploadUrl = measurement.upload_url();
    run_state.servers.push_back(std::move(server));
    run_state.pool.emplace();
    // Shorter than either part sent below, 8192 and 300,000 bytes, so a part cannot be a single
    // slice of the generated data.
    run_state.upload.randomBufferSize = 1000;
    auto& upload = data.test->config.speed.upload;
    upload.duration.value = 600;
    upload.slowStartPeriod.value = 100;
    upload.threads.value = 2;
    upload.fileSize.value = 300'000;

    // Has to run before the upload step, which sends the payload made here.
    SpeedUploadDataGenerationStep generation(&root, &events, &data, &run_state, 99);
    ASSERT_EQ(execute(generation), 9);
    timeout.start();
    UploadTest<false> step(&root, &events, &data, &run_state, 99);
    ASSERT_EQ(execute(step), 10);
    EXPECT_FALSE(timeout.isRunning());
    // A copy of this phase's id. The file variant at the end is compared with the run state, which
    // holds the id of its own phase by then.
    const test::PhaseConnectionId id = run_state.uploadConnectionId;
    ASSERT_EQ(id.value.size(), 8U);
    EXPECT_TRUE(id.echoed);
    const auto& phase = speed().upload.value();
    EXPECT_GT(phase.averageIncludingSlowStart, 0.0);
    ASSERT_EQ(phase.serversStats.size(), 1U);

    SpeedUploadStatsStep stats(&root, &events, &data, &run_state, 99);
    EXPECT_EQ(execute(stats), 11);
    EXPECT_EQ(recorder.count(kUploadLost), 0);
    EXPECT_EQ(recorder.count(kUploadReady), 1);

    using zelto_test::peers::MeasurementRequest;
    // Returns copies, so an earlier result keeps its size while the server goes on receiving; the
    // comparison of sent with after relies on that.
    const auto requests_of = [&](MeasurementRequest::Endpoint endpoint) {
        std::vector<MeasurementRequest> found;
        for (const auto& request : measurement.requests()) {
            if (request.endpoint == endpoint) {
                found.push_back(request);
            }
        }
        return found;
    };
    const auto asked = [&] { return !requests_of(MeasurementRequest::Endpoint::tcpinfo).empty(); };
    EXPECT_TRUE(loop.run_until(asked, 5s));
    for (const auto& request : requests_of(MeasurementRequest::Endpoint::tcpinfo)) {
        EXPECT_EQ(request.connection_id, id.value);
    }
    // Two threads share 16 KiB: the first parts carry 8 KiB each (and the
    // multipart layout around them).
    const auto sent = requests_of(MeasurementRequest::Endpoint::upload);
    ASSERT_FALSE(sent.empty());
    // 16384 / 2 = 8192 bytes of data for each thread, plus 228 bytes of layout.
    EXPECT_EQ(sent.front().body_length, 8192U + 228U);
    EXPECT_EQ(sent.front().connection_id, id.value);

    // The file variant sends the configured file size in one part per task.
    upload.threads.value = 1;
    UploadTest<true> file(&root, &events, &data, &run_state, 99);
    ASSERT_EQ(execute(file), 10);
    const auto after = requests_of(MeasurementRequest::Endpoint::upload);
    // Without a new request, back() would be a part of the first upload and the checks below would
    // look at the wrong phase.
    ASSERT_GT(after.size(), sent.size());
    EXPECT_EQ(after.back().body_length, 300'000U + 228U);
    EXPECT_EQ(after.back().connection_id, run_state.uploadConnectionId.value);
}

// An interrupt while the servers' TCP statistics are awaited ends the wait
// at once and sends the run to the closing steps.
TEST_F(SpeedSteps, InterruptingTheDownloadStatisticsEndsTheTest) {
    zelto_test::LogCapture logs;
    Reply stall;
    stall.stall = true;
    peer.set_default_reply(stall);
    data.test->config.speed.allowTcpInfoRequest.value = true;
    // Permission and an echoed id are both needed, or the step would send no request and there
    // would be no wait to interrupt.
    run_state.downloadConnectionId = {"AbCd1234", true};
    auto& download = speed().download.emplace();
    download.averageIncludingSlowStart = 12.5;
    download.serversStats.emplace_back().server.serverId = 5;

    SpeedDownloadStatsStep step(&root, &events, &data, &run_state, 99);
    std::optional<BaseStep::Result> result;
    auto keeper = zelto_test::keep_result(step.execute(timeout), result);
    // The stalled peer has the request but does not answer, so the step is waiting for the
    // statistics when the interrupt comes.
    ASSERT_TRUE(loop.run_until([&] { return peer.request_count() == 1; }));
    step.interrupt();
    ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
    EXPECT_EQ(*result, step_manager::kTestEndStep);
    EXPECT_EQ(logs.count("step ZeltoEventTestSpeedDownloadStats interrupted"), 1U);
    EXPECT_EQ(recorder.count(30500), 1);
}

}  // namespace
}  // namespace test_manager::step
