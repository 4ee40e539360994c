// The requests of the two configuration steps of a run: "getBrowseConfig"
// (pages and time limits of the browsing test) and "getStreamConfig" (the
// video and limits of the streaming test). Both describe the device, the
// network and the running test; the stream form adds what the host fixed of
// the video.
#pragma once

#include <expected>
#include <string>

#include "engine/api/test_config/test_config_data.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/web_service/requests/get_browse_config_request.h"
#include "engine/web_service/requests/get_stream_config_request.h"

namespace web_service::builders {

// `config` is the running test's configuration; `dont_send_result` is the
// step's result flag, always sent. The address of a family goes out only
// while that family is usable. Fails with "Invalid platform type", then
// "Invalid test type".
std::expected<get_browse_config::Request, std::string> make_browse_config_request(
    const core::EngineData& data, const zelto::pimpl::TestConfig& config, bool dont_send_result);

// As the browse form, without "mobileApn". Provider and code are sent only
// where the host fixed them (Auto clear; a provider without a word is left
// out), "maxResolution" is the largest configured resolution (0 for none), and
// the mode lists name what this engine supports: legacy and browser fetching,
// player and browser playback.
std::expected<get_stream_config::Request, std::string> make_stream_config_request(
    const core::EngineData& data, const zelto::pimpl::TestConfig& config, bool dont_send_result);

}  // namespace web_service::builders
