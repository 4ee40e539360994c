/*
 * Watches the events passing through Qt's notify and tells the main window about the few it reacts
 * to, then hands each to its receiver. notify only supplies the real delivery, while route
 * decides, matching receivers by object name, so renaming such an object silently ends its
 * reaction. The reactions run before delivery, so the receiver meets a window that is already
 * updated. Progress through the hidden key sequence is kept between events in one file-level
 * counter.
 */
#include "app/startup/application.h"

#include <QKeyEvent>
#include <QStringList>

#include "account/gdpr_ask.h"
#include "app/stores/built_in_settings.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_browse_test.h"
#include "shell/front_of_all.h"
#include "shell/motion.h"

namespace app {
namespace {

// How many keys of the hidden sequence were typed in a row. GUI thread.
unsigned g_keyPosition = 0;

bool named(const QObject* object, const char* name) {
    return object != nullptr && object->objectName() == QLatin1String(name);
}

bool isTextInput(const QObject* object) {
    static const QStringList kInputs = {"INPUT_email",   "INPUT_name", "INPUT_message",
                                        "INPUT_confirm", "INPUT_pwd",  "INPUT_login",
                                        "INPUT_passwrd"};
    return object != nullptr && kInputs.contains(object->objectName());
}

// A key that does not match sets the count back to zero and is not itself tried as the first key
// of a new attempt.
void followHiddenKeys(MainWindow* window, const QKeyEvent* event) {
    const QStringList keys = built_in::hiddenKeySequence();
    if (g_keyPosition < static_cast<unsigned>(keys.size()) &&
        event->text() == keys.at(static_cast<int>(g_keyPosition))) {
        // The ninth match in a row quits; the count is cleared first, so the sequence can start
        // afresh.
        if (++g_keyPosition == 9) {
            g_keyPosition = 0;
            window->quitImmediately();
        }
    } else {
        g_keyPosition = 0;
    }
}

}  // namespace

unsigned hiddenKeyPosition() {
    return g_keyPosition;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() = default;

bool Application::notify(QObject* receiver, QEvent* event) {
    // The qualified call reaches the base class directly; a plain notify here would come back to
    // this override and recurse.
    return route(receiver, event, [this](QObject* target, QEvent* delivered) {
        return QApplication::notify(target, delivered);
    });
}

bool Application::route(QObject* receiver, QEvent* event,
                        const std::function<bool(QObject*, QEvent*)>& deliver) {
    MainWindow* window = MainWindow::instance();
    const QEvent::Type type = event->type();
    if (window != nullptr) {
        const bool onWindow = named(receiver, "MainWindowWindow");
        if (type == QEvent::KeyRelease && onWindow) {
            followHiddenKeys(window, static_cast<QKeyEvent*>(event));
        }
        if (onWindow && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
            window->windowActive = type == QEvent::FocusIn;
        }
        if (type == QEvent::FocusIn && isTextInput(receiver)) {
            window->onInputFocus();
        }
        if (type == QEvent::MouseMove && named(receiver, "NoBorder3DWindow") &&
            window->serverChoiceOpen) {
            window->updateGlobe();
        }
        if ((type == QEvent::Leave && onWindow) || type == QEvent::NonClientAreaMouseMove) {
            window->swapHardwareInfo(false, false);
            window->swapCoosTooltip(false, false);
            window->showMainMenu(false);
            window->placeExternalWindows("Application::notify");
            WindowObjects& objects = windowObjects();
            if (objects.webViewWindow) {
                // With the browse page present but its test not shown, the web view window is left
                // as it is. This path delivers the event itself, skips the checks below and
                // returns the receiver's own answer.
                if (objects.browsePage && !objects.browsePage->testShown) {
                    return receiver != nullptr && deliver(receiver, event);
                }
                // A consent panel whose web view is not shown keeps the external window from being
                // made visible; without a panel nothing holds it back.
                const GDPRask* consent = objects.overlay ? objects.overlay->gdprPanel : nullptr;
                if (consent == nullptr || consent->webViewShown) {
                    window->setExternalWindowVisible(true, "Application::notify");
                }
            }
            if (window->serverChoiceOpen) {
                window->set3DViewVisible(true, "Application::notify");
            }
        }
        if (type == QEvent::NonClientAreaMouseButtonPress && named(receiver, "MainWindow")) {
            window->placeExternalWindows("Application::notify");
        }
        if (type == QEvent::MouseButtonPress) {
            window->placeExternalWindows("Application::notify");
        }
        if (type == QEvent::Enter && receiver != nullptr) {
            window->dispatchHover(receiver);
        }
    }
    if (receiver != nullptr) {
        deliver(receiver, event);
    }
    // The receiver's answer is dropped here, and an event without a receiver also gives true.
    return true;
}

}  // namespace app
