/*
 * Starts one fake name server for the whole program and publishes its address in
 * ZELTO_DNS_SERVERS. Registration happens during static initialisation, but the server exists only
 * once SetUp has run, so dns() must not be called earlier.
 */
#include "probe_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace probes_test {

namespace {

class DnsEnvironment : public testing::Environment {
public:
    void SetUp() override {
        server = std::make_unique<zelto_test::peers::FakeDnsServer>();
        ::setenv("ZELTO_DNS_SERVERS", server->server().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("ZELTO_DNS_SERVERS"); }

    std::unique_ptr<zelto_test::peers::FakeDnsServer> server;
};

DnsEnvironment* const environment =
    static_cast<DnsEnvironment*>(testing::AddGlobalTestEnvironment(new DnsEnvironment));

}  // namespace

zelto_test::peers::FakeDnsServer& dns() {
    return *environment->server;
}

}  // namespace probes_test
