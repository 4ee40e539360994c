/*
 * Builds the requests of the program's web service and turns each answer into changes of the
 * host's state. The request methods fill a record and pass it through send to a new WebServiceApp,
 * which reports back to returnWebservice; from there handleSuccess or handleError takes over, by
 * service name. During start-up the same answers also drive the host's chain of steps, so the code
 * must tell an answer to the current step from one that merely arrives meanwhile. startupRefusal_
 * tracks a step refused with 403 while a new token is fetched, and callCounter_ numbers the calls
 * so that data kept for a request can be found again.
 */
#include "app/web_service/web_service_controller_app.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTcpSocket>
#include <string>

#include "app/auth/authentication_controller_app.h"
#include "app/stores/built_in_settings.h"
#include "app/stores/settings_database.h"
#include "app/web_service/app_host.h"
#include "app/web_service/model_json.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_app.h"

namespace app {
namespace {

// These names choose both the request's URL and the branch its answer takes. The comparisons are
// case-sensitive, so "reversegeocode" must stay in lower case here.
const QString kAuthentication = QStringLiteral("authentication");
const QString kHello = QStringLiteral("hello");
const QString kGetAppConfig = QStringLiteral("getAppConfig");
const QString kReverseGeocode = QStringLiteral("reversegeocode");
const QString kOpenTicket = QStringLiteral("openTicket");
const QString kRegister = QStringLiteral("register");
const QString kSynchronizeHistory = QStringLiteral("synchronizeHistory");

constexpr int kStartupStep = 20000;            // errors of the start-up chain
constexpr int kLocationEvent = 24000;          // the location event
constexpr int kErrorServiceUnreachable = 100;  // ZeltoAppErrorEngineAuthorizationFailure
constexpr int kErrorNetworkWs = 200;           // ZeltoAppErrorNetworkWsError
constexpr int kErrorNoGdprAuthFailed = 510;    // ZeltoAppErrorNoGdprAuthenticationFailed
// Compared with the host's pendingAction() to tell which of several uses a "synchronizeHistory"
// answer belongs to.
constexpr int kPendingDeleteIds = 6;           // AppType Delete_Ids
constexpr int kPendingSynchronize = 7;         // AppType Synchronize

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The location source as the web service names it.
QString locationSourceName(int type) {
    switch (type) {
        case 3001:
            return QStringLiteral("geoip");
        case 3002:
            return QStringLiteral("network");
        case 3003:
            return QStringLiteral("gps");
        case 3004:
            return QStringLiteral("fused");
        case 3005:
            return QStringLiteral("user");
        default:
            return QStringLiteral("None");
    }
}

}  // namespace

// The key table is made once and lent to every WebServiceApp, which uses it both to encipher the
// request and to decipher the reply.
WebServiceControllerApp::WebServiceControllerApp(AppHost& host, QObject* parent)
    : QObject(parent), payloadKeyTable_(envelope::makePayloadKeyTable()), host_(host) {}

WebServiceControllerApp::~WebServiceControllerApp() = default;

// Opens a plain TCP connection and waits for it, so the calling thread is blocked for up to
// connectTimeout_. The socket is local and closes on return; no data is exchanged.
bool WebServiceControllerApp::connectivityTest() {
    QTcpSocket socket;
    socket.connectToHost(built_in::connectivityHost(), built_in::connectivityPort(),
                         QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    return socket.waitForConnected(static_cast<int>(connectTimeout_.count()));
}

bool WebServiceControllerApp::checkNetwork() {
    if (!connectivityTest()) {
        networkUp_ = false;
        return false;
    }
    // Acts just on the change from down to up. If start-up is over and there is still no token,
    // authentication starts now. The flag is set first, so a nested checkNetwork that succeeds
    // does not start it a second time.
    if (!networkUp_) {
        networkUp_ = true;
        if (host_.authentication().token().isEmpty() && host_.startupFinished()) {
            host_.authentication().startProcess();
        }
    }
    return true;
}

WebServiceApp* WebServiceControllerApp::createCall() {
    // Raised before use, so every call has its own id and entries of an older request can't be
    // mistaken for those of a new one.
    ++callCounter_;
    auto* call =
        new WebServiceApp(*this, callCounter_, this);  // a child: freed with us at the latest
    call->setTimeoutInterval(requestTimeout_);
    calls_.insert(callCounter_, call);
    return call;
}

// Drops the bookkeeping but does not delete the call, which does that itself. Releasing an id
// twice is harmless, and a negative id is ignored.
void WebServiceControllerApp::releaseCall(int requestId) {
    if (requestId < 0) {
        return;
    }
    calls_.remove(requestId);
    reverseGeocodeManual_.remove(requestId);
}

void WebServiceControllerApp::send(const QString& json, const QString& service) {
    // The token is read at the moment of sending, so a request repeated after a renewal carries
    // the new one.
    const QString token = service == kAuthentication ? QString() : host_.authentication().token();
    createCall()->callWebservice(json, service, envelope::kKeyId, token);
}

// Identity and credential are sent as a pair or not at all. Without network nothing is sent and a
// token refresh is requested instead; callWebservice repeats the network check, since the
// connection may drop in between.
void WebServiceControllerApp::requestAuthentication() {
    SettingsDatabase& settings = host_.settingsStore();
    const zelto::InfoApp app = host_.appInfo();
    const zelto::Device device = host_.device();
    M_AuthenticationRequestApp record;
    record.setPackageName(QCoreApplication::applicationName());
    record.setAppService(QStringLiteral("ui"));
    const QString identity = settings.value(QStringLiteral("Identity"));
    const QString credential = settings.value(QStringLiteral("Credential"));
    if (!identity.isEmpty() && !credential.isEmpty()) {
        record.setUserIdentity(identity);
        record.setUserCredential(credential);
    }
    record.setAppPlatform(text(app.appPlatform()));
    record.setAppVersion(text(app.appVersion()));
    record.setOs(text(device.os()));
    record.setOsVersion(text(device.osVersion()));
    record.setOsType(text(device.osType()));
    record.setCpuArch(text(device.cpuArchitecture()));
    record.setHwBrand(text(device.systemBrand()));
    record.setHwModel(text(device.systemModel()));
    record.setUuid(text(device.uuid()));

    if (!checkNetwork()) {
        host_.authentication().refreshToken(false);
        return;
    }
    send(objectToJsonText(record), kAuthentication);
}

// Each argument falls back to the stored value on its own when empty. A given identity marks the
// request as a login, which changes where the answer goes: to loginResult instead of the start-up
// chain or userRenewed.
void WebServiceControllerApp::requestHello(const QString& identity, const QString& credential) {
    SettingsDatabase& settings = host_.settingsStore();
    const zelto::InfoApp app = host_.appInfo();
    const zelto::Device device = host_.device();
    M_HelloRequestApp record;
    record.setPlatform(text(app.appPlatform()));
    record.setHwBrand(text(device.systemBrand()));
    record.setHwModel(text(device.systemModel()));
    record.setHniVersion(0);
    record.setVersion(text(app.appVersionShort()));
    record.setUuid(text(device.uuid()));
    const QString user = identity.isEmpty() ? settings.value(QStringLiteral("Identity")) : identity;
    // One flag for all hello requests, read when the answer arrives, so it describes the latest
    // hello sent.
    loginHello_ = !identity.isEmpty();
    const QString secret =
        credential.isEmpty() ? settings.value(QStringLiteral("Credential")) : credential;
    if (!user.isEmpty() && !secret.isEmpty()) {
        record.setUserIdentity(user);
        record.setUserCredential(secret);
    }
    send(objectToJsonText(record), kHello);
}

void WebServiceControllerApp::requestAppConfig() {
    const M_GetAppConfigRequest record;
    send(objectToJsonText(record), kGetAppConfig);
}

// Skips a position equal to the last one requested, but only while an address for that kind of
// request is known. Manual and automatic requests share the last position and keep separate
// addresses.
void WebServiceControllerApp::requestReverseGeocode(double latitude, double longitude,
                                                    bool manual) {
    if (!manual) {
        automaticLatitude_ = latitude;
        automaticLongitude_ = longitude;
    }
    // With no address yet, forgetting the last position lets the same one be asked again. After a
    // failed request for 52.5, 13.4 the address is still empty, so the pair becomes 0, 0 and a
    // repeat for 52.5, 13.4 is sent; once the address is there, the repeat returns early.
    if ((manual ? manualAddress_ : automaticAddress_).isEmpty()) {
        lastRequestLatitude_ = 0;
        lastRequestLongitude_ = 0;
    }
    if (latitude == lastRequestLatitude_ && longitude == lastRequestLongitude_) {
        return;
    }
    M_GetReverseGeocodeRequest record;
    record.setLatitude(latitude);
    record.setLongitude(longitude);
    send(objectToJsonText(record), kReverseGeocode);
    // handleSuccess looks this flag up by request id to decide which address to fill; a missing
    // entry counts as automatic.
    reverseGeocodeManual_.insert(callCounter_, manual);
    lastRequestLatitude_ = latitude;
    lastRequestLongitude_ = longitude;
}

void WebServiceControllerApp::requestOpenTicket(const QString& senderName,
                                                const QString& senderMail, const QString& message) {
    // The busy panel is up before anything is collected or sent; a successful answer goes to
    // contactSent, an ordinary failure closes the panel in handleFailure.
    host_.showPanel(OverlayMode::BusyLoader, host_.translate(QStringLiteral("Waiting")), true);
    SettingsDatabase& settings = host_.settingsStore();
    const zelto::InfoApp app = host_.appInfo();
    const zelto::Device device = host_.device();
    M_OpenTicketRequest record;
    // A ticket names the account; it never carries the account's password.
    record.setUserIdentity(settings.value(QStringLiteral("Identity")));
    // There is no address until a first reverse geocode answer has arrived; the ticket then goes
    // without one.
    if (reverseGeocodeReply_) {
        record.setLocationFullAddress(reverseGeocodeReply_->FullAddress());
    }
    record.setAppPlatform(text(app.appPlatform()));
    record.setAppVersion(text(app.appVersion()));
    record.setUuid(text(device.uuid()));
    record.setHwBrand(text(device.systemBrand()));
    record.setHwModel(text(device.systemModel()));
    record.setOsVersion(text(device.osVersion()));
    record.setAppLanguage(text(device.osLanguage()));
    const auto location = host_.location();
    if (location) {
        record.setLocationType(locationSourceName(static_cast<int>(location->type())));
        record.setLocationAccuracy(static_cast<int>(location->accuracy()));
        record.setLocationLat(location->latitude());
        record.setLocationLng(location->longitude());
    }
    record.setTicketKey(envelope::randomText(16));
    record.setSenderName(senderName);
    record.setSenderMail(senderMail);
    record.setMessage(message);
    // Turned into a map first because single fields can be taken out of a map, while the record
    // would write its numeric members in any case.
    QVariantMap fields = objectToVariantMap(record);
    if (!location) {
        // Without a position the ticket has no location fields at all, not
        // a position at 0, 0.
        for (const char* key : {"locationAccuracy", "locationLat", "locationLng"}) {
            fields.remove(QString::fromLatin1(key));
        }
    }
    send(QString::fromUtf8(variantToJsonText(fields)), kOpenTicket);
}

// Passes the entries on as given: the two passwords are not compared here. Refusals come back in
// the answer's Status and Error and reach the user through registrationResult.
void WebServiceControllerApp::requestRegister(const QString& userName, const QString& password,
                                              const QString& passwordVerify, const QString& email,
                                              const QString& timezone, bool stayInformed) {
    const zelto::InfoApp app = host_.appInfo();
    M_RegisterRequestApp record;
    record.setPlatform(text(app.appPlatform()));
    record.setVersion(text(app.appVersion()));
    record.setUsername(userName);
    record.setPassword(password);
    record.setPasswordVerify(passwordVerify);
    record.setEmail(email);
    record.setTimezone(timezone);
    record.setStayInformed(stayInformed);
    record.setUserLocale(host_.interfaceLanguage());
    send(objectToJsonText(record), kRegister);
}

void WebServiceControllerApp::requestSynchronizeHistory(const QString& action,
                                                        const QList<qulonglong>& ids) {
    host_.showPanel(OverlayMode::BusyLoader, host_.translate(QStringLiteral("LoadingWebservice")),
                    false);
    SettingsDatabase& settings = host_.settingsStore();
    const QString identity = settings.value(QStringLiteral("Identity"));
    const QString credential = settings.value(QStringLiteral("Credential"));
    // The action needs an account, so unlike authentication and hello it is not sent without one.
    if (identity.isEmpty() || credential.isEmpty()) {
        return;
    }
    const zelto::InfoApp app = host_.appInfo();
    const zelto::Device device = host_.device();
    M_SynchronizeHistoryRequest record;
    record.setAction(action);
    record.setPlatform(text(app.appPlatform()));
    record.setVersion(text(app.appVersion()));
    record.setHwBrand(text(device.systemBrand()));
    record.setHwModel(text(device.systemModel()));
    record.setUuid(text(device.uuid()));
    record.setUserIdentity(identity);
    record.setUserCredential(credential);
    record.setForceNewDevice(true);
    record.setIds(ids);
    send(QString::fromUtf8(variantToJsonText(record.toVariantMap())), kSynchronizeHistory);
}

// Tells whether an answer belongs to the step the chain is now on. A login hello does not count
// even during the Hello step, and a history answer does not count while the host has a delete or
// synchronize action pending, because those have their own handling.
bool WebServiceControllerApp::answersStartupStep(const QString& service) const {
    if (host_.startupFinished()) {
        return false;
    }
    const QString step = host_.currentStartupStep();
    if (service == kHello) {
        return step == QLatin1String("Hello") && !loginHello_;
    }
    if (service == kGetAppConfig) {
        return step == QLatin1String("GetAppConfig");
    }
    if (service == kSynchronizeHistory) {
        const int pending = host_.pendingAction();
        return step == QLatin1String("CheckDeleteHistories") && pending != kPendingDeleteIds &&
               pending != kPendingSynchronize;
    }
    return false;
}

// Both must go before the chain runs again. A leftover helloReply_ would make handleSuccess stop
// after the new token, before the chain moves on, and a leftover refusal would be taken for one of
// the new run.
void WebServiceControllerApp::restartStartup() {
    helloReply_.reset();
    startupRefusal_ = StartupRefusal::None;
}

// Narrower than answersStartupStep: "getAppConfig" and "synchronizeHistory" are left out, so a
// missing answer to them goes through handleError to handleFailure. Authentication counts in two
// cases, as the chain's own step and as the renewal a refused step is waiting for.
bool WebServiceControllerApp::neededByTheStartup(const QString& service) const {
    if (host_.startupFinished()) {
        return false;
    }
    if (service == kAuthentication) {
        return host_.currentStartupStep() == QLatin1String("Authentification") ||
               startupRefusal_ == StartupRefusal::AwaitingToken;
    }
    return service == kHello && answersStartupStep(service);
}

// Entry point for every finished call. The call's entries are released last, because handleSuccess
// still needs the manual flag stored under the id.
void WebServiceControllerApp::returnWebservice(const QString& service, const QString&,
                                               const QString& reply, int requestId) {
    // Read before the reply moves the chain on.
    const bool startupStep = answersStartupStep(service);
    if (reply.startsWith(QLatin1String("ERROR:"))) {
        // Takes the part after the first colon: "ERROR:403" gives 403, and text that is no number
        // gives 0, the same as no answer.
        const int status = reply.section(QLatin1Char(':'), 1, 1).toInt();
        // No answer at all (refused, unreachable, timed out) to a call the
        // chain cannot go on without: the start failed for the service, and
        // its error's button runs the chain again. Going on without it would
        // show pages whose tests all fail for an outage long over.
        if (status == 0 && neededByTheStartup(service)) {
            qWarning().noquote() << "The start-up's" << service
                                 << "request got no answer from the web service";
            host_.showError(kErrorServiceUnreachable, kStartupStep);
            releaseCall(requestId);
            return;
        }
        // An answer other than 403 settles the step, so a later refusal may ask for a new token
        // again. On 403 the state must survive, as handleError reads it to tell a first refusal
        // from a second.
        if (startupStep && status != 403) {
            startupRefusal_ = StartupRefusal::None;
        }
        handleError(service, status, startupStep);
    } else {
        if (startupStep) {
            startupRefusal_ = StartupRefusal::None;
        }
        handleSuccess(service, reply, requestId);
    }
    releaseCall(requestId);
}

// Sorts by status first and service second: 403 concerns the token or account, 401 matters during
// start-up, and everything else, including 0 and 500, goes to handleFailure.
void WebServiceControllerApp::handleError(const QString& service, int status, bool startupStep) {
    AuthenticationControllerApp& authentication = host_.authentication();
    if (status == 403 && service == kAuthentication) {
        authentication.authenticationRefused();
        return;
    }
    if (status == 403) {
        if (startupStep) {
            // A new token is asked for once per step: the service refusing
            // the step again is the step's failure, not a reason to loop.
            if (startupRefusal_ == StartupRefusal::Repeated) {
                startupRefusal_ = StartupRefusal::None;
                handleFailure(service);
                return;
            }
            startupRefusal_ = StartupRefusal::AwaitingToken;
        }
        if (service == kHello) {
            // The empty record marks hello as answered. When the renewed token arrives after
            // start-up, handleSuccess sees it and returns, so a refused hello does not set off
            // another hello and another refusal.
            helloReply_ = std::make_unique<M_HelloResponseApp>();
            authentication.refreshToken(true);
        } else if (service != kReverseGeocode) {
            authentication.refreshToken(true);
        }
        return;
    }
    if (status == 401) {
        // After start-up a 401 changes nothing. Before that, the chain goes on if consent exists
        // and otherwise stops with an error.
        if (!host_.startupFinished()) {
            if (host_.checkConsent()) {
                host_.nextStartupStep(QStringLiteral("401&InitPhase&GDPRexist"));
            } else {
                host_.showError(kErrorNoGdprAuthFailed, kStartupStep);
            }
        }
        return;
    }
    handleFailure(service);
}

// What a lost request means depends on the service: authentication is tried again, hello lets the
// chain go on without it, reverse geocode shows a warning in place of the address. The others
// close the panel and show an error.
void WebServiceControllerApp::handleFailure(const QString& service) {
    if (service == kAuthentication) {
        host_.authentication().refreshToken(false);
    } else if (service == kHello) {
        host_.nextStartupStep(QStringLiteral("Error&Hello"));
    } else if (service == kReverseGeocode) {
        const bool automatic =
            host_.settingsStore().value(QStringLiteral("autoGeo")) == QLatin1String("true");
        host_.setLocationInfo(
            host_.translate(QStringLiteral("WarningNoLocation")),
            host_.translate(automatic ? QStringLiteral("Auto") : QStringLiteral("Manual")));
    } else {
        host_.showPanel(OverlayMode::Closed, QString(), false);
        host_.showError(kErrorNetworkWs, kStartupStep);
    }
}

// Each branch fills a new record and then swaps it in whole, so no value of an earlier answer
// remains when the new one lacks it. The host is told after the swap and can read the new record.
void WebServiceControllerApp::handleSuccess(const QString& service, const QString& reply,
                                            int requestId) {
    if (service == kAuthentication) {
        auto record = std::make_unique<M_AuthenticationResponseApp>();
        jsonTextToObject(reply, *record);
        authenticationReply_ = std::move(record);
        host_.authentication().acceptAuthentication();
        // This token was fetched for a refused step, so that step runs again instead of the chain
        // moving on. The state changes before the repeat, so a new refusal is recognised as the
        // second.
        if (startupRefusal_ == StartupRefusal::AwaitingToken) {
            if (!host_.startupFinished()) {
                // The refused step again, with the new token.
                startupRefusal_ = StartupRefusal::Repeated;
                host_.repeatStartupStep();
                return;
            }
            startupRefusal_ = StartupRefusal::None;
        }
        // With a hello already answered this was a mere token renewal, and neither another hello
        // nor a step of the chain is due.
        if (helloReply_) {
            return;
        }
        if (host_.startupFinished()) {
            const QString source = host_.locationSource();
            // Sources "GeoIp" and "Human" are left out; for any other the location event is raised
            // again, now that a token is there.
            if (source != QLatin1String("GeoIp") && source != QLatin1String("Human")) {
                host_.receiveFromEngine(kLocationEvent);
            }
            requestHello(QString(), QString());
        } else if (host_.currentStartupStep() == QLatin1String("Authentification")) {
            // Only the chain's own step moves on: a second answer (a renewal
            // sent while a failed start was shown) would skip the step after
            // the one being run.
            host_.nextStartupStep(QStringLiteral("Authent&Token&BeforeFirstHello"));
        }
    } else if (service == kHello) {
        auto record = std::make_unique<M_HelloResponseApp>();
        record->readJson(reply);
        helloReply_ = std::move(record);
        // The login test comes first, so a login during start-up reports its result without moving
        // the chain. An empty user name in the answer means the login failed.
        if (loginHello_) {
            host_.loginResult(!helloReply_->User()->Name().isEmpty());
        } else if (!host_.startupFinished()) {
            host_.nextStartupStep(QStringLiteral("HelloResponse"));
        } else {
            host_.userRenewed();
        }
    } else if (service == kGetAppConfig) {
        auto record = std::make_unique<M_GetAppConfigResponse>();
        record->readJson(reply);
        appConfigReply_ = std::move(record);
        // Moves the chain on without asking which step is current, so this request belongs to the
        // start-up step alone.
        host_.nextStartupStep(QStringLiteral("GetAppConfig"));
    } else if (service == kReverseGeocode) {
        auto record = std::make_unique<M_GetReverseGeocodeResponse>();
        record->readJson(reply);
        reverseGeocodeReply_ = std::move(record);
        const bool manual = reverseGeocodeManual_.value(requestId, false);
        if (manual) {
            manualAddress_ = reverseGeocodeReply_->FullAddress();
        } else {
            automaticAddress_ = reverseGeocodeReply_->FullAddress();
            SettingsDatabase& settings = host_.settingsStore();
            // With automatic location switched off, the stored position is given to the engine
            // again after an automatic lookup. A missing or unreadable number becomes 0.
            if (settings.value(QStringLiteral("autoGeo")) == QLatin1String("false")) {
                host_.setEngineLocation(settings.value(QStringLiteral("lat")).toDouble(),
                                        settings.value(QStringLiteral("lng")).toDouble());
                host_.receiveFromEngine(kLocationEvent);
            }
        }
        host_.drawReverseGeocode(!manual);
    } else if (service == kOpenTicket) {
        auto record = std::make_unique<M_OpenTicketResponse>();
        jsonTextToObject(reply, *record);
        openTicketReply_ = std::move(record);
        host_.contactSent(openTicketReply_->Status() == QLatin1String("OK"));
    } else if (service == kRegister) {
        auto record = std::make_unique<M_RegisterResponseApp>();
        jsonTextToObject(reply, *record);
        registerReply_ = std::move(record);
        host_.registrationResult(registerReply_->Status() == QLatin1String("OK"),
                                 registerReply_->Error());
    } else if (service == kSynchronizeHistory) {
        const int pending = host_.pendingAction();
        if (pending == kPendingDeleteIds) {
            // The raw reply is not parsed; a colon is taken as the sign of a JSON object with
            // content. A reply such as {"a":1} refreshes the page, while an empty one or [] shows
            // an error.
            if (reply.contains(QLatin1Char(':'))) {
                host_.refreshHistoryPage();
                host_.showPanel(OverlayMode::Closed, QString(), false);
            } else {
                host_.showError(0, kStartupStep);
            }
        } else if (pending == kPendingSynchronize) {
            host_.selectRootMenu(QStringLiteral("history"));
            host_.importResults(reply);
        } else {
            // With neither action pending the request was the chain's own history check, and its
            // answer just moves the chain on.
            host_.nextStartupStep(QStringLiteral("_SYNCHRONIZEHISTORY_butNotAppType_"));
        }
    }
}

}  // namespace app
