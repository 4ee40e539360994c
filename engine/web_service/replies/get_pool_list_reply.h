// web_service::get_pool_list::Response: the reply to "getPoolList". The
// request asks for full entries or for identifiers only, and the reply holds
// the matching list; the reader accepts a reply with neither, the client
// decides whether the list it asked for is missing.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/web_service/replies/pool_and_server.h"
#include "engine/web_service/replies/reply_record.h"

namespace web_service::get_pool_list {

struct Response : ReplyRecord {
    std::optional<std::vector<Pool>> poolList;
    std::optional<std::vector<std::uint32_t>> poolListIds;
};

constexpr auto reply_fields(std::type_identity<Response>) {
    using R = Response;
    return std::tuple{
        field("PoolList", &R::poolList),
        field("PoolListIds", &R::poolListIds),
    };
}

}  // namespace web_service::get_pool_list
