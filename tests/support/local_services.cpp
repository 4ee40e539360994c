#include "support/local_services.h"

namespace zelto_test {

LocalServices::LocalServices() {
    web_service_.set_measurement_servers(measurement_);
}

}  // namespace zelto_test
