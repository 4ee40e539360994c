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
//                   end to end needs; given the test media's folder, also a
//                   streams peer whose pages and media the web service hands
//                   out to the streaming test
#pragma once

#include <memory>
#include <string>

#include "support/peers/measurement/measurement_peer.h"
#include "support/peers/pages/pages_peer.h"
#include "support/peers/streams/streams_peer.h"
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
    // A streams peer joins when `media_folder` is not empty (the test media,
    // ZELTO_TEST_MEDIA_DIR of the programs that build it).
    explicit LocalServices(std::string media_folder = {},
                           peers::WebServicePeerOptions web_service = {});
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    peers::WebServicePeer& web_service() { return web_service_; }
    peers::MeasurementPeer& measurement() { return measurement_; }
    peers::PagesPeer& pages() { return pages_; }
    // Only with a media folder.
    peers::StreamsPeer& streams() { return *streams_; }

private:
    peers::MeasurementPeer measurement_;
    peers::PagesPeer pages_;
    std::unique_ptr<peers::StreamsPeer> streams_;
    peers::WebServicePeer web_service_;
    PeerDeployment deployment_{web_service_};
};

}  // namespace zelto_test
