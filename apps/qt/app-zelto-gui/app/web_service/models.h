// The M_ records of the program's own web-service calls: each field is a Qt
// property named as its JSON key (model_json.h writes and reads them), with a
// getter of the same name and a setter "set" + the name with a capital first
// letter. Nested records are created with their owner; list-of-record fields
// are read-only and share their records between copies.
//
// Defaults: texts empty, numbers 0, flags false, lists empty, except where a
// constructor says otherwise.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace app {

class M_AuthenticationRequestApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString packageName READ packageName WRITE setPackageName)
    Q_PROPERTY(QString appService READ appService WRITE setAppService)
    Q_PROPERTY(QString userIdentity READ userIdentity WRITE setUserIdentity)
    Q_PROPERTY(QString userCredential READ userCredential WRITE setUserCredential)
    Q_PROPERTY(QString appPlatform READ appPlatform WRITE setAppPlatform)
    Q_PROPERTY(QString appVersion READ appVersion WRITE setAppVersion)
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid)
    Q_PROPERTY(QString hwBrand READ hwBrand WRITE setHwBrand)
    Q_PROPERTY(QString hwModel READ hwModel WRITE setHwModel)
    Q_PROPERTY(QString osType READ osType WRITE setOsType)
    Q_PROPERTY(QString cpuArch READ cpuArch WRITE setCpuArch)
    Q_PROPERTY(QString os READ os WRITE setOs)
    Q_PROPERTY(QString osVersion READ osVersion WRITE setOsVersion)

public:
    explicit M_AuthenticationRequestApp(QObject* parent = nullptr);
    ~M_AuthenticationRequestApp() override;

    QString packageName() const { return packageName_; }
    void setPackageName(const QString& value) { packageName_ = value; }
    QString appService() const { return appService_; }
    void setAppService(const QString& value) { appService_ = value; }
    QString userIdentity() const { return userIdentity_; }
    void setUserIdentity(const QString& value) { userIdentity_ = value; }
    QString userCredential() const { return userCredential_; }
    void setUserCredential(const QString& value) { userCredential_ = value; }
    QString appPlatform() const { return appPlatform_; }
    void setAppPlatform(const QString& value) { appPlatform_ = value; }
    QString appVersion() const { return appVersion_; }
    void setAppVersion(const QString& value) { appVersion_ = value; }
    QString uuid() const { return uuid_; }
    void setUuid(const QString& value) { uuid_ = value; }
    QString hwBrand() const { return hwBrand_; }
    void setHwBrand(const QString& value) { hwBrand_ = value; }
    QString hwModel() const { return hwModel_; }
    void setHwModel(const QString& value) { hwModel_ = value; }
    QString osType() const { return osType_; }
    void setOsType(const QString& value) { osType_ = value; }
    QString cpuArch() const { return cpuArch_; }
    void setCpuArch(const QString& value) { cpuArch_ = value; }
    QString os() const { return os_; }
    void setOs(const QString& value) { os_ = value; }
    QString osVersion() const { return osVersion_; }
    void setOsVersion(const QString& value) { osVersion_ = value; }

private:
    QString packageName_{};
    QString appService_{};
    QString userIdentity_{};
    QString userCredential_{};
    QString appPlatform_{};
    QString appVersion_{};
    QString uuid_{};
    QString hwBrand_{};
    QString hwModel_{};
    QString osType_{};
    QString cpuArch_{};
    QString os_{};
    QString osVersion_{};
};

class M_HelloRequestApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString platform READ platform WRITE setPlatform)
    Q_PROPERTY(QString hwBrand READ hwBrand WRITE setHwBrand)
    Q_PROPERTY(QString hwModel READ hwModel WRITE setHwModel)
    Q_PROPERTY(uint hniVersion READ hniVersion WRITE setHniVersion)
    Q_PROPERTY(QString version READ version WRITE setVersion)
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid)
    Q_PROPERTY(QString userIdentity READ userIdentity WRITE setUserIdentity)
    Q_PROPERTY(QString userCredential READ userCredential WRITE setUserCredential)
    Q_PROPERTY(QString forceIp READ forceIp WRITE setForceIp)
    Q_PROPERTY(bool sandbox READ sandbox WRITE setSandbox)

public:
    explicit M_HelloRequestApp(QObject* parent = nullptr);
    ~M_HelloRequestApp() override;

    QString platform() const { return platform_; }
    void setPlatform(const QString& value) { platform_ = value; }
    QString hwBrand() const { return hwBrand_; }
    void setHwBrand(const QString& value) { hwBrand_ = value; }
    QString hwModel() const { return hwModel_; }
    void setHwModel(const QString& value) { hwModel_ = value; }
    uint hniVersion() const { return hniVersion_; }
    void setHniVersion(uint value) { hniVersion_ = value; }
    QString version() const { return version_; }
    void setVersion(const QString& value) { version_ = value; }
    QString uuid() const { return uuid_; }
    void setUuid(const QString& value) { uuid_ = value; }
    QString userIdentity() const { return userIdentity_; }
    void setUserIdentity(const QString& value) { userIdentity_ = value; }
    QString userCredential() const { return userCredential_; }
    void setUserCredential(const QString& value) { userCredential_ = value; }
    QString forceIp() const { return forceIp_; }
    void setForceIp(const QString& value) { forceIp_ = value; }
    bool sandbox() const { return sandbox_; }
    void setSandbox(bool value) { sandbox_ = value; }

private:
    QString platform_{};
    QString hwBrand_{};
    QString hwModel_{};
    uint hniVersion_{0};
    QString version_{};
    QString uuid_{};
    QString userIdentity_{};
    QString userCredential_{};
    QString forceIp_{};
    bool sandbox_{false};
};

class M_GetAppConfigRequest : public QObject {
    Q_OBJECT

public:
    explicit M_GetAppConfigRequest(QObject* parent = nullptr);
    ~M_GetAppConfigRequest() override;

private:
};

class M_GetReverseGeocodeRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(double latitude READ latitude WRITE setLatitude)
    Q_PROPERTY(double longitude READ longitude WRITE setLongitude)

public:
    explicit M_GetReverseGeocodeRequest(QObject* parent = nullptr);
    ~M_GetReverseGeocodeRequest() override;

    double latitude() const { return latitude_; }
    void setLatitude(double value) { latitude_ = value; }
    double longitude() const { return longitude_; }
    void setLongitude(double value) { longitude_ = value; }

private:
    double latitude_{0};
    double longitude_{0};
};

class M_RegisterRequestApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString platform READ platform WRITE setPlatform)
    Q_PROPERTY(QString version READ version WRITE setVersion)
    Q_PROPERTY(QString username READ username WRITE setUsername)
    Q_PROPERTY(QString password READ password WRITE setPassword)
    Q_PROPERTY(QString passwordVerify READ passwordVerify WRITE setPasswordVerify)
    Q_PROPERTY(QString email READ email WRITE setEmail)
    Q_PROPERTY(QString timezone READ timezone WRITE setTimezone)
    Q_PROPERTY(bool stayInformed READ stayInformed WRITE setStayInformed)
    Q_PROPERTY(QString userLocale READ userLocale WRITE setUserLocale)

public:
    explicit M_RegisterRequestApp(QObject* parent = nullptr);
    ~M_RegisterRequestApp() override;

    QString platform() const { return platform_; }
    void setPlatform(const QString& value) { platform_ = value; }
    QString version() const { return version_; }
    void setVersion(const QString& value) { version_ = value; }
    QString username() const { return username_; }
    void setUsername(const QString& value) { username_ = value; }
    QString password() const { return password_; }
    void setPassword(const QString& value) { password_ = value; }
    QString passwordVerify() const { return passwordVerify_; }
    void setPasswordVerify(const QString& value) { passwordVerify_ = value; }
    QString email() const { return email_; }
    void setEmail(const QString& value) { email_ = value; }
    QString timezone() const { return timezone_; }
    void setTimezone(const QString& value) { timezone_ = value; }
    bool stayInformed() const { return stayInformed_; }
    void setStayInformed(bool value) { stayInformed_ = value; }
    QString userLocale() const { return userLocale_; }
    void setUserLocale(const QString& value) { userLocale_ = value; }

private:
    QString platform_{};
    QString version_{};
    QString username_{};
    QString password_{};
    QString passwordVerify_{};
    QString email_{};
    QString timezone_{};
    bool stayInformed_{true};
    QString userLocale_{QStringLiteral("en")};
};

class M_OpenTicketRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid)
    Q_PROPERTY(QString userIdentity READ userIdentity WRITE setUserIdentity)
    Q_PROPERTY(QString userCredential READ userCredential WRITE setUserCredential)
    Q_PROPERTY(QString appPlatform READ appPlatform WRITE setAppPlatform)
    Q_PROPERTY(QString appVersion READ appVersion WRITE setAppVersion)
    Q_PROPERTY(QString hwBrand READ hwBrand WRITE setHwBrand)
    Q_PROPERTY(QString hwModel READ hwModel WRITE setHwModel)
    Q_PROPERTY(QString device READ device WRITE setDevice)
    Q_PROPERTY(QString osVersion READ osVersion WRITE setOsVersion)
    Q_PROPERTY(QString appLanguage READ appLanguage WRITE setAppLanguage)
    Q_PROPERTY(QString locationType READ locationType WRITE setLocationType)
    Q_PROPERTY(int locationAccuracy READ locationAccuracy WRITE setLocationAccuracy)
    Q_PROPERTY(double locationLat READ locationLat WRITE setLocationLat)
    Q_PROPERTY(double locationLng READ locationLng WRITE setLocationLng)
    Q_PROPERTY(
        QString locationCountryIso3166 READ locationCountryIso3166 WRITE setLocationCountryIso3166)
    Q_PROPERTY(QString locationFullAddress READ locationFullAddress WRITE setLocationFullAddress)
    Q_PROPERTY(ushort mobileNetworkMcc READ mobileNetworkMcc WRITE setMobileNetworkMcc)
    Q_PROPERTY(ushort mobileNetworkMnc READ mobileNetworkMnc WRITE setMobileNetworkMnc)
    Q_PROPERTY(ushort mobileSimMcc READ mobileSimMcc WRITE setMobileSimMcc)
    Q_PROPERTY(ushort mobileSimMnc READ mobileSimMnc WRITE setMobileSimMnc)
    Q_PROPERTY(QString mobileSimOperator READ mobileSimOperator WRITE setMobileSimOperator)
    Q_PROPERTY(QString mobileCellId READ mobileCellId WRITE setMobileCellId)
    Q_PROPERTY(QString mobileLac READ mobileLac WRITE setMobileLac)
    Q_PROPERTY(QString ticketKey READ ticketKey WRITE setTicketKey)
    Q_PROPERTY(QString senderName READ senderName WRITE setSenderName)
    Q_PROPERTY(QString senderMail READ senderMail WRITE setSenderMail)
    Q_PROPERTY(QString message READ message WRITE setMessage)

public:
    explicit M_OpenTicketRequest(QObject* parent = nullptr);
    ~M_OpenTicketRequest() override;

    QString uuid() const { return uuid_; }
    void setUuid(const QString& value) { uuid_ = value; }
    QString userIdentity() const { return userIdentity_; }
    void setUserIdentity(const QString& value) { userIdentity_ = value; }
    QString userCredential() const { return userCredential_; }
    void setUserCredential(const QString& value) { userCredential_ = value; }
    QString appPlatform() const { return appPlatform_; }
    void setAppPlatform(const QString& value) { appPlatform_ = value; }
    QString appVersion() const { return appVersion_; }
    void setAppVersion(const QString& value) { appVersion_ = value; }
    QString hwBrand() const { return hwBrand_; }
    void setHwBrand(const QString& value) { hwBrand_ = value; }
    QString hwModel() const { return hwModel_; }
    void setHwModel(const QString& value) { hwModel_ = value; }
    QString device() const { return device_; }
    void setDevice(const QString& value) { device_ = value; }
    QString osVersion() const { return osVersion_; }
    void setOsVersion(const QString& value) { osVersion_ = value; }
    QString appLanguage() const { return appLanguage_; }
    void setAppLanguage(const QString& value) { appLanguage_ = value; }
    QString locationType() const { return locationType_; }
    void setLocationType(const QString& value) { locationType_ = value; }
    int locationAccuracy() const { return locationAccuracy_; }
    void setLocationAccuracy(int value) { locationAccuracy_ = value; }
    double locationLat() const { return locationLat_; }
    void setLocationLat(double value) { locationLat_ = value; }
    double locationLng() const { return locationLng_; }
    void setLocationLng(double value) { locationLng_ = value; }
    QString locationCountryIso3166() const { return locationCountryIso3166_; }
    void setLocationCountryIso3166(const QString& value) { locationCountryIso3166_ = value; }
    QString locationFullAddress() const { return locationFullAddress_; }
    void setLocationFullAddress(const QString& value) { locationFullAddress_ = value; }
    ushort mobileNetworkMcc() const { return mobileNetworkMcc_; }
    void setMobileNetworkMcc(ushort value) { mobileNetworkMcc_ = value; }
    ushort mobileNetworkMnc() const { return mobileNetworkMnc_; }
    void setMobileNetworkMnc(ushort value) { mobileNetworkMnc_ = value; }
    ushort mobileSimMcc() const { return mobileSimMcc_; }
    void setMobileSimMcc(ushort value) { mobileSimMcc_ = value; }
    ushort mobileSimMnc() const { return mobileSimMnc_; }
    void setMobileSimMnc(ushort value) { mobileSimMnc_ = value; }
    QString mobileSimOperator() const { return mobileSimOperator_; }
    void setMobileSimOperator(const QString& value) { mobileSimOperator_ = value; }
    QString mobileCellId() const { return mobileCellId_; }
    void setMobileCellId(const QString& value) { mobileCellId_ = value; }
    QString mobileLac() const { return mobileLac_; }
    void setMobileLac(const QString& value) { mobileLac_ = value; }
    QString ticketKey() const { return ticketKey_; }
    void setTicketKey(const QString& value) { ticketKey_ = value; }
    QString senderName() const { return senderName_; }
    void setSenderName(const QString& value) { senderName_ = value; }
    QString senderMail() const { return senderMail_; }
    void setSenderMail(const QString& value) { senderMail_ = value; }
    QString message() const { return message_; }
    void setMessage(const QString& value) { message_ = value; }

private:
    QString uuid_{};
    QString userIdentity_{};
    QString userCredential_{};
    QString appPlatform_{};
    QString appVersion_{};
    QString hwBrand_{};
    QString hwModel_{};
    QString device_{};
    QString osVersion_{};
    QString appLanguage_{};
    QString locationType_{};
    int locationAccuracy_{0};
    double locationLat_{0};
    double locationLng_{0};
    QString locationCountryIso3166_{};
    QString locationFullAddress_{};
    ushort mobileNetworkMcc_{0};
    ushort mobileNetworkMnc_{0};
    ushort mobileSimMcc_{0};
    ushort mobileSimMnc_{0};
    QString mobileSimOperator_{};
    QString mobileCellId_{};
    QString mobileLac_{};
    QString ticketKey_{};
    QString senderName_{};
    QString senderMail_{};
    QString message_{};
};

class M_SynchronizeHistoryRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString action READ action WRITE setAction)
    Q_PROPERTY(QString platform READ platform WRITE setPlatform)
    Q_PROPERTY(QString version READ version WRITE setVersion)
    Q_PROPERTY(QString hwBrand READ hwBrand WRITE setHwBrand)
    Q_PROPERTY(QString hwModel READ hwModel WRITE setHwModel)
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid)
    Q_PROPERTY(QString userIdentity READ userIdentity WRITE setUserIdentity)
    Q_PROPERTY(QString userCredential READ userCredential WRITE setUserCredential)
    Q_PROPERTY(bool forceNewDevice READ forceNewDevice WRITE setForceNewDevice)
    Q_PROPERTY(QList<qulonglong> ids READ ids WRITE setIds)

public:
    explicit M_SynchronizeHistoryRequest(QObject* parent = nullptr);
    ~M_SynchronizeHistoryRequest() override;

    QString action() const { return action_; }
    void setAction(const QString& value) { action_ = value; }
    QString platform() const { return platform_; }
    void setPlatform(const QString& value) { platform_ = value; }
    QString version() const { return version_; }
    void setVersion(const QString& value) { version_ = value; }
    QString hwBrand() const { return hwBrand_; }
    void setHwBrand(const QString& value) { hwBrand_ = value; }
    QString hwModel() const { return hwModel_; }
    void setHwModel(const QString& value) { hwModel_ = value; }
    QString uuid() const { return uuid_; }
    void setUuid(const QString& value) { uuid_ = value; }
    QString userIdentity() const { return userIdentity_; }
    void setUserIdentity(const QString& value) { userIdentity_ = value; }
    QString userCredential() const { return userCredential_; }
    void setUserCredential(const QString& value) { userCredential_ = value; }
    bool forceNewDevice() const { return forceNewDevice_; }
    void setForceNewDevice(bool value) { forceNewDevice_ = value; }
    QList<qulonglong> ids() const { return ids_; }
    void setIds(const QList<qulonglong>& value) { ids_ = value; }

    // The map written for the request: the texts, "forceNewDevice" and
    // "ids" as 64-bit unsigned numbers in list order.
    QVariantMap toVariantMap() const;

private:
    QString action_{};
    QString platform_{};
    QString version_{};
    QString hwBrand_{};
    QString hwModel_{};
    QString uuid_{};
    QString userIdentity_{};
    QString userCredential_{};
    bool forceNewDevice_{true};
    QList<qulonglong> ids_{};
};

class M_AuthenticationResponseApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Token READ Token WRITE setToken)
    Q_PROPERTY(uint RemainingTime READ RemainingTime WRITE setRemainingTime)
    Q_PROPERTY(uint SafetyInterval READ SafetyInterval WRITE setSafetyInterval)
    Q_PROPERTY(uint RetryInterval READ RetryInterval WRITE setRetryInterval)
    Q_PROPERTY(QString DateTime READ DateTime WRITE setDateTime)

public:
    explicit M_AuthenticationResponseApp(QObject* parent = nullptr);
    ~M_AuthenticationResponseApp() override;

    QString Token() const { return Token_; }
    void setToken(const QString& value) { Token_ = value; }
    uint RemainingTime() const { return RemainingTime_; }
    void setRemainingTime(uint value) { RemainingTime_ = value; }
    uint SafetyInterval() const { return SafetyInterval_; }
    void setSafetyInterval(uint value) { SafetyInterval_ = value; }
    uint RetryInterval() const { return RetryInterval_; }
    void setRetryInterval(uint value) { RetryInterval_ = value; }
    QString DateTime() const { return DateTime_; }
    void setDateTime(const QString& value) { DateTime_ = value; }

private:
    QString Token_{};
    uint RemainingTime_{0};
    uint SafetyInterval_{0};
    uint RetryInterval_{0};
    QString DateTime_{};
};

class M_Application : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString NewAppVersion READ NewAppVersion WRITE setNewAppVersion)
    Q_PROPERTY(QString EULAVersion READ EULAVersion WRITE setEULAVersion)

public:
    explicit M_Application(QObject* parent = nullptr);
    ~M_Application() override;

    QString NewAppVersion() const { return NewAppVersion_; }
    void setNewAppVersion(const QString& value) { NewAppVersion_ = value; }
    QString EULAVersion() const { return EULAVersion_; }
    void setEULAVersion(const QString& value) { EULAVersion_ = value; }

private:
    QString NewAppVersion_{};
    QString EULAVersion_{};
};

class M_UserStats : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint Tests READ Tests WRITE setTests)
    Q_PROPERTY(uint TestsFull READ TestsFull WRITE setTestsFull)
    Q_PROPERTY(uint TestsSpeed READ TestsSpeed WRITE setTestsSpeed)
    Q_PROPERTY(uint TestsBrowse READ TestsBrowse WRITE setTestsBrowse)
    Q_PROPERTY(uint TestsStream READ TestsStream WRITE setTestsStream)
    Q_PROPERTY(uint TestsOnDevice READ TestsOnDevice WRITE setTestsOnDevice)
    Q_PROPERTY(uint TestsOnDeviceFull READ TestsOnDeviceFull WRITE setTestsOnDeviceFull)
    Q_PROPERTY(uint TestsOnDeviceSpeed READ TestsOnDeviceSpeed WRITE setTestsOnDeviceSpeed)
    Q_PROPERTY(uint TestsOnDeviceBrowse READ TestsOnDeviceBrowse WRITE setTestsOnDeviceBrowse)
    Q_PROPERTY(uint TestsOnDeviceStream READ TestsOnDeviceStream WRITE setTestsOnDeviceStream)
    Q_PROPERTY(
        uint SignalStrengthsOnDevice READ SignalStrengthsOnDevice WRITE setSignalStrengthsOnDevice)

public:
    explicit M_UserStats(QObject* parent = nullptr);
    ~M_UserStats() override;

    uint Tests() const { return Tests_; }
    void setTests(uint value) { Tests_ = value; }
    uint TestsFull() const { return TestsFull_; }
    void setTestsFull(uint value) { TestsFull_ = value; }
    uint TestsSpeed() const { return TestsSpeed_; }
    void setTestsSpeed(uint value) { TestsSpeed_ = value; }
    uint TestsBrowse() const { return TestsBrowse_; }
    void setTestsBrowse(uint value) { TestsBrowse_ = value; }
    uint TestsStream() const { return TestsStream_; }
    void setTestsStream(uint value) { TestsStream_ = value; }
    uint TestsOnDevice() const { return TestsOnDevice_; }
    void setTestsOnDevice(uint value) { TestsOnDevice_ = value; }
    uint TestsOnDeviceFull() const { return TestsOnDeviceFull_; }
    void setTestsOnDeviceFull(uint value) { TestsOnDeviceFull_ = value; }
    uint TestsOnDeviceSpeed() const { return TestsOnDeviceSpeed_; }
    void setTestsOnDeviceSpeed(uint value) { TestsOnDeviceSpeed_ = value; }
    uint TestsOnDeviceBrowse() const { return TestsOnDeviceBrowse_; }
    void setTestsOnDeviceBrowse(uint value) { TestsOnDeviceBrowse_ = value; }
    uint TestsOnDeviceStream() const { return TestsOnDeviceStream_; }
    void setTestsOnDeviceStream(uint value) { TestsOnDeviceStream_ = value; }
    uint SignalStrengthsOnDevice() const { return SignalStrengthsOnDevice_; }
    void setSignalStrengthsOnDevice(uint value) { SignalStrengthsOnDevice_ = value; }

private:
    uint Tests_{0};
    uint TestsFull_{0};
    uint TestsSpeed_{0};
    uint TestsBrowse_{0};
    uint TestsStream_{0};
    uint TestsOnDevice_{0};
    uint TestsOnDeviceFull_{0};
    uint TestsOnDeviceSpeed_{0};
    uint TestsOnDeviceBrowse_{0};
    uint TestsOnDeviceStream_{0};
    uint SignalStrengthsOnDevice_{0};
};

class M_UserDeviceCustomer : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint Id READ Id WRITE setId)
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(bool Linked READ Linked WRITE setLinked)
    Q_PROPERTY(QString LinkedSince READ LinkedSince WRITE setLinkedSince)
    Q_PROPERTY(bool Reassign READ Reassign WRITE setReassign)

public:
    explicit M_UserDeviceCustomer(QObject* parent = nullptr);
    ~M_UserDeviceCustomer() override;

    uint Id() const { return Id_; }
    void setId(uint value) { Id_ = value; }
    QString Name() const { return Name_; }
    void setName(const QString& value) { Name_ = value; }
    bool Linked() const { return Linked_; }
    void setLinked(bool value) { Linked_ = value; }
    QString LinkedSince() const { return LinkedSince_; }
    void setLinkedSince(const QString& value) { LinkedSince_ = value; }
    bool Reassign() const { return Reassign_; }
    void setReassign(bool value) { Reassign_ = value; }

private:
    uint Id_{0};
    QString Name_{};
    bool Linked_{false};
    QString LinkedSince_{};
    bool Reassign_{false};
};

class M_UserDevice : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint Id READ Id WRITE setId)
    Q_PROPERTY(M_UserDeviceCustomer* Customer READ Customer)

public:
    explicit M_UserDevice(QObject* parent = nullptr);
    ~M_UserDevice() override;

    uint Id() const { return Id_; }
    void setId(uint value) { Id_ = value; }
    M_UserDeviceCustomer* Customer() const { return Customer_.get(); }

private:
    uint Id_{0};
    std::unique_ptr<M_UserDeviceCustomer> Customer_;
};

class M_User : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ID READ ID WRITE setID)
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QString Email READ Email WRITE setEmail)
    Q_PROPERTY(bool StayInformed READ StayInformed WRITE setStayInformed)
    Q_PROPERTY(QString Timezone READ Timezone WRITE setTimezone)
    Q_PROPERTY(QString AvatarURL READ AvatarURL WRITE setAvatarURL)
    Q_PROPERTY(M_UserStats* Stats READ Stats)
    Q_PROPERTY(M_UserDevice* Device READ Device)

public:
    explicit M_User(QObject* parent = nullptr);
    ~M_User() override;

    int ID() const { return ID_; }
    void setID(int value) { ID_ = value; }
    QString Name() const { return Name_; }
    void setName(const QString& value) { Name_ = value; }
    QString Email() const { return Email_; }
    void setEmail(const QString& value) { Email_ = value; }
    bool StayInformed() const { return StayInformed_; }
    void setStayInformed(bool value) { StayInformed_ = value; }
    QString Timezone() const { return Timezone_; }
    void setTimezone(const QString& value) { Timezone_ = value; }
    QString AvatarURL() const { return AvatarURL_; }
    void setAvatarURL(const QString& value) { AvatarURL_ = value; }
    M_UserStats* Stats() const { return Stats_.get(); }
    M_UserDevice* Device() const { return Device_.get(); }

    // Fills the fields and Stats from a user object (Device is not read).
    void readJson(const QString& text);

private:
    int ID_{0};
    QString Name_{};
    QString Email_{};
    bool StayInformed_{false};
    QString Timezone_{};
    QString AvatarURL_{};
    std::unique_ptr<M_UserStats> Stats_;
    std::unique_ptr<M_UserDevice> Device_;
};

class M_HelloResponseApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(M_Application* Application READ Application)
    Q_PROPERTY(
        QList<qulonglong> DeleteFromHistory READ DeleteFromHistory WRITE setDeleteFromHistory)
    Q_PROPERTY(M_User* User READ User)

public:
    explicit M_HelloResponseApp(QObject* parent = nullptr);
    ~M_HelloResponseApp() override;

    QList<qulonglong> DeleteFromHistory() const { return DeleteFromHistory_; }
    void setDeleteFromHistory(const QList<qulonglong>& value) { DeleteFromHistory_ = value; }
    M_Application* Application() const { return Application_.get(); }
    M_User* User() const { return User_.get(); }

    // Fills the fields, DeleteFromHistory (in array order), Application and User.
    void readJson(const QString& text);

private:
    QList<qulonglong> DeleteFromHistory_{};
    std::unique_ptr<M_Application> Application_;
    std::unique_ptr<M_User> User_;
};

class M_NewApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
    Q_PROPERTY(QString FileURL READ FileURL WRITE setFileURL)
    Q_PROPERTY(QString FileURLChecksum READ FileURLChecksum WRITE setFileURLChecksum)
    Q_PROPERTY(QString FileURLChecksumType READ FileURLChecksumType WRITE setFileURLChecksumType)

public:
    explicit M_NewApp(QObject* parent = nullptr);
    ~M_NewApp() override;

    QString Version() const { return Version_; }
    void setVersion(const QString& value) { Version_ = value; }
    QString FileURL() const { return FileURL_; }
    void setFileURL(const QString& value) { FileURL_ = value; }
    QString FileURLChecksum() const { return FileURLChecksum_; }
    void setFileURLChecksum(const QString& value) { FileURLChecksum_ = value; }
    QString FileURLChecksumType() const { return FileURLChecksumType_; }
    void setFileURLChecksumType(const QString& value) { FileURLChecksumType_ = value; }

private:
    QString Version_{};
    QString FileURL_{};
    QString FileURLChecksum_{};
    QString FileURLChecksumType_{};
};

class M_GetAppConfigResponse : public QObject {
    Q_OBJECT
    Q_PROPERTY(M_NewApp* NewApp READ NewApp)
    Q_PROPERTY(QString EULAVersion READ EULAVersion WRITE setEULAVersion)

public:
    explicit M_GetAppConfigResponse(QObject* parent = nullptr);
    ~M_GetAppConfigResponse() override;

    QString EULAVersion() const { return EULAVersion_; }
    void setEULAVersion(const QString& value) { EULAVersion_ = value; }
    M_NewApp* NewApp() const { return NewApp_.get(); }

    // Fills the fields and NewApp.
    void readJson(const QString& text);

private:
    QString EULAVersion_{};
    std::unique_ptr<M_NewApp> NewApp_;
};

class M_GetReverseGeocodeResponse : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Status READ Status WRITE setStatus)
    Q_PROPERTY(QString Country READ Country WRITE setCountry)
    Q_PROPERTY(QString AAL1 READ AAL1 WRITE setAAL1)
    Q_PROPERTY(QString AAL2 READ AAL2 WRITE setAAL2)
    Q_PROPERTY(QString AAL3 READ AAL3 WRITE setAAL3)
    Q_PROPERTY(QString Locality READ Locality WRITE setLocality)
    Q_PROPERTY(QString PostCode READ PostCode WRITE setPostCode)
    Q_PROPERTY(QString FullAddress READ FullAddress WRITE setFullAddress)
    Q_PROPERTY(QString Error READ Error WRITE setError)

public:
    explicit M_GetReverseGeocodeResponse(QObject* parent = nullptr);
    ~M_GetReverseGeocodeResponse() override;

    QString Status() const { return Status_; }
    void setStatus(const QString& value) { Status_ = value; }
    QString Country() const { return Country_; }
    void setCountry(const QString& value) { Country_ = value; }
    QString AAL1() const { return AAL1_; }
    void setAAL1(const QString& value) { AAL1_ = value; }
    QString AAL2() const { return AAL2_; }
    void setAAL2(const QString& value) { AAL2_ = value; }
    QString AAL3() const { return AAL3_; }
    void setAAL3(const QString& value) { AAL3_ = value; }
    QString Locality() const { return Locality_; }
    void setLocality(const QString& value) { Locality_ = value; }
    QString PostCode() const { return PostCode_; }
    void setPostCode(const QString& value) { PostCode_ = value; }
    QString FullAddress() const { return FullAddress_; }
    void setFullAddress(const QString& value) { FullAddress_ = value; }
    QString Error() const { return Error_; }
    void setError(const QString& value) { Error_ = value; }

    void readJson(const QString& text);

private:
    QString Status_{};
    QString Country_{};
    QString AAL1_{};
    QString AAL2_{};
    QString AAL3_{};
    QString Locality_{};
    QString PostCode_{};
    QString FullAddress_{};
    QString Error_{};
};

class M_RegisterResponseApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Status READ Status WRITE setStatus)
    Q_PROPERTY(QString Error READ Error WRITE setError)

public:
    explicit M_RegisterResponseApp(QObject* parent = nullptr);
    ~M_RegisterResponseApp() override;

    QString Status() const { return Status_; }
    void setStatus(const QString& value) { Status_ = value; }
    QString Error() const { return Error_; }
    void setError(const QString& value) { Error_ = value; }

private:
    QString Status_{};
    QString Error_{};
};

class M_OpenTicketResponse : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Status READ Status WRITE setStatus)
    Q_PROPERTY(uint TicketID READ TicketID WRITE setTicketID)

public:
    explicit M_OpenTicketResponse(QObject* parent = nullptr);
    ~M_OpenTicketResponse() override;

    QString Status() const { return Status_; }
    void setStatus(const QString& value) { Status_ = value; }
    uint TicketID() const { return TicketID_; }
    void setTicketID(uint value) { TicketID_ = value; }

private:
    QString Status_{};
    uint TicketID_{0};
};

class M_DeviceApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint ID READ ID WRITE setID)
    Q_PROPERTY(QString Platform READ Platform WRITE setPlatform)
    Q_PROPERTY(QString UUID READ UUID WRITE setUUID)
    Q_PROPERTY(QString HwBrand READ HwBrand WRITE setHwBrand)
    Q_PROPERTY(QString HwModel READ HwModel WRITE setHwModel)
    Q_PROPERTY(QString Brand READ Brand WRITE setBrand)
    Q_PROPERTY(QString Model READ Model WRITE setModel)

public:
    explicit M_DeviceApp(QObject* parent = nullptr);
    ~M_DeviceApp() override;

    uint ID() const { return ID_; }
    void setID(uint value) { ID_ = value; }
    QString Platform() const { return Platform_; }
    void setPlatform(const QString& value) { Platform_ = value; }
    QString UUID() const { return UUID_; }
    void setUUID(const QString& value) { UUID_ = value; }
    QString HwBrand() const { return HwBrand_; }
    void setHwBrand(const QString& value) { HwBrand_ = value; }
    QString HwModel() const { return HwModel_; }
    void setHwModel(const QString& value) { HwModel_ = value; }
    QString Brand() const { return Brand_; }
    void setBrand(const QString& value) { Brand_ = value; }
    QString Model() const { return Model_; }
    void setModel(const QString& value) { Model_ = value; }

private:
    uint ID_{0};
    QString Platform_{};
    QString UUID_{};
    QString HwBrand_{};
    QString HwModel_{};
    QString Brand_{};
    QString Model_{};
};

class M_BrowsedUrls : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QString status READ status WRITE setStatus)
    Q_PROPERTY(double performanceRate READ performanceRate WRITE setPerformanceRate)
    Q_PROPERTY(qulonglong bytesTransferred READ bytesTransferred WRITE setBytesTransferred)
    Q_PROPERTY(uint loadingTime READ loadingTime WRITE setLoadingTime)
    Q_PROPERTY(uint firstContentfulPaint READ firstContentfulPaint WRITE setFirstContentfulPaint)

public:
    explicit M_BrowsedUrls(QObject* parent = nullptr);
    ~M_BrowsedUrls() override;

    QString url() const { return url_; }
    void setUrl(const QString& value) { url_ = value; }
    QString status() const { return status_; }
    void setStatus(const QString& value) { status_ = value; }
    double performanceRate() const { return performanceRate_; }
    void setPerformanceRate(double value) { performanceRate_ = value; }
    qulonglong bytesTransferred() const { return bytesTransferred_; }
    void setBytesTransferred(qulonglong value) { bytesTransferred_ = value; }
    uint loadingTime() const { return loadingTime_; }
    void setLoadingTime(uint value) { loadingTime_ = value; }
    uint firstContentfulPaint() const { return firstContentfulPaint_; }
    void setFirstContentfulPaint(uint value) { firstContentfulPaint_ = value; }

private:
    QString url_{};
    QString status_{};
    double performanceRate_{0};
    qulonglong bytesTransferred_{0};
    uint loadingTime_{0};
    uint firstContentfulPaint_{0};
};

class M_WatchedVideos : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString status READ status WRITE setStatus)
    Q_PROPERTY(uint videoId READ videoId WRITE setVideoId)
    Q_PROPERTY(ushort resolution READ resolution WRITE setResolution)
    Q_PROPERTY(double performanceRate READ performanceRate WRITE setPerformanceRate)
    Q_PROPERTY(qulonglong bytesTransferred READ bytesTransferred WRITE setBytesTransferred)
    Q_PROPERTY(double loadingTime READ loadingTime WRITE setLoadingTime)
    Q_PROPERTY(double bufferingTime READ bufferingTime WRITE setBufferingTime)
    Q_PROPERTY(double timeElapsed READ timeElapsed WRITE setTimeElapsed)
    Q_PROPERTY(QString code READ code WRITE setCode)
    Q_PROPERTY(QString provider READ provider WRITE setProvider)
    Q_PROPERTY(QString serverHost READ serverHost WRITE setServerHost)
    Q_PROPERTY(uint fps READ fps WRITE setFps)
    Q_PROPERTY(QString transport READ transport WRITE setTransport)
    Q_PROPERTY(QString codec READ codec WRITE setCodec)
    Q_PROPERTY(QString codecFeatures READ codecFeatures WRITE setCodecFeatures)
    Q_PROPERTY(QString codecId READ codecId WRITE setCodecId)
    Q_PROPERTY(uint width READ width WRITE setWidth)
    Q_PROPERTY(uint height READ height WRITE setHeight)

public:
    explicit M_WatchedVideos(QObject* parent = nullptr);
    ~M_WatchedVideos() override;

    QString status() const { return status_; }
    void setStatus(const QString& value) { status_ = value; }
    uint videoId() const { return videoId_; }
    void setVideoId(uint value) { videoId_ = value; }
    ushort resolution() const { return resolution_; }
    void setResolution(ushort value) { resolution_ = value; }
    double performanceRate() const { return performanceRate_; }
    void setPerformanceRate(double value) { performanceRate_ = value; }
    qulonglong bytesTransferred() const { return bytesTransferred_; }
    void setBytesTransferred(qulonglong value) { bytesTransferred_ = value; }
    double loadingTime() const { return loadingTime_; }
    void setLoadingTime(double value) { loadingTime_ = value; }
    double bufferingTime() const { return bufferingTime_; }
    void setBufferingTime(double value) { bufferingTime_ = value; }
    double timeElapsed() const { return timeElapsed_; }
    void setTimeElapsed(double value) { timeElapsed_ = value; }
    QString code() const { return code_; }
    void setCode(const QString& value) { code_ = value; }
    QString provider() const { return provider_; }
    void setProvider(const QString& value) { provider_ = value; }
    QString serverHost() const { return serverHost_; }
    void setServerHost(const QString& value) { serverHost_ = value; }
    uint fps() const { return fps_; }
    void setFps(uint value) { fps_ = value; }
    QString transport() const { return transport_; }
    void setTransport(const QString& value) { transport_ = value; }
    QString codec() const { return codec_; }
    void setCodec(const QString& value) { codec_ = value; }
    QString codecFeatures() const { return codecFeatures_; }
    void setCodecFeatures(const QString& value) { codecFeatures_ = value; }
    QString codecId() const { return codecId_; }
    void setCodecId(const QString& value) { codecId_ = value; }
    uint width() const { return width_; }
    void setWidth(uint value) { width_ = value; }
    uint height() const { return height_; }
    void setHeight(uint value) { height_ = value; }

private:
    QString status_{};
    uint videoId_{0};
    ushort resolution_{0};
    double performanceRate_{0};
    qulonglong bytesTransferred_{0};
    double loadingTime_{0};
    double bufferingTime_{0};
    double timeElapsed_{0};
    QString code_{};
    QString provider_{};
    QString serverHost_{};
    uint fps_{0};
    QString transport_{};
    QString codec_{};
    QString codecFeatures_{};
    QString codecId_{};
    uint width_{0};
    uint height_{0};
};

class M_Result : public QObject {
    Q_OBJECT
    Q_PROPERTY(qulonglong Id READ Id WRITE setId)
    Q_PROPERTY(QString Key READ Key WRITE setKey)
    Q_PROPERTY(QString Type READ Type WRITE setType)
    Q_PROPERTY(QString IspName READ IspName WRITE setIspName)
    Q_PROPERTY(QString IpAddress READ IpAddress WRITE setIpAddress)
    Q_PROPERTY(QString IpReverse READ IpReverse WRITE setIpReverse)
    Q_PROPERTY(QString DateTimeUtc READ DateTimeUtc WRITE setDateTimeUtc)
    Q_PROPERTY(QString appVersion READ appVersion WRITE setAppVersion)
    Q_PROPERTY(QString OsVersion READ OsVersion WRITE setOsVersion)
    Q_PROPERTY(QString NetworkType READ NetworkType WRITE setNetworkType)
    Q_PROPERTY(QString NetworkMode READ NetworkMode WRITE setNetworkMode)
    Q_PROPERTY(uchar NetworkCellGen READ NetworkCellGen WRITE setNetworkCellGen)
    Q_PROPERTY(bool NetworkRoaming READ NetworkRoaming WRITE setNetworkRoaming)
    Q_PROPERTY(QString NetworkName READ NetworkName WRITE setNetworkName)
    Q_PROPERTY(QString NetworkController READ NetworkController WRITE setNetworkController)
    Q_PROPERTY(QString NetworkTechno READ NetworkTechno WRITE setNetworkTechno)
    Q_PROPERTY(QString NetworkComment READ NetworkComment WRITE setNetworkComment)
    Q_PROPERTY(QString LocationType READ LocationType WRITE setLocationType)
    Q_PROPERTY(uint LocationAccuracy READ LocationAccuracy WRITE setLocationAccuracy)
    Q_PROPERTY(double LocationLatitude READ LocationLatitude WRITE setLocationLatitude)
    Q_PROPERTY(double LocationLongitude READ LocationLongitude WRITE setLocationLongitude)
    Q_PROPERTY(QString LocationCountry READ LocationCountry WRITE setLocationCountry)
    Q_PROPERTY(QString LocationAal1 READ LocationAal1 WRITE setLocationAal1)
    Q_PROPERTY(QString LocationAal2 READ LocationAal2 WRITE setLocationAal2)
    Q_PROPERTY(QString LocationLocality READ LocationLocality WRITE setLocationLocality)
    Q_PROPERTY(QString LocationFullAddress READ LocationFullAddress WRITE setLocationFullAddress)
    Q_PROPERTY(ushort MobileSimMcc READ MobileSimMcc WRITE setMobileSimMcc)
    Q_PROPERTY(ushort MobileSimMnc READ MobileSimMnc WRITE setMobileSimMnc)
    Q_PROPERTY(
        QString MobileSimOperatorName READ MobileSimOperatorName WRITE setMobileSimOperatorName)
    Q_PROPERTY(QString MobileAPN READ MobileAPN WRITE setMobileAPN)
    Q_PROPERTY(QString MobileIspName READ MobileIspName WRITE setMobileIspName)
    Q_PROPERTY(QString MobileNetworkMcc READ MobileNetworkMcc WRITE setMobileNetworkMcc)
    Q_PROPERTY(QString MobileNetworkMnc READ MobileNetworkMnc WRITE setMobileNetworkMnc)
    Q_PROPERTY(QString MobileNetworkOperatorName READ MobileNetworkOperatorName WRITE
                   setMobileNetworkOperatorName)
    Q_PROPERTY(QString MobileNetworkCellId READ MobileNetworkCellId WRITE setMobileNetworkCellId)
    Q_PROPERTY(QString MobileNetworkBaseStationId READ MobileNetworkBaseStationId WRITE
                   setMobileNetworkBaseStationId)
    Q_PROPERTY(
        QString MobileNetworkNetworkId READ MobileNetworkNetworkId WRITE setMobileNetworkNetworkId)
    Q_PROPERTY(
        QString MobileNetworkSystemId READ MobileNetworkSystemId WRITE setMobileNetworkSystemId)
    Q_PROPERTY(QString MobileNetworkLac READ MobileNetworkLac WRITE setMobileNetworkLac)
    Q_PROPERTY(QString MobileNetworkTac READ MobileNetworkTac WRITE setMobileNetworkTac)
    Q_PROPERTY(QString MobileNetworkPsc READ MobileNetworkPsc WRITE setMobileNetworkPsc)
    Q_PROPERTY(QString MobileNetworkPci READ MobileNetworkPci WRITE setMobileNetworkPci)
    Q_PROPERTY(ushort RssiStart READ RssiStart WRITE setRssiStart)
    Q_PROPERTY(ushort RssiEnd READ RssiEnd WRITE setRssiEnd)
    Q_PROPERTY(ushort RsrpStart READ RsrpStart WRITE setRsrpStart)
    Q_PROPERTY(ushort RsrpEnd READ RsrpEnd WRITE setRsrpEnd)
    Q_PROPERTY(ushort RsrqStart READ RsrqStart WRITE setRsrqStart)
    Q_PROPERTY(ushort RsrqEnd READ RsrqEnd WRITE setRsrqEnd)
    Q_PROPERTY(ushort RssnrStart READ RssnrStart WRITE setRssnrStart)
    Q_PROPERTY(ushort RssnrEnd READ RssnrEnd WRITE setRssnrEnd)
    Q_PROPERTY(ushort LevelStart READ LevelStart WRITE setLevelStart)
    Q_PROPERTY(ushort LevelEnd READ LevelEnd WRITE setLevelEnd)
    Q_PROPERTY(uint PoolId READ PoolId WRITE setPoolId)
    Q_PROPERTY(QString PoolType READ PoolType WRITE setPoolType)
    Q_PROPERTY(QString PoolName READ PoolName WRITE setPoolName)
    Q_PROPERTY(QString PoolCountry READ PoolCountry WRITE setPoolCountry)
    Q_PROPERTY(bool PoolAutoSelect READ PoolAutoSelect WRITE setPoolAutoSelect)
    Q_PROPERTY(uint DownloadAvg READ DownloadAvg WRITE setDownloadAvg)
    Q_PROPERTY(uint DownloadPeak READ DownloadPeak WRITE setDownloadPeak)
    Q_PROPERTY(uint UploadAvg READ UploadAvg WRITE setUploadAvg)
    Q_PROPERTY(uint UploadPeak READ UploadPeak WRITE setUploadPeak)
    Q_PROPERTY(ushort LatencyMin READ LatencyMin WRITE setLatencyMin)
    Q_PROPERTY(ushort LatencyAvg READ LatencyAvg WRITE setLatencyAvg)
    Q_PROPERTY(ushort LatencyJitter READ LatencyJitter WRITE setLatencyJitter)
    Q_PROPERTY(QString BrowseStatus READ BrowseStatus WRITE setBrowseStatus)
    Q_PROPERTY(float BrowsePRAvg READ BrowsePRAvg WRITE setBrowsePRAvg)
    Q_PROPERTY(uint BrowseTimeElapsed READ BrowseTimeElapsed WRITE setBrowseTimeElapsed)
    Q_PROPERTY(QString StreamStatus READ StreamStatus WRITE setStreamStatus)
    Q_PROPERTY(float StreamPRAvg READ StreamPRAvg WRITE setStreamPRAvg)
    Q_PROPERTY(uint StreamTimeElapsed READ StreamTimeElapsed WRITE setStreamTimeElapsed)
    Q_PROPERTY(uint Score READ Score WRITE setScore)
    Q_PROPERTY(qulonglong BytesTransferred READ BytesTransferred WRITE setBytesTransferred)
    Q_PROPERTY(QString Url READ Url WRITE setUrl)
    Q_PROPERTY(QString UrlSharePicture READ UrlSharePicture WRITE setUrlSharePicture)
    Q_PROPERTY(QList<M_BrowsedUrls*> BrowsedUrls READ BrowsedUrls)
    Q_PROPERTY(QList<M_WatchedVideos*> WatchedVideos READ WatchedVideos)

public:
    explicit M_Result(QObject* parent = nullptr);
    // A copy without parent; the lists share the source's records.
    M_Result(const M_Result& other);
    M_Result& operator=(const M_Result&) = delete;
    ~M_Result() override;

    qulonglong Id() const { return Id_; }
    void setId(qulonglong value) { Id_ = value; }
    QString Key() const { return Key_; }
    void setKey(const QString& value) { Key_ = value; }
    QString Type() const { return Type_; }
    void setType(const QString& value) { Type_ = value; }
    QString IspName() const { return IspName_; }
    void setIspName(const QString& value) { IspName_ = value; }
    QString IpAddress() const { return IpAddress_; }
    void setIpAddress(const QString& value) { IpAddress_ = value; }
    QString IpReverse() const { return IpReverse_; }
    void setIpReverse(const QString& value) { IpReverse_ = value; }
    QString DateTimeUtc() const { return DateTimeUtc_; }
    void setDateTimeUtc(const QString& value) { DateTimeUtc_ = value; }
    QString appVersion() const { return appVersion_; }
    void setAppVersion(const QString& value) { appVersion_ = value; }
    QString OsVersion() const { return OsVersion_; }
    void setOsVersion(const QString& value) { OsVersion_ = value; }
    QString NetworkType() const { return NetworkType_; }
    void setNetworkType(const QString& value) { NetworkType_ = value; }
    QString NetworkMode() const { return NetworkMode_; }
    void setNetworkMode(const QString& value) { NetworkMode_ = value; }
    uchar NetworkCellGen() const { return NetworkCellGen_; }
    void setNetworkCellGen(uchar value) { NetworkCellGen_ = value; }
    bool NetworkRoaming() const { return NetworkRoaming_; }
    void setNetworkRoaming(bool value) { NetworkRoaming_ = value; }
    QString NetworkName() const { return NetworkName_; }
    void setNetworkName(const QString& value) { NetworkName_ = value; }
    QString NetworkController() const { return NetworkController_; }
    void setNetworkController(const QString& value) { NetworkController_ = value; }
    QString NetworkTechno() const { return NetworkTechno_; }
    void setNetworkTechno(const QString& value) { NetworkTechno_ = value; }
    QString NetworkComment() const { return NetworkComment_; }
    void setNetworkComment(const QString& value) { NetworkComment_ = value; }
    QString LocationType() const { return LocationType_; }
    void setLocationType(const QString& value) { LocationType_ = value; }
    uint LocationAccuracy() const { return LocationAccuracy_; }
    void setLocationAccuracy(uint value) { LocationAccuracy_ = value; }
    double LocationLatitude() const { return LocationLatitude_; }
    void setLocationLatitude(double value) { LocationLatitude_ = value; }
    double LocationLongitude() const { return LocationLongitude_; }
    void setLocationLongitude(double value) { LocationLongitude_ = value; }
    QString LocationCountry() const { return LocationCountry_; }
    void setLocationCountry(const QString& value) { LocationCountry_ = value; }
    QString LocationAal1() const { return LocationAal1_; }
    void setLocationAal1(const QString& value) { LocationAal1_ = value; }
    QString LocationAal2() const { return LocationAal2_; }
    void setLocationAal2(const QString& value) { LocationAal2_ = value; }
    QString LocationLocality() const { return LocationLocality_; }
    void setLocationLocality(const QString& value) { LocationLocality_ = value; }
    QString LocationFullAddress() const { return LocationFullAddress_; }
    void setLocationFullAddress(const QString& value) { LocationFullAddress_ = value; }
    ushort MobileSimMcc() const { return MobileSimMcc_; }
    void setMobileSimMcc(ushort value) { MobileSimMcc_ = value; }
    ushort MobileSimMnc() const { return MobileSimMnc_; }
    void setMobileSimMnc(ushort value) { MobileSimMnc_ = value; }
    QString MobileSimOperatorName() const { return MobileSimOperatorName_; }
    void setMobileSimOperatorName(const QString& value) { MobileSimOperatorName_ = value; }
    QString MobileAPN() const { return MobileAPN_; }
    void setMobileAPN(const QString& value) { MobileAPN_ = value; }
    QString MobileIspName() const { return MobileIspName_; }
    void setMobileIspName(const QString& value) { MobileIspName_ = value; }
    QString MobileNetworkMcc() const { return MobileNetworkMcc_; }
    void setMobileNetworkMcc(const QString& value) { MobileNetworkMcc_ = value; }
    QString MobileNetworkMnc() const { return MobileNetworkMnc_; }
    void setMobileNetworkMnc(const QString& value) { MobileNetworkMnc_ = value; }
    QString MobileNetworkOperatorName() const { return MobileNetworkOperatorName_; }
    void setMobileNetworkOperatorName(const QString& value) { MobileNetworkOperatorName_ = value; }
    QString MobileNetworkCellId() const { return MobileNetworkCellId_; }
    void setMobileNetworkCellId(const QString& value) { MobileNetworkCellId_ = value; }
    QString MobileNetworkBaseStationId() const { return MobileNetworkBaseStationId_; }
    void setMobileNetworkBaseStationId(const QString& value) {
        MobileNetworkBaseStationId_ = value;
    }
    QString MobileNetworkNetworkId() const { return MobileNetworkNetworkId_; }
    void setMobileNetworkNetworkId(const QString& value) { MobileNetworkNetworkId_ = value; }
    QString MobileNetworkSystemId() const { return MobileNetworkSystemId_; }
    void setMobileNetworkSystemId(const QString& value) { MobileNetworkSystemId_ = value; }
    QString MobileNetworkLac() const { return MobileNetworkLac_; }
    void setMobileNetworkLac(const QString& value) { MobileNetworkLac_ = value; }
    QString MobileNetworkTac() const { return MobileNetworkTac_; }
    void setMobileNetworkTac(const QString& value) { MobileNetworkTac_ = value; }
    QString MobileNetworkPsc() const { return MobileNetworkPsc_; }
    void setMobileNetworkPsc(const QString& value) { MobileNetworkPsc_ = value; }
    QString MobileNetworkPci() const { return MobileNetworkPci_; }
    void setMobileNetworkPci(const QString& value) { MobileNetworkPci_ = value; }
    ushort RssiStart() const { return RssiStart_; }
    void setRssiStart(ushort value) { RssiStart_ = value; }
    ushort RssiEnd() const { return RssiEnd_; }
    void setRssiEnd(ushort value) { RssiEnd_ = value; }
    ushort RsrpStart() const { return RsrpStart_; }
    void setRsrpStart(ushort value) { RsrpStart_ = value; }
    ushort RsrpEnd() const { return RsrpEnd_; }
    void setRsrpEnd(ushort value) { RsrpEnd_ = value; }
    ushort RsrqStart() const { return RsrqStart_; }
    void setRsrqStart(ushort value) { RsrqStart_ = value; }
    ushort RsrqEnd() const { return RsrqEnd_; }
    void setRsrqEnd(ushort value) { RsrqEnd_ = value; }
    ushort RssnrStart() const { return RssnrStart_; }
    void setRssnrStart(ushort value) { RssnrStart_ = value; }
    ushort RssnrEnd() const { return RssnrEnd_; }
    void setRssnrEnd(ushort value) { RssnrEnd_ = value; }
    ushort LevelStart() const { return LevelStart_; }
    void setLevelStart(ushort value) { LevelStart_ = value; }
    ushort LevelEnd() const { return LevelEnd_; }
    void setLevelEnd(ushort value) { LevelEnd_ = value; }
    uint PoolId() const { return PoolId_; }
    void setPoolId(uint value) { PoolId_ = value; }
    QString PoolType() const { return PoolType_; }
    void setPoolType(const QString& value) { PoolType_ = value; }
    QString PoolName() const { return PoolName_; }
    void setPoolName(const QString& value) { PoolName_ = value; }
    QString PoolCountry() const { return PoolCountry_; }
    void setPoolCountry(const QString& value) { PoolCountry_ = value; }
    bool PoolAutoSelect() const { return PoolAutoSelect_; }
    void setPoolAutoSelect(bool value) { PoolAutoSelect_ = value; }
    uint DownloadAvg() const { return DownloadAvg_; }
    void setDownloadAvg(uint value) { DownloadAvg_ = value; }
    uint DownloadPeak() const { return DownloadPeak_; }
    void setDownloadPeak(uint value) { DownloadPeak_ = value; }
    uint UploadAvg() const { return UploadAvg_; }
    void setUploadAvg(uint value) { UploadAvg_ = value; }
    uint UploadPeak() const { return UploadPeak_; }
    void setUploadPeak(uint value) { UploadPeak_ = value; }
    ushort LatencyMin() const { return LatencyMin_; }
    void setLatencyMin(ushort value) { LatencyMin_ = value; }
    ushort LatencyAvg() const { return LatencyAvg_; }
    void setLatencyAvg(ushort value) { LatencyAvg_ = value; }
    ushort LatencyJitter() const { return LatencyJitter_; }
    void setLatencyJitter(ushort value) { LatencyJitter_ = value; }
    QString BrowseStatus() const { return BrowseStatus_; }
    void setBrowseStatus(const QString& value) { BrowseStatus_ = value; }
    float BrowsePRAvg() const { return BrowsePRAvg_; }
    void setBrowsePRAvg(float value) { BrowsePRAvg_ = value; }
    uint BrowseTimeElapsed() const { return BrowseTimeElapsed_; }
    void setBrowseTimeElapsed(uint value) { BrowseTimeElapsed_ = value; }
    QString StreamStatus() const { return StreamStatus_; }
    void setStreamStatus(const QString& value) { StreamStatus_ = value; }
    float StreamPRAvg() const { return StreamPRAvg_; }
    void setStreamPRAvg(float value) { StreamPRAvg_ = value; }
    uint StreamTimeElapsed() const { return StreamTimeElapsed_; }
    void setStreamTimeElapsed(uint value) { StreamTimeElapsed_ = value; }
    uint Score() const { return Score_; }
    void setScore(uint value) { Score_ = value; }
    qulonglong BytesTransferred() const { return BytesTransferred_; }
    void setBytesTransferred(qulonglong value) { BytesTransferred_ = value; }
    QString Url() const { return Url_; }
    void setUrl(const QString& value) { Url_ = value; }
    QString UrlSharePicture() const { return UrlSharePicture_; }
    void setUrlSharePicture(const QString& value) { UrlSharePicture_ = value; }
    QList<M_BrowsedUrls*> BrowsedUrls() const;
    void appendBrowsedUrls(std::shared_ptr<M_BrowsedUrls> item) {
        BrowsedUrls_.append(std::move(item));
    }
    QList<M_WatchedVideos*> WatchedVideos() const;
    void appendWatchedVideos(std::shared_ptr<M_WatchedVideos> item) {
        WatchedVideos_.append(std::move(item));
    }

private:
    qulonglong Id_{0};
    QString Key_{};
    QString Type_{};
    QString IspName_{};
    QString IpAddress_{};
    QString IpReverse_{};
    QString DateTimeUtc_{};
    QString appVersion_{};
    QString OsVersion_{};
    QString NetworkType_{};
    QString NetworkMode_{};
    uchar NetworkCellGen_{0};
    bool NetworkRoaming_{false};
    QString NetworkName_{};
    QString NetworkController_{};
    QString NetworkTechno_{};
    QString NetworkComment_{};
    QString LocationType_{};
    uint LocationAccuracy_{0};
    double LocationLatitude_{0};
    double LocationLongitude_{0};
    QString LocationCountry_{};
    QString LocationAal1_{};
    QString LocationAal2_{};
    QString LocationLocality_{};
    QString LocationFullAddress_{};
    ushort MobileSimMcc_{0};
    ushort MobileSimMnc_{0};
    QString MobileSimOperatorName_{};
    QString MobileAPN_{};
    QString MobileIspName_{};
    QString MobileNetworkMcc_{};
    QString MobileNetworkMnc_{};
    QString MobileNetworkOperatorName_{};
    QString MobileNetworkCellId_{};
    QString MobileNetworkBaseStationId_{};
    QString MobileNetworkNetworkId_{};
    QString MobileNetworkSystemId_{};
    QString MobileNetworkLac_{};
    QString MobileNetworkTac_{};
    QString MobileNetworkPsc_{};
    QString MobileNetworkPci_{};
    ushort RssiStart_{0};
    ushort RssiEnd_{0};
    ushort RsrpStart_{0};
    ushort RsrpEnd_{0};
    ushort RsrqStart_{0};
    ushort RsrqEnd_{0};
    ushort RssnrStart_{0};
    ushort RssnrEnd_{0};
    ushort LevelStart_{0};
    ushort LevelEnd_{0};
    uint PoolId_{0};
    QString PoolType_{};
    QString PoolName_{};
    QString PoolCountry_{};
    bool PoolAutoSelect_{true};
    uint DownloadAvg_{0};
    uint DownloadPeak_{0};
    uint UploadAvg_{0};
    uint UploadPeak_{0};
    ushort LatencyMin_{0};
    ushort LatencyAvg_{0};
    ushort LatencyJitter_{0};
    QString BrowseStatus_{};
    float BrowsePRAvg_{0};
    uint BrowseTimeElapsed_{0};
    QString StreamStatus_{};
    float StreamPRAvg_{0};
    uint StreamTimeElapsed_{0};
    uint Score_{0};
    qulonglong BytesTransferred_{0};
    QString Url_{};
    QString UrlSharePicture_{};
    QList<std::shared_ptr<M_BrowsedUrls>> BrowsedUrls_;
    QList<std::shared_ptr<M_WatchedVideos>> WatchedVideos_;
};

class M_SynchronizeHistoryResponse : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool KnownDevice READ KnownDevice WRITE setKnownDevice)
    Q_PROPERTY(
        bool WarningDeviceReassigned READ WarningDeviceReassigned WRITE setWarningDeviceReassigned)
    Q_PROPERTY(uint UpdatedResults READ UpdatedResults WRITE setUpdatedResults)
    Q_PROPERTY(QList<M_DeviceApp*> SimilarDevices READ SimilarDevices)
    Q_PROPERTY(QList<M_Result*> MissingResults READ MissingResults)

public:
    explicit M_SynchronizeHistoryResponse(QObject* parent = nullptr);
    ~M_SynchronizeHistoryResponse() override;

    bool KnownDevice() const { return KnownDevice_; }
    void setKnownDevice(bool value) { KnownDevice_ = value; }
    bool WarningDeviceReassigned() const { return WarningDeviceReassigned_; }
    void setWarningDeviceReassigned(bool value) { WarningDeviceReassigned_ = value; }
    uint UpdatedResults() const { return UpdatedResults_; }
    void setUpdatedResults(uint value) { UpdatedResults_ = value; }
    QList<M_DeviceApp*> SimilarDevices() const;
    void appendSimilarDevices(std::shared_ptr<M_DeviceApp> item) {
        SimilarDevices_.append(std::move(item));
    }
    QList<M_Result*> MissingResults() const;
    void appendMissingResults(std::shared_ptr<M_Result> item) {
        MissingResults_.append(std::move(item));
    }

private:
    bool KnownDevice_{false};
    bool WarningDeviceReassigned_{false};
    uint UpdatedResults_{0};
    QList<std::shared_ptr<M_DeviceApp>> SimilarDevices_;
    QList<std::shared_ptr<M_Result>> MissingResults_;
};

class M_AjaxCountry : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Iso3166 READ Iso3166 WRITE setIso3166)
    Q_PROPERTY(QString IsoName READ IsoName WRITE setIsoName)
    Q_PROPERTY(double MinLat READ MinLat WRITE setMinLat)
    Q_PROPERTY(double MaxLat READ MaxLat WRITE setMaxLat)
    Q_PROPERTY(double MinLng READ MinLng WRITE setMinLng)
    Q_PROPERTY(double MaxLng READ MaxLng WRITE setMaxLng)

public:
    explicit M_AjaxCountry(QObject* parent = nullptr);
    ~M_AjaxCountry() override;

    QString Iso3166() const { return Iso3166_; }
    void setIso3166(const QString& value) { Iso3166_ = value; }
    QString IsoName() const { return IsoName_; }
    void setIsoName(const QString& value) { IsoName_ = value; }
    double MinLat() const { return MinLat_; }
    void setMinLat(double value) { MinLat_ = value; }
    double MaxLat() const { return MaxLat_; }
    void setMaxLat(double value) { MaxLat_ = value; }
    double MinLng() const { return MinLng_; }
    void setMinLng(double value) { MinLng_ = value; }
    double MaxLng() const { return MaxLng_; }
    void setMaxLng(double value) { MaxLng_ = value; }

private:
    QString Iso3166_{};
    QString IsoName_{};
    double MinLat_{0};
    double MaxLat_{0};
    double MinLng_{0};
    double MaxLng_{0};
};

class M_AjaxCountryResponse : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Status READ Status WRITE setStatus)
    Q_PROPERTY(QList<M_AjaxCountry*> Data READ Data)

public:
    explicit M_AjaxCountryResponse(QObject* parent = nullptr);
    ~M_AjaxCountryResponse() override;

    QString Status() const { return Status_; }
    void setStatus(const QString& value) { Status_ = value; }
    QList<M_AjaxCountry*> Data() const;
    void appendData(std::shared_ptr<M_AjaxCountry> item) { Data_.append(std::move(item)); }

private:
    QString Status_{};
    QList<std::shared_ptr<M_AjaxCountry>> Data_;
};

class M_AjaxIspFullName : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Download READ Download WRITE setDownload)
    Q_PROPERTY(QString Signal READ Signal WRITE setSignal)

public:
    explicit M_AjaxIspFullName(QObject* parent = nullptr);
    ~M_AjaxIspFullName() override;

    QString Download() const { return Download_; }
    void setDownload(const QString& value) { Download_ = value; }
    QString Signal() const { return Signal_; }
    void setSignal(const QString& value) { Signal_ = value; }

private:
    QString Download_{};
    QString Signal_{};
};

class M_AjaxIsp : public QObject {
    Q_OBJECT
    Q_PROPERTY(int IspId READ IspId WRITE setIspId)
    Q_PROPERTY(QString IspName READ IspName WRITE setIspName)
    Q_PROPERTY(M_AjaxIspFullName* IspFullName READ IspFullName)

public:
    explicit M_AjaxIsp(QObject* parent = nullptr);
    ~M_AjaxIsp() override;

    int IspId() const { return IspId_; }
    void setIspId(int value) { IspId_ = value; }
    QString IspName() const { return IspName_; }
    void setIspName(const QString& value) { IspName_ = value; }
    // None until set.
    M_AjaxIspFullName* IspFullName() const { return IspFullName_.get(); }
    void setIspFullName(std::shared_ptr<M_AjaxIspFullName> value) {
        IspFullName_ = std::move(value);
    }

private:
    int IspId_{0};
    QString IspName_{};
    std::shared_ptr<M_AjaxIspFullName> IspFullName_;
};

class M_AjaxIspResponse : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Status READ Status WRITE setStatus)
    Q_PROPERTY(QList<M_AjaxIsp*> Data READ Data)

public:
    explicit M_AjaxIspResponse(QObject* parent = nullptr);
    ~M_AjaxIspResponse() override;

    QString Status() const { return Status_; }
    void setStatus(const QString& value) { Status_ = value; }
    QList<M_AjaxIsp*> Data() const;
    void appendData(std::shared_ptr<M_AjaxIsp> item) { Data_.append(std::move(item)); }

private:
    QString Status_{};
    QList<std::shared_ptr<M_AjaxIsp>> Data_;
};

class M_GetCountSignalResponse : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Status READ Status WRITE setStatus)
    Q_PROPERTY(QString Data READ Data WRITE setData)
    Q_PROPERTY(QString RawData READ RawData WRITE setRawData)
    Q_PROPERTY(QString Date READ Date WRITE setDate)
    Q_PROPERTY(QString LastUpdate READ LastUpdate WRITE setLastUpdate)
    Q_PROPERTY(QString DateISO READ DateISO WRITE setDateISO)
    Q_PROPERTY(QString LastUpdateISO READ LastUpdateISO WRITE setLastUpdateISO)

public:
    explicit M_GetCountSignalResponse(QObject* parent = nullptr);
    ~M_GetCountSignalResponse() override;

    QString Status() const { return Status_; }
    void setStatus(const QString& value) { Status_ = value; }
    QString Data() const { return Data_; }
    void setData(const QString& value) { Data_ = value; }
    QString RawData() const { return RawData_; }
    void setRawData(const QString& value) { RawData_ = value; }
    QString Date() const { return Date_; }
    void setDate(const QString& value) { Date_ = value; }
    QString LastUpdate() const { return LastUpdate_; }
    void setLastUpdate(const QString& value) { LastUpdate_ = value; }
    QString DateISO() const { return DateISO_; }
    void setDateISO(const QString& value) { DateISO_ = value; }
    QString LastUpdateISO() const { return LastUpdateISO_; }
    void setLastUpdateISO(const QString& value) { LastUpdateISO_ = value; }

private:
    QString Status_{};
    QString Data_{};
    QString RawData_{};
    QString Date_{};
    QString LastUpdate_{};
    QString DateISO_{};
    QString LastUpdateISO_{};
};

// Registers every record's pointer type with Qt's meta-type system.
void registerModelTypes();

}  // namespace app
