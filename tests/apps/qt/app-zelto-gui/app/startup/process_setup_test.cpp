// The program's preparations before its window: web engine flags, the
// command line, the engine's event type in Qt's meta-types, the OpenGL probe.
#include "app/startup/process_setup.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QMetaType>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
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

// The helpers of a name are ended and waited for: one that ended already
// (a zombie until waited for), one that would run on (killed once the grace
// is over); a child of another name is left alone.
TEST(ChildProcesses, ThoseOfTheNameEndAndAreWaitedForOthersAreLeft) {
    const auto spawn = [](std::vector<const char*> arguments) {
        arguments.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, arguments[0], nullptr, nullptr,
                                const_cast<char* const*>(arguments.data()), environ),
                  0);
        return pid;
    };
    const pid_t ended = spawn({"/bin/sleep", "0"});
    const pid_t runningOn = spawn({"/bin/sleep", "600"});
    const pid_t other = spawn({"/bin/true"});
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

}  // namespace
