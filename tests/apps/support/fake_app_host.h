// A recording AppHost for the web-service and authentication tests: the
// engine's records made with fromJson, the settings store of the test's own
// data folder, and every call of the controller, bars and overlay kept in
// order as "name(arguments)".
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/auth/authentication_controller_app.h"
#include "app/data_folders/app_paths.h"
#include "app/stores/settings_database.h"
#include "app/web_service/app_host.h"

namespace zelto_gui_test {

// Queries answer from the public fields, which a test sets directly, while actions only write a
// line through record() and change no field themselves. So a test arranges the state, runs the
// code under test and then reads `calls`. The settings store is a real one, not a recording.
class FakeAppHost : public app::AppHost {
public:
    // settingsPath() runs in the initialiser list, so the data folder has been asked for before
    // the store is constructed on it.
    FakeAppHost() : settings_(settingsPath()) {
        info.fromJson(
            R"({"appPlatform":"desktop","appVersion":"2.15.12.1","appVersionShort":"2.15.12"})");
        deviceRecord.fromJson(
            R"({"uuid":"device-uuid","os":"Debian GNU/Linux","osType":"linux","osVersion":"12",)"
            R"("osLanguage":"en","cpuArchitecture":"x86_64","systemBrand":"Brand","systemModel":"Model"})");
    }

    // The host needs the authentication controller the test builds after it.
    void setAuthentication(app::AuthenticationControllerApp* controller) {
        // Only the address is kept: the test owns the controller and must keep it alive while the
        // host is in use.
        authentication_ = controller;
    }

    app::SettingsDatabase& settingsStore() override { return settings_; }
    // Valid only after setAuthentication(), since the pointer starts as null and is dereferenced
    // here.
    app::AuthenticationControllerApp& authentication() override { return *authentication_; }
    QString interfaceLanguage() const override { return language; }
    // The prefix lets a test tell a translated text from a bare key: "ok" comes back as "tr:ok".
    QString translate(const QString& key) const override { return QStringLiteral("tr:") + key; }

    zelto::InfoApp appInfo() const override { return info; }
    zelto::Device device() const override { return deviceRecord; }
    std::optional<zelto::Location> location() const override { return engineLocation; }
    int ipDefaultStack() const override { return stack; }
    bool engineActive() const override { return active; }
    void setEngineLocation(double latitude, double longitude) override {
        record(QStringLiteral("setEngineLocation(%1,%2)").arg(latitude).arg(longitude));
    }

    bool startupFinished() const override { return finished; }
    bool checkConsent() override { return consent; }
    void nextStartupStep(const QString& tag) override {
        // Records the tag but leaves `step` alone; a test that wants the start-up to move on sets
        // `step` itself.
        record(QStringLiteral("nextStartupStep(%1)").arg(tag));
    }
    QString currentStartupStep() const override { return step; }
    void repeatStartupStep() override {
        // Recorded before onRepeat runs, so the line carries the step that was asked for even if
        // the callback changes `step`, and calls made by the callback come after it.
        record(QStringLiteral("repeatStartupStep(%1)").arg(step));
        if (onRepeat) {
            onRepeat();
        }
    }
    void showError(int code, int step) override {
        record(QStringLiteral("showError(%1,%2)").arg(code).arg(step));
    }
    void showCantSignIn() override { record(QStringLiteral("showCantSignIn()")); }
    int pendingAction() const override { return pending; }
    void receiveFromEngine(int eventCode) override {
        record(QStringLiteral("receiveFromEngine(%1)").arg(eventCode));
    }
    void loginResult(bool success) override {
        // Flags are written as numbers: loginResult(1) for success and loginResult(0) for failure.
        record(QStringLiteral("loginResult(%1)").arg(success));
    }
    void userRenewed() override { record(QStringLiteral("userRenewed()")); }
    void registrationResult(bool success, const QString& error) override {
        record(QStringLiteral("registrationResult(%1,%2)").arg(success).arg(error));
    }
    void contactSent(bool success) override {
        record(QStringLiteral("contactSent(%1)").arg(success));
    }
    void refreshHistoryPage() override { record(QStringLiteral("refreshHistoryPage()")); }
    void drawReverseGeocode(bool automatic) override {
        record(QStringLiteral("drawReverseGeocode(%1)").arg(automatic));
    }
    void importResults(const QString& replyText) override {
        // Keeps the length of the reply, not its text: a reply of "[]" is recorded as
        // importResults(2).
        record(QStringLiteral("importResults(%1)").arg(replyText.size()));
    }
    void showPanel(OverlayMode mode, const QString& text, bool returnFlag,
                   const QString&) override {
        // The mode appears as its number and the flag as 1 or 0; the fourth argument is not
        // recorded.
        record(QStringLiteral("showPanel(%1,%2,%3)")
                   .arg(static_cast<int>(mode))
                   .arg(text)
                   .arg(returnFlag));
    }
    void setLocationInfo(const QString& text, const QString& sourceText) override {
        // Both texts are filled in by one arg() call, so a "%2" inside the first is not taken for
        // a place marker.
        record(QStringLiteral("setLocationInfo(%1,%2)").arg(text, sourceText));
    }
    QString locationSource() const override { return source; }
    void selectRootMenu(const QString& name) override {
        record(QStringLiteral("selectRootMenu(%1)").arg(name));
    }

    // How many recorded calls start with `prefix`.
    int count(const QString& prefix) const {
        int n = 0;
        for (const QString& call : calls) {
            // The prefix sets how narrow the count is: "loginResult" counts both outcomes,
            // "loginResult(1)" only the successes.
            n += call.startsWith(prefix) ? 1 : 0;
        }
        return n;
    }

    zelto::InfoApp info;
    zelto::Device deviceRecord;
    // Empty until a test fills it: setEngineLocation() is recorded but does not store its
    // coordinates here.
    std::optional<zelto::Location> engineLocation;
    int stack = 0;
    bool active = true;
    bool finished = false;
    bool consent = false;
    int pending = 0;
    QString language = QStringLiteral("en");
    QString source = QStringLiteral("GeoIp");
    QString step;                    // the start-up step being run
    std::function<void()> onRepeat;  // what running that step again does
    // In the order made; the host never clears it, so a test that checks one phase clears it
    // first.
    QStringList calls;
    // Optional hook that gets each line just after it is recorded, for a test that must react in
    // the middle of a sequence.
    std::function<void(const QString&)> onCall;

private:
    // Static because it runs while the object is still being constructed.
    static QString settingsPath() {
        app::AppPaths::instance().ensureDataDir();
        return app::AppPaths::instance().settingsPath();
    }

    void record(const QString& call) {
        // Appended before the hook runs, so the hook finds its own call already in the list and
        // any call it triggers is listed later.
        calls.append(call);
        if (onCall) {
            onCall(call);
        }
    }

    app::SettingsDatabase settings_;
    app::AuthenticationControllerApp* authentication_ = nullptr;
};

}  // namespace zelto_gui_test
