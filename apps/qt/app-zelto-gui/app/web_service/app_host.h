// app::AppHost: what the web-service and authentication layer needs from the
// rest of the program. The application controller implements it (reading the
// engine through its getters, driving the start-up chain, the pages, the bars
// and the overlay); tests implement it with a recording fake. GUI thread.
#pragma once

#include <QString>
#include <optional>

#include "engine/api/info/device.h"
#include "engine/api/info/info.h"
#include "engine/api/info/location.h"
#include "shell/overlay_mode.h"

namespace app {

class AuthenticationControllerApp;
class SettingsDatabase;

class AppHost {
public:
    virtual ~AppHost() = default;

    // Stores.
    virtual SettingsDatabase& settingsStore() = 0;
    virtual AuthenticationControllerApp& authentication() = 0;
    // The interface language (ApplicationSetting::language).
    virtual QString interfaceLanguage() const = 0;
    virtual QString translate(const QString& key) const = 0;

    // The engine's records at this moment.
    virtual zelto::InfoApp appInfo() const = 0;
    virtual zelto::Device device() const = 0;
    virtual std::optional<zelto::Location> location() const = 0;
    virtual int ipDefaultStack() const = 0;  // Network::ipDefaultStack: 0, 4 or 6
    virtual bool engineActive() const = 0;
    virtual void setEngineLocation(double latitude, double longitude) = 0;

    // The start-up chain and the controller.
    virtual bool startupFinished() const = 0;
    virtual bool checkConsent() = 0;
    virtual void nextStartupStep(const QString& tag) = 0;  // initializeAC_nextStep
    // The start-up step being run (empty when none), and running it again.
    virtual QString currentStartupStep() const = 0;
    virtual void repeatStartupStep() = 0;
    virtual void showError(int code, int step) = 0;
    virtual void showCantSignIn() = 0;
    // The controller's pending action (AppType): 6 Delete_Ids, 7 Synchronize, ...
    virtual int pendingAction() const = 0;
    virtual void receiveFromEngine(int eventCode) = 0;
    virtual void loginResult(bool success) = 0;
    // A hello answered after start-up that was not a login: the user's
    // details and counters are the service's latest.
    virtual void userRenewed() = 0;
    virtual void registrationResult(bool success, const QString& error) = 0;
    virtual void contactSent(bool success) = 0;
    virtual void refreshHistoryPage() = 0;
    virtual void drawReverseGeocode(bool automatic) = 0;
    virtual void importResults(const QString& replyText) = 0;

    // The shell: overlay mode and text (FrontOfAll::showPanel; Closed closes
    // it, `tag` saying who), the bottom bar's location texts and source, and
    // the root menu's selection.
    virtual void showPanel(OverlayMode mode, const QString& text, bool returnFlag,
                           const QString& tag = {}) = 0;
    virtual void setLocationInfo(const QString& text, const QString& sourceText) = 0;
    virtual QString locationSource() const = 0;  // "GeoIp", "Human", ...
    virtual void selectRootMenu(const QString& name) = 0;
};

}  // namespace app
