// web_service::get_streams::PageResult: what the script that the stream test
// injects into the browser page hands back: the getStreams reply it fetched
// from inside the page, and its log.
//
//   {"getStreamsResponse": {...getStreams reply...}, "jsLog": "..."}
#pragma once

#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/web_service/replies/streams_reply.h"

namespace web_service::get_streams {

struct PageResult {
    std::optional<Response> getStreamsResponse;
    std::optional<std::string> jsLog;
};

// Each member independently: an absent key leaves it, null empties it, any
// other value sets it. "getStreamsResponse" is read by the getStreams reply
// reader (every member optional, so a value that is no object gives an empty
// record); "jsLog" must be a string. Throws the JSON library's exceptions.
void read_get_streams_response(const nlohmann::json& source, PageResult& result);

// Strict parse of one JSON value, then the reader above; the exception's
// text on failure.
std::expected<PageResult, std::string> parse_page_result(std::string_view text);

}  // namespace web_service::get_streams
