// A netInfo reply in the NetworkIp record of its family: what is written, and
// which replies count as a change of the family's provider facts.
#include "engine/system/netinfo/network_ip_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/events/event_rows.h"
#include "support/event_recorder.h"

namespace {

using web_service::Isp;
using web_service::net_info::Response;

// Applies replies to a NetworkIp record with update_network_ip() and checks the fields it writes
// and the event it raises. full_isp() and reply_of() build a complete reply, and each case changes
// one member of it. The record is the only memory between two replies: an update compares the new
// facts with it and then overwrites them. The caller chooses the event, which is why the second
// test can use the IPv6 event for IPv4 addresses too.
constexpr int kIpv4ChangeEvent = 27200;

Isp full_isp() {
    Isp isp;
    isp.ip = "203.0.113.7";
    isp.ipReverse = "host-7.example.net";
    isp.ipVersion = 4;
    isp.name = "Example Telecom";
    isp.techno = "FTTH";
    isp.comment = "fibre";
    // The number comes as text or as an integer. Text is stored as it is, with its "AS", while the
    // integer 64500 becomes "64500".
    isp.asn = std::string("AS64500");
    return isp;
}

Response reply_of(Isp isp, std::string country = "FR") {
    Response reply;
    reply.dateTime = "2024-01-01 00:00:00";
    reply.isp = std::move(isp);
    web_service::GeoIp geo_ip;
    geo_ip.countryCode = std::move(country);
    reply.geoIp = std::move(geo_ip);
    return reply;
}

TEST(NetworkIpUpdateTest, WritesTheReplyAndLeavesPortsAndLocalAddressesAlone) {
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    zelto::pimpl::NetworkIp record;
    // These three members are not part of a reply, so the update must leave them as they are set
    // here.
    record.openedPorts = {80, 443};
    record.addressLocal = "192.168.1.20";
    record.addressGateway = "192.168.1.1";

    Isp isp = full_isp();
    isp.asn = 64500;
    network::update_network_ip(record, reply_of(std::move(isp)), events,
                               event::compact_index(zelto::ZeltoEventNetworkChangeIpv4));

    EXPECT_TRUE(record.available);
    EXPECT_EQ(record.address, "203.0.113.7");
    EXPECT_EQ(record.addressReverse, "host-7.example.net");
    EXPECT_EQ(record.asn, "64500");
    EXPECT_EQ(record.ispName, "Example Telecom");
    EXPECT_EQ(record.ispCountry, "FR");
    EXPECT_EQ(record.technology, "FTTH");
    EXPECT_EQ(record.comment, "fibre");
    EXPECT_EQ(record.openedPorts, (std::vector<std::uint16_t>{80, 443}));
    EXPECT_EQ(record.addressLocal, "192.168.1.20");
    EXPECT_EQ(record.addressGateway, "192.168.1.1");
    EXPECT_EQ(recorder.ids, std::vector<int>{kIpv4ChangeEvent});

    // Absent members empty what they write; a reply without "GeoIp" has no
    // country.
    Isp bare;
    // Only the address is set, and the record filled above is used again, so a member that the
    // update skipped would still show its old value.
    bare.ip = "203.0.113.7";
    Response no_geo = reply_of(std::move(bare));
    no_geo.geoIp.reset();
    network::update_network_ip(record, no_geo, events,
                               event::compact_index(zelto::ZeltoEventNetworkChangeIpv4));
    EXPECT_EQ(record.addressReverse, "");
    EXPECT_EQ(record.asn, "");
    EXPECT_EQ(record.ispName, "");
    EXPECT_EQ(record.ispCountry, "");
    EXPECT_EQ(record.technology, "");
    EXPECT_EQ(record.comment, "");
}

// Two replies in a row: does the second count as a change?
TEST(NetworkIpUpdateTest, OnlyAChangedFactMakesTheSecondReplyAChange) {
    using Change = void (*)(Isp&);
    // A plain function pointer is enough because the lambdas capture nothing; each one edits its
    // own fresh copy of full_isp().
    struct Case {
        const char* name;
        Change first;  // applied to full_isp()
        Change second;
        bool changed;
    };
    const Change same = [](Isp&) {};
    const Change no_techno = [](Isp& isp) { isp.techno.reset(); };
    const Change no_reverse = [](Isp& isp) { isp.ipReverse.reset(); };
    const Change numeric_asn = [](Isp& isp) { isp.asn = 64500; };
    const Change no_asn = [](Isp& isp) { isp.asn.reset(); };
    const Change v6 = [](Isp& isp) { isp.ip = "2001:db8::7"; };
    // An absent member is stored as an empty string, so a second reply that lacks it too must
    // compare equal to that. An integer is compared in its text form: 64500 equals a stored
    // "64500". The comment is written but does not count as a change.
    const Case cases[] = {
        {"the same reply", same, same, false},
        {"both without Techno", no_techno, no_techno, false},
        {"both without IPReverse", no_reverse, no_reverse, false},
        {"both with a numeric ASN", numeric_asn, numeric_asn, false},
        {"a numeric ASN equal to the stored text", [](Isp& isp) { isp.asn = "64500"; }, numeric_asn,
         false},
        {"both without ASN", no_asn, no_asn, false},
        {"two spellings of one IPv6 address", v6,
         [](Isp& isp) { isp.ip = "2001:0DB8:0000:0000:0000:0000:0000:0007"; }, false},
        {"another comment", same, [](Isp& isp) { isp.comment = "copper"; }, false},
        {"another address", same, [](Isp& isp) { isp.ip = "203.0.113.8"; }, true},
        {"another IPv6 address", v6, [](Isp& isp) { isp.ip = "2001:db8::8"; }, true},
        {"another provider", same, [](Isp& isp) { isp.name = "Other"; }, true},
        {"provider gone", same, [](Isp& isp) { isp.name.reset(); }, true},
        {"another technology", same, [](Isp& isp) { isp.techno = "DSL"; }, true},
        {"technology gone", same, no_techno, true},
        {"technology appears", no_techno, same, true},
        {"another reverse name", same, [](Isp& isp) { isp.ipReverse = "x.net"; }, true},
        {"another ASN", same, [](Isp& isp) { isp.asn = "AS64501"; }, true},
        {"ASN gone", same, no_asn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        event::EventManager events;
        zelto_test::EventRecorder recorder{events};
        zelto::pimpl::NetworkIp record;
        Isp first = full_isp();
        c.first(first);
        Isp second = full_isp();
        c.second(second);
        // Copied now, because second is moved into its reply before the address is checked.
        const std::string second_ip = second.ip;
        const auto change = event::compact_index(zelto::ZeltoEventNetworkChangeIpv6);

        network::update_network_ip(record, reply_of(std::move(first)), events, change);
        ASSERT_EQ(recorder.ids, std::vector<int>{27210}) << "a fresh record always changes";
        // Asked before the second update, which overwrites the facts that the comparison needs.
        EXPECT_EQ(network::isp_differs(record, second), c.changed);
        // The country goes from "FR" to "DE" in every case, so the cases that expect no second
        // event also show that a new country alone is not a change.
        network::update_network_ip(record, reply_of(std::move(second), "DE"), events, change);
        EXPECT_EQ(recorder.count(27210), c.changed ? 2 : 1);
        // For the two spellings of one IPv6 address no event is raised, yet the record takes the
        // long form of the second reply in place of 2001:db8::7.
        EXPECT_EQ(record.address, second_ip) << "the address is kept as the reply spells it";
        EXPECT_EQ(record.ispCountry, "DE");
    }
}

}  // namespace
