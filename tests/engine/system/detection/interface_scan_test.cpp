// One scan over a scripted machine: which interface carries the traffic,
// which of its addresses and gateways are taken, its adapter facts, and what
// the Network record shows of it.
#include "engine/system/detection/interface_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/network/socket/address_family.h"
#include "engine/system/detection/interface_record.h"
#include "engine/system/detection/network_records.h"
#include "engine/system/fakes/scripted_probe.h"

namespace {

using namespace detection::network;
using system_probes::LinkFacts;
using system_probes::WifiLink;
using zelto_test::ip;
using zelto_test::Machine;
using zelto_test::ScriptedProbe;

// Runs scripted machines through the interface scan and checks each stage of the result. A Machine
// lists addresses, links, radios and gateways; ScriptedProbe answers the scan's queries from it,
// and the scan picks an interface and fills a CurrentInterface. toNetworkRecords then writes that
// structure into the Network record as text and enum values. The link helpers below give the
// adapter facts that decide an interface's type, speed and duplex. The adapter tests skip the scan
// and call buildInterfaceRecord themselves, so they query the probe's addresses first.
constexpr utils::network::AddressFamily v4 = utils::network::AddressFamily::IPv4;
constexpr utils::network::AddressFamily v6 = utils::network::AddressFamily::IPv6;

// A wired link whose speed is in bits per second: 1'000'000'000 reads back as 1000 in both
// directions. The last field is the duplex, where 2 is the mode named "Full".
LinkFacts ethernet(std::uint32_t index) {
    return LinkFacts{index, "e1000e", false, 1'000'000'000, 2};
}

// The link itself reports no speed and no duplex. Any speed the tests see on a radio therefore
// comes from its WifiLink, and the duplex of 1 they expect is set because it is a radio.
LinkFacts wireless(std::uint32_t index) {
    return LinkFacts{index, "iwlwifi", true, 0, 0};
}

// A connected radio in which only the signal quality varies. PHY type 8 is the one that ends up as
// "802_11ac" in the record.
WifiLink association(std::uint8_t quality) {
    WifiLink link;
    link.connected = true;
    link.ssid = "home";
    // The byte 0x0c shows that the text form pads to two digits: aa:bb:0c:dd:ee:01.
    link.bssid = {0xAA, 0xbb, 0x0c, 0xdd, 0xee, 0x01};
    link.signalQuality = quality;
    link.phyType = 8;
    // Neither rate is a whole number of megabits, so rounding shows: 866.7 becomes 867 and 1.5
    // becomes 2, where truncation would give 866 and 1.
    link.rxBitsPerSecond = 866'700'000;
    link.txBitsPerSecond = 1'500'000;
    return link;
}

// The script has a single state. The probe is destroyed on return, so the result must not refer
// back to it.
ScanResult scanOnce(Machine machine) {
    ScriptedProbe probe({std::move(machine)});
    return scanInterfaces(probe);
}

// Both flags give Any, and neither gives an empty optional instead of a family value.
TEST(FamiliesFromFlagsTest, Table) {
    EXPECT_EQ(familiesFromFlags(true, true), IpFamilies(utils::network::AddressFamily::Any));
    EXPECT_EQ(familiesFromFlags(true, false), IpFamilies(utils::network::AddressFamily::IPv4));
    EXPECT_EQ(familiesFromFlags(false, true), IpFamilies(utils::network::AddressFamily::IPv6));
    EXPECT_EQ(familiesFromFlags(false, false), std::nullopt);
}

// Being usable counts, not being listed early: both eth0 addresses are present but unusable, so
// wlan0 wins with 2001:db8::7 although eth0 comes before it.
TEST(InterfaceScanTest, TheFirstUsableAddressChoosesTheInterface) {
    Machine machine;
    // The second field marks the entry as internal. Since the address is also in the usable list,
    // that flag alone keeps lo from winning.
    machine.addresses.push_back({"lo", true, ip("127.0.0.1"), {}});
    machine.usable.push_back(ip("127.0.0.1"));  // internal: never chosen
    machine.address("eth0", "10.0.0.5", false)
        .address("wlan0", "2001:db8::7")
        .address("eth0", "2001:db8::5", false, {2, 0, 0, 0, 0, 2})
        .address("wlan0", "192.168.1.7", false);
    // The facts are those of a wired adapter despite the interface name, and the scan chooses
    // wlan0 all the same.
    machine.links["wlan0"] = ethernet(3);
    const ScanResult scan = scanOnce(machine);

    ASSERT_TRUE(scan.currentInterface);
    const CurrentInterface& current = *scan.currentInterface;
    EXPECT_EQ(current.name, "wlan0");
    ASSERT_TRUE(current.ipV4);
    EXPECT_FALSE(current.ipV4->usable) << "the other family is present but not usable";
    EXPECT_EQ(current.ipV4->address, ip("192.168.1.7"));
    EXPECT_EQ(scan.localIpFamilies, IpFamilies(utils::network::AddressFamily::IPv6));
    EXPECT_EQ(scan.defaultInterfaceIpFamilies, IpFamilies(utils::network::AddressFamily::IPv6));
}

TEST(InterfaceScanTest, EachFamilyKeepsItsFirstUsableAddressElseTheLastOne) {
    Machine machine;
    machine.address("eth0", "10.0.0.1", false)
        .address("eth0", "10.0.0.2")
        .address("eth0", "10.0.0.3")
        .address("eth0", "2001:db8::1", false)
        .address("eth0", "2001:db8::2", false);
    machine.links["eth0"] = ethernet(2);
    const ScanResult scan = scanOnce(machine);

    ASSERT_TRUE(scan.currentInterface);
    EXPECT_EQ(scan.currentInterface->ipV4->address, ip("10.0.0.2"));
    EXPECT_TRUE(scan.currentInterface->ipV4->usable);
    EXPECT_EQ(scan.currentInterface->ipV6->address, ip("2001:db8::2"));
    EXPECT_FALSE(scan.currentInterface->ipV6->usable);
    // The unusable IPv6 address is recorded but does not add its family.
    EXPECT_EQ(scan.defaultInterfaceIpFamilies, IpFamilies(utils::network::AddressFamily::IPv4));
}

// Gateways are looked up by interface index and family, and the index comes from the link facts.
// Index 2 finds the IPv6 route; the IPv4 route belongs to index 7 and must not be borrowed.
TEST(InterfaceScanTest, GatewaysComeFromTheInterfacesDefaultRoutes) {
    Machine machine;
    machine.address("eth0", "10.0.0.5").address("eth0", "2001:db8::5");
    machine.links["eth0"] = ethernet(2);
    machine.gateways[{2, v6}] = ip("fe80::1");
    machine.gateways[{7, v4}] = ip("10.9.9.9");  // another interface's route
    const ScanResult scan = scanOnce(machine);

    ASSERT_TRUE(scan.currentInterface);
    EXPECT_EQ(scan.currentInterface->ipV4->gateway, ip("0.0.0.0"));
    EXPECT_EQ(scan.currentInterface->ipV6->gateway, ip("fe80::1"));
    // A missing IPv4 gateway does not take IPv4 out of the families.
    EXPECT_EQ(scan.defaultInterfaceIpFamilies, IpFamilies(utils::network::AddressFamily::Any));

    zelto::pimpl::Network record;
    toNetworkRecords(record, *scan.currentInterface);
    // A missing gateway is written as the unspecified address, not as empty text.
    EXPECT_EQ(record.ipV4->addressGateway, "0.0.0.0");
    EXPECT_EQ(record.ipV6->addressGateway, "fe80::1");
}

// tun0 has addresses but no link facts. It can still be chosen, with a default Nic in which even
// the adapter name is unset.
TEST(InterfaceScanTest, AnUnknownLinkHasNoAdapterAndNoGateways) {
    Machine machine;
    machine.address("tun0", "10.8.0.2").address("tun0", "fd00::2");
    // A route filed under index 0 must not be matched to an interface whose index is unknown.
    machine.gateways[{0, v4}] = ip("10.8.0.1");
    const ScanResult scan = scanOnce(machine);

    ASSERT_TRUE(scan.currentInterface);
    EXPECT_EQ(scan.currentInterface->nic, types::Nic{});
    EXPECT_EQ(scan.currentInterface->ipV4->gateway, ip("0.0.0.0"));
    EXPECT_EQ(scan.currentInterface->ipV6->gateway, ip("::"));
    // The placeholder gateway still has to carry the family of its address.
    EXPECT_EQ(scan.currentInterface->ipV6->gateway.kind, utils::network::IpAddress::IPv6);
}

// The only usable address is internal and the only external one is unusable, so there is no
// interface and both family results are empty.
TEST(InterfaceScanTest, WithoutAUsableAddressThereIsNoInterface) {
    Machine machine;
    machine.addresses.push_back({"lo", true, ip("127.0.0.1"), {}});
    machine.usable.push_back(ip("127.0.0.1"));
    machine.address("eth0", "10.0.0.5", false);
    const ScanResult scan = scanOnce(machine);
    EXPECT_FALSE(scan.currentInterface);
    EXPECT_EQ(scan.localIpFamilies, std::nullopt);
    EXPECT_EQ(scan.defaultInterfaceIpFamilies, std::nullopt);
}

// eth0 is chosen because its usable address comes first. wg0 adds IPv6 to the machine's local
// families but not to those of the chosen interface.
TEST(InterfaceScanTest, LocalFamiliesLookAtEveryInterface) {
    Machine machine;
    machine.address("eth0", "10.0.0.5").address("wg0", "fd00::5");
    // One probe serves both calls, since the script's last state repeats.
    ScriptedProbe probe({machine});
    EXPECT_EQ(checkLocalIpFamilies(probe), IpFamilies(utils::network::AddressFamily::Any));
    const ScanResult scan = scanInterfaces(probe);
    EXPECT_EQ(scan.localIpFamilies, IpFamilies(utils::network::AddressFamily::Any));
    EXPECT_EQ(scan.defaultInterfaceIpFamilies, IpFamilies(utils::network::AddressFamily::IPv4))
        << "eth0 has no IPv6";
}

// The type is 1 only for a radio with the Wi-Fi library present; a radio without it is treated as
// wired, with type 2 and the link's own duplex. Speeds are expected in megabits per second.
TEST(InterfaceRecordTest, AdapterKinds) {
    const struct {
        const char* name;
        LinkFacts link;
        bool library;
        std::optional<WifiLink> wifi;
        int type;
        int duplex;
        bool wifiBlock;
        std::uint64_t down;
        std::uint64_t up;
    } cases[] = {
        {"wired", ethernet(2), true, std::nullopt, 2, 2, false, 1000, 1000},
        {"wired, unknown duplex", LinkFacts{2, "virtio_net", false, 0, 0}, true, std::nullopt, 2, 0,
         false, 0, 0},
        {"associated radio", wireless(3), true, association(37), 1, 1, true, 867, 2},
        {"radio not associated", wireless(3), true, WifiLink{}, 1, 1, true, 0, 0},
        {"radio whose query fails", wireless(3), true, std::nullopt, 1, 1, true, 0, 0},
        {"radio without the Wi-Fi library", LinkFacts{3, "iwlwifi", true, 0, 2}, false,
         association(37), 2, 2, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine;
        machine.links["if0"] = c.link;
        // Leaving the entry out is how the script makes the Wi-Fi query fail.
        if (c.wifi) {
            machine.wifi["if0"] = *c.wifi;
        }
        ScriptedProbe probe({machine});
        probe.wifiLibrary = c.library;
        // Must come before buildInterfaceRecord, which runs here without a scan around it. The
        // returned addresses are not needed.
        probe.interfaceAddresses();
        const NicRecord record = buildInterfaceRecord("if0", probe);
        EXPECT_EQ(record.nic.type, c.type);
        EXPECT_EQ(record.nic.duplex, c.duplex);
        // The block follows the radio and the library, not the association: it is present even
        // when the query fails.
        EXPECT_EQ(record.nic.wifi.has_value(), c.wifiBlock);
        EXPECT_EQ(record.nic.downLinkSpeed, c.down);
        EXPECT_EQ(record.nic.upLinkSpeed, c.up);
        EXPECT_EQ(record.nic.name, "if0");
        EXPECT_EQ(record.nic.controller, c.link.controller);
        EXPECT_EQ(record.interfaceIndex, c.link.index);
    }
}

// A present Wi-Fi block means that the adapter is a radio, not that it is connected. Without an
// association, its contents equal a default Wifi.
TEST(InterfaceRecordTest, AnUnassociatedRadioShowsTheDefaultWifiBlock) {
    Machine machine;
    machine.links["wlan0"] = wireless(3);
    machine.wifi["wlan0"] = WifiLink{};
    ScriptedProbe probe({machine});
    probe.interfaceAddresses();
    const NicRecord record = buildInterfaceRecord("wlan0", probe);
    ASSERT_TRUE(record.nic.wifi);
    EXPECT_EQ(*record.nic.wifi, types::Wifi{});
    EXPECT_EQ(record.nic.wifi->standard, types::wifi_standard_unknown);
}

TEST(NetworkRecordsTest, AWifiInterfaceFillsTheRecord) {
    Machine machine;
    const system_probes::MacAddress mac = {0x02, 0x1A, 0xff, 0, 0xC0, 0x01};
    machine.address("wlan0", "192.168.1.7", true, mac).address("wlan0", "2001:db8::7", true, mac);
    machine.links["wlan0"] = wireless(3);
    machine.wifi["wlan0"] = association(37);
    machine.gateways[{3, v4}] = ip("192.168.1.1");
    const ScanResult scan = scanOnce(machine);
    ASSERT_TRUE(scan.currentInterface);

    zelto::pimpl::Network record;
    // These fields are not the scan's to fill. They are set beforehand to prove that
    // toNetworkRecords updates the record in place instead of replacing it.
    record.typeSystem = 5;
    record.ipDefaultStack = 4;
    record.ipV4.emplace().ispName = "kept";  // the network-information request's field
    record.mobile.emplace();
    toNetworkRecords(record, *scan.currentInterface);

    EXPECT_EQ(record.type, zelto::NetworkInterfaceType::Wifi);
    EXPECT_EQ(record.macAddress, "02:1a:ff:00:c0:01");
    EXPECT_EQ(record.name, "wlan0");
    EXPECT_EQ(record.controllerName, "iwlwifi");
    EXPECT_EQ(record.downLinkSpeed, 867u) << "866.7 Mbit/s";
    EXPECT_EQ(record.upLinkSpeed, 2u) << "1.5 Mbit/s";
    // The link reports duplex 0, but a radio is given 1, which reads "Half".
    EXPECT_EQ(record.duplexMode, "Half");
    ASSERT_TRUE(record.wifi);
    EXPECT_EQ(record.wifi->ssid, "home");
    EXPECT_EQ(record.wifi->bssid, "aa:bb:0c:dd:ee:01");
    EXPECT_EQ(record.wifi->signalLevel, 37);
    EXPECT_EQ(record.wifi->signalRssi, -92);
    EXPECT_EQ(record.wifi->standard, "802_11ac");
    EXPECT_EQ(record.wifi->frequency, 0u);
    ASSERT_TRUE(record.ipV4);
    EXPECT_EQ(record.ipV4->addressLocal, "192.168.1.7");
    EXPECT_EQ(record.ipV4->addressGateway, "192.168.1.1");
    EXPECT_EQ(record.ipV4->ispName, "kept");
    ASSERT_TRUE(record.ipV6);
    EXPECT_EQ(record.ipV6->addressLocal, "2001:db8::7");
    EXPECT_EQ(record.ipV6->addressGateway, "::");
    EXPECT_EQ(record.typeSystem, 5u);
    EXPECT_EQ(record.ipDefaultStack, 4);
    EXPECT_TRUE(record.mobile);
}

// The name stays "eth0" in every case, so the type can only come from nic.type.
TEST(NetworkRecordsTest, AbsentPartsAreRemovedAndTypesMapped) {
    const struct {
        int nicType;
        zelto::NetworkInterfaceType type;
    } cases[] = {{0, zelto::NetworkInterfaceType::None},
                 {1, zelto::NetworkInterfaceType::Wifi},
                 {2, zelto::NetworkInterfaceType::Ethernet},
                 {3, zelto::NetworkInterfaceType::Other}};
    for (const auto& c : cases) {
        CurrentInterface interface;
        interface.name = "eth0";
        interface.nic.type = c.nicType;
        zelto::pimpl::Network record;
        // The blocks exist beforehand, so finding them empty afterwards proves that they were
        // removed.
        record.ipV4.emplace();
        record.ipV6.emplace();
        record.wifi.emplace();
        toNetworkRecords(record, interface);
        EXPECT_EQ(record.type, c.type) << c.nicType;
        EXPECT_FALSE(record.ipV4);
        EXPECT_FALSE(record.ipV6);
        EXPECT_FALSE(record.wifi);
        EXPECT_EQ(record.duplexMode, "Unknown");
        // An all-zero hardware address is still written out in full.
        EXPECT_EQ(record.macAddress, "00:00:00:00:00:00");
    }
}

}  // namespace
