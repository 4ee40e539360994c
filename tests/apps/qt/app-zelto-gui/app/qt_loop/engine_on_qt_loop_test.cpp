// The whole engine on the Qt loop: started with a QtEventLoopDelegate, it
// authenticates against the local web service, runs a speed test against the
// local measurement server and uploads the result, every engine callback
// arriving on this (the GUI) thread while only the Qt loop runs.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/qt_loop/qt_event_loop_delegate.h"
#include "engine/api/engine/engine_impl.h"
#include "engine/api/engine/host_delegate.h"
#include "engine/core/engine_process/engine_fixture.h"
#include "support/log_capture.h"
#include "support/peers/measurement/measurement_peer.h"

namespace {

using namespace std::chrono_literals;

zelto::TestConfig shortSpeedConfig() {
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

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    return QTest::qWaitFor(condition, static_cast<int>(deadline.count()));
}

TEST(EngineOnQtLoop, RunsASpeedTestEndToEndWithEveryEventOnTheGuiThread) {
    zelto_test::LogCapture log;
    zelto_test::peers::MeasurementPeer measurement;
    zelto_test::peers::WebServicePeer webService;
    webService.set_measurement_servers(measurement);
    engine_test::PeerDeployment deployment{webService};
    engine_test::ScratchFolder folder;
    engine_test::RecordingHost host;
    const pid_t guiThread = ::gettid();
    bool eventOffGuiThread = false;
    host.on_event = [&](zelto::EventType) { eventOffGuiThread |= ::gettid() != guiThread; };

    app::event_loop::QtEventLoopDelegate loop;
    auto engine = std::make_unique<zelto::pimpl::Engine>();
    engine->set_process_options(engine_test::wired_options());
    engine->setDelegate(&host);
    engine->setPersistentStoragePath(folder.path() / "engine.db");
    engine->start("2.15.12", "2.15.12", loop);
    ASSERT_TRUE(waitFor([&] { return host.count(zelto::ZeltoEventEngineStart) > 0; }, 60s));

    engine->start_tests({shortSpeedConfig()}, "", false);
    ASSERT_TRUE(waitFor([&] { return host.count(zelto::ZeltoEventTestNoMoreTests) > 0; }, 120s));
    EXPECT_EQ(host.count(zelto::ZeltoEventTestResultsReady), 1);
    EXPECT_FALSE(eventOffGuiThread);

    const auto saved = webService.requests_of("saveResult");
    ASSERT_EQ(saved.size(), 1u);
    const nlohmann::json speed = saved.front().body.value("speedResult", nlohmann::json());
    ASSERT_TRUE(speed.is_object()) << saved.front().body.dump();
    for (const char* figure : {"downloadSpeedAvg", "uploadSpeedAvg", "latencyAvg"}) {
        SCOPED_TRACE(figure);
        EXPECT_GT(speed.value(figure, 0.0), 0.0) << speed.dump();
    }

    engine->stop_tests("teardown");
    engine->stop();
    EXPECT_TRUE(waitFor([&] { return engine->idle(); }, 60s));
}

}  // namespace
