/*
 * Drives the engine as a host would, with a storage path, starts, stops and test requests, and
 * checks which events the host hears, how often, and which error code remains. A recording host,
 * an event loop and a scripted peer come from the shared rig. Refusals are answered within the
 * call, while a start or stop completes as the loop runs, so tests act first and then wait for an
 * event or for the idle state. Host and peer keep their records across the cases of a test, which
 * therefore clear them or count from a baseline.
 */
#include "engine/api/engine/engine_impl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../core/engine_process/engine_fixture.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/web_service/database/database.h"
#include "engine/web_service/database/results_table.h"
#include "peer_rig.h"
#include "support/log_capture.h"

namespace {

using namespace std::chrono_literals;
using zelto::EventType;

// The rig is a base class and the engine a member, so the rig is built before the engine and
// destroyed after it.
class EngineTest : public testing::Test, protected engine_test::PeerRig {
protected:
    // Each test begins with an idle engine that has options and a delegate but no storage path;
    // giving one is left to the test, as several examine that very step.
    EngineTest() { engine = fresh_engine(); }

    // An engine still at work is stopped and the loop run until it is idle, since stopping needs
    // the loop. The null check covers tests that have given up their engine themselves.
    ~EngineTest() override {
        if (engine && !engine->idle()) {
            engine->stop();
            loop.run_until([&] { return engine->idle(); }, 30s);
        }
    }

    // Tests call this again when a case needs an engine without history, for instance because an
    // engine accepts one storage path only.
    std::unique_ptr<zelto::pimpl::Engine> fresh_engine() {
        auto made = std::make_unique<zelto::pimpl::Engine>();
        made->set_process_options(engine_test::wired_options());
        made->setDelegate(&host);
        return made;
    }

    std::filesystem::path database_path() const { return folder.path() / "engine.db"; }

    // Returns before the engine is up; the start event arrives while the loop runs, so callers
    // follow with wait_for.
    void start() { engine->start("3.1.0", "3.1", loop.delegate()); }

    // The count is the total heard so far and not what is new since the call. In a second round
    // the caller asks for 2, or the event of the first round would satisfy the wait at once.
    bool wait_for(EventType code, long count = 1) {
        return loop.run_until([&] { return host.count(code) >= count; }, 30s);
    }
    bool wait_idle() {
        return loop.run_until([&] { return engine->idle(); }, 30s);
    }

    // Compared with a baseline taken before the start, this shows whether a stopped or failed
    // engine has left its event loop behind.
    static std::size_t loops() { return utils::event_loop::loop_stack().size(); }

    // Last: goes first, while the host, the loop and the peer stand.
    std::unique_ptr<zelto::pimpl::Engine> engine;
};

// The host hears of a refused path once, whichever of the path and the
// delegate it gave first: from the path when a delegate heard it, else from
// the start that finds no database (a start without any path given too).
TEST_F(EngineTest, RefusedStoragePathsReportTheDatabaseErrorOnceInEitherOrder) {
    // An empty path and no path are different cases: the first is given to the engine and refused,
    // while for nullopt the setter is not called at all.
    const std::vector<std::optional<std::filesystem::path>> paths = {
        "",
        folder.path() / "missing-folder" / "engine.db",
        std::nullopt,
    };
    for (const bool path_first : {false, true}) {
        for (const auto& path : paths) {
            SCOPED_TRACE((path ? path->string() : "no path given") +
                         (path_first ? ", path before delegate" : ", delegate before path"));
            // The three paths in two orders make six cases, and each needs an engine that has not
            // yet refused or reported anything.
            engine = fresh_engine();
            host.codes.clear();
            if (path_first) {
                // The new engine already has the host as delegate. Taking it away lets the refusal
                // of the path go unheard, so that the start has to report it.
                engine->setDelegate(nullptr);
            }

            if (path) {
                engine->setPersistentStoragePath(*path);
            }
            engine->setDelegate(&host);
            start();
            // The list covers both the path and the start. With the delegate first, the path has
            // reported already and the start must add nothing; with the path first, the single
            // event comes from the start. No loop has run, so the report is made within the calls.
            EXPECT_EQ(host.codes, std::vector{zelto::ZeltoEventEngineCriticalError});
            EXPECT_EQ(engine->errorCode(), zelto::ZeltoEventEngineCriticalErrorDatabaseCreation);
            EXPECT_FALSE(engine->active());
            EXPECT_TRUE(engine->idle());
        }
    }
    // A missing folder is an error for the host to solve; the engine does not create it.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing-folder"));
}

TEST_F(EngineTest, ASecondStoragePathIsRefusedAndTheFirstDatabaseStays) {
    engine->setPersistentStoragePath(database_path());
    ASSERT_TRUE(host.codes.empty());

    engine->setPersistentStoragePath(folder.path() / "other.db");
    EXPECT_EQ(host.codes, std::vector{zelto::ZeltoEventEngineCriticalError});
    EXPECT_EQ(engine->errorCode(), zelto::ZeltoEventEngineCriticalErrorDatabaseCreation);
    // The second path is turned down before a file is made there, so the refusal leaves no trace
    // on disk.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "other.db"));

    start();
    // The error code of the refused path does not block the start, which goes on with the first
    // database.
    EXPECT_TRUE(wait_for(zelto::ZeltoEventEngineStart));
}

// A file whose header is not ours gets a new database in its place, but is
// kept beside it: one damaged byte in an engine database's header would
// otherwise cost every result it queued.
TEST_F(EngineTest, AFileThatIsNoEngineDatabaseIsMovedAsideAndKeptWithItsRows) {
    {
        // The block ends the life of this database before the test reads and rewrites its file.
        auto earlier = database::initDatabase(database_path());
        ASSERT_TRUE(earlier) << earlier.error().message;
        ASSERT_TRUE(database::push_result(*earlier, R"({"scenarioRunId":"run-kept"})"));
    }
    std::vector<char> bytes;
    {
        std::ifstream in(database_path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Guards the access to the second byte, and makes sure that the file holds more than its
    // header.
    ASSERT_GT(bytes.size(), 20u);
    // Flipping the lowest bit damages the header in a way that can be undone: the same XOR applied
    // again restores the byte, as in 0x41 to 0x40 and back to 0x41.
    bytes[1] ^= 0x01;
    std::ofstream(database_path(), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    engine->setPersistentStoragePath(database_path());
    // At this point the file has been dealt with but the engine has not started, and the host has
    // been told nothing yet.
    EXPECT_TRUE(host.codes.empty());
    EXPECT_EQ(engine->errorCode(), 0);
    start();
    EXPECT_TRUE(wait_for(zelto::ZeltoEventEngineStart));

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().filename().string().starts_with("engine.db.foreign-")) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(zelto_test::LogCapture::contains("is not an engine database: moved to " +
                                                 aside.front().string()));
    // Repaired, the file set aside still holds its row.
    bytes[1] ^= 0x01;
    // Opened for reading and writing the file is not truncated, so the two bytes replace the first
    // two and the rest stays as the engine left it. A plain output stream would empty the file.
    std::fstream(aside.front(), std::ios::binary | std::ios::in | std::ios::out)
        .write(bytes.data(), 2);
    auto kept = database::initDatabase(aside.front());
    ASSERT_TRUE(kept) << kept.error().message;
    // The row can be read only if the move kept the whole file, so this checks its content beyond
    // the name.
    const auto row = database::front_result(*kept);
    ASSERT_TRUE(row) << row.error().message;
    EXPECT_EQ(row->data, R"({"scenarioRunId":"run-kept"})");
}

// A storage file that lost its last bytes opened as a sound one, its
// queued rows read back cut or not at all. It is moved aside whole, the
// engine starts on a new database, and the host hears of it once, after the
// start, as a critical error.
TEST_F(EngineTest, ADamagedDatabaseIsMovedAsideAndReportedOnceAfterTheStart) {
    {
        auto earlier = database::initDatabase(database_path());
        ASSERT_TRUE(earlier) << earlier.error().message;
        for (int i = 1; i <= 3; ++i) {
            const std::string run = R"({"scenarioRunId":"run-)" + std::to_string(i) + "\"}";
            ASSERT_TRUE(database::push_result(*earlier, run));
        }
    }
    // Twenty bytes are taken from the end, so the header stays intact and the damage has to be
    // noticed from the rest of the file.
    std::filesystem::resize_file(database_path(), std::filesystem::file_size(database_path()) - 20);
    std::vector<char> damaged;
    {
        std::ifstream in(database_path(), std::ios::binary);
        damaged.assign(std::istreambuf_iterator<char>(in), {});
    }

    engine->setPersistentStoragePath(database_path());
    EXPECT_TRUE(host.codes.empty());
    // The engine's start and stop, and each critical error by its own code.
    std::vector<std::int32_t> heard;
    // The reason is read inside the handler, because the critical event itself is the same for
    // different errors.
    host.on_event = [&](EventType code) {
        if (code == zelto::ZeltoEventEngineCriticalError) {
            heard.push_back(engine->errorCode());
        } else if (code == zelto::ZeltoEventEngineStart || code == zelto::ZeltoEventEngineStop) {
            heard.push_back(code);
        }
    };
    // The second round shows that the report is not repeated. The five expected codes are start,
    // error and stop from the first round, then start and stop alone from the second.
    for (int round = 1; round <= 2; ++round) {
        start();
        ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart, round));
        engine->stop();
        ASSERT_TRUE(wait_idle());
    }
    EXPECT_EQ(heard, (std::vector<std::int32_t>{
                         zelto::ZeltoEventEngineStart, zelto::ZeltoEventDatabaseErrorGeneral,
                         zelto::ZeltoEventEngineStop, zelto::ZeltoEventEngineStart,
                         zelto::ZeltoEventEngineStop}));

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().filename().string().starts_with("engine.db.foreign-")) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    std::vector<char> kept;
    {
        std::ifstream in(aside.front(), std::ios::binary);
        kept.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Compared with the bytes read after the cut, so the engine must have moved the file without
    // repairing or rewriting it.
    EXPECT_EQ(kept, damaged);
    EXPECT_TRUE(zelto_test::LogCapture::contains("is a damaged engine database"));
    // The engine goes first so that its own hold on the database is over before the test opens the
    // file; the destructor of the fixture accepts the missing engine.
    engine.reset();
    auto fresh = database::initDatabase(database_path());
    ASSERT_TRUE(fresh) << fresh.error().message;
    // A failed count becomes -1, so an unreadable database cannot pass as an empty one.
    EXPECT_EQ(database::count_results(*fresh).value_or(-1), 0);
}

TEST_F(EngineTest, StartAnnouncesItselfOnceAndStopTheSame) {
    engine->setPersistentStoragePath(database_path());
    const std::size_t loopsBefore = loops();

    // The same engine is started twice, since a stop has to leave it ready for another start.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        start();
        ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart, round));
        EXPECT_TRUE(engine->active());
        // A running engine accounts for exactly one more loop, and after the stop the number must
        // be back at the baseline.
        EXPECT_EQ(loops(), loopsBefore + 1);
        EXPECT_EQ(engine->data().info.app.appPlatform, "desktop");
        EXPECT_EQ(engine->data().info.app.engineVersion, "4.15.11.1");

        // The repeated start is answered at once with its own event. The count of start events
        // below shows that it did not start the engine again.
        start();
        EXPECT_EQ(host.count(zelto::ZeltoEventEngineAlreadyStarted), round);

        engine->stop();
        // The second call comes before the first stop has been waited for, and it must not produce
        // another stop event.
        engine->stop();
        ASSERT_TRUE(wait_idle());
        EXPECT_FALSE(engine->active());
        EXPECT_EQ(loops(), loopsBefore);
        EXPECT_EQ(host.count(zelto::ZeltoEventEngineStart), round);
        EXPECT_EQ(host.count(zelto::ZeltoEventEngineStop), round);
    }
}

// No component reports a failed authentication: the start does, as a
// critical error that reaches the host once the engine is stopped, so that
// the host's handler can start it again.
TEST_F(EngineTest, AFailedAuthenticationReachesTheHostAndLeavesTheEngineStartable) {
    struct Case {
        const char* name;
        zelto_test::peers::WebServiceReply reply;
    };
    const Case cases[] = {
        {"refused", {.status = 403}},
        {"failing", {.status = 500}},
    };
    engine->setPersistentStoragePath(database_path());
    const std::size_t loopsBefore = loops();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.codes.clear();
        // One entry is added per report, so the comparison with a single true checks two things:
        // the host was told once, and the engine was already idle at that moment.
        std::vector<bool> idleWhenReported;
        host.on_event = [&](EventType code) {
            if (code == zelto::ZeltoEventEngineCriticalError) {
                idleWhenReported.push_back(engine->idle());
            }
        };
        // The reply is set per case. The start after the loop succeeds without a new one, so a
        // scripted failure does not outlast its case.
        peer.script("authentication", c.reply);

        start();
        ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineCriticalError));
        // Waiting ends at the first report; the extra time gives a second one the chance to appear
        // before the count.
        loop.run_for(100ms);
        EXPECT_EQ(host.count(zelto::ZeltoEventEngineCriticalError), 1);
        // A failed authentication has no code of its own, so the error code equals the event. A
        // refused database, by contrast, gives a more precise code.
        EXPECT_EQ(engine->errorCode(), zelto::ZeltoEventEngineCriticalError);
        EXPECT_EQ(idleWhenReported, std::vector{true});
        EXPECT_EQ(host.count(zelto::ZeltoEventEngineStart), 0);
        EXPECT_FALSE(engine->active());
        EXPECT_EQ(loops(), loopsBefore);
    }
    // The handler refers to a vector that lived inside the loop body, so it has to go before the
    // next start can raise an event.
    host.on_event = nullptr;

    start();
    EXPECT_TRUE(wait_for(zelto::ZeltoEventEngineStart));
}

TEST_F(EngineTest, AStopDuringTheStartEndsItWithOneStopEvent) {
    struct Case {
        const char* name;
        const char* service;  // held up by the peer, so the start waits there
        zelto_test::peers::WebServiceReply reply;
    };
    const Case cases[] = {
        {"authentication", "authentication", {.delay = 1s}},
        {"refused authentication", "authentication", {.status = 403, .delay = 1s}},
        {"first network information", "netInfo", {.delay = 3s}},
    };
    engine->setPersistentStoragePath(database_path());
    const std::size_t loopsBefore = loops();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.codes.clear();
        // The peer remembers the requests of earlier cases. With one authentication on record the
        // wait below needs two, or it would end before this start has asked.
        const std::size_t asked = peer.requests_of(c.service).size();
        peer.script(c.service, c.reply);

        start();
        ASSERT_TRUE(
            loop.run_until([&] { return peer.requests_of(c.service).size() >= asked + 1; }, 20s));
        // This is far shorter than the delays of one and three seconds, so the stop arrives while
        // the engine is still waiting for its reply.
        loop.run_for(50ms);
        engine->stop();
        ASSERT_TRUE(wait_idle());
        // Leaves time for late events, so that the zero and one counts below are not merely taken
        // too early.
        loop.run_for(100ms);

        EXPECT_EQ(host.count(zelto::ZeltoEventEngineStart), 0);
        // The stop is announced although the start never was; a host that waits for the end of its
        // stop call needs this event.
        EXPECT_EQ(host.count(zelto::ZeltoEventEngineStop), 1);
        EXPECT_EQ(host.count(zelto::ZeltoEventEngineCriticalError), 0)
            << "a start ended by a stop did not fail";
        EXPECT_FALSE(engine->active());
        EXPECT_EQ(loops(), loopsBefore);
    }
}

TEST_F(EngineTest, AStartThatThrowsIsReportedAndLeavesTheEngineStartable) {
    engine->setPersistentStoragePath(database_path());
    const std::size_t loopsBefore = loops();
    // These options replace the wired ones entirely, and their probe makes the start fail by an
    // exception instead of by a reply from the peer.
    core::EngineProcessOptions broken;
    broken.probe = std::make_shared<engine_test::BrokenDeviceProbe>();
    engine->set_process_options(std::move(broken));

    start();
    ASSERT_TRUE(wait_idle());
    // One critical error is all the host hears: no start event comes before it and no stop event
    // after it.
    EXPECT_EQ(host.codes, std::vector{zelto::ZeltoEventEngineCriticalError});
    EXPECT_EQ(engine->errorCode(), zelto::ZeltoEventEngineCriticalError);
    EXPECT_EQ(loops(), loopsBefore);
    // The host receives the general code only, so the cause has to be found in the log.
    EXPECT_TRUE(log.contains("device facts unreadable"));

    // Options can be replaced while the engine is idle, and the same engine must then start
    // normally with the database it already has.
    engine->set_process_options(engine_test::wired_options());
    start();
    EXPECT_TRUE(wait_for(zelto::ZeltoEventEngineStart));
}

TEST_F(EngineTest, WithoutADelegateEventsReachNoOne) {
    struct Case {
        const char* name;
        // Takes the engine and the owning pointer by reference, so that one case can clear the
        // delegate and the other can destroy the host itself.
        std::function<void(zelto::pimpl::Engine&, std::unique_ptr<engine_test::RecordingHost>&)>
            remove;
    };
    const Case cases[] = {
        {"null delegate", [](zelto::pimpl::Engine& engine, auto&) { engine.setDelegate(nullptr); }},
        {"delegate destroyed", [](zelto::pimpl::Engine&, auto& other) { other.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine = fresh_engine();
        auto other = std::make_unique<engine_test::RecordingHost>();
        // Takes the place of the fixture's host, which fresh_engine had set and which must hear
        // nothing in either case.
        engine->setDelegate(other.get());
        c.remove(*engine, other);
        // In the second case nobody told the engine, yet it must not keep a pointer to the
        // destroyed host.
        EXPECT_EQ(engine->delegate(), nullptr);

        // Both refusals would notify a delegate and keep an error code.
        engine->setPersistentStoragePath("");
        start();
        EXPECT_EQ(engine->errorCode(), 0);
        // The host is gone in the second case, where the cleared error code is what remains to be
        // checked.
        if (other) {
            EXPECT_TRUE(other->codes.empty());
        }
    }
    EXPECT_TRUE(host.codes.empty());
}

TEST_F(EngineTest, RequestsThatNeedAStartedEngine) {
    zelto::TestConfig config;
    struct Case {
        const char* name;
        std::function<void(zelto::pimpl::Engine&)> call;
        std::vector<EventType> expected;
    };
    // The limit of 65535 bytes is tested on both sides. One byte more is refused with its own
    // event even though the engine is not started, so the metadata is checked before the engine's
    // state. At the limit the request passes that check and ends without an event.
    const Case cases[] = {
        {"no configurations",
         [](auto& engine) { engine.start_tests({}, "", false); },
         {zelto::ZeltoEventTestStartErrorNoConfigs}},
        {"metadata over 65535 bytes",
         [&](auto& engine) { engine.start_tests({config}, std::string(65536, 'm'), false); },
         {zelto::ZeltoEventTestStartErrorMetadataInvalid}},
        {"metadata of 65535 bytes, engine not started",
         [&](auto& engine) { engine.start_tests({config}, std::string(65535, 'm'), false); },
         {}},
        {"stop tests before the start", [](auto& engine) { engine.stop_tests("user"); }, {}},
        {"stop before the start", [](auto& engine) { engine.stop(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.codes.clear();
        c.call(*engine);
        // The exact list is compared, so an empty expectation means that the call was ignored
        // without telling the host.
        EXPECT_EQ(host.codes, c.expected);
        // One engine serves all cases in turn, which works because none of the calls may set it
        // going.
        EXPECT_TRUE(engine->idle());
    }
}

}  // namespace
