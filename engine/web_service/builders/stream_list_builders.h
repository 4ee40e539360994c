// The requests of the streaming test's fetch steps: "getStreams" hands the
// provider's downloaded page to the web service, "getStreamsMpd" a stream's
// manifest; both get the playable streams back.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "engine/api/stream_provider_type.h"
#include "engine/api/test_config/test_config_data.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/web_service/requests/get_streams_mpd_request.h"
#include "engine/web_service/requests/get_streams_request.h"

namespace web_service::builders {

// `provider` is that of the run's stream plan; `page` goes out in Base64.
// Fails with "Invalid platform type", then "invalid provider {}" (the code in
// decimal) for a provider without a word.
std::expected<get_streams::Request, std::string> make_streams_request(
    const core::EngineData& data, const zelto::pimpl::TestConfig& config,
    zelto::StreamProviderType provider, std::string_view page);

// As make_streams_request with the manifest in place of the page, and without
// "detailed".
std::expected<get_streams_mpd::Request, std::string> make_streams_mpd_request(
    const core::EngineData& data, const zelto::pimpl::TestConfig& config,
    zelto::StreamProviderType provider, std::string_view manifest);

}  // namespace web_service::builders
