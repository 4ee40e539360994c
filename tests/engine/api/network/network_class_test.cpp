// The network records as handles: shared and deep copies down to a carrier's
// cell, the editable lock on views of engine data, views that write through
// to their parent, getters wired to their own fields, and the life of the
// data behind handles dropped in any order and on any thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/api/network/network.h"
#include "engine/api/network/network_data.h"
#include "engine/api/record/record_access.h"
#include "network_samples.h"

namespace {

namespace pimpl = zelto::pimpl;
using network_samples::sample_network;
using zelto::Network;

// Tries fromJson on everything a network exposes, leaves first: a successful
// read replaces its record whole, so the parts inside it must be tried before.
std::vector<std::pair<std::string, bool>> try_every_level(const Network& network) {
    std::vector<std::pair<std::string, bool>> results;
    // Both mobiles are dereferenced without a check, so the network passed in must hold a primary
    // and a secondary mobile. The braced list keeps its own handles for the length of the loop,
    // after the optionals returned by the getters are gone.
    for (const auto& mobile : {*network.mobile(), *network.mobileSecondary()}) {
        for (auto carrier : mobile.carriers()) {
            results.emplace_back("cell", carrier.cell().fromJson(R"({"lac":"9"})"));
            results.emplace_back("signal", carrier.signal().fromJson(R"({"rssi":9})"));
            results.emplace_back("carrier", carrier.fromJson(R"({"mode":"x"})"));
        }
        // The loop variable is const, so the read runs on a temporary handle made from it. It
        // comes after the carriers because {"apn":"x"} names no carriers, and a successful read
        // leaves the mobile with an empty list.
        results.emplace_back("mobile", zelto::NetworkMobile(mobile).fromJson(R"({"apn":"x"})"));
    }
    results.emplace_back("ipV4", network.ipV4()->fromJson(R"({"asn":"1"})"));
    results.emplace_back("ipV6", network.ipV6()->fromJson(R"({"asn":"1"})"));
    results.emplace_back("wifi", network.wifi()->fromJson(R"({"ssid":"changed"})"));
    // The temporary shares its data with the handle passed in, so an accepted change shows through
    // the caller's own handle. The copy test relies on this when it expects the name "changed".
    results.emplace_back("network", Network(network).fromJson(R"({"name":"changed"})"));
    return results;
}

// A handle built from a pointer is a view of data it does not own. Its parts must carry the same
// lock, or a caller could change engine data through a cell or signal while the network itself
// refuses.
TEST(NetworkClassTest, ViewsOfEngineDataRefuseChangesAtEveryLevel) {
    const pimpl::Network engine = sample_network();
    const Network view(&engine);
    const std::string before = view.toJson();

    for (const auto& [level, accepted] : try_every_level(view)) {
        EXPECT_FALSE(accepted) << level;
    }
    // The text is compared as well as the return values, since a read could report false after it
    // had already changed some fields.
    EXPECT_EQ(view.toJson(), before);
    // Comparing the records themselves with a freshly built sample checks the engine data
    // directly, without going through the view.
    EXPECT_TRUE(engine == sample_network());
}

TEST(NetworkClassTest, ACopyOfEngineDataIsEditableAtEveryLevel) {
    const pimpl::Network engine = sample_network();
    // The view that copy() is called on is a temporary and ends with this statement. What the test
    // edits afterwards is held by the copy alone.
    const Network copy = Network(&engine).copy();

    const auto results = try_every_level(copy);
    // Two mobiles of two carriers each (cell, signal, carrier), then the
    // mobiles themselves and the four parts: no level was skipped.
    EXPECT_EQ(results.size(), 2u * (2u * 3u + 1u) + 4u);
    // A loop over an empty list would pass without checking anything, which is why the size is
    // checked first: 2 * (2 * 3 + 1) + 4 = 18 attempts.
    for (const auto& [level, accepted] : results) {
        EXPECT_TRUE(accepted) << level;
    }
    // The network-level read runs last, so its name is the one still there at the end. The earlier
    // changes to the parts were dropped when that read rebuilt the network.
    EXPECT_EQ(copy.name(), "changed");
    EXPECT_TRUE(engine == sample_network());
}

TEST(NetworkClassTest, CopyIsDeepDownToTheCarriers) {
    const pimpl::Network engine = sample_network();
    // The first copy makes an editable original. A plain view of the engine record would refuse
    // the changes made further down.
    Network original = Network(&engine).copy();
    const Network copy = original.copy();

    // Different addresses at the root do not prove a deep copy, so the check is repeated on an
    // optional part and on a cell inside the carrier list, where data could still be shared.
    EXPECT_NE(copy.impl(), original.impl());
    EXPECT_NE(copy.ipV4()->impl(), original.ipV4()->impl());
    EXPECT_NE(copy.mobile()->carriers().at(0).cell().impl(),
              original.mobile()->carriers().at(0).cell().impl());

    // These are assertions, not expectations: if the original refused the change, the checks on
    // the copy below would pass without proving anything.
    ASSERT_TRUE(original.mobile()->carriers().at(0).cell().fromJson(R"({"lac":"changed"})"));
    ASSERT_TRUE(original.wifi()->fromJson(R"({"ssid":"changed"})"));
    // The copy still has the sample's first lac, "4101", although the same cell in the original
    // now reads "changed".
    EXPECT_EQ(copy.mobile()->carriers().at(0).cell().lac(), "4101");
    EXPECT_EQ(copy.wifi()->ssid(), engine.wifi->ssid);
}

// Copy construction and assignment share data, unlike copy(), which duplicates it. The two ways of
// sharing are tried separately, through second and third.
TEST(NetworkClassTest, HandlesMadeByCopyShareOneDataWithItsParts) {
    Network first;
    Network second(first);
    Network third;
    third = first;
    // The read happens after the other handles were made. A value found through them therefore
    // comes from shared data and not from a snapshot taken when they were copied.
    ASSERT_TRUE(first.fromJson(R"({"ipV4":{"address":"198.51.100.4"}})"));
    ASSERT_TRUE(second.ipV4().has_value());
    EXPECT_EQ(second.ipV4()->impl(), first.ipV4()->impl());
    EXPECT_EQ(third.ipV4()->address(), "198.51.100.4");
}

TEST(NetworkClassTest, ViewsOnPartsWriteThroughToTheParent) {
    Network network;
    // The empty objects matter: {} creates an ipV4 with default values and [{}] a list of one
    // default carrier. Without them there would be no part to take a view on.
    ASSERT_TRUE(network.fromJson(R"({"ipV4":{},"mobile":{"carriers":[{}]}})"));
    EXPECT_FALSE(network.mobileSecondary().has_value());

    ASSERT_TRUE(network.ipV4()->fromJson(R"({"address":"192.0.2.1"})"));
    // The carrier handle is kept after the temporary mobile handle and the list it came from are
    // gone, and it must still write into the network's data.
    const auto carrier = network.mobile()->carriers().at(0);
    EXPECT_EQ(carrier.status(), zelto::CarrierStatus::None);
    ASSERT_TRUE(carrier.cell().fromJson(R"({"tac":"77"})"));
    // Cell and signal are written through separate views of one carrier. The second write must not
    // undo the first, so both values are looked for in the text below.
    ASSERT_TRUE(carrier.signal().fromJson(R"({"ssSinr":-3})"));

    // The text is taken from the root network, not from the views, so a value appears here only if
    // the write reached the parent's data.
    const std::string text = network.toJson();
    EXPECT_NE(text.find(R"("address":"192.0.2.1")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("tac":"77")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("ssSinr":-3)"), std::string::npos) << text;
}

// The sample gives distinct values to neighbouring fields, so a getter wired
// to the wrong member shows.
TEST(NetworkClassTest, GettersReadTheirOwnFields) {
    const pimpl::Network d = sample_network();
    const Network n(&d);
    EXPECT_EQ(n.type(), d.type);
    EXPECT_EQ(n.typeSystem(), d.typeSystem);
    EXPECT_EQ(n.macAddress(), d.macAddress);
    EXPECT_EQ(n.name(), d.name);
    EXPECT_EQ(n.controllerName(), d.controllerName);
    EXPECT_EQ(n.downLinkSpeed(), d.downLinkSpeed);
    EXPECT_EQ(n.upLinkSpeed(), d.upLinkSpeed);
    EXPECT_EQ(n.duplexMode(), d.duplexMode);
    // Parts are compared by address, not by value. A getter that returned a view of an equal copy
    // would pass a value check but fail this one.
    EXPECT_EQ(n.ipV4()->impl(), &*d.ipV4);
    EXPECT_EQ(n.ipV6()->impl(), &*d.ipV6);
    EXPECT_EQ(n.ipDefaultStack(), d.ipDefaultStack);
    EXPECT_EQ(n.wifi()->impl(), &*d.wifi);
    EXPECT_EQ(n.mobile()->impl(), &*d.mobile);
    EXPECT_EQ(n.mobileSecondary()->impl(), &*d.mobileSecondary);
    EXPECT_EQ(n.vpns(), d.vpns);

    const auto ip = *n.ipV6();
    EXPECT_EQ(ip.available(), d.ipV6->available);
    EXPECT_EQ(ip.openedPorts(), d.ipV6->openedPorts);
    EXPECT_EQ(ip.ispName(), d.ipV6->ispName);
    EXPECT_EQ(ip.ispCountry(), d.ipV6->ispCountry);
    EXPECT_EQ(ip.address(), d.ipV6->address);
    EXPECT_EQ(ip.addressReverse(), d.ipV6->addressReverse);
    EXPECT_EQ(ip.addressLocal(), d.ipV6->addressLocal);
    EXPECT_EQ(ip.addressGateway(), d.ipV6->addressGateway);
    EXPECT_EQ(ip.asn(), d.ipV6->asn);
    EXPECT_EQ(ip.technology(), d.ipV6->technology);
    EXPECT_EQ(ip.comment(), d.ipV6->comment);

    const auto wifi = *n.wifi();
    EXPECT_EQ(wifi.ssid(), d.wifi->ssid);
    EXPECT_EQ(wifi.bssid(), d.wifi->bssid);
    EXPECT_EQ(wifi.frequency(), d.wifi->frequency);
    EXPECT_EQ(wifi.standard(), d.wifi->standard);
    EXPECT_EQ(wifi.signalRssi(), d.wifi->signalRssi);
    EXPECT_EQ(wifi.signalLevel(), d.wifi->signalLevel);

    const auto mobile = *n.mobileSecondary();
    // This and the other record references below must stay references: a local copy would have its
    // own address, and the impl() comparisons would fail.
    const pimpl::NetworkMobile& m = *d.mobileSecondary;
    EXPECT_EQ(mobile.ispId(), m.ispId);
    EXPECT_EQ(mobile.ispName(), m.ispName);
    EXPECT_EQ(mobile.simId(), m.simId);
    EXPECT_EQ(mobile.simOperator(), m.simOperator);
    EXPECT_EQ(mobile.simMcc(), m.simMcc);
    EXPECT_EQ(mobile.simMnc(), m.simMnc);
    EXPECT_EQ(mobile.apn(), m.apn);
    EXPECT_EQ(mobile.cellularModem(), m.cellularModem);
    EXPECT_EQ(mobile.networkRoaming(), m.networkRoaming);
    EXPECT_EQ(mobile.networkOperator(), m.networkOperator);
    EXPECT_EQ(mobile.networkMcc(), m.networkMcc);
    EXPECT_EQ(mobile.networkMnc(), m.networkMnc);
    EXPECT_EQ(mobile.systemOperator(), m.systemOperator);
    EXPECT_EQ(mobile.generation(), m.generation);
    EXPECT_EQ(mobile.generationShort(), m.generationShort);
    EXPECT_EQ(mobile.technology(), m.technology);
    EXPECT_EQ(mobile.technologyShort(), m.technologyShort);

    const auto carriers = mobile.carriers();
    // The loop takes its bound from the handles but also indexes the record's list, so a
    // difference in size has to stop the test before an element past the end is read.
    ASSERT_EQ(carriers.size(), m.carriers.size());
    for (std::size_t i = 0; i < carriers.size(); ++i) {
        const pimpl::NetworkMobileCarrier& c = m.carriers[i];
        EXPECT_EQ(carriers[i].impl(), &c);
        EXPECT_EQ(carriers[i].status(), c.status);
        EXPECT_EQ(carriers[i].mode(), c.mode);
        EXPECT_EQ(carriers[i].registred(), c.registred);
        EXPECT_EQ(carriers[i].generation(), c.generation);

        const auto cell = carriers[i].cell();
        // The cell is stored inside the carrier record, so its view must point into that same
        // carrier. This also catches a view of another carrier's cell.
        EXPECT_EQ(cell.impl(), &c.cell);
        EXPECT_EQ(cell.cellId(), c.cell.cellId);
        EXPECT_EQ(cell.lac(), c.cell.lac);
        EXPECT_EQ(cell.tac(), c.cell.tac);
        EXPECT_EQ(cell.psc(), c.cell.psc);
        EXPECT_EQ(cell.pci(), c.cell.pci);
        EXPECT_EQ(cell.baseStationId(), c.cell.baseStationId);
        EXPECT_EQ(cell.networkId(), c.cell.networkId);
        EXPECT_EQ(cell.systemId(), c.cell.systemId);
        EXPECT_EQ(cell.arfcn(), c.cell.arfcn);
        EXPECT_EQ(cell.cid(), c.cell.cid);
        EXPECT_EQ(cell.rnc(), c.cell.rnc);
        EXPECT_EQ(cell.enb(), c.cell.enb);
        EXPECT_EQ(cell.bandwidth(), c.cell.bandwidth);
        EXPECT_EQ(cell.ca(), c.cell.ca);

        const auto signal = carriers[i].signal();
        const pimpl::NetworkMobileSignal& s = c.signal;
        EXPECT_EQ(signal.impl(), &s);
        EXPECT_EQ(signal.rssi(), s.rssi);
        EXPECT_EQ(signal.rssiSystem(), s.rssiSystem);
        EXPECT_EQ(signal.rscp(), s.rscp);
        EXPECT_EQ(signal.rsrp(), s.rsrp);
        EXPECT_EQ(signal.rsrpSystem(), s.rsrpSystem);
        EXPECT_EQ(signal.rsrq(), s.rsrq);
        EXPECT_EQ(signal.rssnr(), s.rssnr);
        EXPECT_EQ(signal.cqi(), s.cqi);
        EXPECT_EQ(signal.level(), s.level);
        EXPECT_EQ(signal.levelSystem(), s.levelSystem);
        EXPECT_EQ(signal.asu(), s.asu);
        EXPECT_EQ(signal.ber(), s.ber);
        EXPECT_EQ(signal.snr(), s.snr);
        EXPECT_EQ(signal.ecio(), s.ecio);
        EXPECT_EQ(signal.timingAdvance(), s.timingAdvance);
        EXPECT_EQ(signal.csiRsrp(), s.csiRsrp);
        EXPECT_EQ(signal.csiRsrq(), s.csiRsrq);
        EXPECT_EQ(signal.csiSinr(), s.csiSinr);
        EXPECT_EQ(signal.ssRsrp(), s.ssRsrp);
        EXPECT_EQ(signal.ssRsrq(), s.ssRsrq);
        EXPECT_EQ(signal.ssSinr(), s.ssSinr);
    }
}

// Lifetime: run under ASan, these fail loudly if a copy shares memory with its
// source or a holder frees data twice or never.
TEST(NetworkClassTest, ACopyOutlivesItsSourceAndEveryHandleOnIt) {
    const pimpl::Network engine = sample_network();
    // Declared outside the inner block so that it is the one handle left once source, moved and
    // the carrier views have been destroyed.
    Network copy;
    {
        Network source = Network(&engine).copy();
        const auto carriers = source.mobile()->carriers();  // views that die with source
        copy = source.copy();
        // The move hands the data over to moved, and the assignment after it makes source share
        // that data again. Both handles then drop it at the end of the block, so it must be freed
        // once and not twice.
        Network moved(std::move(source));
        source = moved;  // a moved-from handle takes a holder again
        EXPECT_EQ(source.impl(), moved.impl());
    }
    // Reads a nested text from the second carrier, at index 1, after the source's data is gone.
    // Memory shared with the source would already be freed here.
    const auto cell = copy.mobile()->carriers().at(1).cell();
    EXPECT_EQ(cell.cellId(), "cell-2");
    EXPECT_EQ(copy.ipV6()->address(), "2001:db8::7");
}

TEST(NetworkClassTest, HandlesOnOneHolderMayBeDroppedOnAnyThread) {
    const pimpl::Network engine = sample_network();
    std::vector<std::thread> threads;
    {
        // The owner leaves scope while threads may still be running, so the last handle may be
        // dropped here or on one of the eight threads. The data must stay alive until then.
        const Network owner = Network(&engine).copy();
        for (int i = 0; i < 8; ++i) {
            // Each thread only reads and drops its handle; the last drop, on
            // whichever thread, frees the data once.
            threads.emplace_back(
                [handle = owner] { EXPECT_EQ(handle.mobile()->carriers().size(), 2u); });
        }
    }
    // The join comes after the block so that the drops can overlap. It is also required:
    // destroying a std::thread that is still joinable ends the program.
    for (auto& thread : threads) {
        thread.join();
    }
}

TEST(NetworkClassTest, ACopyHandedToAnotherThreadIsIndependent) {
    const pimpl::Network engine = sample_network();
    const Network view(&engine);
    Network copy = view.copy();
    // The handle is moved into the closure, so this thread keeps none on the copied data. The
    // lambda is mutable because its captures would otherwise be const, and the worker reads new
    // JSON into its handle.
    std::thread worker([mine = std::move(copy)]() mutable {
        EXPECT_TRUE(mine.mobile()->carriers().at(0).signal().fromJson(R"({"rssi":-100})"));
        EXPECT_TRUE(mine.fromJson(R"({"name":"worker"})"));
    });
    // Reads the view's data while the worker rewrites its copy: a shallow copy
    // would be a data race.
    for (int i = 0; i < 100; ++i) {
        // The sample's rssi is -1 and the worker writes -100 to its own copy, so a wrong value
        // here means the two share a signal.
        EXPECT_EQ(view.mobile()->carriers().at(0).signal().rssi(), -1);
    }
    // Joining first means the worker's writes are finished, so the final check of the name would
    // show a change made at any point of its run.
    worker.join();
    EXPECT_EQ(view.name(), "Maison");
}

}  // namespace
