// The process-wide engine, as a host drives it: it can be started and stopped
// again and again in one process, on the machine's own network.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "../../core/engine_process/engine_fixture.h"
#include "engine/api/engine/engine.h"
#include "host_delegate.h"

namespace {

using namespace std::chrono_literals;

// The singleton's database outlives every test of this program.
const std::filesystem::path& storage_folder() {
    static engine_test::ScratchFolder folder;
    return folder.path();
}

class SingletonTest : public testing::Test {
protected:
    SingletonTest() {
        static const bool opened = [] {
            zelto::Engine::getInstance().setPersistentStoragePath(storage_folder() / "engine.db");
            return true;
        }();
        (void)opened;
        engine.setDelegate(&host);
    }

    // Leaves the singleton stopped and without a delegate for the next test.
    ~SingletonTest() override {
        if (engine.active()) {
            const long stops = host.count(zelto::ZeltoEventEngineStop);
            engine.stopEngine();
            wait_for(zelto::ZeltoEventEngineStop, stops + 1);
        }
        engine.setDelegate(nullptr);
    }

    bool wait_for(zelto::EventType code, long count) {
        return loop.run_until([&] { return host.count(code) >= count; }, 40s);
    }

    zelto_test::TestLoop loop;
    zelto_test::peers::WebServicePeer peer;
    engine_test::PeerDeployment deployment{peer};
    engine_test::RecordingHost host;
    zelto::Engine& engine = zelto::Engine::getInstance();
};

TEST_F(SingletonTest, StartsAndStopsRepeatedlyInOneProcess) {
    EXPECT_EQ(&engine, &zelto::Engine::getInstance());
    for (long round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        engine.startEngine("3.1.0", "3.1", loop.delegate());
        ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStart, round));
        EXPECT_TRUE(engine.active());
        EXPECT_EQ(engine.info().app().appPlatform(), "desktop");
        EXPECT_EQ(engine.info().app().engineVersion(), "4.15.11.1");
        EXPECT_EQ(engine.info().app().appVersion(), "3.1.0");
        ASSERT_TRUE(engine.location());

        engine.stopEngine();
        ASSERT_TRUE(wait_for(zelto::ZeltoEventEngineStop, round));
        EXPECT_FALSE(engine.active());
    }
    EXPECT_EQ(host.count(zelto::ZeltoEventEngineStart), 2);
    EXPECT_EQ(host.count(zelto::ZeltoEventEngineStop), 2);
}

TEST_F(SingletonTest, ASecondStoragePathIsRefused) {
    engine.setPersistentStoragePath(storage_folder() / "second.db");
    EXPECT_EQ(host.codes, std::vector{zelto::ZeltoEventEngineCriticalError});
    EXPECT_EQ(engine.errorCode(), zelto::ZeltoEventEngineCriticalErrorDatabaseCreation);
}

// The host's usual order (path, delegate, start) on a path that cannot be
// opened: the start reports it. In a process of its own, where the process's
// engine has opened no database yet.
TEST(SingletonDeathTest, ARefusedPathGivenBeforeTheDelegateIsReportedByTheStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zelto_test::TestLoop loop;
            engine_test::RecordingHost host;
            zelto::Engine& engine = zelto::Engine::getInstance();
            engine.setPersistentStoragePath("/dev/null/engine.db");  // no folder under a device
            engine.setDelegate(&host);
            engine.startEngine("3.1.0", "3.1", loop.delegate());
            loop.run_for(200ms);  // nothing else may follow
            const bool reported =
                host.codes == std::vector{zelto::ZeltoEventEngineCriticalError} &&
                engine.errorCode() == zelto::ZeltoEventEngineCriticalErrorDatabaseCreation &&
                !engine.active();
            engine.setDelegate(nullptr);
            std::exit(reported ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
