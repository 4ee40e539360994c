// app::WebServiceControllerApp: makes the program's own web-service calls and
// receives their replies. Each request record (models.h) is filled from the
// settings store, the engine's records and the caller's arguments and sent by
// one WebServiceApp under a new request id; each reply comes back to
// returnWebservice, which keeps the reply record, advances the start-up chain,
// tells the pages through the host, or shows an error. It also owns the
// connectivity check: a blocking TCP connection (at most 30 s) to the
// connectivity host.
//
// The application controller creates one and keeps it for the program's
// life. GUI thread.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

#include "app/web_service/envelope.h"

namespace app {

class AppHost;
class M_AuthenticationResponseApp;
class M_GetAppConfigResponse;
class M_GetReverseGeocodeResponse;
class M_HelloResponseApp;
class M_OpenTicketResponse;
class M_RegisterResponseApp;
class WebServiceApp;

class WebServiceControllerApp : public QObject {
    Q_OBJECT

public:
    enum webserviceName {
        AUTHENTICATION = 0,
        HELLO = 1,
        SYNCHRONIZEHISTORY = 2,
        REVERSEGEOCODE = 3,
        OPENTICKET = 4,
        REGISTER = 5,
        GETAPPCONFIG = 6
    };
    Q_ENUM(webserviceName)

    // No coordinate yet: outside every latitude and longitude.
    static constexpr double kNoCoordinate = 181.0;

    explicit WebServiceControllerApp(AppHost& host, QObject* parent = nullptr);
    ~WebServiceControllerApp() override;

    // The connectivity check. The first success after a failure, with no
    // token held and the start-up chain over, starts an authentication.
    bool checkNetwork();
    WebServiceApp* createCall();
    void releaseCall(int requestId);

    void requestAuthentication();
    // Empty identity: the stored one (a start-up hello); given: a login.
    void requestHello(const QString& identity, const QString& credential);
    void requestAppConfig();
    void requestReverseGeocode(double latitude, double longitude, bool manual);
    void requestOpenTicket(const QString& senderName, const QString& senderMail,
                           const QString& message);
    void requestRegister(const QString& userName, const QString& password,
                         const QString& passwordVerify, const QString& email,
                         const QString& timezone, bool stayInformed);
    void requestSynchronizeHistory(const QString& action, const QList<qulonglong>& ids);

    // Every reply: the deciphered reply JSON, or "ERROR:" and the HTTP status.
    void returnWebservice(const QString& service, const QString& requestJson, const QString& reply,
                          int requestId);

    // The last reply of each kind; null until one arrived.
    M_AuthenticationResponseApp* authenticationReply() const { return authenticationReply_.get(); }
    M_HelloResponseApp* helloReply() const { return helloReply_.get(); }
    // The start-up chain runs again from its start: it asks for its hello
    // anew, so the reply of the run before (or the empty one a refused hello
    // left) must not keep the new authentication from moving the chain on.
    void restartStartup();
    M_GetReverseGeocodeResponse* reverseGeocodeReply() const { return reverseGeocodeReply_.get(); }
    M_OpenTicketResponse* openTicketReply() const { return openTicketReply_.get(); }
    M_RegisterResponseApp* registerReply() const { return registerReply_.get(); }
    M_GetAppConfigResponse* appConfigReply() const { return appConfigReply_.get(); }

    double automaticLatitude() const { return automaticLatitude_; }
    double automaticLongitude() const { return automaticLongitude_; }
    const QString& automaticAddress() const { return automaticAddress_; }
    const QString& manualAddress() const { return manualAddress_; }
    // The location page opened in automatic mode starts the user's point there.
    void setManualAddress(const QString& address) { manualAddress_ = address; }
    bool networkUp() const { return networkUp_; }
    int callCounter() const { return callCounter_; }
    // Requests not yet answered (or released).
    const QHash<int, WebServiceApp*>& calls() const { return calls_; }
    const envelope::PayloadKeyTable& payloadKeyTable() const { return payloadKeyTable_; }
    AppHost& host() const { return host_; }

    // The connectivity check's wait (30000 ms) and each request's time-out
    // (10000 ms).
    void setConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { requestTimeout_ = timeout; }

private:
    // Where the start-up chain stands with a request refused for its token.
    enum class StartupRefusal {
        None,
        AwaitingToken,  // refused (403): the chain's step runs again once a new token is in
        Repeated,       // the step ran again: a second refusal takes the step's error path
    };

    void send(const QString& json, const QString& service);
    // Whether `service` answers the start-up step being run.
    bool answersStartupStep(const QString& service) const;
    // Whether the start-up chain waits on `service`: its authentication (or
    // the new token a refused step waits for), or its hello.
    bool neededByTheStartup(const QString& service) const;
    void handleError(const QString& service, int status, bool startupStep);
    // A failure other than 401 and 403.
    void handleFailure(const QString& service);
    void handleSuccess(const QString& service, const QString& reply, int requestId);
    bool connectivityTest();

    envelope::PayloadKeyTable payloadKeyTable_;
    std::unique_ptr<M_AuthenticationResponseApp> authenticationReply_;
    std::unique_ptr<M_HelloResponseApp> helloReply_;
    std::unique_ptr<M_GetReverseGeocodeResponse> reverseGeocodeReply_;
    std::unique_ptr<M_OpenTicketResponse> openTicketReply_;
    std::unique_ptr<M_RegisterResponseApp> registerReply_;
    std::unique_ptr<M_GetAppConfigResponse> appConfigReply_;
    double automaticLatitude_ = kNoCoordinate;
    double automaticLongitude_ = kNoCoordinate;
    QString automaticAddress_;
    QString manualAddress_;
    int callCounter_ = 0;
    QHash<int, WebServiceApp*> calls_;  // children of this object
    QHash<int, bool> reverseGeocodeManual_;
    AppHost& host_;
    bool networkUp_ = false;
    bool loginHello_ = false;
    StartupRefusal startupRefusal_ = StartupRefusal::None;
    double lastRequestLatitude_ = kNoCoordinate;
    double lastRequestLongitude_ = kNoCoordinate;
    std::chrono::milliseconds connectTimeout_{30000};
    std::chrono::milliseconds requestTimeout_{10000};
};

}  // namespace app
