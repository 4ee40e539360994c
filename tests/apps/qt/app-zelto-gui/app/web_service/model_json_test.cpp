// The M_ records' JSON: what is written (unset values dropped, sorted,
// compact) and how replies are read into them.
#include "app/web_service/model_json.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <functional>
#include <memory>

#include "app/web_service/models.h"
#include "apps/support/qt_printers.h"

namespace {

// Each case holds a function rather than a finished text, so the record is built and written
// inside the loop, under the trace that names the case.
struct WriteCase {
    const char* what;
    std::function<QString()> write;
    const char* expected;
};

// Whether a value counts as unset depends on its type and not just on being zero. Empty strings,
// -1 and an unsigned 0 are dropped, whereas false, a double 0, a 16-bit 0 and an empty list are
// written.
TEST(ModelJson, WritesOnlyWhatIsSetInKeyOrder) {
    const WriteCase cases[] = {
        {"app config request has no keys",
         [] { return app::objectToJsonText(app::M_GetAppConfigRequest()); }, "{}"},
        {"fresh registration", [] { return app::objectToJsonText(app::M_RegisterRequestApp()); },
         R"({"stayInformed":true,"userLocale":"en"})"},
        {"hello: hniVersion 0 dropped, sandbox false kept",
         [] {
             app::M_HelloRequestApp hello;
             hello.setHniVersion(0);
             hello.setVersion(QStringLiteral("2.15.12"));
             return app::objectToJsonText(hello);
         },
         R"({"sandbox":false,"version":"2.15.12"})"},
        {"ticket: accuracy -1 dropped, uint16 zeros and doubles kept",
         [] {
             app::M_OpenTicketRequest ticket;
             ticket.setLocationAccuracy(-1);
             return app::objectToJsonText(ticket);
         },
         R"({"locationLat":0,"locationLng":0,"mobileNetworkMcc":0,"mobileNetworkMnc":0,)"
         R"("mobileSimMcc":0,"mobileSimMnc":0})"},
        {"ticket: accuracy 0 kept",
         [] {
             // The accuracy is never set here, so this is its initial 0, which must be written,
             // unlike the -1 above. The case returns that one member as text: had it been dropped,
             // the result would be an empty string and not "0".
             app::M_OpenTicketRequest ticket;
             ticket.setLocationLat(48.5);
             return QString::fromUtf8(
                 QJsonDocument::fromJson(app::objectToJsonText(ticket).toUtf8())
                     .object()
                     .value(QStringLiteral("locationAccuracy"))
                     .toVariant()
                     .toString()
                     .toUtf8());
         },
         "0"},
        {"history request: an empty id list stays",
         [] {
             app::M_SynchronizeHistoryRequest request;
             request.setAction(QStringLiteral("sync"));
             return QString::fromUtf8(app::variantToJsonText(request.toVariantMap()));
         },
         R"({"action":"sync","forceNewDevice":true,"ids":[]})"},
        {"history request: ids in their order, 64 bits",
         [] {
             // The middle id lies above 2^53, where a double can no longer hold every whole
             // number; passing through one would turn it into 18446744073709552. The ids must also
             // keep the order given and not be sorted.
             app::M_SynchronizeHistoryRequest request;
             request.setIds({3, 18446744073709551u, 1});
             return QString::fromUtf8(app::variantToJsonText(request.toVariantMap()));
         },
         R"({"forceNewDevice":true,"ids":[3,18446744073709551,1]})"},
        {"nested maps and lists are cleaned too",
         [] {
             // Cleaning goes down into nested values but leaves the emptied container: "b" loses
             // both members and is written as {}. In "A" the empty string and -1 go while 5 and
             // the 16-bit 0 stay, giving [5,0].
             const QVariantMap map{
                 {"b", QVariantMap{{"empty", QString()}, {"n", QVariant::fromValue(0u)}}},
                 {"A", QVariantList{QString(), -1, 5, QVariant::fromValue<ushort>(0)}},
             };
             return QString::fromUtf8(app::variantToJsonText(map));
         },
         R"({"A":[5,0],"b":{}})"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.write(), QString::fromUtf8(c.expected));
    }
    bool ok = true;
    // A bare number is not accepted at the top level: the text is empty and the flag turns false.
    // A hash is accepted like a map, and as the flag is false by then, reading true afterwards
    // proves that success sets it too.
    EXPECT_TRUE(app::variantToJsonText(QVariant(5), &ok).isEmpty());
    EXPECT_FALSE(ok);
    app::variantToJsonText(QVariantHash{{"x", 1}}, &ok);
    EXPECT_TRUE(ok);
}

TEST(ModelJson, ReadsRepliesConvertingWhatConverts) {
    app::M_AuthenticationResponseApp reply;
    // The token gets a value beforehand so that the null in the reply can be seen to leave it
    // alone instead of clearing it.
    reply.setToken(QStringLiteral("before"));
    app::jsonTextToObject(
        QStringLiteral(R"({"RemainingTime":"3600","SafetyInterval":300,"Token":null,)"
                       R"("Unknown":1,"RetryInterval":"soon"})"),
        reply);
    // A number sent as a string is converted, "3600" to 3600. A string that is no number, "soon",
    // leaves the interval at 0, and the unknown member disturbs nothing.
    EXPECT_EQ(reply.RemainingTime(), 3600u);
    EXPECT_EQ(reply.SafetyInterval(), 300u);
    EXPECT_EQ(reply.Token(), "before");
    EXPECT_EQ(reply.RetryInterval(), 0u);

    app::M_AuthenticationResponseApp notJson;
    // This overload takes the record first and the text second, the reverse of the call above.
    // Text that is not JSON leaves the fresh record with its empty token.
    app::jsonTextToObject(notJson, QStringLiteral("ERROR"));
    EXPECT_EQ(notJson.Token(), QString());
}

TEST(ModelJson, HelloRepliesFillTheirNestedRecords) {
    app::M_HelloResponseApp hello;
    hello.readJson(QStringLiteral(
        R"({"DeleteFromHistory":[3,1,2],"Application":{"NewAppVersion":"2.15.13","EULAVersion":"4"},)"
        R"("User":{"ID":7,"Name":"Ann","Stats":{"Tests":12,"TestsSpeed":"5"}}})"));
    // The ids keep the reply's order, 3, 1, 2. Conversion works at depth as well: "TestsSpeed" is
    // a string two records down and reads as 5.
    EXPECT_EQ(hello.DeleteFromHistory(), (QList<qulonglong>{3, 1, 2}));
    EXPECT_EQ(hello.Application()->EULAVersion(), "4");
    EXPECT_EQ(hello.User()->ID(), 7);
    EXPECT_EQ(hello.User()->Name(), "Ann");
    EXPECT_EQ(hello.User()->Stats()->Tests(), 12u);
    EXPECT_EQ(hello.User()->Stats()->TestsSpeed(), 5u);

    // A string and an array stand where records belong. The nested records must still be there to
    // dereference, holding their initial values, so callers can read through them without a check
    // for null.
    app::M_HelloResponseApp noUser;
    noUser.readJson(QStringLiteral(R"({"User":"nobody","Application":[1]})"));
    EXPECT_EQ(noUser.User()->Name(), QString());
    EXPECT_EQ(noUser.User()->ID(), 0);
    EXPECT_EQ(noUser.Application()->NewAppVersion(), QString());
    EXPECT_TRUE(noUser.DeleteFromHistory().isEmpty());

    app::M_GetAppConfigResponse config;
    config.readJson(QStringLiteral(
        R"({"EULAVersion":"3","NewApp":{"Version":"2.15.13","FileURLChecksumType":"sha256"}})"));
    EXPECT_EQ(config.EULAVersion(), "3");
    EXPECT_EQ(config.NewApp()->Version(), "2.15.13");
    EXPECT_EQ(config.NewApp()->FileURLChecksumType(), "sha256");

    app::M_GetReverseGeocodeResponse geocode;
    geocode.readJson(
        QStringLiteral(R"({"FullAddress":"Hôtel de Ville, Paris","AAL1":"Île-de-France"})"));
    EXPECT_EQ(geocode.FullAddress(), "Hôtel de Ville, Paris");
    EXPECT_EQ(geocode.AAL1(), "Île-de-France");
}

TEST(ModelJson, ACopiedResultSharesItsListsRecords) {
    app::M_Result result;
    EXPECT_TRUE(result.PoolAutoSelect());
    result.setKey(QStringLiteral("k"));
    // The list holds shared pointers, and copying the result copies the pointers, not the records
    // behind them.
    result.appendBrowsedUrls(std::make_shared<app::M_BrowsedUrls>());
    const app::M_Result copy(result);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.Key(), "k");
    ASSERT_EQ(copy.BrowsedUrls().size(), 1);
    // This compares addresses: both lists point to the same record, so a change made through one
    // result shows in the other.
    EXPECT_EQ(copy.BrowsedUrls()[0], result.BrowsedUrls()[0]);
}

}  // namespace
