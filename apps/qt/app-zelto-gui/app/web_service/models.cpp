/*
 * Builds the nested parts of the web-service records, copies a result with its lists, and moves
 * JSON text into records that contain other records. Owners such as M_HelloResponseApp create
 * their sub-records while being constructed, so a readJson can fill them in place. Each readJson
 * first sets the record's flat fields through the meta-object; where there is a nested object, it
 * then cuts that out as text and hands it to the sub-record. The list getters turn lists of
 * shared_ptr into lists of borrowed raw pointers.
 */
#include "app/web_service/models.h"

#include <QMetaType>
#include <utility>

#include "app/web_service/model_json.h"

namespace app {

M_AuthenticationRequestApp::M_AuthenticationRequestApp(QObject* parent) : QObject(parent) {}

M_AuthenticationRequestApp::~M_AuthenticationRequestApp() = default;

M_HelloRequestApp::M_HelloRequestApp(QObject* parent) : QObject(parent) {}

M_HelloRequestApp::~M_HelloRequestApp() = default;

M_GetAppConfigRequest::M_GetAppConfigRequest(QObject* parent) : QObject(parent) {}

M_GetAppConfigRequest::~M_GetAppConfigRequest() = default;

M_GetReverseGeocodeRequest::M_GetReverseGeocodeRequest(QObject* parent) : QObject(parent) {}

M_GetReverseGeocodeRequest::~M_GetReverseGeocodeRequest() = default;

M_RegisterRequestApp::M_RegisterRequestApp(QObject* parent) : QObject(parent) {}

M_RegisterRequestApp::~M_RegisterRequestApp() = default;

M_OpenTicketRequest::M_OpenTicketRequest(QObject* parent) : QObject(parent) {}

M_OpenTicketRequest::~M_OpenTicketRequest() = default;

M_SynchronizeHistoryRequest::M_SynchronizeHistoryRequest(QObject* parent) : QObject(parent) {}

M_SynchronizeHistoryRequest::~M_SynchronizeHistoryRequest() = default;

M_AuthenticationResponseApp::M_AuthenticationResponseApp(QObject* parent) : QObject(parent) {}

M_AuthenticationResponseApp::~M_AuthenticationResponseApp() = default;

M_Application::M_Application(QObject* parent) : QObject(parent) {}

M_Application::~M_Application() = default;

M_UserStats::M_UserStats(QObject* parent) : QObject(parent) {}

M_UserStats::~M_UserStats() = default;

M_UserDeviceCustomer::M_UserDeviceCustomer(QObject* parent) : QObject(parent) {}

M_UserDeviceCustomer::~M_UserDeviceCustomer() = default;

// The customer gets no QObject parent, so the unique_ptr is its sole owner. As it is no QObject
// child, moveToThread on the device does not take it along.
M_UserDevice::M_UserDevice(QObject* parent)
    : QObject(parent), Customer_(std::make_unique<M_UserDeviceCustomer>()) {}

M_UserDevice::~M_UserDevice() = default;

// M_UserDevice builds its own customer in turn, so one M_User creates three further records:
// Stats, Device and the customer inside Device.
M_User::M_User(QObject* parent)
    : QObject(parent),
      Stats_(std::make_unique<M_UserStats>()),
      Device_(std::make_unique<M_UserDevice>()) {}

M_User::~M_User() = default;

// Creating User here also creates its Stats, Device and customer, so readJson can write into the
// whole tree without a null test.
M_HelloResponseApp::M_HelloResponseApp(QObject* parent)
    : QObject(parent),
      Application_(std::make_unique<M_Application>()),
      User_(std::make_unique<M_User>()) {}

M_HelloResponseApp::~M_HelloResponseApp() = default;

M_NewApp::M_NewApp(QObject* parent) : QObject(parent) {}

M_NewApp::~M_NewApp() = default;

M_GetAppConfigResponse::M_GetAppConfigResponse(QObject* parent)
    : QObject(parent), NewApp_(std::make_unique<M_NewApp>()) {}

M_GetAppConfigResponse::~M_GetAppConfigResponse() = default;

M_GetReverseGeocodeResponse::M_GetReverseGeocodeResponse(QObject* parent) : QObject(parent) {}

M_GetReverseGeocodeResponse::~M_GetReverseGeocodeResponse() = default;

M_RegisterResponseApp::M_RegisterResponseApp(QObject* parent) : QObject(parent) {}

M_RegisterResponseApp::~M_RegisterResponseApp() = default;

M_OpenTicketResponse::M_OpenTicketResponse(QObject* parent) : QObject(parent) {}

M_OpenTicketResponse::~M_OpenTicketResponse() = default;

M_DeviceApp::M_DeviceApp(QObject* parent) : QObject(parent) {}

M_DeviceApp::~M_DeviceApp() = default;

M_BrowsedUrls::M_BrowsedUrls(QObject* parent) : QObject(parent) {}

M_BrowsedUrls::~M_BrowsedUrls() = default;

M_WatchedVideos::M_WatchedVideos(QObject* parent) : QObject(parent) {}

M_WatchedVideos::~M_WatchedVideos() = default;

M_Result::M_Result(QObject* parent) : QObject(parent) {}

// QObject cannot be copied, so the base is built afresh and each field is listed by hand; object
// name, connections and dynamic properties stay behind. A new field must be added here too: one
// left out compiles, but takes its default in the copy, as PoolAutoSelect would go back to true.
// Keep the list in declaration order, which is the order in which members are initialised.
M_Result::M_Result(const M_Result& other)
    : QObject(nullptr),
      Id_(other.Id_),
      Key_(other.Key_),
      Type_(other.Type_),
      IspName_(other.IspName_),
      IpAddress_(other.IpAddress_),
      IpReverse_(other.IpReverse_),
      DateTimeUtc_(other.DateTimeUtc_),
      appVersion_(other.appVersion_),
      OsVersion_(other.OsVersion_),
      NetworkType_(other.NetworkType_),
      NetworkMode_(other.NetworkMode_),
      NetworkCellGen_(other.NetworkCellGen_),
      NetworkRoaming_(other.NetworkRoaming_),
      NetworkName_(other.NetworkName_),
      NetworkController_(other.NetworkController_),
      NetworkTechno_(other.NetworkTechno_),
      NetworkComment_(other.NetworkComment_),
      LocationType_(other.LocationType_),
      LocationAccuracy_(other.LocationAccuracy_),
      LocationLatitude_(other.LocationLatitude_),
      LocationLongitude_(other.LocationLongitude_),
      LocationCountry_(other.LocationCountry_),
      LocationAal1_(other.LocationAal1_),
      LocationAal2_(other.LocationAal2_),
      LocationLocality_(other.LocationLocality_),
      LocationFullAddress_(other.LocationFullAddress_),
      MobileSimMcc_(other.MobileSimMcc_),
      MobileSimMnc_(other.MobileSimMnc_),
      MobileSimOperatorName_(other.MobileSimOperatorName_),
      MobileAPN_(other.MobileAPN_),
      MobileIspName_(other.MobileIspName_),
      MobileNetworkMcc_(other.MobileNetworkMcc_),
      MobileNetworkMnc_(other.MobileNetworkMnc_),
      MobileNetworkOperatorName_(other.MobileNetworkOperatorName_),
      MobileNetworkCellId_(other.MobileNetworkCellId_),
      MobileNetworkBaseStationId_(other.MobileNetworkBaseStationId_),
      MobileNetworkNetworkId_(other.MobileNetworkNetworkId_),
      MobileNetworkSystemId_(other.MobileNetworkSystemId_),
      MobileNetworkLac_(other.MobileNetworkLac_),
      MobileNetworkTac_(other.MobileNetworkTac_),
      MobileNetworkPsc_(other.MobileNetworkPsc_),
      MobileNetworkPci_(other.MobileNetworkPci_),
      RssiStart_(other.RssiStart_),
      RssiEnd_(other.RssiEnd_),
      RsrpStart_(other.RsrpStart_),
      RsrpEnd_(other.RsrpEnd_),
      RsrqStart_(other.RsrqStart_),
      RsrqEnd_(other.RsrqEnd_),
      RssnrStart_(other.RssnrStart_),
      RssnrEnd_(other.RssnrEnd_),
      LevelStart_(other.LevelStart_),
      LevelEnd_(other.LevelEnd_),
      PoolId_(other.PoolId_),
      PoolType_(other.PoolType_),
      PoolName_(other.PoolName_),
      PoolCountry_(other.PoolCountry_),
      PoolAutoSelect_(other.PoolAutoSelect_),
      DownloadAvg_(other.DownloadAvg_),
      DownloadPeak_(other.DownloadPeak_),
      UploadAvg_(other.UploadAvg_),
      UploadPeak_(other.UploadPeak_),
      LatencyMin_(other.LatencyMin_),
      LatencyAvg_(other.LatencyAvg_),
      LatencyJitter_(other.LatencyJitter_),
      BrowseStatus_(other.BrowseStatus_),
      BrowsePRAvg_(other.BrowsePRAvg_),
      BrowseTimeElapsed_(other.BrowseTimeElapsed_),
      StreamStatus_(other.StreamStatus_),
      StreamPRAvg_(other.StreamPRAvg_),
      StreamTimeElapsed_(other.StreamTimeElapsed_),
      Score_(other.Score_),
      BytesTransferred_(other.BytesTransferred_),
      Url_(other.Url_),
      UrlSharePicture_(other.UrlSharePicture_),
      BrowsedUrls_(other.BrowsedUrls_),
      WatchedVideos_(other.WatchedVideos_) {}

M_Result::~M_Result() = default;

// Builds a new list on each call, so adding to or removing from the returned list leaves the
// record unchanged. The pointers are borrowed and stay valid while this result, a copy of it or
// another shared_ptr holds the items.
QList<M_BrowsedUrls*> M_Result::BrowsedUrls() const {
    QList<M_BrowsedUrls*> items;
    for (const auto& item : BrowsedUrls_) {
        items.append(item.get());
    }
    return items;
}

QList<M_WatchedVideos*> M_Result::WatchedVideos() const {
    QList<M_WatchedVideos*> items;
    for (const auto& item : WatchedVideos_) {
        items.append(item.get());
    }
    return items;
}

M_SynchronizeHistoryResponse::M_SynchronizeHistoryResponse(QObject* parent) : QObject(parent) {}

M_SynchronizeHistoryResponse::~M_SynchronizeHistoryResponse() = default;

QList<M_DeviceApp*> M_SynchronizeHistoryResponse::SimilarDevices() const {
    QList<M_DeviceApp*> items;
    for (const auto& item : SimilarDevices_) {
        items.append(item.get());
    }
    return items;
}

// Hands out the stored results themselves, not copies: a setter called through one of these
// pointers changes what the response holds.
QList<M_Result*> M_SynchronizeHistoryResponse::MissingResults() const {
    QList<M_Result*> items;
    for (const auto& item : MissingResults_) {
        items.append(item.get());
    }
    return items;
}

M_AjaxCountry::M_AjaxCountry(QObject* parent) : QObject(parent) {}

M_AjaxCountry::~M_AjaxCountry() = default;

M_AjaxCountryResponse::M_AjaxCountryResponse(QObject* parent) : QObject(parent) {}

M_AjaxCountryResponse::~M_AjaxCountryResponse() = default;

QList<M_AjaxCountry*> M_AjaxCountryResponse::Data() const {
    QList<M_AjaxCountry*> items;
    for (const auto& item : Data_) {
        items.append(item.get());
    }
    return items;
}

M_AjaxIspFullName::M_AjaxIspFullName(QObject* parent) : QObject(parent) {}

M_AjaxIspFullName::~M_AjaxIspFullName() = default;

// IspFullName_ stays null here, unlike the nested records of M_User, which exist from construction
// on.
M_AjaxIsp::M_AjaxIsp(QObject* parent) : QObject(parent) {}

M_AjaxIsp::~M_AjaxIsp() = default;

M_AjaxIspResponse::M_AjaxIspResponse(QObject* parent) : QObject(parent) {}

M_AjaxIspResponse::~M_AjaxIspResponse() = default;

QList<M_AjaxIsp*> M_AjaxIspResponse::Data() const {
    QList<M_AjaxIsp*> items;
    for (const auto& item : Data_) {
        items.append(item.get());
    }
    return items;
}

M_GetCountSignalResponse::M_GetCountSignalResponse(QObject* parent) : QObject(parent) {}

M_GetCountSignalResponse::~M_GetCountSignalResponse() = default;

// Lists the keys by hand instead of walking the meta-object, so a new field must be added here as
// well to reach the map. Unset values are not dropped at this point: an empty action still gives
// an "action" entry with an empty text.
QVariantMap M_SynchronizeHistoryRequest::toVariantMap() const {
    QVariantList ids;
    // Each id is wrapped in its own QVariant, which makes "ids" a plain QVariantList: ids 7 and 42
    // become two entries, and no ids give an empty list.
    for (const qulonglong id : ids_) {
        ids.append(QVariant::fromValue(id));
    }
    return {
        {QStringLiteral("action"), action_},
        {QStringLiteral("platform"), platform_},
        {QStringLiteral("version"), version_},
        {QStringLiteral("hwBrand"), hwBrand_},
        {QStringLiteral("hwModel"), hwModel_},
        {QStringLiteral("uuid"), uuid_},
        {QStringLiteral("userIdentity"), userIdentity_},
        {QStringLiteral("userCredential"), userCredential_},
        {QStringLiteral("forceNewDevice"), forceNewDevice_},
        {QStringLiteral("ids"), ids},
    };
}

// The first pass cannot set Stats, a read-only pointer property, so that object is taken out of
// the text and read separately. When it is missing, "{}" is read instead and Stats_ keeps its
// earlier values; reading into a used record therefore merges rather than resets.
void M_User::readJson(const QString& text) {
    jsonTextToObject(text, *this);
    jsonTextToObject(jsonValueToText(jsonTextToJsonObject(text).value(QStringLiteral("Stats"))),
                     *Stats_);
}

// Parses the text once and takes each part from the same object. Text that is no JSON object gives
// an empty one: the list is then emptied, while the flat fields, Application and User stay as they
// were.
void M_HelloResponseApp::readJson(const QString& text) {
    const QJsonObject object = jsonTextToJsonObject(text);
    applyVariantMap(object.toVariantMap(), *this);
    // DeleteFromHistory is a writable property, so the pass above may already have put something
    // in it. Clearing after that pass, not before, keeps ids from appearing twice, and drops those
    // of an earlier read.
    DeleteFromHistory_.clear();
    // A missing or non-array member turns into an empty array, so the loop does not run and the
    // list stays empty.
    for (const QJsonValue& id : object.value(QStringLiteral("DeleteFromHistory")).toArray()) {
        // toInteger keeps whole numbers exact beyond 2^53, where a double would round:
        // 9007199254740993 stays as it is. An element that is no whole number comes out as 0.
        DeleteFromHistory_.append(static_cast<qulonglong>(id.toInteger()));
    }
    jsonTextToObject(jsonValueToText(object.value(QStringLiteral("Application"))), *Application_);
    // Goes through M_User::readJson because a user has a nested Stats; Application is flat, so the
    // generic helper is enough for it.
    User_->readJson(jsonValueToText(object.value(QStringLiteral("User"))));
}

// Works like M_User::readJson: flat fields first, then the nested object. Without a "NewApp"
// object in the text, NewApp_ is left untouched.
void M_GetAppConfigResponse::readJson(const QString& text) {
    jsonTextToObject(text, *this);
    jsonTextToObject(jsonValueToText(jsonTextToJsonObject(text).value(QStringLiteral("NewApp"))),
                     *NewApp_);
}

// One pass is enough, as the record holds nothing nested.
void M_GetReverseGeocodeResponse::readJson(const QString& text) {
    applyVariantMap(jsonTextToJsonObject(text).toVariantMap(), *this);
}

// Registration lets Qt find these pointer types by name at run time, for example for queued signal
// arguments. Calling it again is harmless, since Qt returns the id already given. A new record
// class needs its own line here.
void registerModelTypes() {
    qRegisterMetaType<M_AuthenticationRequestApp*>();
    qRegisterMetaType<M_HelloRequestApp*>();
    qRegisterMetaType<M_GetAppConfigRequest*>();
    qRegisterMetaType<M_GetReverseGeocodeRequest*>();
    qRegisterMetaType<M_RegisterRequestApp*>();
    qRegisterMetaType<M_OpenTicketRequest*>();
    qRegisterMetaType<M_SynchronizeHistoryRequest*>();
    qRegisterMetaType<M_AuthenticationResponseApp*>();
    qRegisterMetaType<M_Application*>();
    qRegisterMetaType<M_UserStats*>();
    qRegisterMetaType<M_UserDeviceCustomer*>();
    qRegisterMetaType<M_UserDevice*>();
    qRegisterMetaType<M_User*>();
    qRegisterMetaType<M_HelloResponseApp*>();
    qRegisterMetaType<M_NewApp*>();
    qRegisterMetaType<M_GetAppConfigResponse*>();
    qRegisterMetaType<M_GetReverseGeocodeResponse*>();
    qRegisterMetaType<M_RegisterResponseApp*>();
    qRegisterMetaType<M_OpenTicketResponse*>();
    qRegisterMetaType<M_DeviceApp*>();
    qRegisterMetaType<M_BrowsedUrls*>();
    qRegisterMetaType<M_WatchedVideos*>();
    qRegisterMetaType<M_Result*>();
    qRegisterMetaType<M_SynchronizeHistoryResponse*>();
    qRegisterMetaType<M_AjaxCountry*>();
    qRegisterMetaType<M_AjaxCountryResponse*>();
    qRegisterMetaType<M_AjaxIspFullName*>();
    qRegisterMetaType<M_AjaxIsp*>();
    qRegisterMetaType<M_AjaxIspResponse*>();
    qRegisterMetaType<M_GetCountSignalResponse*>();
}

}  // namespace app
