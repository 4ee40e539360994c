// Result delivery through the engine against the local web service: what a
// host's start, series and stop do to the queued results, and a series on a
// stored token the service refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../core/engine_process/engine_fixture.h"
#include "engine/api/engine/engine_impl.h"
#include "engine/web_service/database/auth_table.h"
#include "engine/web_service/database/database.h"
#include "engine/web_service/database/results_table.h"
#include "engine/web_service/requests/save_result_request.h"
#include "host_delegate.h"
#include "support/log_capture.h"

namespace {

using namespace std::chrono_literals;
using zelto::EventType;

// One streaming run, then a second after the least idle time the check
// accepts: the local web service's video page is not found, so every
// resolution is skipped: a run is quick and its result small.
zelto::TestConfig quick_runs(std::uint16_t repeat) {
    zelto::TestConfig config;
    config.setType(zelto::TestType::Streaming);
    config.setRepeat(repeat);
    config.setIdleTimeBeforeNextTest(1000);
    return config;
}

class ResultDeliveryTest : public testing::Test {
protected:
    ResultDeliveryTest() {
        engine->set_process_options(engine_test::wired_options());
        engine->setDelegate(&host);
    }

    ~ResultDeliveryTest() override {
        host.on_event = nullptr;
        if (!engine->idle()) {
            engine->stop_tests("teardown");
            engine->stop();
            loop.run_until([&] { return engine->idle(); }, 30s);
        }
    }

    std::filesystem::path database_path() const { return folder.path() / "engine.db"; }

    // Queues a document as an earlier engine would have left it.
    void queue_document(const std::string& run_id) {
        auto database = database::initDatabase(database_path());
        ASSERT_TRUE(database) << database.error().message;
        web_service::save_result::Request document;
        document.scenarioRunId = run_id;
        document.startDateTimeUTC = "2024-05-01 10:00:00";
        document.engineVersion = "4.15.11.1";
        document.os = "Debian GNU/Linux";
        ASSERT_TRUE(database::push_result(*database,
                                          web_service::save_result::serialize(document).value()));
    }

    std::int32_t queued() {
        auto database = database::initDatabase(database_path());
        return database ? database::count_results(*database).value_or(-1) : -1;
    }

    bool wait_for(EventType code, long count = 1) {
        return loop.run_until([&] { return host.count(code) >= count; }, 30s);
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    zelto_test::peers::WebServicePeer peer;
    engine_test::PeerDeployment deployment{peer};
    engine_test::ScratchFolder folder;
    engine_test::RecordingHost host;
    // Last: goes first, while the host, the loop and the peer stand.
    std::unique_ptr<zelto::pimpl::Engine> engine = std::make_unique<zelto::pimpl::Engine>();
};

// A host that starts its tests as soon as the engine has started meets the
// start's flush of a queued result against a failing service: the flush's
// web-service error must not interrupt the test.
TEST_F(ResultDeliveryTest, TheStartFlushFailingDoesNotInterruptATestStartedOnTheStartEvent) {
    queue_document("run-queued");
    peer.set_default("saveResult", {.status = 500, .delay = 100ms});
    host.on_event = [&](EventType code) {
        if (code == zelto::ZeltoEventEngineStart) {
            engine->start_tests({quick_runs(1)}, "", true);
        }
    };
    engine->setPersistentStoragePath(database_path());
    engine->start("3.1.0", "3.1", loop.delegate());

    ASSERT_TRUE(wait_for(zelto::ZeltoEventTestNoMoreTests));

    EXPECT_FALSE(peer.requests_of("saveResult").empty());
    EXPECT_EQ(host.count(zelto::ZeltoEventTestInterrupt), 0);
    EXPECT_EQ(host.count(zelto::ZeltoEventTestConfigAnalysis), 2);
    ASSERT_TRUE(engine->data().lastResult);
    EXPECT_EQ(engine->data().lastResult->interruptEvent, zelto::ZeltoEventNone);
}

// A host that stops the engine when its series ends (30300) stops it while the
// series' flush uploads a queued result. The stop lets that upload end and
// removes the accepted row: cut off, the row would stay although the service
// stored the result, and the next start would send it again.
TEST_F(ResultDeliveryTest, AStopAfterTheSeriesLetsTheFlushFinishSoTheNextStartSendsNothingAgain) {
    // The run's own upload fails, so its result waits in the queue for the
    // flush at the end of the series, which the service answers slowly.
    peer.script("saveResult", {.status = 503});
    peer.set_default("saveResult", {.body = peer.default_body("saveResult"), .delay = 300ms});
    host.on_event = [&](EventType code) {
        if (code == zelto::ZeltoEventTestNoMoreTests) {
            engine->stop();
        }
    };
    engine->setPersistentStoragePath(database_path());
    engine->start("3.1.0", "3.1", loop.delegate());
    ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart));
    engine->start_tests({quick_runs(0)}, "", false);
    ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStop));

    EXPECT_EQ(queued(), 0);
    host.on_event = nullptr;
    engine->start("3.1.0", "3.1", loop.delegate());
    ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart, 2));
    engine->stop();
    ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStop, 2));

    const auto stored = peer.accepted_results();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.begin()->second.deliveries, 1u);
    EXPECT_EQ(peer.requests_of("saveResult").size(), 2u);  // the refused upload, the flush
}

// The storage file of a run against another web service holds a token still
// valid by its timing that this service never handed out: the engine renews
// it once and its next series goes through.
TEST_F(ResultDeliveryTest, OnARefusedStoredTokenTheSeriesAuthenticatesOnceAndIsAcceptedOnce) {
    const std::string earlier_token = "token-of-another-service";
    {
        auto database = database::initDatabase(database_path());
        ASSERT_TRUE(database) << database.error().message;
        const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        ASSERT_TRUE(database::write_auth(*database, {earlier_token, now + 3600, 300, 30}));
    }
    engine->setPersistentStoragePath(database_path());
    engine->start("3.1.0", "3.1", loop.delegate());
    ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart));
    engine->start_tests({quick_runs(0)}, "", false);
    ASSERT_TRUE(wait_for(zelto::ZeltoEventTestNoMoreTests));
    ASSERT_TRUE(wait_for(zelto::ZeltoEventTestResultsReady));

    EXPECT_EQ(peer.requests_of("authentication").size(), 1u);
    // Refused: the calls made with the stored token, and only those.
    std::size_t refused = 0;
    for (const auto& request : peer.requests()) {
        if (request.status == 403) {
            ++refused;
            EXPECT_EQ(request.body.value("token", ""), earlier_token) << request.service;
        }
    }
    EXPECT_GE(refused, 1u);
    const auto stored = peer.accepted_results();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.begin()->second.deliveries, 1u);
    EXPECT_EQ(peer.requests_of("saveResult").size(), 1u);
}

}  // namespace
