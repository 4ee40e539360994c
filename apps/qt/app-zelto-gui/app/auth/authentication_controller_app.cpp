/*
 * Keeps an authentication token fresh: it loads the stored state, asks the web service for a new
 * token when needed, and arms one single-shot timer for the next renewal. startProcess chooses
 * between the stored token and a new request; acceptAuthentication takes over a reply, saves it
 * and plans the renewal. Timer signals stay blocked while a request is being made, and armTimer is
 * the one place that unblocks them. Repeated refusals lengthen the pause until the controller
 * gives up. Times are wall-clock milliseconds, while the intervals kept with the token are in
 * seconds.
 */
#include "app/auth/authentication_controller_app.h"

#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "app/auth/token_file.h"
#include "app/data_folders/app_paths.h"
#include "app/web_service/app_host.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_controller_app.h"

namespace app {
namespace {

constexpr qint64 kMinimumIntervalMs = 1000;
// QTimer takes an int of milliseconds: a longer wait is cut to the longest
// one it can arm (about 24.8 days); the renewal then comes early, never late.
constexpr qint64 kMaximumIntervalMs = std::numeric_limits<int>::max();
constexpr int kErrorAuthorizationFailure = 100;  // ZeltoAppErrorEngineAuthorizationFailure
constexpr int kStartupChainStep = 20000;

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

AuthenticationControllerApp::AuthenticationControllerApp(WebServiceControllerApp& webServices,
                                                         AppHost& host, QObject* parent,
                                                         const QString& tokenPath)
    : QObject(parent),
      expiry_(now()),
      refreshTimer_(new QTimer(this)),
      webServices_(webServices),
      host_(host),
      tokenPath_(tokenPath.isEmpty() ? AppPaths::instance().tokenPath() : tokenPath) {
    refreshTimer_->setSingleShot(true);
    connect(refreshTimer_, &QTimer::timeout, this,
            &AuthenticationControllerApp::refreshTokenImmediateSlot, Qt::UniqueConnection);
}

AuthenticationControllerApp::~AuthenticationControllerApp() {
    // The timer is a child object and is deleted only after this destructor body, so it is
    // silenced first.
    refreshTimer_->stop();
    refreshTimer_->blockSignals(true);
    disconnect(refreshTimer_, nullptr, this, nullptr);
}

QString AuthenticationControllerApp::readTokenFile() {
    QFile file(tokenPath_);
    const bool empty = !file.exists() || file.size() == 0;
    // A missing or empty file is first written from the current fields, so reading also has the
    // effect of creating it.
    if (empty) {
        writeTokenFile();
    }
    return readTokenText(tokenPath_);
}

void AuthenticationControllerApp::writeTokenFile() {
    writeTokenText(
        tokenPath_,
        TokenState{reauthenticate_, expiry_, safetyInterval_, retryInterval_, token_}.toText());
}

void AuthenticationControllerApp::startProcess() {
    forgetRefusals();
    if (const auto state = TokenState::parse(readTokenFile())) {
        reauthenticate_ = state->reauthenticate;
        expiry_ = state->expiry;
        safetyInterval_ = state->safetyInterval;
        retryInterval_ = state->retryInterval;
        token_ = state->token;
    } else {
        reauthenticate_ = true;
    }

    if (reauthenticate_) {
        if (webServices_.checkNetwork()) {
            refreshTimer_->blockSignals(true);
            refreshTimer_->stop();
            webServices_.requestAuthentication();
        } else {
            // Offline with no usable token: an expired, empty state is saved, so the next start
            // asks for authentication again. The offline branch further down leaves the stored
            // token as it is.
            expiry_ = now();
            reauthenticate_ = true;
            safetyInterval_ = 0;
            retryInterval_ = 0;
            token_.clear();
            writeTokenFile();
            host_.showError(kErrorAuthorizationFailure, kStartupChainStep);
        }
        return;
    }
    if (!webServices_.checkNetwork()) {
        host_.showError(kErrorAuthorizationFailure, kStartupChainStep);
        return;
    }
    if (now() < expiry_) {
        scheduleRefresh(false);
        if (!host_.startupFinished() && webServices_.helloReply() == nullptr) {
            host_.nextStartupStep(QStringLiteral("Authent&Token&BeforeFirstHello"));
        }
    } else {
        authenticateNow();
    }
}

void AuthenticationControllerApp::acceptAuthentication() {
    const M_AuthenticationResponseApp* reply = webServices_.authenticationReply();
    if (reply == nullptr) {
        return;
    }
    const qint64 current = now();
    token_ = reply->Token();
    safetyInterval_ = reply->SafetyInterval();
    retryInterval_ = reply->RetryInterval();
    // The reply counts in seconds; the cast makes the multiplication 64-bit. With no time
    // remaining, the function returns below before saving the file or arming the timer.
    expiry_ = current + static_cast<qint64>(reply->RemainingTime()) * 1000;
    if (current >= expiry_) {
        return;
    }
    reauthenticate_ = false;
    forgetRefusals();
    writeTokenFile();
    // With 3600 seconds remaining and a safety interval of 300, the timer is set to 3300000 ms, or
    // 55 minutes. With 60 and 300 the result is negative and is raised to one second.
    armTimer(expiry_ - (current + safetyInterval_ * 1000), kMinimumIntervalMs);
}

void AuthenticationControllerApp::scheduleRefresh(bool retry) {
    qint64 interval = 0;
    if (retry) {
        // A timer armed less than one retry interval ago is left alone; otherwise frequent calls
        // would keep pushing the renewal back.
        if (refreshTimer_->isActive() && elapsed_.isValid() &&
            elapsed_.elapsed() < retryInterval_ * 1000) {
            return;
        }
        interval = retryInterval_ * 1000;
    } else {
        interval = expiry_ - safetyInterval_ * 1000 - now();
    }
    armTimer(interval, kMinimumIntervalMs);
}

void AuthenticationControllerApp::armTimer(qint64 intervalMs, qint64 minimumMs) {
    const qint64 interval = std::clamp(intervalMs, minimumMs, kMaximumIntervalMs);
    refreshTimer_->stop();
    refreshTimer_->setInterval(static_cast<int>(interval));
    // authenticateNow leaves the signals blocked, and without this the timer would run out
    // unheard.
    refreshTimer_->blockSignals(false);
    refreshTimer_->start();
    elapsed_.restart();
}

void AuthenticationControllerApp::refreshToken(bool immediate) {
    if (refusedForGood_) {
        if (!immediate) {
            return;
        }
        forgetRefusals();  // a call the user made needs a token
    }
    const bool stored = TokenState::parse(readTokenFile()).has_value();
    // Only a readable stored state allows a request at once; otherwise even an immediate call
    // waits for the retry interval.
    if (immediate && stored) {
        authenticateNow();
    } else {
        scheduleRefresh(true);
    }
}

void AuthenticationControllerApp::authenticateNow(const QString&) {
    // Stopping the timer keeps a planned renewal from adding a second request to this one.
    refreshTimer_->blockSignals(true);
    refreshTimer_->stop();
    if (refusedForGood_) {
        return;
    }
    webServices_.requestAuthentication();
}

void AuthenticationControllerApp::authenticationRefused() {
    ++refusals_;
    if (refusals_ > kRefusedRetries) {
        refusedForGood_ = true;
        refreshTimer_->blockSignals(true);
        refreshTimer_->stop();
        host_.showError(kErrorAuthorizationFailure, kStartupChainStep);
        return;
    }
    // Asked again at once, a service that refuses every authentication would
    // be asked for ever.
    armTimer(static_cast<qint64>(refusalPause_.count()) << (refusals_ - 1), 0);
}

void AuthenticationControllerApp::forgetRefusals() {
    refusals_ = 0;
    refusedForGood_ = false;
}

void AuthenticationControllerApp::refreshTokenImmediateSlot() {
    authenticateNow();
}

bool AuthenticationControllerApp::refreshPending() const {
    return refreshTimer_->isActive();
}

int AuthenticationControllerApp::refreshInterval() const {
    // This is the length last set, not the time still left.
    return refreshTimer_->interval();
}

}  // namespace app
