// The application controller's download of a newer installer: offered by the
// start-up step "CheckVersion", started and cancelled from the overlay. The
// file is written into a folder of its own made fresh for the download,
// chunk by chunk; a chunk that cannot be written fails the download. The
// finished file becomes runnable only when it matches the checksum the
// application configuration names, and only that file, held open, is started;
// otherwise it is removed and a retry offered.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <optional>

#include "app/controller/application_controller.h"
#include "app/controller/installer_file.h"
#include "app/data_folders/app_paths.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "shell/front_of_all.h"

namespace app {
namespace {

std::optional<QCryptographicHash::Algorithm> checksumAlgorithm(const QString& type) {
    const QString name = type.toUpper();
    if (name == "MD5") {
        return QCryptographicHash::Md5;
    }
    if (name == "SHA1") {
        return QCryptographicHash::Sha1;
    }
    if (name == "SHA256") {
        return QCryptographicHash::Sha256;
    }
    if (name == "SHA512") {
        return QCryptographicHash::Sha512;
    }
    return std::nullopt;
}

}  // namespace

QString ApplicationController::updateFilePath() const {
    return installer_ ? installer_->path() : QString();
}

void ApplicationController::removeUpdateFiles() {
    installer_.reset();
    InstallerFile::removeAll(AppPaths::instance().dataDir());
}

bool ApplicationController::checkUpdateFile() {
    const M_GetAppConfigResponse* config = webServices->appConfigReply();
    if (config == nullptr || !installer_) {
        return false;
    }
    const std::optional<QCryptographicHash::Algorithm> algorithm =
        checksumAlgorithm(config->NewApp()->FileURLChecksumType());
    return algorithm && installer_->check(*algorithm, config->NewApp()->FileURLChecksum());
}

bool ApplicationController::startUpdate() {
    return installer_ && installer_->start();
}

void ApplicationController::downloadNewVersion() {
    if (updateDownloading) {
        return;
    }
    const M_GetAppConfigResponse* config = webServices->appConfigReply();
    if (config == nullptr) {
        return;
    }
    updateDownloading = true;
    // Every download starts from an empty file in a new folder.
    installer_ = InstallerFile::create(AppPaths::instance().dataDir(), "zelto-setup");
    if (!installer_) {
        failUpdateDownload("no folder for the file");
        return;
    }
    if (updateManager_ == nullptr) {
        updateManager_ = new QNetworkAccessManager(this);
        connect(updateManager_, &QNetworkAccessManager::finished, this,
                &ApplicationController::replyFinishedUpdate);
    }
    updateReply = updateManager_->get(QNetworkRequest(QUrl(config->NewApp()->FileURL())));
    connect(updateReply, &QNetworkReply::errorOccurred, this,
            &ApplicationController::errorDuringUpdateLoading);
    connect(updateReply, &QNetworkReply::downloadProgress, windowObjects().overlay,
            &FrontOfAll::progressBarUpdate);
    connect(updateReply, &QNetworkReply::readyRead, this, &ApplicationController::progressUpdate);
}

void ApplicationController::progressUpdate() {
    if (updateReply.isNull()) {
        return;
    }
    const QByteArray chunk = updateReply->readAll();
    if (!installer_ || !installer_->append(chunk)) {
        failUpdateDownload("chunk not written");
    }
}

void ApplicationController::replyFinishedUpdate(QNetworkReply* reply) {
    const bool complete = reply != nullptr && reply->error() == QNetworkReply::NoError &&
                          updateDownloading && reply == updateReply;
    if (reply != nullptr) {
        reply->deleteLater();
    }
    updateReply = nullptr;
    updateDownloading = false;
    if (!complete) {
        return;
    }
    if (!checkUpdateFile()) {
        failUpdateDownload("checksum mismatch");
        return;
    }
    // Only a whole, checked file is offered for installing: a failed transfer
    // ends here too, after its retry was offered.
    if (FrontOfAll* overlay = windowObjects().overlay) {
        overlay->replyFinishedUpdate(reply);
    }
}

void ApplicationController::errorDuringUpdateLoading(QNetworkReply::NetworkError error) {
    if (error == QNetworkReply::OperationCanceledError) {
        return;
    }
    // The transfer has ended with its error already.
    updateReply = nullptr;
    failUpdateDownload("errorDuringUpdateLoading");
}

void ApplicationController::failUpdateDownload(const QString& tag) {
    updateDownloading = false;
    // Ended first, so that no later chunk recreates the file and the reply's
    // end comes before the retry is offered.
    if (QNetworkReply* reply = updateReply) {
        updateReply = nullptr;
        reply->abort();
    }
    removeUpdateFiles();
    FrontOfAll* overlay = windowObjects().overlay;
    overlay->showPanel(OverlayMode::Closed, tag);
    // The retry goes on the new-version offer shown again: on the closed
    // overlay nobody could press it and start-up would wait for ever.
    const M_GetAppConfigResponse* config = webServices->appConfigReply();
    offerNewVersion(config != nullptr ? config->NewApp()->Version() : QString());
    overlay->setActionButton(ZeltoAppErrorUpdate);
}

void ApplicationController::cancelUpdateDownload() {
    windowObjects().overlay->showPanel(OverlayMode::Closed, "Abort");
    updateDownloading = false;
    if (QNetworkReply* reply = updateReply) {
        updateReply = nullptr;
        reply->abort();
    }
    removeUpdateFiles();
    const M_GetAppConfigResponse* config = webServices->appConfigReply();
    offerNewVersion(config != nullptr ? config->NewApp()->Version() : QString());
}

}  // namespace app
