// The "hello" request that the engine sends after its start: who the device
// and the user are. Read from the engine data in place; changes nothing.
#pragma once

#include <expected>
#include <string>

#include "engine/core/engine_data/engine_data.h"
#include "engine/web_service/requests/hello_request.h"

namespace web_service::builders {

// Fails with "Invalid platform type". The mobile and sandbox members stay
// absent.
std::expected<hello::Request, std::string> make_hello_request(const core::EngineData& data);

}  // namespace web_service::builders
