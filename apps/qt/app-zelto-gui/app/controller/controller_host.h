// app::ControllerHost: the application controller as the web-service and
// authentication layer sees it (AppHost), each call forwarded to the
// controller, its engine, the overlay or the bars.
#pragma once

#include "app/web_service/app_host.h"

namespace app {

class ApplicationController;

// Its only state is the reference to the controller, so calls made at different times can meet
// different engines states or window objects without this object needing an update.
class ControllerHost final : public AppHost {
public:
    // Only binds the reference and calls nothing on the controller, so it can run while the
    // controller is still being constructed.
    explicit ControllerHost(ApplicationController& controller) : controller_(controller) {}

    SettingsDatabase& settingsStore() override;
    AuthenticationControllerApp& authentication() override;
    QString interfaceLanguage() const override;
    QString translate(const QString& key) const override;

    zelto::InfoApp appInfo() const override;
    zelto::Device device() const override;
    std::optional<zelto::Location> location() const override;
    int ipDefaultStack() const override;
    bool engineActive() const override;
    void setEngineLocation(double latitude, double longitude) override;

    bool startupFinished() const override;
    bool checkConsent() override;
    void nextStartupStep(const QString& tag) override;
    QString currentStartupStep() const override;
    void repeatStartupStep() override;
    void showError(int code, int step) override;
    void showCantSignIn() override;
    int pendingAction() const override;
    void receiveFromEngine(int eventCode) override;
    void loginResult(bool success) override;
    void userRenewed() override;
    void registrationResult(bool success, const QString& error) override;
    void contactSent(bool success) override;
    void refreshHistoryPage() override;
    void drawReverseGeocode(bool automatic) override;
    void importResults(const QString& replyText) override;

    // `tag` reaches the overlay only when `mode` is Closed, and `text` only when it is not.
    void showPanel(OverlayMode mode, const QString& text, bool returnFlag,
                   const QString& tag) override;
    void setLocationInfo(const QString& text, const QString& sourceText) override;
    // Empty while there is no bottom bar.
    QString locationSource() const override;
    void selectRootMenu(const QString& name) override;

private:
    // Not owned. The controller holds this object in its host_ member, so the reference stays good
    // for as long as the host exists there.
    ApplicationController& controller_;
};

}  // namespace app
