// web_service::to_info_pool: the engine's public pool description (InfoPool
// data) of a pool entry of the getPoolList, getServers or saveResult reply.
#pragma once

#include "engine/api/info/info_pool_data.h"
#include "engine/web_service/replies/pool_and_server.h"

namespace web_service {

// Copies every member the entry has; "IPv6" becomes a flag and the pool type
// its word. Members the entry lacks (editable) keep their defaults. A pool
// type outside the vocabulary (the reply reader admits none) throws
// std::bad_optional_access.
zelto::pimpl::InfoPool to_info_pool(const Pool& pool);

}  // namespace web_service
