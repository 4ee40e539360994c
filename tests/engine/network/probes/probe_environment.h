// The name server that every test of this program resolves through: the
// process-wide resolver reads ZELTO_DNS_SERVERS once, when it starts, so the
// fake server is started (and the variable set) before the first test.
#pragma once

#include "support/peers/fake_dns_server.h"

namespace probes_test {

zelto_test::peers::FakeDnsServer& dns();

}  // namespace probes_test
