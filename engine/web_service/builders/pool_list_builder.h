// The "getPoolList" request, in its two forms: the identifiers of every pool
// open to this device (ids_only), and the descriptions of chosen pools.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/protocol_type.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/web_service/requests/get_pool_list_request.h"

namespace web_service::builders {

// Without a protocol, pools of every protocol ("testMode" absent). The family
// flags and the open TCP ports (those of IPv4 when usable, else those of
// IPv6, else none) are always sent. Fails with "Invalid platform type", then,
// for a given protocol without a word (None), "Invalid protocol type".
std::expected<get_pool_list::Request, std::string> make_pool_list_request(
    const core::EngineData& data, std::optional<zelto::ProtocolType> protocol, bool ids_only);

// The form above with ids_only false and "poolIds" taken from `pool_ids`;
// on failure the identifiers are dropped.
std::expected<get_pool_list::Request, std::string> make_pool_list_request(
    const core::EngineData& data, std::optional<zelto::ProtocolType> protocol,
    std::vector<std::uint32_t> pool_ids);

}  // namespace web_service::builders
