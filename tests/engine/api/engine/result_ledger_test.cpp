// The result ledger: an engine process killed (SIGKILL) at each point of a
// result's way, then started again on the same storage file with a healthy
// web service, loses no result and has none stored twice.
//
// Each killed engine runs in a child process: this program run again with
// only ResultLedgerChild, which starts the engine, runs one streaming test and
// kills itself at the event its point names. The last, healthy restart runs
// here. The points that fall inside an upload
// are killed from here, by the local web service's observer, once the upload
// has reached it (the service has stored the result, the engine has not heard
// so): the harshest moment, after which the engine sends the result again and
// the service answers the repeat without storing it twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../../core/engine_process/engine_fixture.h"
#include "engine/api/engine/engine_impl.h"
#include "engine/web_service/database/database.h"
#include "engine/web_service/database/results_table.h"
#include "host_delegate.h"
#include "support/child_process.h"
#include "support/scoped_env.h"

namespace {

using namespace std::chrono_literals;
using zelto::EventType;

constexpr std::string_view kStorageVariable = "RESULT_LEDGER_STORAGE";
constexpr std::string_view kPointVariable = "RESULT_LEDGER_POINT";

// Where a child dies: at its kill event, or killed from the parent while an
// upload of it waits for the service's answer.
struct Point {
    const char* name;
    std::optional<EventType> kill_event;
    bool runs_test;
};

const Point kPoints[] = {
    {"during the test", zelto::ZeltoEventTestStreamGetConfigReady, true},
    {"result built", zelto::ZeltoEventTestResultsSend, true},
    {"first upload", std::nullopt, true},
    {"results error", zelto::ZeltoEventTestResultsError, true},
    {"flush upload", std::nullopt, false},
    {"stop after the series", std::nullopt, true},
};

const Point* point_named(std::string_view name) {
    for (const Point& point : kPoints) {
        if (name == point.name) {
            return &point;
        }
    }
    return nullptr;
}

zelto::TestConfig one_stream_run() {
    zelto::TestConfig config;
    config.setType(zelto::TestType::Streaming);
    config.setRepeat(0);
    return config;
}

// The child: an engine on the storage file, whose host starts one test once
// the start's flush has ended (or, when its point is in that flush, stops
// the engine then), stops the engine when the series ends (30300) and kills
// the process at its point's event.
TEST(ResultLedgerChild, DISABLED_RunsTheEngineUntilItsPoint) {
    const char* storage = std::getenv(kStorageVariable.data());
    const char* name = std::getenv(kPointVariable.data());
    const Point* point = name != nullptr ? point_named(name) : nullptr;
    if (storage == nullptr || point == nullptr) {
        GTEST_SKIP() << "run by ResultLedgerTest only";
    }
    zelto_test::TestLoop loop;
    engine_test::RecordingHost host;
    auto engine = std::make_unique<zelto::pimpl::Engine>();
    engine->set_process_options(engine_test::wired_options());
    engine->setDelegate(&host);
    // The point names the results it produces (the document's userIdentity).
    engine->setUser(point->name, "");
    engine->setPersistentStoragePath(storage);
    bool flushed = false;
    host.on_event = [&](EventType code) {
        if (point->kill_event == code) {
            ::raise(SIGKILL);
        }
        const bool flush_over = code == zelto::ZeltoEventTestResultsQueueFlushStop ||
                                code == zelto::ZeltoEventTestResultsQueueFlushUnnecessary;
        if (flush_over && !flushed) {
            flushed = true;
            if (point->runs_test) {
                engine->start_tests({one_stream_run()}, "", false);
            } else {
                engine->stop();
            }
        }
        if (code == zelto::ZeltoEventTestNoMoreTests) {
            engine->stop();
        }
    };
    engine->start("3.1.0", "3.1", loop.delegate());

    EXPECT_TRUE(loop.run_until([&] { return host.count(zelto::ZeltoEventEngineStop) > 0; }, 60s));
    host.on_event = nullptr;
}

class ResultLedgerTest : public testing::Test {
protected:
    ResultLedgerTest() {
        peer.set_observer([this](const zelto_test::peers::WebServiceRequest& request) {
            if (request.service == "saveResult" && ++uploads_ == kill_at_upload_) {
                ::kill(child_.load(), SIGKILL);
            }
        });
    }
    ~ResultLedgerTest() override { peer.set_observer(nullptr); }

    std::filesystem::path storage() const { return folder.path() / "engine.db"; }

    std::int32_t queued() const {
        auto database = database::initDatabase(storage());
        return database ? database::count_results(*database).value_or(-1) : -1;
    }

    // Runs the child of `point`; `kill_at` > 0 kills it when its kill_at-th
    // upload reaches the service. The wait status, or none after 60 s.
    std::optional<int> run_child(const Point& point, long kill_at) {
        const zelto_test::ScopedEnv storage_env(std::string(kStorageVariable), storage().string());
        const zelto_test::ScopedEnv point_env(std::string(kPointVariable), point.name);
        std::vector<std::string> arguments = {
            std::filesystem::canonical("/proc/self/exe").string(),
            "--gtest_also_run_disabled_tests",
            "--gtest_filter=ResultLedgerChild.*",
        };
        kill_at_upload_ = kill_at > 0 ? uploads_.load() + kill_at : 0;
        zelto_test::ChildProcess child(std::move(arguments), output(),
                                       zelto_test::ChildProcess::Output::Append);
        child_ = child.pid();
        const std::optional<int> status = child.wait(60s);
        kill_at_upload_ = 0;
        return status;
    }

    // A last engine, in this process, on the storage file: its start's flush
    // sends what the last child left.
    void restart_healthy() {
        zelto_test::TestLoop loop;
        engine_test::RecordingHost host;
        auto engine = std::make_unique<zelto::pimpl::Engine>();
        engine->set_process_options(engine_test::wired_options());
        engine->setDelegate(&host);
        engine->setPersistentStoragePath(storage());
        engine->start("3.1.0", "3.1", loop.delegate());
        EXPECT_TRUE(loop.run_until(
            [&] {
                return host.count(zelto::ZeltoEventTestResultsQueueFlushStop) +
                           host.count(zelto::ZeltoEventTestResultsQueueFlushUnnecessary) >
                       0;
            },
            60s));
        engine->stop();
        EXPECT_TRUE(loop.run_until([&] { return engine->idle(); }, 60s));
    }

    std::filesystem::path output() const { return folder.path() / "children.txt"; }
    std::string children_output() const {
        std::ostringstream text;
        text << std::ifstream(output()).rdbuf();
        return text.str();
    }

    // The userIdentity (the point) of each result identity the service saw.
    std::map<std::string, std::string> point_of_identity() const {
        std::map<std::string, std::string> points;
        for (const auto& request : peer.requests_of("saveResult")) {
            points[request.body.value("scenarioRunId", "") + " " +
                   request.body.value("startDateTimeUTC", "")] =
                request.body.value("userIdentity", "");
        }
        return points;
    }

    zelto_test::peers::WebServicePeer peer;
    engine_test::PeerDeployment deployment{peer};
    engine_test::ScratchFolder folder;

private:
    std::atomic<long> uploads_{0};
    std::atomic<long> kill_at_upload_{0};
    std::atomic<pid_t> child_{0};
};

TEST_F(ResultLedgerTest, EveryResultIsAcceptedOnceWhereverTheEngineIsKilled) {
#ifdef __SANITIZE_THREAD__
    // The children run the same code as the other engine tests, which
    // ThreadSanitizer covers; here it would only slow every process start.
    GTEST_SKIP() << "a test of processes, not of threads";
#endif
    for (const Point& point : kPoints) {
        SCOPED_TRACE(point.name);
        // The start's flush sends what an earlier child left, one upload each.
        const std::int32_t left = queued();
        ASSERT_GE(left, 0);
        const std::string_view name = point.name;
        long kill_at = 0;
        if (name == "first upload") {
            kill_at = left + 1;
        } else if (name == "flush upload") {
            EXPECT_GT(left, 0);
            kill_at = 1;
        } else if (name == "results error" || name == "stop after the series") {
            // The run's own upload fails: 37220, and the result stays queued.
            for (std::int32_t i = 0; i < left; ++i) {
                peer.script("saveResult", {.body = peer.default_body("saveResult")});
            }
            peer.script("saveResult", {.status = 503});
        }
        // Stopped at 30300 right after its upload failed: the series' end
        // sends nothing more, the stop keeps the row, and the child ends by
        // itself.
        const bool ends_by_itself = name == "stop after the series";

        const std::optional<int> status = run_child(point, kill_at);

        ASSERT_TRUE(status) << children_output();
        if (ends_by_itself) {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << children_output();
        } else {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << children_output();
        }
    }
    restart_healthy();

    // Every result produced reached the service and nothing is left queued;
    // the service stored each once. A result is sent again only when the
    // process died between the service's answer and the removal of its row.
    EXPECT_EQ(queued(), 0);
    const auto stored = peer.accepted_results();
    const auto points = point_of_identity();
    std::map<std::string, std::size_t> deliveries;
    for (const auto& [identity, result] : stored) {
        deliveries[points.at(identity)] += result.deliveries;
    }
    EXPECT_EQ(deliveries, (std::map<std::string, std::size_t>{{"result built", 1},
                                                              {"first upload", 2},
                                                              {"results error", 2},
                                                              {"stop after the series", 1}}))
        << children_output();
    EXPECT_EQ(stored.size(), 4u);
}

}  // namespace
