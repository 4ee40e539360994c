// The authentication request of the engine, filled from the engine data.
#pragma once

#include "engine/web_service/requests/authentication_request.h"

namespace core {
struct EngineData;
}

namespace web_service::authentication {

// "appService" "engine"; the user's identity and credential as the host set
// them; platform and versions from the application record; the package
// name; brand, model, uuid, system and CPU architecture from the device
// record; "sc" empty.
Request make_authentication_request(const core::EngineData& data);

}  // namespace web_service::authentication
