/*
 * Gives the web-service and authentication layer its way to the rest of the program without
 * keeping anything itself. Start-up, settings and account calls go to the controller, readings
 * such as device or location go through its engineAccess(), and panels, location texts and menu
 * choices go to the objects in windowObjects(). Pointers are looked up at the moment of the call,
 * so callers see the current state. The window objects are tested for null first; the controller's
 * own pointers are not, so they must be set before a call that uses them.
 */
#include "app/controller/controller_host.h"

#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/stores/application_setting.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "shell/front_of_all.h"
#include "shell/root_menu_bottom.h"
#include "shell/root_menus.h"

namespace app {

// The controller's pointer starts as null and is dereferenced here untested, so this may be called
// only once the store exists.
SettingsDatabase& ControllerHost::settingsStore() {
    return *controller_.settingsStore;
}

AuthenticationControllerApp& ControllerHost::authentication() {
    return *controller_.authentication;
}

QString ControllerHost::interfaceLanguage() const {
    return controller_.appSettings->language();
}

QString ControllerHost::translate(const QString& key) const {
    return controller_.mainWindow->translateKey(key);
}

// Goes through engineAccess(), there from the controller's construction, and not through its
// `engine` pointer, which is null until initRefs.
zelto::InfoApp ControllerHost::appInfo() const {
    return controller_.engineAccess().info().app();
}

zelto::Device ControllerHost::device() const {
    return controller_.engineAccess().device();
}

std::optional<zelto::Location> ControllerHost::location() const {
    return controller_.engineAccess().location();
}

int ControllerHost::ipDefaultStack() const {
    return controller_.engineAccess().network().ipDefaultStack();
}

bool ControllerHost::engineActive() const {
    return controller_.engineAccess().active();
}

void ControllerHost::setEngineLocation(double latitude, double longitude) {
    controller_.engineAccess().setLocation(latitude, longitude);
}

bool ControllerHost::startupFinished() const {
    return controller_.startupFinished();
}

bool ControllerHost::checkConsent() {
    return controller_.checkConsent();
}

void ControllerHost::nextStartupStep(const QString& tag) {
    controller_.initializeAC_nextStep(tag);
}

QString ControllerHost::currentStartupStep() const {
    return controller_.currentStep;
}

void ControllerHost::repeatStartupStep() {
    controller_.repeatStartupStep();
}

void ControllerHost::showError(int code, int step) {
    controller_.showError(code, step);
}

void ControllerHost::showCantSignIn() {
    controller_.showCantSignIn();
}

int ControllerHost::pendingAction() const {
    return controller_.pendingAction;
}

// Runs the controller's handler directly, so the event has been handled when this returns. The
// code also becomes lastEventCode there, just like one from the engine.
void ControllerHost::receiveFromEngine(int eventCode) {
    controller_.receiveFromEngine(static_cast<unsigned>(eventCode));
}

void ControllerHost::loginResult(bool success) {
    controller_.loginResult(success);
}

void ControllerHost::userRenewed() {
    controller_.userRenewed();
}

void ControllerHost::registrationResult(bool success, const QString& error) {
    controller_.registrationResult(success, error);
}

void ControllerHost::contactSent(bool success) {
    controller_.contactSent(success);
}

void ControllerHost::refreshHistoryPage() {
    controller_.refreshHistoryPage();
}

void ControllerHost::drawReverseGeocode(bool automatic) {
    controller_.drawReverseGeocode(automatic);
}

void ControllerHost::importResults(const QString& replyText) {
    controller_.importResults(replyText);
}

// The overlay takes a single string: with Closed it gets `tag` and `text` is dropped, with any
// other mode it gets `text` and `tag` is dropped. Without an overlay the request is lost.
void ControllerHost::showPanel(OverlayMode mode, const QString& text, bool returnFlag,
                               const QString& tag) {
    if (FrontOfAll* overlay = windowObjects().overlay) {
        overlay->showPanel(mode, mode == OverlayMode::Closed ? tag : text, returnFlag);
    }
}

void ControllerHost::setLocationInfo(const QString& text, const QString& sourceText) {
    if (RootMenuBottom* bar = windowObjects().bottomBar) {
        bar->setLocationInfo(text, sourceText);
    }
}

// An empty string can mean either that there is no bar or that the bar has no source.
QString ControllerHost::locationSource() const {
    const RootMenuBottom* bar = windowObjects().bottomBar;
    return bar != nullptr ? bar->locationSource() : QString();
}

void ControllerHost::selectRootMenu(const QString& name) {
    if (RootMenus* menu = windowObjects().rootMenu) {
        menu->selectByName(name);
    }
}

}  // namespace app
