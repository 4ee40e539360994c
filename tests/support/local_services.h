// The local services an engine test runs against on loopback, and the
// engine's deployment settings pointed at them.
//
//   PeerDeployment  the web-service URL, the test CA, the infrastructure check
//                   and the port probe's hosts set to a WebServicePeer (and to
//                   loopback) for the object's life, so that no test reaches
//                   beyond the machine
//   LocalServices   a web service, a measurement server and a pages peer,
//                   the web service handing out the measurement server in
//                   getServers and the pages peer's pages in getBrowseConfig,
//                   with the deployment set: what a speed or browsing test
//                   end to end needs
#pragma once

#include "support/peers/measurement/measurement_peer.h"
#include "support/peers/pages/pages_peer.h"
#include "support/peers/web_service/web_service_peer.h"
#include "support/scoped_env.h"

namespace zelto_test {

class PeerDeployment {
public:
    explicit PeerDeployment(const peers::WebServicePeer& peer)
        : url_("ZELTO_WEB_SERVICE_URL", peer.base_url()),
          trust_("ZELTO_EXTRA_CA_FILE", peer.ca_pem_path()),
          infra_("ZELTO_INFRA_CHECK_URL", peer.infra_check_url()),
          probe_v4_("ZELTO_PROBE_HOST_IPV4", "127.0.0.1"),
          probe_v6_("ZELTO_PROBE_HOST_IPV6", "::1") {}

private:
    ScopedEnv url_;
    ScopedEnv trust_;
    ScopedEnv infra_;
    ScopedEnv probe_v4_;
    ScopedEnv probe_v6_;
};

class LocalServices {
public:
    LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    peers::WebServicePeer& web_service() { return web_service_; }
    peers::MeasurementPeer& measurement() { return measurement_; }
    peers::PagesPeer& pages() { return pages_; }

private:
    peers::MeasurementPeer measurement_;
    peers::PagesPeer pages_;
    peers::WebServicePeer web_service_;
    PeerDeployment deployment_{web_service_};
};

}  // namespace zelto_test
