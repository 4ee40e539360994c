// One program per user: the local socket in the user's runtime folder, the
// "focus" message that brings the first window to the front, and other
// messages that only disconnect; the lock that settles which start is first,
// also when two start at the same moment (this test program run twice again
// on SingleInstanceChild).
#include "app/startup/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "apps/support/qt_test_environment.h"
#include "support/child_process.h"
#include "support/scoped_env.h"

namespace app {

// gtest finds this by argument-dependent lookup, so it has to stand in the enum's own namespace.
// The value of the role is used as the index, so the names must follow the order of the
// enumerators, and a new enumerator needs a name here.
void PrintTo(InstanceRole role, std::ostream* out) {
    constexpr const char* kNames[] = {"First", "HandedOver", "Unanswered"};
    *out << kNames[static_cast<int>(role)];
}

}  // namespace app

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(SingleInstanceSocket, LivesInTheRuntimeFolderElseInTheTemporaryOneWithTheUserId) {
    EXPECT_EQ(app::singleInstanceSocketPath().toStdString(),
              (zelto_gui_test::runtimeDir() / "zelto-single-instance-app").string());

    // The variable stays unset until the end of the test. The fallback name ends with the user id
    // because the temporary folder can be shared: without the id, two users would meet on the same
    // path.
    zelto_test::ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(app::singleInstanceSocketPath().toStdString(),
              (zelto_gui_test::tempDir() / "zelto-single-instance-app-").string() +
                  std::to_string(::getuid()));
}

TEST(SingleInstance, WithoutARunningInstanceNobodyTakesTheMessage) {
    EXPECT_FALSE(app::notifyRunningInstance());
}

TEST(SingleInstance, FocusBringsTheMinimisedWindowBack) {
    QWidget window;
    auto* server = new app::SingleInstanceServer(&window);
    ASSERT_TRUE(server->listening());
    window.showMinimized();
    // A spy records what is emitted after its construction, so it has to exist before the message
    // is sent. Its wait below runs the event loop, which the server needs because it lives on this
    // same thread.
    QSignalSpy focused(server, &app::SingleInstanceServer::focused);

    EXPECT_TRUE(app::notifyRunningInstance());
    ASSERT_TRUE(focused.wait(5000));
    EXPECT_FALSE(window.windowState().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(window.isVisible());
}

TEST(SingleInstance, AnyOtherMessageOnlyDisconnects) {
    QWidget window;
    auto* server = new app::SingleInstanceServer(&window);
    window.showMinimized();
    QSignalSpy focused(server, &app::SingleInstanceServer::focused);

    QLocalSocket client;
    client.connectToServer(app::singleInstanceSocketPath());
    ASSERT_TRUE(client.waitForConnected(2000));
    // Watching starts before the write, so that a quick disconnect is not missed.
    QSignalSpy disconnected(&client, &QLocalSocket::disconnected);
    client.write("raise");
    client.flush();
    ASSERT_TRUE(disconnected.wait(5000));
    // The client never closes the connection itself, so the disconnect came from the server's
    // side. Checking the count after it means that a zero is not merely a look taken too early.
    EXPECT_EQ(focused.count(), 0);
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMinimized));
}

TEST(SingleInstance, AServerTakesOverTheSocketFileACrashedInstanceLeft) {
    // A plain file is enough to stand for the old socket: binding a local socket to a path that
    // exists fails, whatever kind of file is there. Listening therefore needs the leftover out of
    // the way first.
    QFile leftOver(app::singleInstanceSocketPath());
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    QWidget window;
    auto* server = new app::SingleInstanceServer(&window);
    EXPECT_TRUE(server->listening());
}

TEST(SingleInstanceLock, OneHolderAtATimeAndALeftOverFileHoldsNothing) {
    QFile leftOver(app::singleInstanceLockPath());
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    // The result has two layers. The outer one tells whether the attempt itself worked, with an
    // error text if not; the inner one is empty when somebody else holds the lock.
    auto first = app::InstanceLock::tryTake();
    ASSERT_TRUE(first.has_value()) << first.error().toStdString();
    EXPECT_TRUE(first->has_value());
    // This second attempt comes from the same process and is still refused, so the lock must not
    // be of a kind that a process can take twice, as POSIX record locks are.
    const auto second = app::InstanceLock::tryTake();
    ASSERT_TRUE(second.has_value()) << second.error().toStdString();
    EXPECT_FALSE(second->has_value());

    // Emptying the inner optional destroys the lock object, and that is what releases the lock.
    first->reset();
    const auto again = app::InstanceLock::tryTake();
    ASSERT_TRUE(again.has_value()) << again.error().toStdString();
    EXPECT_TRUE(again->has_value());
}

// The lock's holder is first unless someone listens without the lock (an
// older build); a start that finds the lock taken hands over once the holder
// listens, and gives up when it never does.
TEST(SingleInstanceClaim, TheLockAndTheListenerDecide) {
    struct Case {
        const char* what;
        bool lockHeld;
        bool listening;
        app::InstanceRole role;
    };
    const Case cases[] = {
        {"alone", false, false, app::InstanceRole::First},
        {"an instance listening without the lock", false, true, app::InstanceRole::HandedOver},
        {"a holder not listening yet", true, false, app::InstanceRole::Unanswered},
        {"a holder listening", true, true, app::InstanceRole::HandedOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the if so that the lock is held until the end of the round, over the
        // claim and the probe after it.
        std::optional<app::InstanceLock> held;
        if (c.lockHeld) {
            auto taken = app::InstanceLock::tryTake();
            ASSERT_TRUE(taken && *taken);
            held = std::move(*taken);
        }
        QWidget window;
        if (c.listening) {
            ASSERT_TRUE((new app::SingleInstanceServer(&window))->listening());
        }

        // The short limit keeps the row with a silent holder quick, as that claim has to wait in
        // vain before it answers Unanswered.
        const app::InstanceClaim claim = app::claimInstance(200ms);
        EXPECT_EQ(claim.role, c.role);
        // Only the first keeps the lock.
        EXPECT_EQ(claim.lock.has_value(), c.role == app::InstanceRole::First);
        // A further attempt probes who has the lock while held and claim are both still alive. It
        // succeeds in one row, the listener without the lock: there the round holds none and the
        // claim did not keep one. When alone, the claim itself has it.
        const auto after = app::InstanceLock::tryTake();
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->has_value(), !c.lockHeld && !claim.lock);
    }
}

// This variable carries the shared folder to the child and also marks the process as one. In an
// ordinary run of the test program it is not set, and the child's test skips itself.
constexpr const char* kRaceFolder = "ZELTO_INSTANCE_RACE_DIR";

// One start of the program as main begins it, in a child: when the folder's
// "go" file appears it claims; the first then listens and waits for the other
// start's "focus".
TEST(SingleInstanceChild, StartsAsTheProgramDoes) {
    const char* folder = std::getenv(kRaceFolder);
    if (folder == nullptr) {
        GTEST_SKIP() << "the child of "
                        "SingleInstanceClaim.OfTwoStartsAtTheSameMomentOneIsFirstTheOtherHandsOver";
    }
    const fs::path shared(folder);
    // Both children get the same runtime folder, so they compete for the same socket path, apart
    // from the parent's own folder and from the other rounds.
    const zelto_test::ScopedEnv runtime("XDG_RUNTIME_DIR", shared.string());
    // The temporary stream creates an empty file and closes it at once. The process id keeps the
    // two children's names apart, so the parent can count them.
    std::ofstream(shared / ("ready-" + std::to_string(::getpid())));
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Polling every millisecond lets both children leave this loop nearly together, which is what
    // makes the race likely.
    while (!fs::exists(shared / "go")) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no go";
        std::this_thread::sleep_for(1ms);
    }

    // The claim stays in scope to the end of the test, so the first start keeps its lock while it
    // listens and waits.
    const app::InstanceClaim claim = app::claimInstance();
    if (claim.role == app::InstanceRole::HandedOver) {
        // The parent searches the child's log for these exact words, so they have to change in
        // both places together.
        std::cout << "role: handed over" << std::endl;
        return;
    }
    // An Unanswered claim ends here as a failed test. The child then exits with a nonzero status,
    // which the parent checks.
    ASSERT_EQ(claim.role, app::InstanceRole::First);
    std::cout << "role: first" << std::endl;
    QWidget window;
    auto* server = new app::SingleInstanceServer(&window);
    ASSERT_TRUE(server->listening());
    QSignalSpy focused(server, &app::SingleInstanceServer::focused);
    ASSERT_TRUE(focused.wait(30000)) << "the other start never handed over";
    std::cout << "focused" << std::endl;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Both find no one listening at the same moment: without the lock both would
// run. A few rounds, so that the race comes.
TEST(SingleInstanceClaim, OfTwoStartsAtTheSameMomentOneIsFirstTheOtherHandsOver) {
    // The link names the running test program, so the children are this same binary, narrowed to
    // the child's test by the filter.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path shared = zelto_gui_test::runtimeDir() / ("round-" + std::to_string(round));
        fs::create_directory(shared);
        // A runtime folder is expected to be open to its owner alone, mode 0700, whatever the
        // umask made of the new folder.
        fs::permissions(shared, fs::perms::owner_all);
        std::array<std::unique_ptr<zelto_test::ChildProcess>, 2> starts;
        {
            // The variable is set just while the children are started. They inherit it, and it is
            // restored in the parent when the block ends.
            const zelto_test::ScopedEnv child(kRaceFolder, shared.string());
            for (std::size_t i = 0; i < starts.size(); ++i) {
                starts[i] = std::make_unique<zelto_test::ChildProcess>(
                    std::vector<std::string>{self.string(), "--gtest_filter=SingleInstanceChild.*"},
                    shared / ("start-" + std::to_string(i) + ".log"));
            }
        }
        // The logs lie in the same folder, so the names are filtered by prefix. Each match adds
        // one, as true counts as 1.
        const auto ready = [&] {
            int count = 0;
            for (const auto& entry : fs::directory_iterator(shared)) {
                count += entry.path().filename().string().starts_with("ready-");
            }
            return count == 2;
        };
        // The signal is given once both children are up; otherwise the time a process takes to
        // start would decide who is first, and the claims might not overlap.
        ASSERT_TRUE(QTest::qWaitFor(ready, 60000));
        std::ofstream(shared / "go");

        int first = 0;
        int handedOver = 0;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            // The limit is longer than the 30 seconds the first child waits for the focus message,
            // so a handover that never comes is reported by the child itself, in its log.
            const std::optional<int> status = starts[i]->wait(90s);
            const std::string log = readFile(shared / ("start-" + std::to_string(i) + ".log"));
            ASSERT_TRUE(status.has_value()) << log;
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << log;
            if (log.find("role: first") != std::string::npos) {
                ++first;
                EXPECT_NE(log.find("focused"), std::string::npos) << log;
            }
            handedOver += log.find("role: handed over") != std::string::npos;
        }
        EXPECT_EQ(first, 1);
        EXPECT_EQ(handedOver, 1);
        // One failed round tells enough, and further ones would only add the same failures and
        // waits.
        if (testing::Test::HasFailure()) {
            break;
        }
    }
}

}  // namespace
