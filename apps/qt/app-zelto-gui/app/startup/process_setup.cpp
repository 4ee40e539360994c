/*
 * Prepares the process around the window's life: environment variables and crash reporting before
 * it, the ending of helper processes after it. The environment setters must run before the
 * application object and the web engine read their variables. Crash reporting and the OpenGL probe
 * come later, since they use the application object. The engine log reaches a crash report through
 * a callback that writes the captured text to a file descriptor.
 */
#include "app/startup/process_setup.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaType>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "app/crash/crash_reporting.h"
#include "app/data_folders/app_paths.h"
#include "app/startup/engine_log_capture.h"
#include "app/stores/built_in_settings.h"
#include "engine/api/event_type.h"

namespace app {
namespace {

void writeEngineLog(int fd) {
    EngineLogCapture::process().writeTo(fd);
}

// Hands over the writing function rather than a copy of the text, and that function takes no lock
// and allocates nothing.
crash::Report* attachEngineLog(crash::Report* report) {
    report->attach("engine.log", &writeEngineLog);
    return report;
}

}  // namespace

QByteArray withLoggingDisabled(const QByteArray& flags) {
    return flags + " --disable-logging";
}

void disableWebEngineLogging() {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            withLoggingDisabled(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
}

void allowWebEngineAsRoot() {
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}

void useQtEventDispatcher() {
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
}

void registerEngineEventType() {
    const QMetaType type = QMetaType::fromType<zelto::EventType>();
    qRegisterMetaType<zelto::EventType>();
    // String-based connections look a type up by its written name, so the alias is added only when
    // Qt's own name for the type differs.
    if (QByteArray(type.name()) != "ZeltoEventType") {
        QMetaType::registerNormalizedTypedef("ZeltoEventType", type);
    }
}

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption threads(QStringList{"t", "threads"});
    const QCommandLineOption console(QStringList{"c", "Console"});
    const QCommandLineOption hardwareDecoding(
        QStringList{"vlc-use-hw-dec", "Use Hardware Acceleration (VLC)"});
    parser.addOption(threads);
    parser.addOption(console);
    parser.addOption(hardwareDecoding);
    // parse, unlike process, does not end the program on an unknown option.
    parser.parse(arguments);

    CommandLine result;
    if (parser.isSet(threads)) {
        const QStringList positional = parser.positionalArguments();
        // The option is declared without a value, so in "-t 8" the 8 arrives as a positional
        // argument and gives 8 threads. "-t" alone gives 1, and "-t abc" gives 0, which keeps the
        // configured setting.
        result.threads = positional.isEmpty() ? 1 : positional.first().toInt();
    }
    result.console = parser.isSet(console);
    result.hardwareDecoding = parser.isSet(hardwareDecoding);
    return result;
}

void applyCommandLine(const CommandLine& commandLine) {
    if (commandLine.hardwareDecoding) {
        qputenv("VLC_HW_DEC", "1");
    }
}

void startCrashReporting(const QString& tempDir, const QString& handlerDir) {
    const QString handler =
        (handlerDir.isEmpty() ? QCoreApplication::applicationDirPath() : handlerDir) +
        "/crashpad_handler";
    // A missing handler only causes a warning; initialisation still goes ahead with that path.
    if (!QFileInfo::exists(handler)) {
        qWarning().noquote() << "Couldn't find crashpad handler at" << handler;
    }
    crash::Options options;
    options.dsn = built_in::crashDsn().toStdString();
    options.handlerPath = handler.toStdString();
    // No separator is added, so tempDir must end in a slash: "/tmp/z/" gives
    // "/tmp/z/.sentry_native", but "/tmp/z" would give "/tmp/z.sentry_native" beside the folder.
    options.databasePath = (tempDir + ".sentry_native").toStdString();
    options.release = "zeltov2@" + std::string(kAppVersion);
    options.onCrash = &attachEngineLog;
    crash::init(options);
}

QString openGlReport() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    // The result is not checked here: a failed creation leaves the context invalid, and the
    // overload below then reports the library line alone.
    context.create();
    const QString report = openGlReport(context, surface);
    surface.destroy();
    return report;
}

QString openGlReport(QOpenGLContext& context, QSurface& surface) {
    QString report;
    if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGL) {
        report += "OpenGL Lib: LibGL\n";
    } else if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGLES) {
        report += "OpenGL Lib: LibGLES\n";
    }
    // GL strings are read only from a current context: without one the
    // driver answers nothing usable (or crashes).
    if (context.isValid() && context.makeCurrent(&surface)) {
        QOpenGLFunctions* gl = context.functions();
        // Must be called while the context is current. A null answer from the driver becomes an
        // empty string, leaving just the label on its line.
        const auto glText = [gl](GLenum name) {
            return QString::fromLatin1(reinterpret_cast<const char*>(gl->glGetString(name)));
        };
        report += "OpenGL Vendor: " + glText(GL_VENDOR) + "\n";
        report += "OpenGL Renderer: " + glText(GL_RENDERER) + "\n";
        report += "OpenGL Version: " + glText(GL_VERSION) + "\n";
        report += "OpenGL Extensions: " + glText(GL_EXTENSIONS) + "\n";
        // Released before returning, because the caller may destroy the surface next.
        context.doneCurrent();
    }
    return report;
}

namespace {

// The children of this process named `name`, from /proc/<pid>/stat
// ("<pid> (<name>) <state> <parent> ...", the name possibly holding blanks
// or brackets: the last ")" closes it).
std::vector<pid_t> childrenNamed(const std::string& name) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pidText = entry.path().filename().string();
        // Only all-digit entries of /proc are processes.
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        std::getline(file, stat);
        const std::size_t open = stat.find('(');
        const std::size_t close = stat.rfind(')');
        // A process that ended between the listing and the read leaves an empty line, and is
        // skipped here.
        if (open == std::string::npos || close == std::string::npos || close < open) {
            continue;
        }
        int parent = 0;
        char state = 0;
        // Scanning starts after the last bracket, so "412 (a) b) S 97" yields the name "a) b",
        // state S and parent 97. The state is read only to get past it. An ended child not yet
        // waited for still has its entry, and so is still found.
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
            parent == ::getpid() && stat.substr(open + 1, close - open - 1) == name) {
            found.push_back(static_cast<pid_t>(std::stol(pidText)));
        }
    }
    return found;
}

}  // namespace

int endChildProcesses(const std::string& name, std::chrono::milliseconds grace) {
    // The children's own children, left when they end (a zygote's last
    // renderer, ended but not yet waited for), come to this process rather
    // than to the machine's first one, and are ended and waited for here too.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // One deadline serves all the children together, not each in turn.
    const auto deadline = std::chrono::steady_clock::now() + grace;
    std::set<pid_t> asked;
    // Scans again after every round, because ending one child can hand its own children to this
    // process. With no match at the start, the loop is skipped and 0 is returned without waiting.
    for (std::vector<pid_t> running = childrenNamed(name); !running.empty();
         running = childrenNamed(name)) {
        // The web engine's zygotes end only when this process closes their
        // socket, at its exit: each is asked to end at once.
        for (const pid_t pid : running) {
            // The set remembers who was asked, so a child that takes several rounds to end gets
            // SIGTERM once.
            if (asked.insert(pid).second) {
                ::kill(pid, SIGTERM);
            }
        }
        // waitpid gives 0 while the child still runs. A pid means it has ended and is now reaped,
        // and -1 that there is nothing left to wait for, so both leave the list.
        std::erase_if(running, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
        if (running.empty()) {
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // After the deadline the wait may block, since SIGKILL cannot be ignored. A child
            // first found this late gets both signals in the same round.
            for (const pid_t pid : running) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
            continue;
        }
        QThread::msleep(5);
    }
    // Counts distinct process ids, including children adopted along the way.
    return static_cast<int>(asked.size());
}

}  // namespace app
