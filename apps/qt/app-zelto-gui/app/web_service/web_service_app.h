// app::WebServiceApp: one request of the program's own web-service calls. It
// adds the token, enciphers the JSON into the envelope, posts it to the host
// of the machine's IP stack under a 10 s time-out, deciphers the reply and
// hands back to WebServiceControllerApp::returnWebservice either the reply
// text or "ERROR:" and the HTTP status (0 without one).
//
// After a network error (time-out, TLS failure, refused connection) the
// object takes no further replies. GUI thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSslError;
class QTimer;

namespace app {

class WebServiceControllerApp;

class WebServiceApp : public QObject {
    Q_OBJECT

public:
    WebServiceApp(WebServiceControllerApp& controller, int requestId, QObject* parent = nullptr);
    ~WebServiceApp() override;

    int requestId() const { return requestId_; }
    const QString& service() const { return service_; }
    // The request JSON as sent (with its token member).
    const QString& requestJson() const { return requestJson_; }

    // Sends one request. Without network an "authentication" is not sent (a
    // retry is scheduled instead); every other service is sent regardless.
    void callWebservice(const QString& json, const QString& service, int keyId,
                        const QString& token);
    QByteArray buildEncryptedBody() const;
    void startTimeout();
    // 10000 ms unless changed.
    void setTimeoutInterval(std::chrono::milliseconds interval) { timeoutInterval_ = interval; }

public slots:
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void returnWebservice(QNetworkReply* reply);
    void timeoutTick();

private:
    WebServiceControllerApp& controller_;
    int requestId_;
    QString service_;
    QString requestJson_;
    int keyId_ = -1;
    QString baseUrl_;
    QNetworkReply* reply_ = nullptr;  // owned by the manager until released
    QVariant status_;
    QNetworkAccessManager* manager_;  // child
    QTimer* timeout_ = nullptr;       // child, made on first use
    std::chrono::milliseconds timeoutInterval_{10000};
};

}  // namespace app
