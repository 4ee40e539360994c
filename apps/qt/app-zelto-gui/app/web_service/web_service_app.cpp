/*
 * Carries one web-service request from plain JSON to the delivered answer. callWebservice prepares
 * the text, starts the timer and posts the enciphered body; the manager's finished signal then
 * leads to returnWebservice, which deciphers the body or forms an error text and passes it to the
 * controller. A time-out takes the same way, because it aborts the reply and so triggers finished.
 * The object serves a single request and schedules its own deletion after delivery.
 */
#include "app/web_service/web_service_app.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUrl>

#include "app/auth/authentication_controller_app.h"
#include "app/web_service/app_host.h"
#include "app/web_service/envelope.h"
#include "app/web_service/program_trust.h"
#include "app/web_service/web_service_controller_app.h"

namespace app {
namespace {

const QString kAuthenticationService = QStringLiteral("authentication");

}  // namespace

WebServiceApp::WebServiceApp(WebServiceControllerApp& controller, int requestId, QObject* parent)
    : QObject(parent),
      controller_(controller),
      requestId_(requestId),
      manager_(new QNetworkAccessManager(this)) {
    connect(manager_, &QNetworkAccessManager::finished, this, &WebServiceApp::returnWebservice);
    connect(manager_, &QNetworkAccessManager::sslErrors, this, &WebServiceApp::sslErrors);
}

WebServiceApp::~WebServiceApp() = default;

void WebServiceApp::callWebservice(const QString& json, const QString& service, int keyId,
                                   const QString& token) {
    requestJson_ = json;
    service_ = service;
    keyId_ = keyId;
    const bool networkUp = controller_.checkNetwork();
    if (!networkUp && service == kAuthenticationService) {
        controller_.host().authentication().refreshToken(false);
        // The controller forgets the call before the object goes, so its table keeps no pointer to
        // it. Deletion is deferred because this method is still running on the object.
        controller_.releaseCall(requestId_);
        deleteLater();
        return;
    }
    if (service != kAuthenticationService) {
        // Stored back into the member, so the controller later gets the text with the token. An
        // authentication goes without one.
        requestJson_ = envelope::addToken(requestJson_, token);
    }
    startTimeout();

    const QString url = envelope::serviceUrl(controller_.host().ipDefaultStack(), service);
    baseUrl_ = url.left(url.lastIndexOf(QLatin1Char('/')));
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setSslConfiguration(programSslConfiguration());
    reply_ = manager_->post(request, buildEncryptedBody());
}

QByteArray WebServiceApp::buildEncryptedBody() const {
    // A new iv for each body; it travels in the envelope with the key id, since deciphering needs
    // the same iv.
    const QString iv = envelope::randomIv();
    const QString data = envelope::encryptPayload(controller_.payloadKeyTable(), requestJson_, iv);
    return envelope::buildEnvelope(keyId_, data, iv);
}

void WebServiceApp::startTimeout() {
    if (timeout_ == nullptr) {
        timeout_ = new QTimer(this);
        timeout_->setSingleShot(true);
        connect(timeout_, &QTimer::timeout, this, &WebServiceApp::timeoutTick,
                Qt::UniqueConnection);
    }
    timeout_->stop();
    timeout_->setInterval(static_cast<int>(timeoutInterval_.count()));
    // Undoes the blocking left by returnWebservice or timeoutTick; without this a restarted timer
    // would run out silently.
    timeout_->blockSignals(false);
    timeout_->start();
}

// The errors are not ignored, so Qt fails the request and finished still follows. The answer then
// goes out as "ERROR:0", and the second releaseCall finds nothing to remove.
void WebServiceApp::sslErrors(QNetworkReply*, const QList<QSslError>&) {
    controller_.releaseCall(requestId_);
}

void WebServiceApp::returnWebservice(QNetworkReply* reply) {
    status_ = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timeout_ != nullptr && timeout_->isActive()) {
        timeout_->stop();
        timeout_->blockSignals(true);
    }
    // Qt also reports HTTP statuses such as 403 as errors. They pass through here too, but status_
    // keeps the number and the text below is still delivered.
    if (reply->error() != QNetworkReply::NoError) {
        const auto error = reply->error();
        if (error == QNetworkReply::TimeoutError ||
            error == QNetworkReply::OperationCanceledError) {
            if (service_ == QLatin1String("hello")) {
                if (controller_.host().engineActive()) {
                    controller_.host().showCantSignIn();
                } else {
                    controller_.host().nextStartupStep(
                        QStringLiteral("_returnHello_engineNotActive_"));
                }
            } else if (service_ == kAuthenticationService) {
                controller_.host().authentication().authenticateNow();
            }
        }
        reply->deleteLater();
        disconnect(manager_, nullptr, this, nullptr);
    }

    QString text;
    // Just 200 counts as success: a 204 becomes "ERROR:204", and a missing status converts to 0.
    if (status_.isValid() && status_.toInt() == 200) {
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        text = envelope::decryptPayload(controller_.payloadKeyTable(),
                                        body.value(QStringLiteral("data")).toString(),
                                        body.value(QStringLiteral("iv")).toString())
                   .trimmed();
    } else {
        text = QStringLiteral("ERROR:") + QString::number(status_.toInt());
    }
    if (reply == reply_) {
        // Keeps timeoutTick from touching a finished reply.
        reply_ = nullptr;
    }
    controller_.returnWebservice(service_, requestJson_, text, requestId_);
    // Delivered: nothing more reaches this request.
    deleteLater();
}

void WebServiceApp::timeoutTick() {
    if (timeout_ != nullptr) {
        timeout_->stop();
        timeout_->blockSignals(true);
    }
    if (reply_ != nullptr && reply_->isRunning()) {
        // abort() emits finished at once, so returnWebservice runs inside it and clears reply_.
        // The local copy keeps the pointer for the deleteLater below.
        QNetworkReply* reply = reply_;
        reply->abort();
        reply->deleteLater();
    }
}

}  // namespace app
