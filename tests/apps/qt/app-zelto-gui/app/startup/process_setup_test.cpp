// The program's preparations before its window: web engine flags, the
// command line, the engine's event type in Qt's meta-types, the OpenGL probe.
#include "app/startup/process_setup.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QFile>
#include <QMetaType>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/api/event_type.h"
#include "support/scoped_env.h"

namespace {

TEST(WebEngineFlags, LoggingIsTurnedOffAfterWhatWasThere) {
    struct Case {
        std::optional<std::string> before;
        const char* after;
    };
    for (const Case& c :
         {Case{"x", "x --disable-logging"}, Case{std::nullopt, " --disable-logging"},
          Case{"--a --b", "--a --b --disable-logging"}}) {
        SCOPED_TRACE(c.after);
        zelto_test::ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", c.before);
        app::disableWebEngineLogging();
        EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(c.after));
    }
}

TEST(CommandLine, ThreadOptionGivesOneOrTheFirstPositionalCount) {
    struct Case {
        QStringList arguments;
        int threads;
    };
    const Case cases[] = {
        {{"zeltoGui"}, 0},
        {{"zeltoGui", "-t"}, 1},
        {{"zeltoGui", "-t", "4"}, 4},
        {{"zeltoGui", "--threads", "300"}, 300},
        {{"zeltoGui", "-t", "many"}, 0},
        {{"zeltoGui", "4"}, 0},
        {{"zeltoGui", "--unknown", "-t", "2"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(app::parseCommandLine(c.arguments).threads, c.threads);
    }
}

TEST(CommandLine, HardwareDecodingSetsTheDecoderVariableAndConsoleIsAccepted) {
    zelto_test::ScopedEnv decoder("VLC_HW_DEC", std::nullopt);
    const app::CommandLine plain = app::parseCommandLine({"zeltoGui", "-c"});
    EXPECT_TRUE(plain.console);
    app::applyCommandLine(plain);
    EXPECT_FALSE(qEnvironmentVariableIsSet("VLC_HW_DEC"));

    const app::CommandLine decoding = app::parseCommandLine({"zeltoGui", "--vlc-use-hw-dec"});
    app::applyCommandLine(decoding);
    EXPECT_EQ(qgetenv("VLC_HW_DEC"), "1");
}

TEST(EngineEventType, IsKnownToQtUnderItsOwnNameAndAsZeltoEventType) {
    app::registerEngineEventType();
    const QMetaType alias = QMetaType::fromName("ZeltoEventType");
    ASSERT_TRUE(alias.isValid());
    EXPECT_EQ(alias, QMetaType::fromType<zelto::EventType>());
    EXPECT_EQ(alias.sizeOf(), 4);
}

TEST(OpenGlProbe, ReadsNoGlStringWithoutACurrentContext) {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext neverCreated;
    const QString report = app::openGlReport(neverCreated, surface);
    EXPECT_FALSE(report.contains("OpenGL Vendor")) << report.toStdString();
    EXPECT_FALSE(report.contains("OpenGL Extensions")) << report.toStdString();
    EXPECT_TRUE(report.isEmpty() || report.startsWith("OpenGL Lib: ")) << report.toStdString();

    // The program's own probe on this platform: strings only when the context
    // became current, then all four.
    const QString probe = app::openGlReport();
    EXPECT_EQ(probe.count("OpenGL Vendor: "), probe.count("OpenGL Extensions: "));
}

pid_t spawnChild(std::vector<const char*> arguments) {
    arguments.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, arguments[0], nullptr, nullptr,
                            const_cast<char* const*>(arguments.data()), environ),
              0);
    return pid;
}

// The kernel's name of `pid` ("" once it is gone).
std::string commandName(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

// A shell that becomes "sleep 600" (what it does first given as `prelude`),
// returned once it has.
pid_t spawnSleeper(const std::string& prelude) {
    const std::string script = prelude + "exec /bin/sleep 600";
    const pid_t pid = spawnChild({"/bin/sh", "-c", script.c_str()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return commandName(pid) == "sleep"; }, 30000));
    return pid;
}

// The helpers of a name are ended and waited for: one that ended already
// (a zombie until waited for), one that would run on whatever it is asked
// (killed once the grace is over); a child of another name is left alone.
TEST(ChildProcesses, ThoseOfTheNameEndAndAreWaitedForOthersAreLeft) {
    const pid_t ended = spawnChild({"/bin/sleep", "0"});
    const pid_t runningOn = spawnSleeper("trap '' TERM; ");
    const pid_t other = spawnChild({"/bin/true"});
    // The first has ended: it waits as a zombie.
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(ended), &info, WEXITED | WNOWAIT), 0);

    EXPECT_EQ(app::endChildProcesses("sleep", std::chrono::milliseconds(300)), 2);
    for (const pid_t pid : {ended, runningOn}) {
        errno = 0;
        EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "waited for already";
        EXPECT_EQ(errno, ECHILD);
    }
    EXPECT_EQ(::waitpid(other, nullptr, 0), other) << "left to its own parent";
    EXPECT_EQ(app::endChildProcesses("sleep", std::chrono::milliseconds(0)), 0);
}

// As the web engine's zygotes, which end only when asked, one of them leaving
// a child of its own: the wait is over as soon as they have ended, however
// long the grace (an hour here), and the orphan is ended and waited for too.
// The call runs on a thread of its own so that a wait running on into the
// grace fails after a minute rather than holding the test for the hour.
TEST(ChildProcesses, AskedToEndTheyAreWaitedForNoLongerThanTheyTakeWithTheirOrphans) {
    const QTemporaryDir folder;
    const QString orphanFile = folder.filePath("orphan");
    const pid_t parent =
        spawnSleeper("/bin/sleep 600 & echo $! > '" + orphanFile.toStdString() + "'; ");
    QFile file(orphanFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t orphan = file.readAll().trimmed().toInt();
    ASSERT_GT(orphan, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return commandName(orphan) == "sleep"; }, 30000));

    // Detached: after a failure it may still wait, and ends once the sleepers
    // killed below are gone.
    const auto result = std::make_shared<std::promise<int>>();
    std::future<int> ended = result->get_future();
    std::thread([result] {
        result->set_value(app::endChildProcesses("sleep", std::chrono::hours(1)));
    }).detach();
    if (ended.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ::kill(parent, SIGKILL);
        ::kill(orphan, SIGKILL);
        FAIL() << "still waiting after a minute for children that end when asked: "
                  "they were not asked, or the wait ran on into the hour of grace";
    }
    EXPECT_EQ(ended.get(), 2);
    errno = 0;
    EXPECT_EQ(::waitpid(parent, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    errno = 0;
    EXPECT_EQ(::kill(orphan, 0), -1) << "ended and waited for, not a zombie";
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
