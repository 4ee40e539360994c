// The "getServers" request of the speed configuration step: the device, the
// network and the running test's speed settings, from which the web service
// picks the pool and the measurement servers of the run.
#pragma once

#include <expected>
#include <string>

#include "engine/api/test_config/test_config_data.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/web_service/requests/get_servers_request.h"

namespace test_manager::step {

// "poolId" only when the host fixed it (0 lets the web service choose),
// "testMode" only for a fixed protocol, the opened ports of the pool's IP
// version (or, for version 0, of the network's default stack) when that
// family is usable, the file size and type of the download for a file
// download (type 8) and of the upload for every other type, the user's
// location before the current one. Fails with "Invalid platform type",
// "Invalid test type" or "Invalid protocol type", in that order.
std::expected<web_service::get_servers::Request, std::string> make_get_servers_request(
    const core::EngineData& data, const zelto::pimpl::TestConfig& config, bool dont_send_result);

}  // namespace test_manager::step
