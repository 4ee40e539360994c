// The local peers a whole program runs against: the program's web service
// (with the engine's behind it) handing out one local measurement server, and
// the settings that point the program and its engine at them, set for the
// life of the object.
#pragma once

#include <string>

#include "support/peers/app_service/app_service_peer.h"
#include "support/peers/measurement/measurement_peer.h"
#include "support/scoped_env.h"

namespace zelto_test {

struct LocalProgramServices {
    LocalProgramServices() { service.web_service().set_measurement_servers(measurement); }

    peers::MeasurementPeer measurement;
    peers::AppServicePeer service;
    ScopedEnv url{"ZELTO_WEB_SERVICE_URL", service.base_url()};
    ScopedEnv trust{"ZELTO_EXTRA_CA_FILE", service.ca_pem_path()};
    ScopedEnv infra{"ZELTO_INFRA_CHECK_URL", service.infra_check_url()};
    ScopedEnv probeV4{"ZELTO_PROBE_HOST_IPV4", "127.0.0.1"};
    ScopedEnv probeV6{"ZELTO_PROBE_HOST_IPV6", "::1"};
    ScopedEnv connectivityHost{"ZELTO_CONNECTIVITY_HOST", "127.0.0.1"};
    ScopedEnv connectivityPort{"ZELTO_CONNECTIVITY_PORT",
                               std::to_string(service.connectivity_port())};
};

}  // namespace zelto_test
