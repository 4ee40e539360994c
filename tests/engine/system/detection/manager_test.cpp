// The detection task over scripted scans: the records it keeps, the events it
// emits per scan, when it calls the network-change handler, and how it stops.
// Scans run every few milliseconds on the real scanning thread; the script's
// last state repeats, so every run settles into scans that change nothing.
#include "engine/system/detection/manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/async/async_context.h"
#include "engine/system/fakes/scripted_probe.h"
#include "support/event_recorder.h"
#include "support/test_loop.h"

namespace {

using namespace detection::network;
using namespace std::chrono_literals;
using system_probes::LinkFacts;
using system_probes::WifiLink;
using utils::event_loop::ResumeReason;
using zelto_test::Machine;
using zelto_test::ScriptedProbe;

// Drives a Manager through scripted machine states and checks what each scan leaves behind. Scans
// made on the scanning thread are posted to the test's loop, where differences from the previous
// interface become events, closed by one kUpdatedEvent. A change of type or IPv4 address also
// calls the handler, while a change of signal or link speed does not. The manager writes to two
// records owned by the fixture: network follows the latest scan, and networkBest keeps the best
// link seen. Tests create the manager, start it, let it settle and then read those records, the
// event order and the handler calls.
constexpr int kTypeEvent = 27100, kIpv4Event = 27200, kWifiEvent = 27300, kSignalEvent = 27310;
constexpr int kControllerEvent = 27500, kLinkSpeedEvent = 27600, kUpdatedEvent = 26100;

// The speed is given in megabits and stored in bits per second: 100 becomes 100'000'000 and is
// read back as 100. Two states that differ in one argument differ in just that fact.
Machine wired(const char* address, std::uint64_t megabits = 1000) {
    Machine machine;
    machine.address("eth0", address);
    machine.links["eth0"] = LinkFacts{2, "e1000e", false, megabits * 1'000'000, 2};
    return machine;
}

// Everything but the quality is fixed, so going from radio(60) to radio(37) moves the signal
// alone. The rates read back as 1200 down and 600 up.
Machine radio(std::uint8_t quality) {
    Machine machine;
    machine.address("wlan0", "192.168.1.7");
    machine.links["wlan0"] = LinkFacts{3, "iwlwifi", true, 0, 0};
    WifiLink link;
    link.connected = true;
    link.ssid = "home";
    link.signalQuality = quality;
    link.phyType = 10;
    link.rxBitsPerSecond = 1'200'000'000;
    link.txBitsPerSecond = 600'000'000;
    machine.wifi["wlan0"] = link;
    return machine;
}

// Each manager is a local of its test and so is destroyed before these members, which it uses by
// reference while it runs.
class DetectionManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<Manager> makeManager(std::vector<Machine> script) {
        // The fixture keeps its own share of the probe, so the scan counter can be read even after
        // the manager is gone.
        probe = std::make_shared<ScriptedProbe>(std::move(script));
        return std::make_unique<Manager>(
            &root, events, network, networkBest, IpFamilies(utils::network::AddressFamily::IPv4),
            [this](IpFamilies local, IpFamilies defaultInterface) {
                // Records the arguments in call order, so tests can check both how often the
                // handler ran and with which families.
                handlerCalls.emplace_back(local, defaultInterface);
            },
            probe, 2ms);
    }

    // Runs the loop until the script's last state has been scanned a few
    // times, then lets the loop take the scans already posted.
    void settle(std::size_t scriptLength) {
        // For a script of two states this waits for five scans, so the last state has been
        // repeated and any wrongly repeated event would show. A failed assertion here leaves only
        // this helper; the test itself goes on.
        ASSERT_TRUE(loop.run_until([&] { return probe->scans.load() >= scriptLength + 3; }));
        // A scan is counted before the loop has necessarily handled its result, so the loop needs
        // this extra time.
        loop.run_for(20ms);
    }

    // The events after the n-th NetworkUpdated (1-based), up to the end.
    std::vector<int> eventsAfterUpdate(int n) const {
        auto it = recorder.ids.begin();
        // With ids 27100, 26100, 27310, 26100 and n = 1, the result is 27310, 26100.
        for (int i = 0; i < n; ++i) {
            it = std::find(it, recorder.ids.end(), kUpdatedEvent);
            // Fewer than n updates also give an empty list, so an empty result alone does not
            // prove that nothing followed.
            if (it == recorder.ids.end()) {
                return {};
            }
            // Steps past the update just found; otherwise the next search would stop at the same
            // one.
            ++it;
        }
        return {it, recorder.ids.end()};
    }

    zelto_test::TestLoop loop;
    utils::event_loop::AsyncContext root;
    event::EventManager events;
    // Built from events, so it has to be declared after it.
    zelto_test::EventRecorder recorder{events};
    zelto::pimpl::Network network;
    zelto::pimpl::Network networkBest;
    std::vector<std::pair<IpFamilies, IpFamilies>> handlerCalls;
    std::shared_ptr<ScriptedProbe> probe;
};

// The script's single state is scanned at least four times, yet there is one set of events and one
// handler call: scans that change nothing are silent. The first link found is also the best so
// far, so both records are equal.
TEST_F(DetectionManagerTest, TheFirstScanThatFindsAnInterfaceReportsATypeChange) {
    auto manager = makeManager({wired("10.0.0.5")});
    manager->start();
    settle(1);

    EXPECT_EQ(recorder.ids, (std::vector<int>{kTypeEvent, kControllerEvent, kLinkSpeedEvent,
                                              kIpv4Event, kUpdatedEvent}));
    ASSERT_EQ(handlerCalls.size(), 1u);
    EXPECT_EQ(handlerCalls[0], std::make_pair(IpFamilies(utils::network::AddressFamily::IPv4),
                                              IpFamilies(utils::network::AddressFamily::IPv4)));
    EXPECT_EQ(network.type, zelto::NetworkInterfaceType::Ethernet);
    EXPECT_EQ(network.ipV4->addressLocal, "10.0.0.5");
    EXPECT_EQ(networkBest, network);
    ASSERT_TRUE(manager->bestInterface());
    EXPECT_EQ(manager->bestInterface()->name, "eth0");
    EXPECT_EQ(manager->defaultInterfaceIpFamilies(),
              IpFamilies(utils::network::AddressFamily::IPv4));
    // Preparation happens once per start, not once per scan.
    EXPECT_EQ(probe->prepared.load(), 1);
}

// The second state has a weaker signal, 37 after 60. The current record follows it down, while the
// best record stays at 60.
TEST_F(DetectionManagerTest, OnlyTheWifiSignalMovingCallsNoHandler) {
    auto manager = makeManager({radio(60), radio(37)});
    manager->start();
    settle(2);

    EXPECT_EQ(eventsAfterUpdate(1), (std::vector<int>{kSignalEvent, kUpdatedEvent}));
    EXPECT_EQ(handlerCalls.size(), 1u) << "only the first scan's";
    ASSERT_TRUE(network.wifi);
    EXPECT_EQ(network.wifi->signalRssi, -92);
    EXPECT_EQ(networkBest.wifi->signalLevel, 60) << "a weaker signal is not better";
}

// Type, controller and speed stay the same, so the address event is the only one before the
// update, but it is enough to call the handler again.
TEST_F(DetectionManagerTest, ANewIpv4AddressRestartsTheNetworkInformation) {
    auto manager = makeManager({wired("10.0.0.5"), wired("10.0.0.6")});
    manager->start();
    settle(2);

    EXPECT_EQ(eventsAfterUpdate(1), (std::vector<int>{kIpv4Event, kUpdatedEvent}));
    ASSERT_EQ(handlerCalls.size(), 2u);
    EXPECT_EQ(handlerCalls[1], std::make_pair(IpFamilies(utils::network::AddressFamily::IPv4),
                                              IpFamilies(utils::network::AddressFamily::IPv4)));
    EXPECT_EQ(network.ipV4->addressLocal, "10.0.0.6");
}

// An empty Machine has no addresses, so the interface disappears. Every part the radio had filled
// is reported as changed, the handler gets two empty family values, and the current record returns
// to its defaults.
TEST_F(DetectionManagerTest, UnpluggingKeepsTheBestLink) {
    auto manager = makeManager({radio(60), Machine{}});
    manager->start();
    settle(2);

    EXPECT_EQ(eventsAfterUpdate(1),
              (std::vector<int>{kTypeEvent, kControllerEvent, kLinkSpeedEvent, kIpv4Event,
                                kWifiEvent, kSignalEvent, kUpdatedEvent}));
    ASSERT_EQ(handlerCalls.size(), 2u);
    EXPECT_EQ(handlerCalls[1], std::make_pair(IpFamilies(), IpFamilies()));
    EXPECT_EQ(network, zelto::pimpl::Network{});
    EXPECT_EQ(networkBest.type, zelto::NetworkInterfaceType::Wifi);
    EXPECT_EQ(networkBest.downLinkSpeed, 1200u);
    EXPECT_EQ(manager->defaultInterfaceIpFamilies(), std::nullopt);
}

// The speed goes from 100 to 1000 and back to 100. Each step is reported, but the best record
// takes only the rise, and speed alone never calls the handler again.
TEST_F(DetectionManagerTest, OnlyAFasterLinkBecomesTheBest) {
    auto manager =
        makeManager({wired("10.0.0.5", 100), wired("10.0.0.5", 1000), wired("10.0.0.5", 100)});
    manager->start();
    settle(3);

    EXPECT_EQ(eventsAfterUpdate(1),
              (std::vector<int>{kLinkSpeedEvent, kUpdatedEvent, kLinkSpeedEvent, kUpdatedEvent}));
    EXPECT_EQ(handlerCalls.size(), 1u);
    EXPECT_EQ(network.downLinkSpeed, 100u);
    EXPECT_EQ(networkBest.downLinkSpeed, 1000u);
    EXPECT_EQ(manager->bestInterface()->nic.downLinkSpeed, 1000u);
}

TEST_F(DetectionManagerTest, OnceTheBestIsForgottenTheNextScanIsTheBestEvenWhenSlower) {
    auto manager = makeManager({wired("10.0.0.5", 1000), wired("10.0.0.5", 100)});
    manager->start();
    settle(2);
    // Makes sure that the slower link really was turned down before the best is forgotten.
    ASSERT_EQ(networkBest.downLinkSpeed, 1000u);

    manager->clear_best_interface();
    EXPECT_FALSE(manager->bestInterface());
    EXPECT_EQ(networkBest.downLinkSpeed, 1000u) << "kept until the next scan";
    // The script is now repeating its last state, so the scan that fills the empty best brings no
    // change in the current link. Any link beats no best at all, even 100 after 1000.
    ASSERT_TRUE(loop.run_until([&] { return manager->bestInterface().has_value(); }));
    EXPECT_EQ(manager->bestInterface()->nic.downLinkSpeed, 100u);
    EXPECT_EQ(networkBest, network);
}

TEST_F(DetectionManagerTest, AnOfflineMachineReportsNothing) {
    auto manager = makeManager({Machine{}});
    // Leftover text from before the start must be cleared, even though no event announces it.
    network.name = "stale";
    manager->start();
    settle(1);

    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_TRUE(handlerCalls.empty());
    EXPECT_EQ(network, zelto::pimpl::Network{});
    EXPECT_FALSE(manager->bestInterface());
}

// Cancelling takes effect before the call returns: the task is already done, with no further turn
// of the loop.
TEST_F(DetectionManagerTest, CancellingEndsDetectionWhichCanStartAgain) {
    auto manager = makeManager({wired("10.0.0.5")});
    manager->start();
    settle(1);

    manager->cancel(ResumeReason::Interrupted);
    EXPECT_TRUE(manager->task().done());
    EXPECT_FALSE(manager->running());
    EXPECT_EQ(manager->interrupt_reason(), std::nullopt) << "cleared for the next start";
    // Read after the cancel, when the count must be final. At one scan every 2 ms, a live thread
    // would raise it within the 30 ms that follow.
    const std::size_t scans = probe->scans.load();
    loop.run_for(30ms);
    EXPECT_EQ(probe->scans.load(), scans) << "the scanning thread was joined";

    manager->start();
    // The recorder still holds the first run's events, so the second run's update is the second in
    // total.
    ASSERT_TRUE(loop.run_until([&] { return recorder.count(kUpdatedEvent) == 2; }));
    EXPECT_EQ(eventsAfterUpdate(1), (std::vector<int>{kTypeEvent, kControllerEvent, kLinkSpeedEvent,
                                                      kIpv4Event, kUpdatedEvent}))
        << "a new run starts from the empty interface";
}

// The manager is never cancelled directly; ending its parent context must reach it.
TEST_F(DetectionManagerTest, CancellingTheParentEndsDetection) {
    auto manager = makeManager({wired("10.0.0.5")});
    manager->start();
    settle(1);

    root.cancel(ResumeReason::Interrupted);
    EXPECT_TRUE(manager->task().done());
    EXPECT_FALSE(manager->running());
}

TEST_F(DetectionManagerTest, StartingTwiceRunsOneScanningThread) {
    auto manager = makeManager({wired("10.0.0.5")});
    manager->start();
    manager->start();
    // Calling the task directly while detection is running returns one that has already finished,
    // instead of a second detection.
    utils::async::Task<void> second = manager->detection_task();
    EXPECT_TRUE(second.done());
    settle(1);
    EXPECT_EQ(probe->prepared.load(), 1);
    EXPECT_EQ(recorder.count(kUpdatedEvent), 1);
}

// There is no cancel before the destruction, so the destructor itself has to stop the scanning.
// The count is read through the fixture's share of the probe.
TEST_F(DetectionManagerTest, DestroyingARunningManagerJoinsItsThread) {
    auto manager = makeManager({wired("10.0.0.5")});
    manager->start();
    settle(1);

    manager.reset();
    const std::size_t scans = probe->scans.load();
    loop.run_for(30ms);
    EXPECT_EQ(probe->scans.load(), scans);
}

}  // namespace
