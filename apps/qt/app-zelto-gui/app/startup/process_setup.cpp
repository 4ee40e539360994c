#include "app/startup/process_setup.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaType>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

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

void registerEngineEventType() {
    const QMetaType type = QMetaType::fromType<zelto::EventType>();
    qRegisterMetaType<zelto::EventType>();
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
    parser.parse(arguments);

    CommandLine result;
    if (parser.isSet(threads)) {
        const QStringList positional = parser.positionalArguments();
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
    if (!QFileInfo::exists(handler)) {
        qWarning().noquote() << "Couldn't find crashpad handler at" << handler;
    }
    crash::Options options;
    options.dsn = built_in::crashDsn().toStdString();
    options.handlerPath = handler.toStdString();
    options.databasePath = (tempDir + ".sentry_native").toStdString();
    options.release = "zeltov2@" + std::string(kAppVersion);
    options.onCrash = &attachEngineLog;
    crash::init(options);
}

QString openGlReport() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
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
        const auto glText = [gl](GLenum name) {
            return QString::fromLatin1(reinterpret_cast<const char*>(gl->glGetString(name)));
        };
        report += "OpenGL Vendor: " + glText(GL_VENDOR) + "\n";
        report += "OpenGL Renderer: " + glText(GL_RENDERER) + "\n";
        report += "OpenGL Version: " + glText(GL_VERSION) + "\n";
        report += "OpenGL Extensions: " + glText(GL_EXTENSIONS) + "\n";
        context.doneCurrent();
    }
    return report;
}

}  // namespace app
