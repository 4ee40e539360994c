// A speed test through the engine, end to end on loopback: the web service
// hands out the local measurement server, the engine measures download,
// upload and latency against it and uploads a result that carries them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../core/engine_process/engine_fixture.h"
#include "engine/api/engine/engine_impl.h"
#include "host_delegate.h"
#include "support/log_capture.h"
#include "support/peers/measurement/measurement_peer.h"

namespace {

using namespace std::chrono_literals;
using Endpoint = zelto_test::peers::MeasurementRequest::Endpoint;

// Download, upload and latency with the shortest phases the configuration
// check accepts; a single run (no repeat), so no wait follows it.
zelto::TestConfig short_speed_config() {
    zelto::TestConfig config;
    config.setType(zelto::TestType::Speed);
    config.setRepeat(0);
    config.speed().download().setDuration(1000);
    config.speed().download().setThreads(2);
    config.speed().upload().setDuration(1000);
    config.speed().upload().setThreads(2);
    config.speed().latency().setSamples(5);
    config.speed().latency().setSamplesInterval(10);
    return config;
}

// Start events of the steps a speed run passes through, in chain order.
const std::vector<zelto::EventType> kSpeedChain = {
    zelto::ZeltoEventTestConfigAnalysis,       zelto::ZeltoEventTestSpeedGetConfig,
    zelto::ZeltoEventTestSpeedDownloadConnect, zelto::ZeltoEventTestSpeedDownloadStats,
    zelto::ZeltoEventTestSpeedDownloadPause,   zelto::ZeltoEventTestSpeedUploadDataGeneration,
    zelto::ZeltoEventTestSpeedUploadConnect,   zelto::ZeltoEventTestSpeedUploadStats,
    zelto::ZeltoEventTestSpeedUploadPause,     zelto::ZeltoEventTestSpeedLatencyStartSample,
    zelto::ZeltoEventTestSpeedLatencyStats,    zelto::ZeltoEventTestSpeedLatencyPause,
    zelto::ZeltoEventTestResultsPrepare,       zelto::ZeltoEventTestResultsSend,
    zelto::ZeltoEventTestCheckForNextTest,     zelto::ZeltoEventTestNoMoreTests,
};

class EngineSpeedTest : public testing::Test {
protected:
    EngineSpeedTest() {
        // The web service has to know the measurement server before a run asks it for the speed
        // configuration.
        web_service.set_measurement_servers(measurement);
        engine->set_process_options(engine_test::wired_options());
        engine->setDelegate(&host);
        engine->setPersistentStoragePath(folder.path() / "engine.db");
        engine->start("3.1.0", "3.1", loop.delegate());
        // A constructor cannot use the fatal ASSERT macros, so the outcome is kept and the test
        // asserts it first.
        started = loop.run_until([&] { return host.count(zelto::ZeltoEventEngineStart) > 0; }, 60s);
    }

    ~EngineSpeedTest() override {
        engine->stop_tests("teardown");
        engine->stop();
        // Stopping finishes on the loop, so the loop is kept turning until the engine is idle, for
        // 60 seconds at the longest.
        loop.run_until([&] { return engine->idle(); }, 60s);
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    zelto_test::peers::MeasurementPeer measurement;
    zelto_test::peers::WebServicePeer web_service;
    engine_test::PeerDeployment deployment{web_service};
    engine_test::ScratchFolder folder;
    engine_test::RecordingHost host;
    // Declared after the peers, the loop and the host, so it is destroyed while they still stand.
    std::unique_ptr<zelto::pimpl::Engine> engine = std::make_unique<zelto::pimpl::Engine>();
    bool started = false;

    // What a failure shows: the events the host saw, and the engine's step
    // lines, warnings and errors.
    std::string events_and_log() const {
        // Codes are printed as numbers in order of arrival, so a series that reached its end shows
        // 30300 among them.
        std::string text = "events:";
        for (const zelto::EventType code : host.codes) {
            text += ' ' + std::to_string(static_cast<int>(code));
        }
        for (const auto& line : zelto_test::LogCapture::lines()) {
            // Step lines are picked by their text because their level may lie below the threshold.
            if (line.level >= 3 || line.text.find("[step]") != std::string::npos) {
                text += '\n' + line.text;
            }
        }
        return text;
    }
};

TEST_F(EngineSpeedTest, ASpeedRunMeasuresAgainstTheHandedOutServerAndUploadsItsSpeeds) {
    ASSERT_TRUE(started);
    engine->start_tests({short_speed_config()}, "", false);
    ASSERT_TRUE(
        loop.run_until([&] { return host.count(zelto::ZeltoEventTestNoMoreTests) > 0; }, 120s));

    std::vector<zelto::EventType> chain;
    // Keeps order and duplicates and drops only codes that are not in the chain. A step that is
    // missing, repeated or out of place therefore fails the comparison. Latency takes five
    // samples, yet its start event is expected once, so that event stands for the phase and not
    // for a sample.
    std::ranges::copy_if(host.codes, std::back_inserter(chain), [](zelto::EventType code) {
        return std::ranges::count(kSpeedChain, code);
    });
    EXPECT_EQ(chain, kSpeedChain) << events_and_log();
    // Not part of the chain, so it is counted apart and its place among the steps is left open.
    EXPECT_EQ(host.count(zelto::ZeltoEventTestResultsReady), 1) << events_and_log();

    const auto saved = web_service.requests_of("saveResult");
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(saved.size(), 1u);
    // A missing speedResult becomes a null value here, which the next check reports together with
    // the whole body.
    const nlohmann::json speed = saved.front().body.value("speedResult", nlohmann::json());
    ASSERT_TRUE(speed.is_object()) << saved.front().body.dump();
    for (const char* figure : {"downloadSpeedAvg", "uploadSpeedAvg", "latencyAvg"}) {
        SCOPED_TRACE(figure);
        // Must come before the lookup below: on a const JSON object, operator[] with an absent key
        // is undefined behaviour.
        ASSERT_TRUE(speed.contains(figure)) << speed.dump();
        EXPECT_GT(speed[figure].get<double>(), 0.0) << speed.dump();
    }
    // The result, then its speed part, are checked before the status is read through both.
    ASSERT_TRUE(engine->data().lastResult);
    ASSERT_TRUE(engine->data().lastResult->speed);
    EXPECT_EQ(engine->data().lastResult->speed->status, zelto::TestStatusOk);

    const auto requests = measurement.requests();
    for (const Endpoint endpoint : {Endpoint::download, Endpoint::upload, Endpoint::latency}) {
        SCOPED_TRACE(static_cast<int>(endpoint));
        // One answered request per endpoint is enough; others may have ended differently, for
        // instance when a phase's time ran out.
        EXPECT_TRUE(std::ranges::any_of(requests, [&](const auto& request) {
            return request.endpoint == endpoint && request.status == 200;
        }));
    }
}

}  // namespace
