// The M_ records of the program's own web-service calls: each field is a Qt
// property named as its JSON key (model_json.h writes and reads them), with a
// getter of the same name and a setter "set" + the name with a capital first
// letter. Nested records are created with their owner; list-of-record fields
// are read-only and share their records between copies.
//
// Defaults: texts empty, numbers 0, flags false, lists empty, except where a
// field says otherwise.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <utility>

// One field: a property over the member name_ (what the JSON helpers read
// and write), its getter and its setter. The optional last arguments are the
// member's initial value; without them it is value-initialised.
#define ZELTO_MODEL_FIELD(Type, name, setter, ...) \
    Q_PROPERTY(Type name MEMBER name##_)           \
                                                   \
public:                                            \
    Type name() const {                            \
        return name##_;                            \
    }                                              \
    void setter(Type value) {                      \
        name##_ = std::move(value);                \
    }                                              \
                                                   \
private:                                           \
    Type name##_{__VA_ARGS__};

namespace app {

// A flat record of thirteen texts. By the writing rules empty texts are dropped, so with just uuid
// set to "a1" the JSON is {"uuid":"a1"}. Properties declared with MEMBER are read and written
// directly on the field, so logic added to a setter would not run when JSON is read. The inherited
// objectName is a property too: naming a record would add an "objectName" member to its JSON.
class M_AuthenticationRequestApp : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, packageName, setPackageName)
    ZELTO_MODEL_FIELD(QString, appService, setAppService)
    ZELTO_MODEL_FIELD(QString, userIdentity, setUserIdentity)
    ZELTO_MODEL_FIELD(QString, userCredential, setUserCredential)
    ZELTO_MODEL_FIELD(QString, appPlatform, setAppPlatform)
    ZELTO_MODEL_FIELD(QString, appVersion, setAppVersion)
    ZELTO_MODEL_FIELD(QString, uuid, setUuid)
    ZELTO_MODEL_FIELD(QString, hwBrand, setHwBrand)
    ZELTO_MODEL_FIELD(QString, hwModel, setHwModel)
    ZELTO_MODEL_FIELD(QString, osType, setOsType)
    ZELTO_MODEL_FIELD(QString, cpuArch, setCpuArch)
    ZELTO_MODEL_FIELD(QString, os, setOs)
    ZELTO_MODEL_FIELD(QString, osVersion, setOsVersion)

public:
    // A parent, when given, deletes the record; leave it null when a smart pointer is to own the
    // record.
    explicit M_AuthenticationRequestApp(QObject* parent = nullptr);
    ~M_AuthenticationRequestApp() override;
};

// The texts and hniVersion vanish from the JSON while unset, but a false flag is kept, so a fresh
// record is written as {"sandbox":false}.
class M_HelloRequestApp : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, platform, setPlatform)
    ZELTO_MODEL_FIELD(QString, hwBrand, setHwBrand)
    ZELTO_MODEL_FIELD(QString, hwModel, setHwModel)
    ZELTO_MODEL_FIELD(uint, hniVersion, setHniVersion)
    ZELTO_MODEL_FIELD(QString, version, setVersion)
    ZELTO_MODEL_FIELD(QString, uuid, setUuid)
    ZELTO_MODEL_FIELD(QString, userIdentity, setUserIdentity)
    ZELTO_MODEL_FIELD(QString, userCredential, setUserCredential)
    ZELTO_MODEL_FIELD(QString, forceIp, setForceIp)
    ZELTO_MODEL_FIELD(bool, sandbox, setSandbox)

public:
    explicit M_HelloRequestApp(QObject* parent = nullptr);
    ~M_HelloRequestApp() override;
};

// Has no fields of its own, so with the inherited object name left empty there is no member to
// write.
class M_GetAppConfigRequest : public QObject {
    Q_OBJECT

public:
    explicit M_GetAppConfigRequest(QObject* parent = nullptr);
    ~M_GetAppConfigRequest() override;
};

// A double of 0 is not dropped on writing, so both coordinates appear even when never set: a fresh
// record stands for the point 0, 0. Set both before sending.
class M_GetReverseGeocodeRequest : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(double, latitude, setLatitude)
    ZELTO_MODEL_FIELD(double, longitude, setLongitude)

public:
    explicit M_GetReverseGeocodeRequest(QObject* parent = nullptr);
    ~M_GetReverseGeocodeRequest() override;
};

// Two fields start with a value, so an otherwise unfilled record still writes
// {"stayInformed":true,"userLocale":"en"}. Setting userLocale to an empty text removes the member.
// password and passwordVerify are independent fields, and setting one does not fill the other.
class M_RegisterRequestApp : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, platform, setPlatform)
    ZELTO_MODEL_FIELD(QString, version, setVersion)
    ZELTO_MODEL_FIELD(QString, username, setUsername)
    ZELTO_MODEL_FIELD(QString, password, setPassword)
    ZELTO_MODEL_FIELD(QString, passwordVerify, setPasswordVerify)
    ZELTO_MODEL_FIELD(QString, email, setEmail)
    ZELTO_MODEL_FIELD(QString, timezone, setTimezone)
    ZELTO_MODEL_FIELD(bool, stayInformed, setStayInformed, true)
    ZELTO_MODEL_FIELD(QString, userLocale, setUserLocale, QStringLiteral("en"))

public:
    explicit M_RegisterRequestApp(QObject* parent = nullptr);
    ~M_RegisterRequestApp() override;
};

// Which unset fields reach the JSON depends on their type. Texts drop out when empty, but the int,
// the two doubles and the four ushort codes are written as 0, so a fresh record still has seven
// members. For locationAccuracy, -1 is the value that leaves the member out. Changing a field's
// type can therefore change what is sent.
class M_OpenTicketRequest : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, uuid, setUuid)
    ZELTO_MODEL_FIELD(QString, userIdentity, setUserIdentity)
    ZELTO_MODEL_FIELD(QString, userCredential, setUserCredential)
    ZELTO_MODEL_FIELD(QString, appPlatform, setAppPlatform)
    ZELTO_MODEL_FIELD(QString, appVersion, setAppVersion)
    ZELTO_MODEL_FIELD(QString, hwBrand, setHwBrand)
    ZELTO_MODEL_FIELD(QString, hwModel, setHwModel)
    ZELTO_MODEL_FIELD(QString, device, setDevice)
    ZELTO_MODEL_FIELD(QString, osVersion, setOsVersion)
    ZELTO_MODEL_FIELD(QString, appLanguage, setAppLanguage)
    ZELTO_MODEL_FIELD(QString, locationType, setLocationType)
    ZELTO_MODEL_FIELD(int, locationAccuracy, setLocationAccuracy)
    ZELTO_MODEL_FIELD(double, locationLat, setLocationLat)
    ZELTO_MODEL_FIELD(double, locationLng, setLocationLng)
    ZELTO_MODEL_FIELD(QString, locationCountryIso3166, setLocationCountryIso3166)
    ZELTO_MODEL_FIELD(QString, locationFullAddress, setLocationFullAddress)
    ZELTO_MODEL_FIELD(ushort, mobileNetworkMcc, setMobileNetworkMcc)
    ZELTO_MODEL_FIELD(ushort, mobileNetworkMnc, setMobileNetworkMnc)
    ZELTO_MODEL_FIELD(ushort, mobileSimMcc, setMobileSimMcc)
    ZELTO_MODEL_FIELD(ushort, mobileSimMnc, setMobileSimMnc)
    ZELTO_MODEL_FIELD(QString, mobileSimOperator, setMobileSimOperator)
    ZELTO_MODEL_FIELD(QString, mobileCellId, setMobileCellId)
    ZELTO_MODEL_FIELD(QString, mobileLac, setMobileLac)
    ZELTO_MODEL_FIELD(QString, ticketKey, setTicketKey)
    ZELTO_MODEL_FIELD(QString, senderName, setSenderName)
    ZELTO_MODEL_FIELD(QString, senderMail, setSenderMail)
    ZELTO_MODEL_FIELD(QString, message, setMessage)

public:
    explicit M_OpenTicketRequest(QObject* parent = nullptr);
    ~M_OpenTicketRequest() override;
};

// forceNewDevice starts as true, so a caller that wants false has to say so. The record has its
// own map writer because of the id list; a field added here must be added to toVariantMap by hand.
class M_SynchronizeHistoryRequest : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, action, setAction)
    ZELTO_MODEL_FIELD(QString, platform, setPlatform)
    ZELTO_MODEL_FIELD(QString, version, setVersion)
    ZELTO_MODEL_FIELD(QString, hwBrand, setHwBrand)
    ZELTO_MODEL_FIELD(QString, hwModel, setHwModel)
    ZELTO_MODEL_FIELD(QString, uuid, setUuid)
    ZELTO_MODEL_FIELD(QString, userIdentity, setUserIdentity)
    ZELTO_MODEL_FIELD(QString, userCredential, setUserCredential)
    ZELTO_MODEL_FIELD(bool, forceNewDevice, setForceNewDevice, true)
    ZELTO_MODEL_FIELD(QList<qulonglong>, ids, setIds)

public:
    explicit M_SynchronizeHistoryRequest(QObject* parent = nullptr);
    ~M_SynchronizeHistoryRequest() override;

    // The map written for the request: the texts, "forceNewDevice" and
    // "ids" as 64-bit unsigned numbers in list order.
    QVariantMap toVariantMap() const;
};

// Flat, so it has no readJson and the generic jsonTextToObject can fill it. Numeric texts convert,
// so "3600" for RemainingTime gives 3600. A member that is missing or null leaves the field as it
// was, which matters when a record is reused. DateTime is kept as text and not parsed.
class M_AuthenticationResponseApp : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, Token, setToken)
    ZELTO_MODEL_FIELD(uint, RemainingTime, setRemainingTime)
    ZELTO_MODEL_FIELD(uint, SafetyInterval, setSafetyInterval)
    ZELTO_MODEL_FIELD(uint, RetryInterval, setRetryInterval)
    ZELTO_MODEL_FIELD(QString, DateTime, setDateTime)

public:
    explicit M_AuthenticationResponseApp(QObject* parent = nullptr);
    ~M_AuthenticationResponseApp() override;
};

// Part of M_HelloResponseApp, whose readJson fills it; both texts stay empty when the reply has no
// "Application" object.
class M_Application : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, NewAppVersion, setNewAppVersion)
    ZELTO_MODEL_FIELD(QString, EULAVersion, setEULAVersion)

public:
    explicit M_Application(QObject* parent = nullptr);
    ~M_Application() override;
};

// Plain unsigned counters, filled by M_User::readJson. They are independent: no total is derived
// from the others or checked against them. A count missing from the JSON keeps its previous value,
// 0 in a fresh record.
class M_UserStats : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(uint, Tests, setTests)
    ZELTO_MODEL_FIELD(uint, TestsFull, setTestsFull)
    ZELTO_MODEL_FIELD(uint, TestsSpeed, setTestsSpeed)
    ZELTO_MODEL_FIELD(uint, TestsBrowse, setTestsBrowse)
    ZELTO_MODEL_FIELD(uint, TestsStream, setTestsStream)
    ZELTO_MODEL_FIELD(uint, TestsOnDevice, setTestsOnDevice)
    ZELTO_MODEL_FIELD(uint, TestsOnDeviceFull, setTestsOnDeviceFull)
    ZELTO_MODEL_FIELD(uint, TestsOnDeviceSpeed, setTestsOnDeviceSpeed)
    ZELTO_MODEL_FIELD(uint, TestsOnDeviceBrowse, setTestsOnDeviceBrowse)
    ZELTO_MODEL_FIELD(uint, TestsOnDeviceStream, setTestsOnDeviceStream)
    ZELTO_MODEL_FIELD(uint, SignalStrengthsOnDevice, setSignalStrengthsOnDevice)

public:
    explicit M_UserStats(QObject* parent = nullptr);
    ~M_UserStats() override;
};

// Lives inside M_UserDevice. M_User::readJson does not reach it, so after that call it still holds
// its earlier values: in a fresh user Id 0, empty texts and both flags false.
class M_UserDeviceCustomer : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(uint, Id, setId)
    ZELTO_MODEL_FIELD(QString, Name, setName)
    ZELTO_MODEL_FIELD(bool, Linked, setLinked)
    ZELTO_MODEL_FIELD(QString, LinkedSince, setLinkedSince)
    ZELTO_MODEL_FIELD(bool, Reassign, setReassign)

public:
    explicit M_UserDeviceCustomer(QObject* parent = nullptr);
    ~M_UserDeviceCustomer() override;
};

// Customer has no MEMBER or WRITE part, so it is read-only to the meta-object, and its type name
// ends in "*", so the JSON writer passes over it. Writing a device therefore gives at most its
// flat fields.
class M_UserDevice : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(uint, Id, setId)
    Q_PROPERTY(M_UserDeviceCustomer* Customer READ Customer)

public:
    explicit M_UserDevice(QObject* parent = nullptr);
    ~M_UserDevice() override;

    // Borrowed pointer, never null while the device lives; the caller must not delete it.
    M_UserDeviceCustomer* Customer() const { return Customer_.get(); }

private:
    // Filled in the constructor and not replaced afterwards, so a pointer from Customer() holds
    // good for the device's whole life.
    std::unique_ptr<M_UserDeviceCustomer> Customer_;
};

// ID is signed here, so the writer keeps 0 and drops -1, the reverse of the unsigned ids in other
// records. Stats and Device are pointer properties and are not written, so a fresh user becomes
// {"ID":0,"StayInformed":false}.
class M_User : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(int, ID, setID)
    ZELTO_MODEL_FIELD(QString, Name, setName)
    ZELTO_MODEL_FIELD(QString, Email, setEmail)
    ZELTO_MODEL_FIELD(bool, StayInformed, setStayInformed)
    ZELTO_MODEL_FIELD(QString, Timezone, setTimezone)
    ZELTO_MODEL_FIELD(QString, AvatarURL, setAvatarURL)
    Q_PROPERTY(M_UserStats* Stats READ Stats)
    Q_PROPERTY(M_UserDevice* Device READ Device)

public:
    explicit M_User(QObject* parent = nullptr);
    ~M_User() override;

    // Exists even before any JSON was read, so zeros here do not tell whether the server sent a
    // Stats object.
    M_UserStats* Stats() const { return Stats_.get(); }
    M_UserDevice* Device() const { return Device_.get(); }

    // Fills the fields and Stats from a user object (Device is not read).
    void readJson(const QString& text);

private:
    // Both sub-records are owned by these pointers alone and go away with the user; pointers from
    // the getters must not outlive it.
    std::unique_ptr<M_UserStats> Stats_;
    std::unique_ptr<M_UserDevice> Device_;
};

// Top of the deepest record tree: it owns Application and User, and User owns Stats and Device.
// The three parts behave differently when a record is read twice: DeleteFromHistory is replaced,
// while the nested records keep each value that the second text does not mention.
class M_HelloResponseApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(M_Application* Application READ Application)
    ZELTO_MODEL_FIELD(QList<qulonglong>, DeleteFromHistory, setDeleteFromHistory)
    Q_PROPERTY(M_User* User READ User)

public:
    explicit M_HelloResponseApp(QObject* parent = nullptr);
    ~M_HelloResponseApp() override;

    M_Application* Application() const { return Application_.get(); }
    // Not null even when the reply had no "User" object; the user then just holds its earlier or
    // default values.
    M_User* User() const { return User_.get(); }

    // Fills the fields, DeleteFromHistory (in array order), Application and User.
    void readJson(const QString& text);

private:
    // Created in the constructor and kept until destruction; readJson writes into these same
    // objects, so pointers taken before a read see the new values after it.
    std::unique_ptr<M_Application> Application_;
    std::unique_ptr<M_User> User_;
};

// Four texts owned by M_GetAppConfigResponse. The file address, the checksum and the checksum's
// type are separate fields, stored as received.
class M_NewApp : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, Version, setVersion)
    ZELTO_MODEL_FIELD(QString, FileURL, setFileURL)
    ZELTO_MODEL_FIELD(QString, FileURLChecksum, setFileURLChecksum)
    ZELTO_MODEL_FIELD(QString, FileURLChecksumType, setFileURLChecksumType)

public:
    explicit M_NewApp(QObject* parent = nullptr);
    ~M_NewApp() override;
};

// EULAVersion is read from the top level of the reply and the rest from its "NewApp" object, which
// is why readJson takes two passes.
class M_GetAppConfigResponse : public QObject {
    Q_OBJECT
    Q_PROPERTY(M_NewApp* NewApp READ NewApp)
    ZELTO_MODEL_FIELD(QString, EULAVersion, setEULAVersion)

public:
    explicit M_GetAppConfigResponse(QObject* parent = nullptr);
    ~M_GetAppConfigResponse() override;

    // Not null even when the reply names no new app, so test a field such as Version, not the
    // pointer.
    M_NewApp* NewApp() const { return NewApp_.get(); }

    // Fills the fields and NewApp.
    void readJson(const QString& text);

private:
    std::unique_ptr<M_NewApp> NewApp_;
};

// Nine texts and nothing nested. A number in the JSON is converted on reading: a PostCode sent as
// 1000 is stored as "1000". Status and Error are stored side by side and neither is derived from
// the other.
class M_GetReverseGeocodeResponse : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, Status, setStatus)
    ZELTO_MODEL_FIELD(QString, Country, setCountry)
    ZELTO_MODEL_FIELD(QString, AAL1, setAAL1)
    ZELTO_MODEL_FIELD(QString, AAL2, setAAL2)
    ZELTO_MODEL_FIELD(QString, AAL3, setAAL3)
    ZELTO_MODEL_FIELD(QString, Locality, setLocality)
    ZELTO_MODEL_FIELD(QString, PostCode, setPostCode)
    ZELTO_MODEL_FIELD(QString, FullAddress, setFullAddress)
    ZELTO_MODEL_FIELD(QString, Error, setError)

public:
    explicit M_GetReverseGeocodeResponse(QObject* parent = nullptr);
    ~M_GetReverseGeocodeResponse() override;

    // Sets the members found and keeps the rest, so use a fresh record for each reply if old
    // values must not show through. Text that is no JSON object changes nothing.
    void readJson(const QString& text);
};

// Flat, so jsonTextToObject can fill it directly. An Error that is absent from the reply stays
// empty in a fresh record.
class M_RegisterResponseApp : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, Status, setStatus)
    ZELTO_MODEL_FIELD(QString, Error, setError)

public:
    explicit M_RegisterResponseApp(QObject* parent = nullptr);
    ~M_RegisterResponseApp() override;
};

// In a fresh record a TicketID of 0 can mean that the member was missing, null or not convertible,
// as well as a 0 that was sent.
class M_OpenTicketResponse : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, Status, setStatus)
    ZELTO_MODEL_FIELD(uint, TicketID, setTicketID)

public:
    explicit M_OpenTicketResponse(QObject* parent = nullptr);
    ~M_OpenTicketResponse() override;
};

// Keys are matched letter for letter, so "UUID" here and "uuid" in the request records are
// different names, and HwBrand and Brand are two separate members. Renaming a field changes the
// JSON key with it.
class M_DeviceApp : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(uint, ID, setID)
    ZELTO_MODEL_FIELD(QString, Platform, setPlatform)
    ZELTO_MODEL_FIELD(QString, UUID, setUUID)
    ZELTO_MODEL_FIELD(QString, HwBrand, setHwBrand)
    ZELTO_MODEL_FIELD(QString, HwModel, setHwModel)
    ZELTO_MODEL_FIELD(QString, Brand, setBrand)
    ZELTO_MODEL_FIELD(QString, Model, setModel)

public:
    explicit M_DeviceApp(QObject* parent = nullptr);
    ~M_DeviceApp() override;
};

// Keys start in lower case here, unlike most of M_Result. bytesTransferred has 64 bits, so counts
// above 4294967295 fit, and its 0 is written, whereas a 0 in the 32-bit loadingTime or
// firstContentfulPaint is dropped.
class M_BrowsedUrls : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, url, setUrl)
    ZELTO_MODEL_FIELD(QString, status, setStatus)
    ZELTO_MODEL_FIELD(double, performanceRate, setPerformanceRate)
    ZELTO_MODEL_FIELD(qulonglong, bytesTransferred, setBytesTransferred)
    ZELTO_MODEL_FIELD(uint, loadingTime, setLoadingTime)
    ZELTO_MODEL_FIELD(uint, firstContentfulPaint, setFirstContentfulPaint)

public:
    explicit M_BrowsedUrls(QObject* parent = nullptr);
    ~M_BrowsedUrls() override;
};

// loadingTime is a double here but an unsigned int in M_BrowsedUrls, so a 0 is written for a video
// and dropped for a page. resolution is 16 bits wide and holds at most 65535, while width and
// height have 32 bits.
class M_WatchedVideos : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, status, setStatus)
    ZELTO_MODEL_FIELD(uint, videoId, setVideoId)
    ZELTO_MODEL_FIELD(ushort, resolution, setResolution)
    ZELTO_MODEL_FIELD(double, performanceRate, setPerformanceRate)
    ZELTO_MODEL_FIELD(qulonglong, bytesTransferred, setBytesTransferred)
    ZELTO_MODEL_FIELD(double, loadingTime, setLoadingTime)
    ZELTO_MODEL_FIELD(double, bufferingTime, setBufferingTime)
    ZELTO_MODEL_FIELD(double, timeElapsed, setTimeElapsed)
    ZELTO_MODEL_FIELD(QString, code, setCode)
    ZELTO_MODEL_FIELD(QString, provider, setProvider)
    ZELTO_MODEL_FIELD(QString, serverHost, setServerHost)
    ZELTO_MODEL_FIELD(uint, fps, setFps)
    ZELTO_MODEL_FIELD(QString, transport, setTransport)
    ZELTO_MODEL_FIELD(QString, codec, setCodec)
    ZELTO_MODEL_FIELD(QString, codecFeatures, setCodecFeatures)
    ZELTO_MODEL_FIELD(QString, codecId, setCodecId)
    ZELTO_MODEL_FIELD(uint, width, setWidth)
    ZELTO_MODEL_FIELD(uint, height, setHeight)

public:
    explicit M_WatchedVideos(QObject* parent = nullptr);
    ~M_WatchedVideos() override;
};

// One flat record plus two lists of sub-records. A new field must also go into the copy
// constructor, or copies lose it. The SIM codes are numbers and the network codes are texts: a
// code written 01 is held as 1 in MobileSimMnc but can stay "01" in MobileNetworkMnc.
// PoolAutoSelect starts as true.
class M_Result : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(qulonglong, Id, setId)
    ZELTO_MODEL_FIELD(QString, Key, setKey)
    ZELTO_MODEL_FIELD(QString, Type, setType)
    ZELTO_MODEL_FIELD(QString, IspName, setIspName)
    ZELTO_MODEL_FIELD(QString, IpAddress, setIpAddress)
    ZELTO_MODEL_FIELD(QString, IpReverse, setIpReverse)
    ZELTO_MODEL_FIELD(QString, DateTimeUtc, setDateTimeUtc)
    ZELTO_MODEL_FIELD(QString, appVersion, setAppVersion)
    ZELTO_MODEL_FIELD(QString, OsVersion, setOsVersion)
    ZELTO_MODEL_FIELD(QString, NetworkType, setNetworkType)
    ZELTO_MODEL_FIELD(QString, NetworkMode, setNetworkMode)
    ZELTO_MODEL_FIELD(uchar, NetworkCellGen, setNetworkCellGen)
    ZELTO_MODEL_FIELD(bool, NetworkRoaming, setNetworkRoaming)
    ZELTO_MODEL_FIELD(QString, NetworkName, setNetworkName)
    ZELTO_MODEL_FIELD(QString, NetworkController, setNetworkController)
    ZELTO_MODEL_FIELD(QString, NetworkTechno, setNetworkTechno)
    ZELTO_MODEL_FIELD(QString, NetworkComment, setNetworkComment)
    ZELTO_MODEL_FIELD(QString, LocationType, setLocationType)
    ZELTO_MODEL_FIELD(uint, LocationAccuracy, setLocationAccuracy)
    ZELTO_MODEL_FIELD(double, LocationLatitude, setLocationLatitude)
    ZELTO_MODEL_FIELD(double, LocationLongitude, setLocationLongitude)
    ZELTO_MODEL_FIELD(QString, LocationCountry, setLocationCountry)
    ZELTO_MODEL_FIELD(QString, LocationAal1, setLocationAal1)
    ZELTO_MODEL_FIELD(QString, LocationAal2, setLocationAal2)
    ZELTO_MODEL_FIELD(QString, LocationLocality, setLocationLocality)
    ZELTO_MODEL_FIELD(QString, LocationFullAddress, setLocationFullAddress)
    ZELTO_MODEL_FIELD(ushort, MobileSimMcc, setMobileSimMcc)
    ZELTO_MODEL_FIELD(ushort, MobileSimMnc, setMobileSimMnc)
    ZELTO_MODEL_FIELD(QString, MobileSimOperatorName, setMobileSimOperatorName)
    ZELTO_MODEL_FIELD(QString, MobileAPN, setMobileAPN)
    ZELTO_MODEL_FIELD(QString, MobileIspName, setMobileIspName)
    ZELTO_MODEL_FIELD(QString, MobileNetworkMcc, setMobileNetworkMcc)
    ZELTO_MODEL_FIELD(QString, MobileNetworkMnc, setMobileNetworkMnc)
    ZELTO_MODEL_FIELD(QString, MobileNetworkOperatorName, setMobileNetworkOperatorName)
    ZELTO_MODEL_FIELD(QString, MobileNetworkCellId, setMobileNetworkCellId)
    ZELTO_MODEL_FIELD(QString, MobileNetworkBaseStationId, setMobileNetworkBaseStationId)
    ZELTO_MODEL_FIELD(QString, MobileNetworkNetworkId, setMobileNetworkNetworkId)
    ZELTO_MODEL_FIELD(QString, MobileNetworkSystemId, setMobileNetworkSystemId)
    ZELTO_MODEL_FIELD(QString, MobileNetworkLac, setMobileNetworkLac)
    ZELTO_MODEL_FIELD(QString, MobileNetworkTac, setMobileNetworkTac)
    ZELTO_MODEL_FIELD(QString, MobileNetworkPsc, setMobileNetworkPsc)
    ZELTO_MODEL_FIELD(QString, MobileNetworkPci, setMobileNetworkPci)
    ZELTO_MODEL_FIELD(ushort, RssiStart, setRssiStart)
    ZELTO_MODEL_FIELD(ushort, RssiEnd, setRssiEnd)
    ZELTO_MODEL_FIELD(ushort, RsrpStart, setRsrpStart)
    ZELTO_MODEL_FIELD(ushort, RsrpEnd, setRsrpEnd)
    ZELTO_MODEL_FIELD(ushort, RsrqStart, setRsrqStart)
    ZELTO_MODEL_FIELD(ushort, RsrqEnd, setRsrqEnd)
    ZELTO_MODEL_FIELD(ushort, RssnrStart, setRssnrStart)
    ZELTO_MODEL_FIELD(ushort, RssnrEnd, setRssnrEnd)
    ZELTO_MODEL_FIELD(ushort, LevelStart, setLevelStart)
    ZELTO_MODEL_FIELD(ushort, LevelEnd, setLevelEnd)
    ZELTO_MODEL_FIELD(uint, PoolId, setPoolId)
    ZELTO_MODEL_FIELD(QString, PoolType, setPoolType)
    ZELTO_MODEL_FIELD(QString, PoolName, setPoolName)
    ZELTO_MODEL_FIELD(QString, PoolCountry, setPoolCountry)
    ZELTO_MODEL_FIELD(bool, PoolAutoSelect, setPoolAutoSelect, true)
    ZELTO_MODEL_FIELD(uint, DownloadAvg, setDownloadAvg)
    ZELTO_MODEL_FIELD(uint, DownloadPeak, setDownloadPeak)
    ZELTO_MODEL_FIELD(uint, UploadAvg, setUploadAvg)
    ZELTO_MODEL_FIELD(uint, UploadPeak, setUploadPeak)
    ZELTO_MODEL_FIELD(ushort, LatencyMin, setLatencyMin)
    ZELTO_MODEL_FIELD(ushort, LatencyAvg, setLatencyAvg)
    ZELTO_MODEL_FIELD(ushort, LatencyJitter, setLatencyJitter)
    ZELTO_MODEL_FIELD(QString, BrowseStatus, setBrowseStatus)
    ZELTO_MODEL_FIELD(float, BrowsePRAvg, setBrowsePRAvg)
    ZELTO_MODEL_FIELD(uint, BrowseTimeElapsed, setBrowseTimeElapsed)
    ZELTO_MODEL_FIELD(QString, StreamStatus, setStreamStatus)
    ZELTO_MODEL_FIELD(float, StreamPRAvg, setStreamPRAvg)
    ZELTO_MODEL_FIELD(uint, StreamTimeElapsed, setStreamTimeElapsed)
    ZELTO_MODEL_FIELD(uint, Score, setScore)
    ZELTO_MODEL_FIELD(qulonglong, BytesTransferred, setBytesTransferred)
    ZELTO_MODEL_FIELD(QString, Url, setUrl)
    ZELTO_MODEL_FIELD(QString, UrlSharePicture, setUrlSharePicture)
    Q_PROPERTY(QList<M_BrowsedUrls*> BrowsedUrls READ BrowsedUrls)
    Q_PROPERTY(QList<M_WatchedVideos*> WatchedVideos READ WatchedVideos)

public:
    explicit M_Result(QObject* parent = nullptr);
    // A copy without parent; the lists share the source's records.
    M_Result(const M_Result& other);
    // Copies can be made by construction but not by assignment, so an existing result cannot be
    // overwritten as a whole; build a new one instead.
    M_Result& operator=(const M_Result&) = delete;
    ~M_Result() override;

    QList<M_BrowsedUrls*> BrowsedUrls() const;
    // The result shares ownership of the item, so the item must have no QObject parent, which
    // would delete it a second time. A null item is stored and comes back as a null entry from
    // BrowsedUrls().
    void appendBrowsedUrls(std::shared_ptr<M_BrowsedUrls> item) {
        BrowsedUrls_.append(std::move(item));
    }
    QList<M_WatchedVideos*> WatchedVideos() const;
    // Adds to this result's list alone: if a copy was made while the list had two videos, a third
    // one added here leaves the copy at two. A change made inside one of the two shared videos is
    // seen through both results.
    void appendWatchedVideos(std::shared_ptr<M_WatchedVideos> item) {
        WatchedVideos_.append(std::move(item));
    }

private:
    // shared_ptr rather than unique_ptr, because the copy constructor copies these lists and the
    // items must live until the last result holding them is gone.
    QList<std::shared_ptr<M_BrowsedUrls>> BrowsedUrls_;
    QList<std::shared_ptr<M_WatchedVideos>> WatchedVideos_;
};

// Has no readJson. The generic helpers can set the flags and UpdatedResults, but the two lists are
// read-only properties, so their records have to be built elsewhere and passed to the append
// methods.
class M_SynchronizeHistoryResponse : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(bool, KnownDevice, setKnownDevice)
    ZELTO_MODEL_FIELD(bool, WarningDeviceReassigned, setWarningDeviceReassigned)
    ZELTO_MODEL_FIELD(uint, UpdatedResults, setUpdatedResults)
    Q_PROPERTY(QList<M_DeviceApp*> SimilarDevices READ SimilarDevices)
    Q_PROPERTY(QList<M_Result*> MissingResults READ MissingResults)

public:
    explicit M_SynchronizeHistoryResponse(QObject* parent = nullptr);
    ~M_SynchronizeHistoryResponse() override;

    QList<M_DeviceApp*> SimilarDevices() const;
    // Appends at the end without looking for duplicates; the order of the calls is the order in
    // SimilarDevices().
    void appendSimilarDevices(std::shared_ptr<M_DeviceApp> item) {
        SimilarDevices_.append(std::move(item));
    }
    QList<M_Result*> MissingResults() const;
    // Stores the given result itself, not a copy, so a caller that keeps its own shared_ptr goes
    // on sharing the record with this response.
    void appendMissingResults(std::shared_ptr<M_Result> item) {
        MissingResults_.append(std::move(item));
    }

private:
    // These lists keep the records behind the raw pointers of the getters alive; with no other
    // owner, those pointers die with the response.
    QList<std::shared_ptr<M_DeviceApp>> SimilarDevices_;
    QList<std::shared_ptr<M_Result>> MissingResults_;
};

// The limits are four separate doubles, and no order between a minimum and its maximum is
// enforced. A limit missing from the JSON stays at 0 in a fresh record, which looks the same as a
// real 0.
class M_AjaxCountry : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, Iso3166, setIso3166)
    ZELTO_MODEL_FIELD(QString, IsoName, setIsoName)
    ZELTO_MODEL_FIELD(double, MinLat, setMinLat)
    ZELTO_MODEL_FIELD(double, MaxLat, setMaxLat)
    ZELTO_MODEL_FIELD(double, MinLng, setMinLng)
    ZELTO_MODEL_FIELD(double, MaxLng, setMaxLng)

public:
    explicit M_AjaxCountry(QObject* parent = nullptr);
    ~M_AjaxCountry() override;
};

// Status can be set by the generic helpers; Data is read-only and grows through appendData.
class M_AjaxCountryResponse : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, Status, setStatus)
    Q_PROPERTY(QList<M_AjaxCountry*> Data READ Data)

public:
    explicit M_AjaxCountryResponse(QObject* parent = nullptr);
    ~M_AjaxCountryResponse() override;

    QList<M_AjaxCountry*> Data() const;
    // There is no way to clear the list, so use a new response for each reply, or the countries of
    // both replies stand one after the other.
    void appendData(std::shared_ptr<M_AjaxCountry> item) { Data_.append(std::move(item)); }

private:
    QList<std::shared_ptr<M_AjaxCountry>> Data_;
};

// Two texts held by an M_AjaxIsp, which may have none of these records at all.
class M_AjaxIspFullName : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, Download, setDownload)
    ZELTO_MODEL_FIELD(QString, Signal, setSignal)

public:
    explicit M_AjaxIspFullName(QObject* parent = nullptr);
    ~M_AjaxIspFullName() override;
};

// IspFullName is optional, unlike the nested records of M_User: the getter returns null until a
// record is set, so test it before use. Being a pointer property, it is skipped when the record is
// written as JSON.
class M_AjaxIsp : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(int, IspId, setIspId)
    ZELTO_MODEL_FIELD(QString, IspName, setIspName)
    Q_PROPERTY(M_AjaxIspFullName* IspFullName READ IspFullName)

public:
    explicit M_AjaxIsp(QObject* parent = nullptr);
    ~M_AjaxIsp() override;

    // None until set.
    M_AjaxIspFullName* IspFullName() const { return IspFullName_.get(); }
    // Replaces the record held before and gives up this object's share in it. A pointer obtained
    // earlier from IspFullName() is left dangling if no other shared_ptr holds that record.
    // Passing an empty pointer makes the getter return null again.
    void setIspFullName(std::shared_ptr<M_AjaxIspFullName> value) {
        IspFullName_ = std::move(value);
    }

private:
    std::shared_ptr<M_AjaxIspFullName> IspFullName_;
};

// Same pattern as M_AjaxCountryResponse: a flat Status plus a list that has to be filled from
// outside.
class M_AjaxIspResponse : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, Status, setStatus)
    Q_PROPERTY(QList<M_AjaxIsp*> Data READ Data)

public:
    explicit M_AjaxIspResponse(QObject* parent = nullptr);
    ~M_AjaxIspResponse() override;

    // The list and its pointers are built anew on each call, so keep the result in a variable when
    // looping by index.
    QList<M_AjaxIsp*> Data() const;
    // Takes a share in the item, which must have no QObject parent. Its IspFullName may be set
    // before or after this call, as the list refers to the same object.
    void appendData(std::shared_ptr<M_AjaxIsp> item) { Data_.append(std::move(item)); }

private:
    QList<std::shared_ptr<M_AjaxIsp>> Data_;
};

// Seven texts, dates included, with nothing parsed. Data is a text here, not a list as in the Ajax
// responses: a number such as 1234 in the JSON is stored as "1234", so a caller that wants to
// calculate with it must convert it first.
class M_GetCountSignalResponse : public QObject {
    Q_OBJECT
    ZELTO_MODEL_FIELD(QString, Status, setStatus)
    ZELTO_MODEL_FIELD(QString, Data, setData)
    ZELTO_MODEL_FIELD(QString, RawData, setRawData)
    ZELTO_MODEL_FIELD(QString, Date, setDate)
    ZELTO_MODEL_FIELD(QString, LastUpdate, setLastUpdate)
    ZELTO_MODEL_FIELD(QString, DateISO, setDateISO)
    ZELTO_MODEL_FIELD(QString, LastUpdateISO, setLastUpdateISO)

public:
    explicit M_GetCountSignalResponse(QObject* parent = nullptr);
    ~M_GetCountSignalResponse() override;
};

// Registers every record's pointer type with Qt's meta-type system.
void registerModelTypes();

}  // namespace app
