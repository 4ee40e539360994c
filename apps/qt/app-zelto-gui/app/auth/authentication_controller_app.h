// app::AuthenticationControllerApp: owns the token of the program's own
// web-service calls. It keeps the token, its expiry and the reply's two
// intervals in the token file so that a restart can reuse it, decides at
// start-up whether to authenticate or go on with the stored token, renews the
// token a safety interval before it runs out, and retries after failures.
// Times are 64-bit; a timer interval beyond QTimer's range is capped. GUI
// thread.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QtGlobal>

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

public slots:
    void refreshTokenImmediateSlot();

private:
    void armTimer(qint64 intervalMs);

    bool reauthenticate_ = true;
    qint64 expiry_;
    qint64 safetyInterval_ = 0;
    qint64 retryInterval_ = 0;
    QString token_;
    QTimer* refreshTimer_;  // child
    QElapsedTimer elapsed_;
    WebServiceControllerApp& webServices_;
    AppHost& host_;
    QString tokenPath_;
};

}  // namespace app
