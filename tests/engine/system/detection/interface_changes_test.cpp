// compareInterfaces: which change events a scan reports against the previous
// one, and when the address families must be checked again; and the rule
// that decides whether a link beats the best one seen.
#include "engine/system/detection/interface_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/events/event_rows.h"
#include "engine/system/fakes/scripted_probe.h"

namespace {

using namespace detection::network;
using zelto_test::ip;

// The comparison reports compact indexes rather than the full event values, so the expected
// constants are converted the same way.
constexpr event::EventId kType = event::compact_index(zelto::ZeltoEventNetworkChangeType);
constexpr event::EventId kController =
    event::compact_index(zelto::ZeltoEventNetworkChangeController);
constexpr event::EventId kLinkSpeed = event::compact_index(zelto::ZeltoEventNetworkChangeLinkSpeed);
constexpr event::EventId kIpv4 = event::compact_index(zelto::ZeltoEventNetworkChangeIpv4);
constexpr event::EventId kIpv6 = event::compact_index(zelto::ZeltoEventNetworkChangeIpv6);
constexpr event::EventId kWifi = event::compact_index(zelto::ZeltoEventNetworkChangeWifi);
constexpr event::EventId kSignal = event::compact_index(zelto::ZeltoEventNetworkChangeWifiSignal);

// A Wi-Fi interface with both families.
CurrentInterface wifiInterface() {
    // The common starting point of the tests. The cases depend on these values: each change must
    // set a field to something different from what stands here, or no event would be reported.
    CurrentInterface interface;
    interface.name = "wlan0";
    interface.nic.type = 1;
    interface.nic.name = "wlan0";
    interface.nic.controller = "iwlwifi";
    interface.nic.downLinkSpeed = 867;
    interface.nic.upLinkSpeed = 650;
    interface.nic.duplex = 1;
    interface.nic.wifi = types::Wifi{"home", "aa:bb:cc:dd:ee:ff", 0, -80, 60, 1};
    interface.macAddress = {2, 0, 0, 0, 0, 1};
    interface.ipV4 = types::IpInfo{true, ip("192.168.1.10"), ip("192.168.1.1")};
    interface.ipV6 = types::IpInfo{true, ip("2001:db8::10"), ip("fe80::1")};
    return interface;
}

// Applies one change at a time to a copy and checks the events and the flag. Only a new adapter
// type or name, or a difference in an address block, asks for the families to be checked again;
// MAC, speed and Wi-Fi changes do not. A new interface name or controller text on its own reports
// nothing.
TEST(CompareInterfacesTest, EachChangeReportsItsEvent) {
    const struct {
        const char* change;
        // Edits a copy of the previous interface in place. The expected events are compared as an
        // ordered list, so their sequence matters as well.
        std::function<void(CurrentInterface&)> apply;
        std::vector<event::EventId> events;
        bool familiesChanged;
    } cases[] = {
        {"nothing", [](CurrentInterface&) {}, {}, false},
        {"nic type", [](CurrentInterface& i) { i.nic.type = 2; }, {kType}, true},
        {"nic name", [](CurrentInterface& i) { i.nic.name = "wlan1"; }, {kType}, true},
        {"interface name only", [](CurrentInterface& i) { i.name = "wlan1"; }, {}, false},
        {"controller text only", [](CurrentInterface& i) { i.nic.controller = "x"; }, {}, false},
        {"mac", [](CurrentInterface& i) { i.macAddress[5] = 9; }, {kController}, false},
        {"down speed", [](CurrentInterface& i) { i.nic.downLinkSpeed = 1; }, {kLinkSpeed}, false},
        {"up speed", [](CurrentInterface& i) { i.nic.upLinkSpeed = 1; }, {kLinkSpeed}, false},
        {"duplex", [](CurrentInterface& i) { i.nic.duplex = 2; }, {kLinkSpeed}, false},
        {"ipv4 gateway",
         [](CurrentInterface& i) { i.ipV4->gateway = ip("192.168.1.254"); },
         {kIpv4},
         true},
        {"ipv4 address",
         [](CurrentInterface& i) { i.ipV4->address = ip("192.168.1.11"); },
         {kIpv4},
         true},
        {"ipv4 usable", [](CurrentInterface& i) { i.ipV4->usable = false; }, {kIpv4}, true},
        {"ipv4 gone", [](CurrentInterface& i) { i.ipV4.reset(); }, {kIpv4}, true},
        {"ipv6 gone", [](CurrentInterface& i) { i.ipV6.reset(); }, {kIpv6}, true},
        {"ssid", [](CurrentInterface& i) { i.nic.wifi->ssid = "work"; }, {kWifi}, false},
        {"bssid",
         [](CurrentInterface& i) { i.nic.wifi->bssid = "00:00:00:00:00:01"; },
         {kWifi},
         false},
        {"frequency", [](CurrentInterface& i) { i.nic.wifi->frequency = 5180; }, {kWifi}, false},
        {"standard", [](CurrentInterface& i) { i.nic.wifi->standard = 0; }, {kWifi}, false},
        {"rssi", [](CurrentInterface& i) { i.nic.wifi->signalRssi = -92; }, {kSignal}, false},
        {"signal level",
         [](CurrentInterface& i) { i.nic.wifi->signalLevel = 37; },
         {kSignal},
         false},
        {"ssid and signal",
         [](CurrentInterface& i) {
             // Network identity and signal are reported separately, so a change in both gives two
             // events, while several differences within one group give a single one.
             i.nic.wifi->ssid = "work";
             i.nic.wifi->signalLevel = 37;
         },
         {kWifi, kSignal},
         false},
        {"address and speed",
         [](CurrentInterface& i) {
             // The address is changed before the speed, yet the link speed is expected first: the
             // order of the events is set by the comparison and not by what changed first.
             i.ipV6->address = ip("2001:db8::11");
             i.nic.upLinkSpeed = 1;
         },
         {kLinkSpeed, kIpv6},
         true},
    };
    for (const auto& c : cases) {
        const CurrentInterface previous = wifiInterface();
        // Starting from an exact copy makes the applied change the only difference between the two
        // sides.
        CurrentInterface now = previous;
        c.apply(now);
        const InterfaceChanges changes = compareInterfaces(now, previous);
        EXPECT_EQ(changes.events, c.events) << c.change;
        EXPECT_EQ(changes.familiesChanged, c.familiesChanged) << c.change;
    }
}

TEST(CompareInterfacesTest, UnpluggingAWifiLinkReportsEverything) {
    // The new state goes first and the previous one second. An empty interface differs from the
    // full one in every group, so this list also shows the complete order of the events.
    const InterfaceChanges changes = compareInterfaces(CurrentInterface{}, wifiInterface());
    EXPECT_EQ(changes.events, (std::vector<event::EventId>{kType, kController, kLinkSpeed, kIpv4,
                                                           kIpv6, kWifi, kSignal}));
    EXPECT_TRUE(changes.familiesChanged);
}

// Without names on either side there is no interface to speak of, and the comparison stays silent.
TEST(CompareInterfacesTest, TwoEmptyInterfacesReportNothing) {
    CurrentInterface a;
    CurrentInterface b;
    b.macAddress[0] = 1;  // not even a MAC difference counts without names
    const InterfaceChanges changes = compareInterfaces(a, b);
    EXPECT_TRUE(changes.events.empty());
    EXPECT_FALSE(changes.familiesChanged);
}

TEST(CompareInterfacesTest, AMissingWifiBlockComparesAsTheDefaultBlock) {
    // Only the Wi-Fi block differs between the two sides: absent on one, present with default
    // values on the other. Treating absence as the default block means that gaining or losing a
    // block counts only when it holds something other than the defaults.
    CurrentInterface wired = wifiInterface();
    wired.nic.wifi.reset();
    CurrentInterface withDefaultBlock = wired;
    withDefaultBlock.nic.wifi = types::Wifi{};
    EXPECT_TRUE(compareInterfaces(withDefaultBlock, wired).events.empty());
}

// One greater field wins even when others are worse, so this is not a strict ranking: with 868
// down and 0 up against 867 and 650, each side beats the other. Callers cannot use it as a sort
// order.
TEST(BetterInterfaceTest, OneGreaterFieldIsEnough) {
    const struct {
        const char* change;
        std::function<void(CurrentInterface&)> apply;
        bool better;
    } cases[] = {
        {"same", [](CurrentInterface&) {}, false},
        {"faster down, slower up",
         [](CurrentInterface& i) {
             // The download speed rises by just 1 while the upload speed falls from 650 to 0, and
             // the candidate still counts as better.
             i.nic.downLinkSpeed += 1;
             i.nic.upLinkSpeed = 0;
         },
         true},
        {"faster up", [](CurrentInterface& i) { i.nic.upLinkSpeed += 1; }, true},
        {"full duplex", [](CurrentInterface& i) { i.nic.duplex = 2; }, true},
        {"higher frequency", [](CurrentInterface& i) { i.nic.wifi->frequency = 5180; }, true},
        {"stronger level", [](CurrentInterface& i) { i.nic.wifi->signalLevel += 1; }, true},
        {"stronger rssi", [](CurrentInterface& i) { i.nic.wifi->signalRssi += 1; }, true},
        {"weaker everything",
         [](CurrentInterface& i) {
             // Lower values alone never make a candidate better, and equal ones do not either, as
             // the first case shows.
             i.nic.downLinkSpeed -= 1;
             i.nic.wifi->signalRssi -= 1;
         },
         false},
        {"stronger signal but no wifi on one side",
         [](CurrentInterface& i) {
             i.nic.wifi->signalLevel += 1;
             // Without a Wi-Fi block on the candidate there is no signal to win by, and the
             // remaining fields equal those of the best interface.
             i.nic.wifi.reset();
         },
         false},
    };
    for (const auto& c : cases) {
        const CurrentInterface best = wifiInterface();
        CurrentInterface candidate = best;
        c.apply(candidate);
        // The candidate goes first and the best interface so far second; since the rule is not
        // symmetric, swapping them changes the question.
        EXPECT_EQ(isBetterInterface(candidate, best), c.better) << c.change;
    }
}

// Signal strengths are negative, so the value nearer to zero is the stronger one: -60 beats -90
// although its magnitude is smaller. Both directions are checked, as all the other fields are
// equal here.
TEST(BetterInterfaceTest, TheRssiComparisonIsSigned) {
    CurrentInterface best = wifiInterface();
    best.nic.wifi->signalRssi = -90;
    CurrentInterface candidate = best;
    candidate.nic.wifi->signalRssi = -60;
    EXPECT_TRUE(isBetterInterface(candidate, best));
    EXPECT_FALSE(isBetterInterface(best, candidate));
}

}  // namespace
