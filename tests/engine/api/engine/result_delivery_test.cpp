// Result delivery through the engine against the local web service: what a
// host's start, series and stop do to the queued results, a stop against a
// service that stopped answering, a result the storage cannot take, and a
// series on a stored token the service refuses.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../core/engine_process/engine_fixture.h"
#include "../../web_service/database/side_connection.h"
#include "engine/api/engine/engine_impl.h"
#include "engine/web_service/database/auth_table.h"
#include "engine/web_service/database/database.h"
#include "engine/web_service/database/results_table.h"
#include "engine/web_service/requests/save_result_request.h"
#include "peer_rig.h"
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

class ResultDeliveryTest : public testing::Test, protected engine_test::PeerRig {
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

    // Read beside the engine, which holds the file while it lives.
    std::int32_t queued() {
        try {
            return database_test::side_connection(database_path())
                .execAndGet("SELECT count(*) FROM results")
                .getInt();
        } catch (const std::exception&) {
            return -1;
        }
    }

    bool wait_for(EventType code, long count = 1) {
        return loop.run_until([&] { return host.count(code) >= count; }, 30s);
    }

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

// A host that stops the engine when its series ends (30300) stops it as the
// series' flush sets out to upload the run's failed result: the stop sends
// nothing new, and the next start delivers the row once.
TEST_F(ResultDeliveryTest, AStopAfterTheSeriesKeepsTheRowSoTheNextStartSendsItOnce) {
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

    // The flush started at the end of the series had sent nothing yet when
    // the stop came: its row waits for the next start.
    EXPECT_EQ(queued(), 1);
    host.on_event = nullptr;
    engine->start("3.1.0", "3.1", loop.delegate());
    ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart, 2));
    ASSERT_TRUE(loop.run_until([&] { return queued() == 0; }, 30s));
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

// A web service that stops answering: the run's upload has failed, and a stop
// asked for when the series ends starts no request (no flush, no
// infrastructure check) and ends within one request's time-out.
TEST_F(ResultDeliveryTest, AStopAfterAFailedSendStartsNoRequestAndEndsWithinTheTimeOut) {
    auto options = engine_test::wired_options();
    options.requestTimeout = 500ms;
    engine->set_process_options(options);
    peer.script("saveResult", {.status = 503});
    peer.set_default("saveResult", {.body = peer.default_body("saveResult"), .delay = 60s});
    std::size_t requests_at_stop = 0;
    host.on_event = [&](EventType code) {
        if (code == zelto::ZeltoEventTestNoMoreTests) {
            requests_at_stop = peer.requests().size();
            engine->stop();
        }
    };
    engine->setPersistentStoragePath(database_path());
    engine->start("3.1.0", "3.1", loop.delegate());
    ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart));
    engine->start_tests({quick_runs(0)}, "", false);
    ASSERT_TRUE(wait_for(zelto::ZeltoEventTestNoMoreTests));

    // The bound: one saveResult time-out (the request's and its allowance).
    ASSERT_TRUE(loop.run_until([&] { return host.count(zelto::ZeltoEventEngineStop) == 1; },
                               options.requestTimeout + 10s));
    EXPECT_EQ(peer.requests().size(), requests_at_stop);
    EXPECT_EQ(queued(), 1);
}

// A small tmpfs mounted for the test, when the process may mount.
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path where) : path_(std::move(where)) {
        std::filesystem::create_directories(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=1m") == 0;
        if (!mounted_) {
            error_ = std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

    // Writes a filler file until no more than `left` bytes are free.
    void fill_leaving(std::uintmax_t left) {
        std::ofstream filler(path_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (std::filesystem::space(path_).available > left && filler.write(block.data(), 4096)) {
            filler.flush();
        }
    }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string error_;
};

class FullDiskTest : public ResultDeliveryTest {
protected:
    // Runs one series on the database at `path`, `fill` making its disk full
    // once the engine has started; the host must hear of the lost row with
    // its code, and the result must still be uploaded once.
    void expect_reported_and_sent(const std::filesystem::path& path,
                                  const std::function<void()>& fill) {
        engine->setPersistentStoragePath(path);
        engine->start("3.1.0", "3.1", loop.delegate());
        ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart));
        fill();
        std::uint16_t code_heard = 0;
        host.on_event = [&](EventType code) {
            if (code == zelto::ZeltoEventEngineCriticalError) {
                code_heard = engine->errorCode();
            }
        };
        engine->start_tests({quick_runs(0)}, "", false);
        ASSERT_TRUE(wait_for(zelto::ZeltoEventTestNoMoreTests));

        EXPECT_EQ(host.count(zelto::ZeltoEventEngineCriticalError), 1);
        EXPECT_EQ(code_heard, zelto::ZeltoEventDatabaseErrorGeneral);
        EXPECT_EQ(peer.requests_of("saveResult").size(), 1u);
        EXPECT_EQ(host.count(zelto::ZeltoEventTestResultsReady), 1);
    }
};

TEST_F(FullDiskTest, AResultThatCannotBeStoredOnAFullDiskIsReportedAndStillSent) {
    SmallDisk disk(folder.path() / "disk");
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.error()
                     << "); the injected form of this test still runs";
    }
    expect_reported_and_sent(disk.path() / "engine.db", [&] { disk.fill_leaving(8 * 1024); });
}

// The same without a mount: the storage file refuses new rows as a full disk
// would.
TEST_F(FullDiskTest, AResultThatCannotBeStoredIsReportedAndStillSent) {
    expect_reported_and_sent(database_path(), [&] {
        database_test::side_connection(database_path())
            .exec(
                "CREATE TRIGGER disk_full BEFORE INSERT ON results BEGIN "
                "SELECT RAISE(FAIL, 'database or disk is full'); END");
    });
}

// The service takes the run's result but its row cannot be deleted, as on a
// full disk: neither this engine's flushes nor the next start in this process
// post it again; the row stays in the file.
TEST_F(FullDiskTest, AnAcceptedResultWhoseRowCannotBeRemovedIsPostedOnce) {
    const auto flushes_ended = [&] {
        return host.count(zelto::ZeltoEventTestResultsQueueFlushStop) +
               host.count(zelto::ZeltoEventTestResultsQueueFlushUnnecessary);
    };
    engine->setPersistentStoragePath(database_path());
    engine->start("3.1.0", "3.1", loop.delegate());
    ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart));
    {
        database_test::side_connection(database_path())
            .exec(
                "CREATE TRIGGER disk_full BEFORE DELETE ON results BEGIN "
                "SELECT RAISE(FAIL, 'database or disk is full'); END");
    }
    engine->start_tests({quick_runs(0)}, "", false);
    ASSERT_TRUE(wait_for(zelto::ZeltoEventTestNoMoreTests));
    ASSERT_TRUE(wait_for(zelto::ZeltoEventTestResultsReady));

    long ended = flushes_ended();
    engine->flushResultsQueue();
    ASSERT_TRUE(loop.run_until([&] { return flushes_ended() > ended; }, 30s));
    engine->stop();
    ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStop));
    ended = flushes_ended();
    engine->start("3.1.0", "3.1", loop.delegate());
    ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart, 2));
    ASSERT_TRUE(loop.run_until([&] { return flushes_ended() > ended; }, 30s));

    EXPECT_EQ(peer.requests_of("saveResult").size(), 1u);
    EXPECT_EQ(queued(), 1);
}

}  // namespace
