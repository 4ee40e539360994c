// app::AuthenticationControllerApp: owns the token of the program's own
// web-service calls. It keeps the token, its expiry and the reply's two
// intervals in the token file so that a restart can reuse it, decides at
// start-up whether to authenticate or go on with the stored token, renews the
// token a safety interval before it runs out, and retries after failures.
// An authentication the service refuses (403) is asked again after a pause
// that doubles each time, kRefusedRetries times; the next refusal is shown
// as the start-up chain's authorisation failure and nothing more is sent
// until the user acts: a new start (startProcess) or a call of the user's
// refused for its token (refreshToken(true)). Times are 64-bit; a timer
// interval beyond QTimer's range is capped. GUI thread.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <chrono>

class QTimer;

namespace app {

class AppHost;
class WebServiceControllerApp;

class AuthenticationControllerApp : public QObject {
    Q_OBJECT

public:
    // `tokenPath` empty: AppPaths::tokenPath().
    AuthenticationControllerApp(WebServiceControllerApp& webServices, AppHost& host,
                                QObject* parent = nullptr, const QString& tokenPath = {});
    ~AuthenticationControllerApp() override;

    // The start-up decision: authenticate, or go on with a stored token that
    // is still valid.
    void startProcess();
    // Takes token and intervals from the web-service controller's
    // authentication reply.
    void acceptAuthentication();
    // After a failed or refused call: immediate (403) authenticates at once
    // when a state is stored, otherwise a retry is scheduled.
    void refreshToken(bool immediate);
    void authenticateNow(const QString& reason = {});
    void scheduleRefresh(bool retry);
    // The service answered the authentication request with 403.
    void authenticationRefused();
    // The pause after the first refusal (tests shorten it).
    void setRefusalPause(std::chrono::milliseconds pause) { refusalPause_ = pause; }

    static constexpr int kRefusedRetries = 3;

    QString readTokenFile();
    void writeTokenFile();

    const QString& token() const { return token_; }
    bool reauthenticate() const { return reauthenticate_; }
    qint64 expiry() const { return expiry_; }
    qint64 safetyInterval() const { return safetyInterval_; }
    qint64 retryInterval() const { return retryInterval_; }
    // The refresh timer (single shot) and its interval, for the program's
    // display and the tests.
    bool refreshPending() const;
    int refreshInterval() const;
    // Refused too often: nothing is sent until the user acts.
    bool refusedForGood() const { return refusedForGood_; }

public slots:
    void refreshTokenImmediateSlot();

private:
    void armTimer(qint64 intervalMs, qint64 minimumMs);
    // A new start or a user's call: refusals count from zero again.
    void forgetRefusals();

    bool reauthenticate_ = true;
    qint64 expiry_;
    qint64 safetyInterval_ = 0;
    qint64 retryInterval_ = 0;
    int refusals_ = 0;  // in a row, since the last token or user action
    bool refusedForGood_ = false;
    std::chrono::milliseconds refusalPause_{2000};
    QString token_;
    QTimer* refreshTimer_;  // child
    QElapsedTimer elapsed_;
    WebServiceControllerApp& webServices_;
    AppHost& host_;
    QString tokenPath_;
};

}  // namespace app
