// The overlay in each of its modes, laid over the main window as the program
// shows it. The window runs on an engine that does nothing, with its data
// folders in a temporary folder of the process's own, and its texts from the
// English translation shipped beside the program.
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/data_folders/app_paths.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

// An engine that never starts: the start-up chain waits for ever, so the
// window stays as the shot leaves it. It serves a recorded last result and
// current test, if any.
class IdleEngine final : public app::EngineAccess {
public:
    IdleEngine(std::optional<zelto::TestResult> lastResult, std::optional<zelto::Test> test)
        : lastResult_(std::move(lastResult)), test_(std::move(test)) {}

    void setPersistentStoragePath(const std::filesystem::path&) override {}
    void setUser(const std::string&, const std::string&) override {}
    void setDelegate(zelto::Delegate*) override {}
    void startEngine(const std::string&, const std::string&, zelto::EventLoopDelegate&) override {}
    void stopEngine() override {}
    void startTests(const std::vector<zelto::TestConfig>&, const std::string&, bool) override {}
    void stopTests(const std::string&) override {}
    void refreshServersPoolsList(zelto::ProtocolType) override {}
    void setLocation(double, double) override {}
    bool active() const override { return false; }
    std::uint16_t errorCode() const override { return 0; }
    zelto::Info info() const override { return {}; }
    zelto::Device device() const override { return {}; }
    zelto::Network network() const override { return {}; }
    std::optional<zelto::Location> location() const override { return std::nullopt; }
    std::optional<zelto::Test> test() const override { return test_; }
    std::optional<zelto::TestResult> lastResult() const override { return lastResult_; }

private:
    std::optional<zelto::TestResult> lastResult_;
    std::optional<zelto::Test> test_;
};

}  // namespace

std::unique_ptr<app::MainWindow> mainWindow() {
    return mainWindow(std::nullopt, std::nullopt);
}

std::unique_ptr<app::MainWindow> mainWindow(std::optional<zelto::TestResult> lastResult,
                                            std::optional<zelto::Test> test) {
    // The window's settings and history go to a folder removed at exit.
    static QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    const app::AppPaths& paths = app::AppPaths::instance();
    return std::make_unique<app::MainWindow>(
        0, paths.dataDir(), paths.tempDir(),
        std::make_unique<IdleEngine>(std::move(lastResult), std::move(test)));
}

FrontOfAll& overlay() {
    return *app::windowObjects().overlay;
}

void settle() {
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {

// The window on the settings page with the overlay in `mode`: the text is
// the translation of `key` with "%1" and "%2" filled in, and an action button
// for `action` (-1: none). Not a test's page: after a full or speed test a
// toast slides the page back, and the old page's snapshot crosses the toast.
std::unique_ptr<QWidget> overlayShot(OverlayMode mode, const QString& key,
                                     const QString& first = {}, const QString& second = {},
                                     int action = -1) {
    auto window = mainWindow();
    // The bars as a page chosen from the menu leaves them, not as at start-up.
    app::windowObjects().rootMenu->selectByName("parameters");
    QString text = window->translateKey(key);
    if (!first.isEmpty()) {
        text = text.arg(first);
    }
    if (!second.isEmpty()) {
        text = text.arg(second);
    }
    overlay().showPanel(mode, text);
    if (action >= 0) {
        overlay().setActionButton(action);
    }
    settle();
    return window;
}

}  // namespace

void addOverlayShots(ShotList& shots) {
    shots.push_back(
        {"overlay_mode_1", [] { return overlayShot(OverlayMode::MessageBox, "CantSignIn"); }});
    shots.push_back({"overlay_mode_2", [] {
                         return overlayShot(OverlayMode::PanelBelowTopBar, "NewVersionAvailable_%2",
                                            app::kAppVersion, "2.16.0.0", 0);
                     }});
    shots.push_back({"overlay_mode_3", [] {
                         return overlayShot(OverlayMode::FullWindowError,
                                            "unexpected_error_occured", "AE520", {}, 520);
                     }});
    // What the window opens with.
    shots.push_back({"overlay_mode_4", [] {
                         auto window = mainWindow();
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back(
        {"overlay_mode_5", [] { return overlayShot(OverlayMode::Toast, "TestCanceled"); }});
    shots.push_back({"overlay_mode_6",
                     [] { return overlayShot(OverlayMode::BusyLoader, "LoadingWebservice"); }});
    shots.push_back({"overlay_mode_7", [] {
                         auto window = mainWindow();
                         overlay().showPanel(OverlayMode::Consent, "true");
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"overlay_mode_8", [] {
                         auto window = mainWindow();
                         window->showPage(app::PageCode::Browse);
                         overlay().showPanel(OverlayMode::LiveViewMessage,
                                             window->translateKey("testui_v2_test_disabled"));
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
}

}  // namespace shots
