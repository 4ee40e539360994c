// zeltoGui: the desktop program. One instance per user; a later start brings
// the first window to the front and ends. The window builds the application
// controller, which starts the engine on this thread's Qt loop; the loop ends
// when the engine has stopped after the window closed.
#include <QThread>
#include <chrono>
#include <memory>

#include "app/controller/engine_access.h"
#include "app/crash/crash_reporting.h"
#include "app/data_folders/app_paths.h"
#include "app/startup/application.h"
#include "app/startup/engine_log_capture.h"
#include "app/startup/process_setup.h"
#include "app/startup/single_instance.h"
#include "app/web_service/program_trust.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"

namespace {

int runProgram(int argc, char** argv) {
    app::disableWebEngineLogging();
    app::allowWebEngineAsRoot();
    app::useQtEventDispatcher();
    app::registerEngineEventType();
    QCoreApplication::setOrganizationName("zelto");
    QCoreApplication::setApplicationVersion(app::kAppVersion);

    app::Application application(argc, argv);
    // The loop ends only when asked to: by the engine's stop, or the update.
    QApplication::setQuitOnLastWindowClosed(false);
    app::trustProgramCertificates();

    // Kept until the engine has stopped: a later start waits for this one's
    // socket rather than running on the same data folder.
    const app::InstanceClaim instance = app::claimInstance();
    if (instance.role == app::InstanceRole::HandedOver) {
        return 0;
    }
    if (instance.role == app::InstanceRole::Unanswered) {
        qCritical("zeltoGui is already starting or ending and does not answer; try again");
        return 1;
    }

    const QString dataDir = app::AppPaths::instance().dataDir();
    const QString tempDir = app::AppPaths::instance().tempDir();
    app::startCrashReporting(tempDir);
    app::EngineLogCapture::installEngineCallback();
    const QString openGl = app::openGlReport();

    QCoreApplication::setApplicationName("zelto");
    QApplication::setStyle("fusion");
    const app::CommandLine commandLine = app::parseCommandLine(QCoreApplication::arguments());
    app::applyCommandLine(commandLine);

    auto window = std::make_unique<app::MainWindow>(commandLine.threads, dataDir, tempDir);
    window->show();
    window->log("Starting zelto GUI v" + QCoreApplication::applicationVersion());
    window->log(openGl);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, window.get(),
                     &app::MainWindow::closing);
    new app::SingleInstanceServer(window.get());

    const int result = QApplication::exec();

    app::windowObjects().mainWindow = nullptr;
    QThread::sleep(1);
    window.reset();
    crash::close();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const int result = runProgram(argc, argv);
    // The web engine's helper processes would run until this process exits:
    // they are ended and waited for here rather than left as orphans.
    app::endChildProcesses("QtWebEngineProc", std::chrono::seconds(2));
    return result;
}
