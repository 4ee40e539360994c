// What the program prepares before its window: the embedded web engine's
// flags, the engine's event type for queued connections, the command line and
// the crash reporting with the engine log attached.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <string>

class QOpenGLContext;
class QSurface;

namespace app {

// The web engine's flags with logging turned off: the value (also an empty
// one), a blank and "--disable-logging".
QByteArray withLoggingDisabled(const QByteArray& flags);
// Applies withLoggingDisabled to QTWEBENGINE_CHROMIUM_FLAGS.
void disableWebEngineLogging();
// Chromium's sandbox refuses to run as root: there the web views run without
// it (QTWEBENGINE_DISABLE_SANDBOX=1), unless the variable is set already.
void allowWebEngineAsRoot();

// Qt's own event dispatcher rather than GLib's (QT_NO_GLIB=1), unless the
// variable is set already; before the application object. The program needs
// nothing of GLib's main loop, whose round of its sources at each of a test's
// frames and samples costs the GUI thread about a twentieth of its time.
void useQtEventDispatcher();

// Registers zelto::EventType with Qt's meta-types, also as "ZeltoEventType".
void registerEngineEventType();

struct CommandLine {
    // 0: the speed test's thread settings stay as configured.
    int threads = 0;
    bool console = false;
    bool hardwareDecoding = false;
};
// Reads "-t"/"--threads" (1, or the first positional argument: 0 when not a
// number), "-c"/"--Console" and "--vlc-use-hw-dec"; anything else is ignored.
CommandLine parseCommandLine(const QStringList& arguments);
// Sets VLC_HW_DEC for hardware decoding. The console option has no effect:
// the standard streams are the terminal's already.
void applyCommandLine(const CommandLine& commandLine);

// Starts crash reporting: database `tempDir` + ".sentry_native/", the handler
// "crashpad_handler" in `handlerDir` (the program's folder when empty; a
// warning when it is missing), the engine log attached to every report as
// "engine.log".
void startCrashReporting(const QString& tempDir, const QString& handlerDir = {});

// The OpenGL probe's report: the library line, and the vendor, renderer,
// version and extensions only when a context could be made current.
QString openGlReport();
// The same with the context and surface given (as made, or not, by the
// caller).
QString openGlReport(QOpenGLContext& context, QSurface& surface);

// The child processes named `name` (as the kernel names them, at most 15
// characters) ended and waited for: each is asked to end (SIGTERM) and waited
// for as long as it takes, up to `grace` in all, then killed. What they leave
// of their own children becomes this process's (it is their subreaper from
// then on) and is ended the same way when it bears the name. The web engine
// leaves its helpers running until the program's exit; unwaited, they stay as
// zombies wherever the machine's first process does not wait for orphans. The
// number ended.
int endChildProcesses(const std::string& name, std::chrono::milliseconds grace);

}  // namespace app
