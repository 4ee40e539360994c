// The port probe of a family against loopback: an HTTP and an HTTPS peer
// answer on their ports, ports that nobody listens on refuse. What the sweep
// measured reaches the family's context and its NetworkIp block; a cancelled
// sweep leaves both as they were.
#include "engine/system/netinfo/port_probe.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "support/peers/http_peer.h"
#include "support/peers/loopback_listener.h"
#include "support/peers/port_endpoints.h"
#include "support/peers/test_ca.h"
#include "support/scoped_env.h"
#include "support/test_loop.h"

namespace {

using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;
using Ports = std::vector<std::uint16_t>;

using zelto_test::peers::closed_port;
using zelto_test::peers::tls_options;

class PortProbeTest : public testing::Test {
protected:
    PortProbeTest() { plain.set_default_reply(Reply::status_only(404, "Not Found")); }

    // The targets of 127.0.0.1 with these ports in place of the fixed ones.
    static network::FamilyProbeTargets targets(const Ports& http, const Ports& https) {
        auto made =
            network::FamilyProbeTargets::make(utils::network::AddressFamily::IPv4, "127.0.0.1");
        made.httpPorts = http;
        made.httpsPorts = https;
        made.allPorts = http;
        made.allPorts.insert(made.allPorts.end(), https.begin(), https.end());
        return made;
    }

    zelto_test::TestLoop loop;
    zelto_test::ScopedEnv trust{"ZELTO_EXTRA_CA_FILE",
                                zelto_test::peers::TestCa::shared()->ca_file()};
    utils::event_loop::AsyncContext root;
    zelto::pimpl::Network record;
    HttpPeer plain;
    HttpPeer secure{tls_options()};
    network::NetInfoRequest::ConnectivityProbe probe = network::port_probe(record, 5000);
};

TEST_F(PortProbeTest, OnlyThePortsThatAnswerAreReportedOpen) {
    struct Case {
        const char* name;
        bool block;  // the family still has its NetworkIp block
    };
    const Case cases[] = {{"with its block", true}, {"without a block", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.ipV4.reset();
        if (c.block) {
            record.ipV4.emplace().openedPorts = {1};
        }
        // The refusing HTTP port follows an open one on the same URL, whose
        // kept-alive connection must not answer for it.
        network::FamilyProbe family(
            &root, targets({plain.port(), closed_port()}, {secure.port(), closed_port()}));

        utils::async::Task<void> sweep = probe(family);
        ASSERT_TRUE(loop.run_until([&] { return sweep.done(); }));

        const Ports open{plain.port(), secure.port()};
        EXPECT_EQ(family.ports(), open);
        if (c.block) {
            ASSERT_TRUE(record.ipV4);
            EXPECT_EQ(record.ipV4->openedPorts, open);
        } else {
            EXPECT_FALSE(record.ipV4);
        }
    }
    EXPECT_EQ(secure.request_count(), 2u);
}

TEST_F(PortProbeTest, ACancelledSweepKeepsTheLastMeasurement) {
    HttpPeer silent;
    Reply never;
    never.stall = true;
    silent.set_default_reply(never);
    record.ipV4.emplace().openedPorts = {1};
    network::FamilyProbe family(&root, targets({silent.port()}, {secure.port()}));
    const Ports unmeasured = family.ports();

    utils::async::Task<void> sweep = probe(family);
    ASSERT_TRUE(loop.run_until([&] { return silent.request_count() == 1; }));
    family.cancel(utils::event_loop::ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return sweep.done(); }));

    EXPECT_EQ(family.ports(), unmeasured);
    EXPECT_EQ(record.ipV4->openedPorts, Ports{1});
}

}  // namespace
