// JSON of the network records: the exact text of default records, how each
// network key reads the kinds of value it may meet, the optional parts of a
// network and the carrier list of a mobile record.
#include <gtest/gtest.h>

#include <expected>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/api/network/network.h"
#include "engine/api/network/network_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_json.h"

namespace {

namespace pimpl = zelto::pimpl;
using zelto::CarrierStatus;

// Adjacent raw strings are joined into one text by the compiler, so the line breaks are not part
// of it. Keys stand in sorted order without spaces, and the comparison is exact: a new field or a
// changed default has to be entered here too.
constexpr const char* kDefaultCell =
    R"({"arfcn":0,"bandwidth":0,"baseStationId":"","ca":"","cellId":"","cid":0,"enb":0,)"
    R"("lac":"","networkId":"","pci":"","psc":"","rnc":0,"systemId":"","tac":""})";
// Shared like the cell text: it is the expected text of a default signal, a piece of the default
// carrier's text, and the fragment searched for when a nested signal is reset.
constexpr const char* kDefaultSignal =
    R"({"asu":0,"ber":0,"cqi":0,"csiRsrp":0,"csiRsrq":0,"csiSinr":0,"ecio":0,"level":0,)"
    R"("levelSystem":0,"rscp":0,"rsrp":0,"rsrpSystem":0,"rsrq":0,"rssi":0,"rssiSystem":0,)"
    R"("rssnr":0,"snr":0,"ssRsrp":0,"ssRsrq":0,"ssSinr":0,"timingAdvance":0})";

// Each instantiation is a plain function with the same signature, so record classes of different
// types can stand in one table of cases. The class needs a default constructor and toJson().
template <class R>
std::string default_text() {
    return R().toJson();
}

// The expected text is a std::string and not a literal because the carrier's is put together at
// run time from the cell and signal texts.
struct GoldenCase {
    const char* record;
    std::string (*write)();
    std::string expected;
};

// GoogleTest finds this function through the argument's namespace and uses it to print a
// parameter. Without it, a failing case would be shown as raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.record;
}

class NetworkGoldenTextTest : public testing::TestWithParam<GoldenCase> {};

// Full equality covers the set of keys, their order, the defaults and the spacing in one check.
TEST_P(NetworkGoldenTextTest, DefaultRecordWritesExactly) {
    EXPECT_EQ(GetParam().write(), GetParam().expected);
}

// The lambda at the end names each test after its record. GoogleTest wants these names unique and
// made of letters, digits and underscores, which holds for a new case as well.
INSTANTIATE_TEST_SUITE_P(
    DefaultRecords, NetworkGoldenTextTest,
    testing::Values(
        // Ten keys: the five optional parts are absent and write nothing.
        GoldenCase{"Network", &default_text<zelto::Network>,
                   R"({"controllerName":"","downLinkSpeed":0,"duplexMode":"",)"
                   R"("ipDefaultStack":0,"macAddress":"","name":"","type":2000,)"
                   R"("typeSystem":0,"upLinkSpeed":0,"vpns":""})"},
        GoldenCase{"NetworkIp", &default_text<zelto::NetworkIp>,
                   R"({"address":"","addressGateway":"","addressLocal":"","addressReverse":"",)"
                   R"("asn":"","available":false,"comment":"","ispCountry":"","ispName":"",)"
                   R"("openedPorts":[],"technology":""})"},
        GoldenCase{"NetworkWifi", &default_text<zelto::NetworkWifi>,
                   R"({"bssid":"","frequency":0,"signalLevel":0,"signalRssi":0,"ssid":"",)"
                   R"("standard":""})"},
        GoldenCase{"NetworkMobile", &default_text<zelto::NetworkMobile>,
                   R"({"apn":"","carriers":[],"cellularModem":false,"generation":"",)"
                   R"("generationShort":0,"ispId":"","ispName":"","networkMcc":0,)"
                   R"("networkMnc":0,"networkOperator":"","networkRoaming":false,"simId":"",)"
                   R"("simMcc":0,"simMnc":0,"simOperator":"","systemOperator":"",)"
                   R"("technology":"","technologyShort":""})"},
        // The cell and signal are always written, the misspelt key kept.
        GoldenCase{"NetworkMobileCarrier", &default_text<zelto::NetworkMobileCarrier>,
                   std::string(R"({"cell":)") + kDefaultCell +
                       R"(,"generation":0,"mode":"","registred":false,"signal":)" + kDefaultSignal +
                       R"(,"status":7000})"},
        GoldenCase{"NetworkMobileCell", &default_text<zelto::NetworkMobileCell>, kDefaultCell},
        GoldenCase{"NetworkMobileSignal", &default_text<zelto::NetworkMobileSignal>,
                   kDefaultSignal}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.record; });

TEST(NetworkJsonTest, PresentPartsAreWrittenInKeyOrder) {
    // The record is filled directly, and in an order other than that of the keys, so the order
    // seen in the text cannot come from the order in which the parts were set.
    pimpl::Network network;
    network.wifi.emplace();
    network.mobile.emplace();
    network.ipV6.emplace();
    const std::string text = zelto::Network(&network).toJson();
    // "ipV6" sorts between "ipDefaultStack" and "macAddress", "mobile" after
    // "macAddress", "wifi" last.
    const auto at = [&](const char* key) { return text.find(std::string("\"") + key + "\":"); };
    // The search text includes the quotes and the colon, so "mobile" does not match inside
    // "mobileSecondary", and a value that happens to equal a key is not taken for one.
    EXPECT_LT(at("ipDefaultStack"), at("ipV6"));
    EXPECT_LT(at("ipV6"), at("macAddress"));
    EXPECT_LT(at("macAddress"), at("mobile"));
    EXPECT_LT(at("vpns"), at("wifi"));
    // An absent part leaves out its key altogether; it is not written as null.
    EXPECT_EQ(at("ipV4"), std::string::npos);
    EXPECT_EQ(at("mobileSecondary"), std::string::npos);
}

// One key read by one record: the record's text after a successful read, or
// the error text of the failed one (and then the class refuses it too).
template <class R>
std::expected<std::string, std::string> read_as(const std::string& text) {
    // The text is parsed twice, because fromJson() only says yes or no while this call also gives
    // the error text. record_data_t leads from the public class to the data type the parser fills.
    auto parsed = pimpl::parse_record_json<pimpl::record_data_t<R>>(text);
    R record;
    const std::string before = record.toJson();
    const bool accepted = record.fromJson(text);
    // Both ways of reading must agree on whether the text is acceptable; otherwise the error text
    // examined by a case would say nothing about the class.
    EXPECT_EQ(accepted, parsed.has_value()) << text;
    if (!parsed) {
        // A refused read must leave the record as it was, here with its default values. This is
        // checked for each refused case in the table.
        EXPECT_EQ(record.toJson(), before) << text;
        return std::unexpected(parsed.error());
    }
    return record.toJson();
}

// One row holds one input for one record. Since the reader is a function pointer, rows for
// different record classes share a type and a test body.
struct KeyCase {
    const char* name;
    std::expected<std::string, std::string> (*read)(const std::string&);
    const char* input;
    // A fragment of the written text after the read, or of the error text.
    const char* fragment;
    // Also decides where the fragment is looked for: in the written record when true, in the error
    // text when false.
    bool accepted;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class NetworkKeyReadingTest : public testing::TestWithParam<KeyCase> {};

TEST_P(NetworkKeyReadingTest, ReadsByTheKindOfItsKey) {
    const KeyCase& c = GetParam();
    const auto result = c.read(c.input);
    // Stops on the wrong outcome, because the fragment would then be searched for in the wrong
    // kind of text. The message shows whichever text the read produced.
    ASSERT_EQ(result.has_value(), c.accepted) << (result ? *result : result.error());
    // Both branches are strings held by result, so the reference binds to one of them without a
    // copy and stays valid as long as result does.
    const std::string& text = result ? *result : result.error();
    // Many fragments end in a comma or a brace to fix the end of the number: "type":2001, would
    // not match a value written as 2001.9, which a fragment without the comma would accept.
    EXPECT_NE(text.find(c.fragment), std::string::npos) << text;
}

// Short names for the reader of each record class. They keep the rows below brief and choose the
// class under test.
constexpr auto kNetwork = &read_as<zelto::Network>;
constexpr auto kIp = &read_as<zelto::NetworkIp>;
constexpr auto kWifi = &read_as<zelto::NetworkWifi>;
constexpr auto kMobile = &read_as<zelto::NetworkMobile>;
constexpr auto kCarrier = &read_as<zelto::NetworkMobileCarrier>;
constexpr auto kCell = &read_as<zelto::NetworkMobileCell>;
constexpr auto kSignal = &read_as<zelto::NetworkMobileSignal>;

// Cut values keep their low bits: in 16 bits 65616 - 65536 = 80, 70000 - 65536 = 4464, and 40000,
// being signed, becomes 40000 - 65536 = -25536; in 8 bits 300 - 256 = 44. Fractions are dropped,
// so 443.9 reads as 443. A number given as text goes through a signed 64-bit conversion, so
// 18446744073709551615, above the limit of 9223372036854775807, fails instead of being cut.
INSTANTIATE_TEST_SUITE_P(
    NetworkKeys, NetworkKeyReadingTest,
    testing::Values(
        // Enumerations: any code is kept, only numbers are taken.
        KeyCase{"TypeKnown", kNetwork, R"({"type":2002})", R"("type":2002)", true},
        KeyCase{"TypeUnknownKept", kNetwork, R"({"type":2004})", R"("type":2004)", true},
        KeyCase{"TypeFloatTruncated", kNetwork, R"({"type":2001.9})", R"("type":2001,)", true},
        KeyCase{"TypeNullIsZero", kNetwork, R"({"type":null})", R"("type":0,)", true},
        KeyCase{"TypeFromTextRefused", kNetwork, R"({"type":"2001"})",
                "type must be number, but is string", false},
        KeyCase{"StatusNullIsZero", kCarrier, R"({"status":null})", R"("status":0})", true},
        KeyCase{"StatusFromTextRefused", kCarrier, R"({"status":"7001"})",
                "type must be number, but is string", false},
        KeyCase{"StatusFromBoolRefused", kCarrier, R"({"status":true})",
                "type must be number, but is boolean", false},
        // Port lists use the library's own element conversion: no texts, no nulls.
        KeyCase{"PortsCutTo16Bits", kIp, R"({"openedPorts":[80,65616]})",
                R"("openedPorts":[80,80])", true},
        KeyCase{"PortsFloatAndBool", kIp, R"({"openedPorts":[80,443.9,true]})",
                R"("openedPorts":[80,443,1])", true},
        KeyCase{"PortsNullIsEmpty", kIp, R"({"openedPorts":null})", R"("openedPorts":[])", true},
        KeyCase{"PortTextRefused", kIp, R"({"openedPorts":["80"]})",
                "type must be number, but is string", false},
        KeyCase{"PortNullRefused", kIp, R"({"openedPorts":[null]})",
                "type must be number, but is null", false},
        KeyCase{"PortsNotAList", kIp, R"({"openedPorts":80})", "type must be array, but is number",
                false},
        // Single numbers are lenient: texts convert, widths cut.
        KeyCase{"RssiNegative", kWifi, R"({"signalRssi":-70})", R"("signalRssi":-70)", true},
        KeyCase{"RssiFromText", kWifi, R"({"signalRssi":"-70"})", R"("signalRssi":-70)", true},
        KeyCase{"RssiCutTo16Bits", kWifi, R"({"signalRssi":40000})", R"("signalRssi":-25536)",
                true},
        KeyCase{"MccCutTo16Bits", kMobile, R"({"simMcc":70000})", R"("simMcc":4464)", true},
        KeyCase{"CarrierGenerationCutTo8Bits", kCarrier, R"({"generation":300})",
                R"("generation":44)", true},
        KeyCase{"LevelCutTo8Bits", kSignal, R"({"level":300})", R"("level":44,)", true},
        KeyCase{"ArfcnTruncated", kCell, R"({"arfcn":2.9})", R"("arfcn":2,)", true},
        KeyCase{"LinkSpeedFromText", kNetwork, R"({"downLinkSpeed":"18446744073709551615"})",
                "stoll argument out of range", false},
        KeyCase{"LinkSpeedFromBoolRefused", kNetwork, R"({"upLinkSpeed":true})",
                "type must be number, but is boolean", false},
        // The mobile record's generation is a text, the carrier's a number.
        KeyCase{"MobileGenerationIsText", kMobile, R"({"generation":5})",
                "type must be string, but is number", false},
        KeyCase{"FlagFromDigits", kCarrier, R"({"registred":"1"})", R"("registred":true)", true},
        KeyCase{"CorrectSpellingIgnored", kCarrier, R"({"registered":true})",
                R"("registred":false)", true},
        KeyCase{"RoamingFromNumberRefused", kMobile, R"({"networkRoaming":1})",
                "type must be boolean, but is number", false},
        // Nested cell and signal: null resets, a non-object holds no keys.
        KeyCase{"CellNull", kCarrier, R"({"cell":null})", kDefaultCell, true},
        KeyCase{"CellText", kCarrier, R"({"cell":"x"})", kDefaultCell, true},
        KeyCase{"SignalEmptyList", kCarrier, R"({"signal":[]})", kDefaultSignal, true},
        KeyCase{"CellKeys", kCarrier, R"({"cell":{"lac":"12","enb":7}})", R"("enb":7,"lac":"12")",
                true},
        KeyCase{"CellWrongKindFails", kCarrier, R"({"cell":{"lac":12}})",
                "type must be string, but is number", false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The optional parts: null empties, any other value starts from the part's
// defaults, a missing key leaves the part absent.
struct OptionalCase {
    const char* name;
    const char* input;
    // Receives a default network with no parts and adds what the input should produce. A case
    // therefore states only its differences from the default.
    std::function<void(pimpl::Network&)> expected;
};

void PrintTo(const OptionalCase& c, std::ostream* out) {
    *out << c.name;
}

class NetworkOptionalPartTest : public testing::TestWithParam<OptionalCase> {};

// Covers accepted inputs only: a case whose text fails to parse stops at the first assertion with
// the parser's error.
TEST_P(NetworkOptionalPartTest, ReadsToTheExpectedParts) {
    auto parsed = pimpl::parse_record_json<pimpl::Network>(GetParam().input);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    pimpl::Network expected;
    GetParam().expected(expected);
    // Compares the records and not their texts, so an absent part and a part full of defaults
    // count as different. The JSON is written only to explain a failure.
    EXPECT_TRUE(*parsed == expected) << zelto::Network(&*parsed).toJson();
}

// The cases separate two outcomes that are easy to confuse: null leaves the part absent, while {},
// [], 5 and "x" each create it with default values. A caller that tests has_value() sees the
// difference.
INSTANTIATE_TEST_SUITE_P(
    OptionalParts, NetworkOptionalPartTest,
    testing::Values(OptionalCase{"MissingKeysLeaveAllAbsent", "{}", [](pimpl::Network&) {}},
                    OptionalCase{"NullEmpties", R"({"ipV4":null,"wifi":null,"mobile":null})",
                                 [](pimpl::Network&) {}},
                    OptionalCase{"EmptyObjectGivesDefaults", R"({"ipV4":{}})",
                                 [](pimpl::Network& n) { n.ipV4.emplace(); }},
                    OptionalCase{"EmptyListGivesDefaults", R"({"ipV6":[]})",
                                 [](pimpl::Network& n) { n.ipV6.emplace(); }},
                    OptionalCase{"NonObjectGivesDefaults", R"({"wifi":5,"mobileSecondary":"x"})",
                                 [](pimpl::Network& n) {
                                     // The number 5 and the text "x" hold no keys to read, yet
                                     // their keys are present and not null, so both parts exist
                                     // and keep their defaults.
                                     n.wifi.emplace();
                                     n.mobileSecondary.emplace();
                                 }},
                    OptionalCase{"ObjectOverlaysDefaults",
                                 R"({"ipV6":{"available":true},"wifi":{"ssid":"home"}})",
                                 [](pimpl::Network& n) {
                                     // emplace() returns the part it has just built, so one field
                                     // can be set on top of the defaults. The fields the input
                                     // does not mention must keep those defaults.
                                     n.ipV6.emplace().available = true;
                                     n.wifi.emplace().ssid = "home";
                                 }},
                    OptionalCase{
                        "MobileWithoutSecondary", R"({"mobile":{"carriers":[{}]}})",
                        [](pimpl::Network& n) { n.mobile.emplace().carriers.emplace_back(); }}),
    [](const testing::TestParamInfo<OptionalCase>& info) { return info.param.name; });

TEST(NetworkJsonTest, APartIsRebuiltNotMergedOnTheNextRead) {
    zelto::Network network;
    // The first read sets up both things the second one must clear: a whole part, ipV4, and a
    // single field, the ipV6 address.
    ASSERT_TRUE(network.fromJson(R"({"ipV4":{},"ipV6":{"address":"2001:db8::1"}})"));
    ASSERT_TRUE(network.fromJson(R"({"ipV6":{"available":true}})"));
    // The second text does not mention ipV4, and that removes it: a read starts from a default
    // network and not from the current content.
    EXPECT_FALSE(network.ipV4().has_value());
    ASSERT_TRUE(network.ipV6().has_value());
    EXPECT_TRUE(network.ipV6()->available());
    // The same rule holds inside a part: ipV6 is present in both texts, but its old address is
    // gone because the second text gives only "available".
    EXPECT_EQ(network.ipV6()->address(), "");
}

TEST(NetworkJsonTest, AFailingPartLeavesTheWholeNetworkUnchanged) {
    zelto::Network network;
    ASSERT_TRUE(network.fromJson(R"({"name":"kept","wifi":{"ssid":"kept"}})"));
    const std::string before = network.toJson();
    // The name is valid and the fault lies deep inside, in a carrier's status given as text. If
    // fields were stored as they were read, "new" would remain in the network.
    EXPECT_FALSE(network.fromJson(R"({"name":"new","mobile":{"carriers":[{"status":"1"}]}})"));
    // The same check with another kind of part: the port list is a proper array, but its element
    // is itself an array where a number is needed.
    EXPECT_FALSE(network.fromJson(R"({"name":"new","ipV4":{"openedPorts":[[80]]}})"));
    // One comparison after both refusals is enough, since a trace left by either of them would
    // show in the text.
    EXPECT_EQ(network.toJson(), before);
}

// The carrier list: replaced as a whole, each element from the carrier's
// defaults (status 7000), anything but a list or an empty value refused.
struct CarriersCase {
    const char* name;
    const char* input;
    // Holds the expected list on success, or a fragment of the error text when the input must be
    // refused.
    std::expected<std::vector<pimpl::NetworkMobileCarrier>, std::string> expected;
};

void PrintTo(const CarriersCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds a carrier from the defaults plus the caller's changes in a single expression, so that it
// can stand inside the initializer list of an expected carrier list.
pimpl::NetworkMobileCarrier carrier_with(std::function<void(pimpl::NetworkMobileCarrier&)> set) {
    pimpl::NetworkMobileCarrier carrier;
    set(carrier);
    return carrier;
}

class NetworkCarriersTest : public testing::TestWithParam<CarriersCase> {};

TEST_P(NetworkCarriersTest, ReadsTheListAsAWhole) {
    const CarriersCase& c = GetParam();
    auto parsed = pimpl::parse_record_json<pimpl::NetworkMobile>(c.input);
    // Once both sides are known to agree, each may be opened the same way: the error of both when
    // the read failed, the value of both when it succeeded.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (!parsed) {
        // Looks for the fragment anywhere in the message, so other text the parser puts around it
        // does not matter.
        EXPECT_NE(parsed.error().find(c.expected.error()), std::string::npos) << parsed.error();
        return;
    }
    // Only the carrier lists are compared; the other fields of the mobile record play no part in
    // this suite.
    EXPECT_TRUE(parsed->carriers == *c.expected) << zelto::NetworkMobile(&*parsed).toJson();
}

using Carriers = std::vector<pimpl::NetworkMobileCarrier>;

// Null and [] both give an empty list, but {} is refused even though it is empty too. In the
// failing lists the first element is valid and the second is not, which shows that a good
// beginning is not enough for the list to be accepted.
INSTANTIATE_TEST_SUITE_P(
    CarrierLists, NetworkCarriersTest,
    testing::Values(
        CarriersCase{"NullEmpties", R"({"carriers":null})", Carriers{}},
        CarriersCase{"EmptyListEmpties", R"({"carriers":[]})", Carriers{}},
        CarriersCase{"ElementsStartFromDefaults", R"({"carriers":[{},{}]})", Carriers(2)},
        CarriersCase{"ANonObjectElementFailsTheList", R"({"carriers":[{},5]})",
                     std::unexpected("type must be object, but is number")},
        CarriersCase{"ElementsKeepTheirOrder",
                     R"({"carriers":[{"status":7003,"cell":{"pci":"1"}},{"mode":"sa"}]})",
                     Carriers{carrier_with([](auto& c) {
                                  // The code is turned into the enumeration by a cast, so the case
                                  // depends on the number in the JSON and not on an enumerator's
                                  // name.
                                  c.status = static_cast<CarrierStatus>(7003);
                                  // Only the first element sets status and pci. The second sets
                                  // just its mode and must still have status 7000 and an empty
                                  // pci, so nothing carries over from one element to the next.
                                  c.cell.pci = "1";
                              }),
                              carrier_with([](auto& c) { c.mode = "sa"; })}},
        CarriersCase{"ObjectRefused", R"({"carriers":{}})",
                     std::unexpected("type must be array, but is object")},
        CarriersCase{"NumberRefused", R"({"carriers":7000})",
                     std::unexpected("type must be array, but is number")},
        CarriersCase{"BadElementFailsTheList", R"({"carriers":[{},{"registred":2}]})",
                     std::unexpected("type must be boolean, but is number")}),
    [](const testing::TestParamInfo<CarriersCase>& info) { return info.param.name; });

}  // namespace
