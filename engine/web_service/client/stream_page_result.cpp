/*
 * Turns the JSON text from the page script into a PageResult, with exceptions from parsing or
 * reading handed back as an error string.
 */
#include "engine/web_service/client/stream_page_result.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/runtime/json/parse_document.h"

namespace web_service::get_streams {

void read_get_streams_response(const nlohmann::json& source, PageResult& result) {
    // Text such as [] therefore parses successfully into a PageResult with both members empty.
    if (!source.is_object()) {
        return;
    }
    if (const auto found = source.find("getStreamsResponse"); found != source.end()) {
        // Emptied first, so null leaves nothing behind and a new value never merges with an old
        // record.
        result.getStreamsResponse.reset();
        if (!found->is_null()) {
            from_json(*found, result.getStreamsResponse.emplace());
        }
    }
    if (const auto found = source.find("jsLog"); found != source.end()) {
        result.jsLog.reset();
        if (!found->is_null()) {
            // A number here throws after getStreamsResponse was already set; parse_page_result
            // then discards the partial record.
            result.jsLog = found->get<std::string>();
        }
    }
}

std::expected<PageResult, std::string> parse_page_result(std::string_view text) {
    try {
        PageResult result;
        read_get_streams_response(utils::json::parse_document(text), result);
        return result;
    } catch (const std::exception& failure) {
        return std::unexpected(std::string(failure.what()));
    }
}

}  // namespace web_service::get_streams
