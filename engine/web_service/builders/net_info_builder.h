// The "netInfo" request, which asks the web service about the active network.
// The caller sends one copy per address family.
#pragma once

#include <expected>
#include <string>

#include "engine/core/engine_data/engine_data.h"
#include "engine/web_service/requests/net_info_request.h"

namespace web_service::builders {

// Fails with "Invalid platform type". The mobile codes are sent as 0 and "".
std::expected<net_info::Request, std::string> make_net_info_request(const core::EngineData& data);

}  // namespace web_service::builders
