#include "support/local_services.h"

namespace zelto_test {

LocalServices::LocalServices() {
    web_service_.set_measurement_servers(measurement_);
    web_service_.set_browse_pages(pages_);
}

}  // namespace zelto_test
